#pragma once

#include "platform/ViewController.h"

#include <functional>

class AliPayViews;
class Button;

// The full-screen gesture screen around the gesture grid, presented modally.
// Its gesture type picks the use: 1 modify, 2 set, 3 verify (unlock),
// 4 clear, 5 no mode. It turns the grid's results into the app's reactions:
// close after a success (after a token refresh when unlocking), or remove
// the pattern and/or post "UserLogout" and close.
class SetpasswordViewController : public ViewController
{
    Q_OBJECT
public:
    enum GestureType { Modify = 1, Set = 2, Verify = 3, Clear = 4, NoMode = 5 };

    explicit SetpasswordViewController(QObject *parent = nullptr);

    qint64 gestureType() const { return m_gestureType; }
    // Set by the opener before the view loads.
    void setGestureType(qint64 type) { m_gestureType = type; }

    // Closes the screen (animated).
    void back();
    // Renews the login tokens after an unlock, then closes the screen: once
    // per asking of the lock (AppLock), whatever unlocks it (a pattern or the
    // fingerprint), and one refresh at a time (AppLock::beginProving()). The
    // screen closes when the refresh answers only while the lock is still
    // proving: when it fell due again meanwhile, the screen stays and asks
    // again. What is given before the screen has asked anew proves nothing.
    void refreshUserToken();
    // The lock fell due again while the screen showed: whatever it accepted
    // counts no more, and it asks for the pattern anew.
    void askAgain();
    // Whether this screen is the lock's (AppLock::view()): the verify screen
    // the lock check shows is, until the lock ends.
    bool isLockScreen() const;
    // What the screen does with one of the grid's result codes.
    void handleResult(int code);

    AliPayViews *gridView() const { return m_grid; }
    Button *backButton() const { return m_backButton; }

    // The token refresh that proves an unlock: by default the refresh call,
    // storing a good answer, unless `context` (the screen that sent it) is
    // gone by then; it calls finished() once the answer is handled, whatever
    // it was. Tests replace it; an empty one restores the default.
    using TokenRefresh = std::function<void(QObject *context, std::function<void()> finished)>;
    static void setTokenRefresh(TokenRefresh refresh);
    static TokenRefresh tokenRefresh();

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    // Whether this screen takes a proof now: it is the lock's, and the lock
    // is not proving already.
    bool takesProof() const;

    qint64 m_gestureType = 0;
    AliPayViews *m_grid = nullptr;
    Button *m_backButton = nullptr;
};
