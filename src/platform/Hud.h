#pragma once

#include <QList>
#include <QString>

class QWidget;

#include <functional>

// The progress HUD: a spinner with optional text, and self-dismissing text,
// success, error and info messages. One HUD for the whole app; what it shows
// is kept here as plain state, so tests can read it, and drawn by whatever
// presenter the window installs.
//
// A message stays for its whole time: a spinner asked for meanwhile (the next
// screen starting to load) shows once the message has gone, and hide() ends
// spinners only. A newer message takes the place of an older one at once.
//
// While the lock stands (AppLock: from the moment it is due until it is
// unlocked), what the screens beneath it show is not drawn over it; only
// the lock's own messages (shown By::Lock) are. What the screens ask for
// meanwhile waits: a spinner shows once the lock has gone unless it was
// hidden meanwhile; their latest message shows in full once the lock has
// gone, once (a lasting one is never pushed aside by a later passing one:
// what became of the person's money must be read). What shows when the
// lock falls due was asked for beneath it and is dealt with the same way; a
// passing message already on show was seen, and goes. Where a message goes
// follows from who shows it: code beneath the lock never has to say so.
class Hud
{
public:
    // Who shows a message: the app's screens, or the lock itself.
    enum class By { Screens, Lock };

    enum class Kind { None, Spinner, Text, Success, Error, Info };
    struct State {
        Kind kind = Kind::None;
        QString text;
        bool operator==(const State &) const = default;
    };

    static void showSpinner(const QString &text = {}, By by = By::Screens);
    static void showText(const QString &text, By by = By::Screens);
    static void showSuccess(const QString &text, By by = By::Screens);
    static void showError(const QString &text, By by = By::Screens);
    static void showInfo(const QString &text, By by = By::Screens);
    // An info the person has to act on (what became of their money): it stays
    // kLongestDisplay whatever its length, never less than an error does.
    static void showLastingInfo(const QString &text, By by = By::Screens);
    // The same from a screen that also shows the words in itself (`copy`,
    // the widget that shows them): the person reads them once. While the
    // screen's own is on show, the HUD draws none (it only ends its
    // spinner), now or when the lock goes; otherwise the HUD shows them.
    static void showLastingInfo(const QString &text, const QWidget *copy);
    static void hide(By by = By::Screens);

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
