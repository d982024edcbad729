#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// The app lock's one state, read by the window (which keeps input from what
// lies beneath), the HUD (which keeps the screens' messages beneath), the
// lock screen and the app delegate:
//
// - unlocked;
// - locked, from the moment the lock is due: nothing has been proven since;
// - proving: a pattern or fingerprint was accepted for the lock's current
//   asking, and its proof (the token refresh) has not answered yet.
//
// Every time the lock falls due it starts a new asking, whatever the state,
// and the lock screen asks it only when it shows (again) a moment later.
// Until then, nothing given on the screen counts: what was accepted for an
// earlier asking, or in that moment, proves nothing, and a proof's answer
// opens nothing unless the lock is still proving when it comes. So a person
// who leaves while the refresh is on its way is asked again when they come
// back, however late the answer comes.
//
// One proof is on its way at a time: a second refresh, sent with the same
// refresh token, would retire the tokens the first brings. A proof accepted
// while the one its screen sent for an earlier asking has not answered is
// proven by that one's answer. A proof is its screen's: only that screen hears
// its answer while it asks, so the proof goes with the screen, however the
// screen goes (another comes, it is deleted, or the lock ends), and the screen
// that asks then sends its own.
//
// The lock screen (view()) is what asks; it and what lies in it are the lock's
// own: their messages and prompts lie above the lock, and the window gives
// them input.
class AppLock : public QObject
{
    Q_OBJECT
public:
    enum class State { Unlocked, Locked, Proving };

    static AppLock &instance();

    State state() const { return m_state; }
    bool isUnlocked() const { return m_state == State::Unlocked; }

    // The lock is due (again): locked, with a new asking.
    void fallDue();
    // The lock screen puts the current asking to the person: it shows anew.
    void ask();
    // Whether the lock screen asks for the current asking: not from the
    // moment the lock falls due until its screen shows (again).
    bool isAsked() const { return m_state != State::Unlocked && m_screen.view && m_asked == m_asking; }
    // Whether the lock is due and its screen has yet to ask.
    bool awaitsScreen() const { return m_state != State::Unlocked && !isAsked(); }
    // What a pattern or fingerprint accepted on the lock screen starts.
    enum class Proof {
        Refused, // given before the screen asked anew: nothing changes, the
                 // screen is about to ask again
        ToSend, // proving: the screen sends the proof (the token refresh)
        OnItsWay, // proving: the proof its screen sent earlier answers for it
    };
    Proof beginProving();
    // The proof the screen sent has answered: whether it opens the lock (the
    // lock is still proving; its screen then closes).
    bool proofAnswered();
    // The lock ends: its screen leaves (closed after its proof answered, or
    // because the person logged out), or it could not be shown.
    void release();

    // The screen that asks, while it shows; it stays the lock's until it
    // leaves (removed from the window or deleted). A screen that comes asks
    // for the current asking (and makes the lock due when it was not).
    QWidget *view() const { return m_screen.view; }
    void setView(QWidget *view);
    // Whether `object` is the lock's own: its screen or what lies in it.
    bool owns(const QObject *object) const;

    // Unlocked, no screen: a fresh start for tests.
    void reset();

Q_SIGNALS:
    // Only when it changes between unlocked and not; the screen (view()) is
    // still set when `locked` turns false, and goes right after.
    void lockedChanged(bool locked);
    // A screen came to ask (never emitted for its going).
    void viewShown(QWidget *view);

private:
    AppLock() = default;
    void setState(State state);
    // The screen's proof is on its way, not answered yet.
    bool proofOnItsWay() const { return m_screen.view && m_screen.proofSent; }

    State m_state = State::Unlocked;
    quint64 m_asking = 0;
    quint64 m_asked = 0; // the asking the screen last put to the person
    // The screen that asks and whether it has sent a proof: one record,
    // replaced whole when the screen changes, so that no proof outlives the
    // screen that sent it.
    struct Screen {
        QPointer<QWidget> view;
        bool proofSent = false;
    };
    Screen m_screen;
};
