#pragma once

#include <QList>
#include <QPointer>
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
//
// A layer may stand in front of every screen (the lock screen, setFront()).
// While it does, the HUD is its own: only what the front's code asks for
// shows. Its code says so by running within an AskedBy naming the front (or
// a widget inside it); a request sent there answers there too (the API
// client carries it), so the messages its answer brings are the front's.
// What the screens beneath ask for meanwhile is not drawn over the front: a
// spinner waits, and shows once the front has gone unless it was hidden
// meanwhile; a lasting message (showLastingInfo) waits, and shows in full
// once the front has gone; a passing message is dropped. What shows when
// the front comes was asked for beneath it and is dealt with the same way.
class Hud
{
public:
    // Within its lifetime, the code that runs asks on behalf of `asker`.
    class AskedBy
    {
    public:
        explicit AskedBy(QObject *asker);
        ~AskedBy();
        AskedBy(const AskedBy &) = delete;
        AskedBy &operator=(const AskedBy &) = delete;

    private:
        QPointer<QObject> m_previous;
    };
    // Who the running code asks for (nullptr: the app's screens).
    static QObject *asker();
    // The layer in front of every screen, or nullptr to end it.
    static void setFront(QObject *front);
    // Whether the running code asks for the front (there is one, and the
    // asker is it or lies inside it).
    static bool isFrontAsking();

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
