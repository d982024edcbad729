#pragma once

#include <QList>
#include <QString>

#include <functional>

// The progress HUD: a spinner with optional text, and self-dismissing text,
// success, error and info messages. One HUD for the whole app; what it shows
// is kept here as plain state, so tests can read it, and drawn by whatever
// presenter the window installs.
//
// A message stays for its whole time: a spinner asked for meanwhile (the next
// screen starting to load) shows once the message has gone, and hide() ends
// spinners only. A newer message takes the place of an older one at once.
class Hud
{
public:
    enum class Kind { None, Spinner, Text, Success, Error, Info };
    struct State {
        Kind kind = Kind::None;
        QString text;
        bool operator==(const State &) const = default;
    };

    static void showSpinner(const QString &text = {});
    static void showText(const QString &text);
    static void showSuccess(const QString &text);
    static void showError(const QString &text);
    static void showInfo(const QString &text);
    // An info the person has to act on (what became of their money): it stays
    // kLongestDisplay whatever its length, never less than an error does.
    static void showLastingInfo(const QString &text);
    static void hide();

    static State current();
    // The latest states shown since the last clear (a few dozen at most),
    // oldest first, hides excluded.
    static QList<State> history();
    static void clearHistory();
    // Forgets everything, including the presenter (a fresh start for tests).
    static void reset();

    // How long a self-dismissing message stays: 1.5 s plus 0.06 s per UTF-16
    // unit, at most kLongestDisplay.
    static double displayDuration(const QString &text);
    static constexpr double kLongestDisplay = 6.0;

    using Presenter = std::function<void(const State &)>;
    static void setPresenter(Presenter presenter);
};
