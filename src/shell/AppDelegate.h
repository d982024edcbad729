#pragma once

#include "platform/ApplicationDelegate.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;
class SetpasswordViewController;
class Window;
struct ShortcutItem;

// The application's delegate: start-up, the sharing SDKs, incoming URLs and
// home-screen shortcuts, and the app lock.
//
// Start-up, in this order: the file log, the crash dumper, the API client
// from Settings, the server list (not waited for), the tab bar as the
// window's root (its view loads at once and with it the repayment-type
// download) under a white cover, the lock check, the sharing SDKs. 1.0 s
// later the introduction check runs and the cover goes.
//
// The lock: going to the background while logged on stores the time in the
// profile ("timegoBack"); at launch and on every return the lock check asks
// for the gesture pattern (and the fingerprint, when enabled) after at least
// 5 whole seconds away, or when the clock went backwards. That decision
// makes the lock due (AppLock), whatever state it was in: from then on the
// window takes no input for what lies beneath, and only a pattern or
// fingerprint given after it unlocks. Left while the lock stands, the app
// stores 0 instead of the time, so the lock stays owed across a return or
// the process's end. The delegate keeps no lock state of its own: AppLock
// has it.
class AppDelegate : public QObject, public ApplicationDelegate
{
    Q_OBJECT
public:
    // Whole seconds in the background after which the app locks.
    static constexpr qint64 kLockAfterSeconds = 5;
    // Delays on the main queue.
    static constexpr double kLockDelay = 0.3;
    static constexpr double kIntroductionDelay = 1.0;

    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    // application:didFinishLaunchingWithOptions: — the start-up; answers true.
    bool didFinishLaunching(const QVariantMap &options) override;
    void willResignActive() override {}
    void didBecomeActive() override {}
    void didEnterBackground() override;
    void willEnterForeground() override;
    void willTerminate() override;
    // Accepted and otherwise ignored.
    bool openUrl(const QUrl &url) override;
    // A home-screen quick action: one line in the system log; the completion is not called.
    void performActionForShortcutItem(const ShortcutItem &item, const std::function<void(bool)> &completion);

    // The version test: shows the introduction on the first launch of each version.
    void checkAppIsNeedShowIntroduceViews();
    // The introduction pages over everything the window shows.
    void showIntroWithCrossDissolve();
    // WeChat application id from Settings, an empty Weibo key, Weibo debug mode on.
    void registShareKey();
    // Reports the advertising identifier to the server (nothing calls it).
    void ackstart();

    // The lock check (also run at launch).
    void showLockView();
    // The gesture screen in verify mode, over whatever is on top: the lock's
    // screen (AppLock::view()), above every pop-up. When one shows already
    // (its pattern may have been accepted, its refresh on its way), that one
    // asks again instead.
    void showGestureView();
    // The fingerprint prompt over the gesture screen, when the device can
    // check fingerprints and the user enabled it.
    void showFingerVerifyView();
    // After a recognised fingerprint: new tokens, then the gesture screen goes.
    void refreshUserToken();

    // The whole seconds since the app went to the background ("timegoBack").
    static qint64 secondsSinceBackground();
    // Whether the lock check would lock now (logged on, pattern saved, away long enough).
    static bool lockIsDue();

    Window *window() const;
    SetpasswordViewController *gestureVC() const;
    QWidget *bgView() const { return m_bgView; }
    // The white cover over the tab bar during the first second (nullptr once gone).
    QWidget *coverView() const { return m_cover; }

private:
    bool isLockShowing() const;

    QPointer<SetpasswordViewController> m_gestureVC;
    QPointer<QWidget> m_bgView;
    QPointer<QWidget> m_cover;
};
