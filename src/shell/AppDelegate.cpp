#include "AppDelegate.h"

#include "AppPwdManageService.h"
#include "CustomTabBarVC.h"
#include "KovraIntroduceView.h"

#include "api/ExtraService.h"
#include "api/UserService.h"
#include "core/HomeScreenActions.h"
#include "core/NvAppCrashDumper.h"
#include "core/NvAppError.h"
#include "core/NvAppLogger.h"
#include "core/NvAppService.h"
#include "core/NvAppUserProfile.h"
#include "platform/AdvertisingId.h"
#include "platform/AppLock.h"
#include "platform/Biometrics.h"
#include "platform/Bundle.h"
#include "platform/Hud.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/Settings.h"
#include "platform/SocialShare.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "ui/GesturePasswordStore.h"
#include "ui/NormalAlertView.h"
#include "ui/SetpasswordViewController.h"

#include <QDebug>

#include <cmath>

namespace {

const QString kTimeGoBack = QStringLiteral("timegoBack");
const QString kIntroVersionKey = QStringLiteral("vresion");

} // namespace

AppDelegate::AppDelegate(QObject *parent)
    : QObject(parent)
{
}

AppDelegate::~AppDelegate() = default;

Window *AppDelegate::window() const { return Window::instance(); }

SetpasswordViewController *AppDelegate::gestureVC() const { return m_gestureVC; }

bool AppDelegate::didFinishLaunching(const QVariantMap &options)
{
    Q_UNUSED(options);
    NvAppLogger::sharedInstance().open();
    NvAppCrashDumper::setupCrashDumper();
    NvAppService::sharedInstance().configureFromSettings();
    ExtraService::getServersInfoResult();

    // The gesture screen stores patterns through it.
    if (!GesturePasswordStore::shared())
        AppPwdManageService::installAsGestureStore();

    auto *tabBar = new CustomTabBarVC;
    window()->setRootViewController(tabBar);

    // Hides the first tab while its first screen loads.
    QWidget *rootView = tabBar->view();
    auto *cover = new QWidget(rootView);
    cover->setObjectName(QStringLiteral("launchCover"));
    cover->setGeometry(rootView->rect());
    cover->setAutoFillBackground(true);
    QPalette palette = cover->palette();
    palette.setColor(QPalette::Window, Qt::white);
    cover->setPalette(palette);
    cover->show();
    cover->raise();
    m_cover = cover;

    QPointer<QWidget> coverRef(cover);
    MainQueue::after(kIntroductionDelay, this, [this, coverRef] {
        checkAppIsNeedShowIntroduceViews();
        if (coverRef) {
            coverRef->hide();
            coverRef->deleteLater();
        }
    });

    showLockView();
    registShareKey();
    return true;
}

bool AppDelegate::openUrl(const QUrl &url)
{
    Q_UNUSED(url);
    return true;
}

void AppDelegate::performActionForShortcutItem(const ShortcutItem &item, const std::function<void(bool)> &completion)
{
    Q_UNUSED(completion);
    qInfo().noquote() << QStringLiteral("点击了%1").arg(item.description());
}

void AppDelegate::checkAppIsNeedShowIntroduceViews()
{
    UserDefaults &defaults = UserDefaults::standard();
    const QString running = Bundle::shortVersion();
    if (defaults.contains(kIntroVersionKey) && defaults.stringForKey(kIntroVersionKey) == running)
        return;
    defaults.setValue(kIntroVersionKey, running);
    showIntroWithCrossDissolve();
}

void AppDelegate::showIntroWithCrossDissolve()
{
    Window *w = window();
    auto *intro = new KovraIntroduceView(w->rect());
    w->addOverlay(intro);
}

void AppDelegate::registShareKey()
{
    SocialShare::registerWeChat(Settings::weChatAppId());
    SocialShare::registerWeibo(QStringLiteral(""));
    SocialShare::enableWeiboDebug(true);
}

void AppDelegate::ackstart()
{
    UserService::ackstartWithAdid(AdvertisingId::identifier(),
                                  [](const std::optional<QJsonObject> &, const NvAppError &) {});
}

// --- The lock ------------------------------------------------------------------------

void AppDelegate::didEnterBackground()
{
    NvAppUserProfile &profile = NvAppUserProfile::sharedInstance();
    // Left while the lock stands (due, on show or proving), the app owes it:
    // 0 makes the next check due however soon it runs, after a return or
    // after the process ended in the background, as after a termination.
    if (profile.isLogon()) {
        profile.customAttributes()[kTimeGoBack] = AppLock::instance().isUnlocked()
                                                      ? QVariant(double(Clock::currentMSecsSinceEpoch()) / 1000.0)
                                                      : QVariant(qint64(0));
    }
    profile.save();
}

void AppDelegate::willEnterForeground() { showLockView(); }

void AppDelegate::willTerminate()
{
    NvAppUserProfile &profile = NvAppUserProfile::sharedInstance();
    profile.customAttributes()[kTimeGoBack] = qint64(0);
    profile.save();
    if (profile.isLogon() && !AppPwdManageService::isSave()) {
        // A user who never finished setting a pattern starts logged off.
        AppPwdManageService::forgotPsw();
        profile.cleanUp();
    }
}

qint64 AppDelegate::secondsSinceBackground()
{
    const qint64 now = Clock::currentMSecsSinceEpoch() / 1000;
    const QVariant stored = NvAppUserProfile::sharedInstance().customAttributes().value(kTimeGoBack);
    bool ok = false;
    const double back = stored.toDouble(&ok);
    return now - (ok && std::isfinite(back) ? qint64(std::trunc(back)) : 0);
}

bool AppDelegate::lockIsDue()
{
    if (!NvAppUserProfile::sharedInstance().isLogon() || !AppPwdManageService::isSave())
        return false;
    const qint64 away = secondsSinceBackground();
    // A clock that went backwards cannot tell how long the app was away: lock.
    return away >= kLockAfterSeconds || away < 0;
}

void AppDelegate::showLockView()
{
    NvAppUserProfile &profile = NvAppUserProfile::sharedInstance();
    if (!profile.isLogon())
        return;
    if (AppPwdManageService::isSave()) {
        if (!lockIsDue())
            return;
        AppLock &lock = AppLock::instance();
        // A screen already on its way asks for the new asking too.
        const bool screenComing = lock.awaitsScreen();
        // The lock is due, whatever it was: from now on no key, tap or
        // shortcut reaches the screens or a pop-up, though the lock screen
        // comes only in a moment, and nothing accepted before counts.
        window(); // the window guards from now on
        lock.fallDue();
        if (screenComing)
            return;
        MainQueue::after(kLockDelay, this, [this] {
            if (NormalAlertView::hasSharedView())
                NormalAlertView::dismiss(true);
            showGestureView();
            showFingerVerifyView();
            // No screen could ask: nothing holds the window.
            if (!AppLock::instance().view())
                AppLock::instance().release();
        });
        return;
    }
    Hud::showError(QStringLiteral("由于您手势密码未设置成功，已经将您退出登录"));
    AppPwdManageService::forgotPsw();
    profile.cleanUp();
    ViewController *root = window()->rootViewController();
    if (root && root->presentedViewController())
        root->dismiss(false);
}

bool AppDelegate::isLockShowing() const { return m_gestureVC && m_gestureVC->isLockScreen(); }

void AppDelegate::showGestureView()
{
    Window::finishTransitions();
    if (isLockShowing()) {
        // One lock screen at a time: the one on show asks again, whatever it
        // was given before the lock fell due again.
        m_gestureVC->askAgain();
        return;
    }
    // From the top of the presentation chain, so the lock also covers the
    // login screens or any other presented screen.
    ViewController *presenter = window()->topMostViewController();
    if (!presenter)
        return;
    auto *gesture = new SetpasswordViewController;
    gesture->setObjectName(QStringLiteral("lockGestureVC"));
    gesture->setGestureType(SetpasswordViewController::Verify);
    m_gestureVC = gesture;
    presenter->present(gesture, false);
    // Above every pop-up too: what was open is cancelled, and nothing beneath
    // takes a tap or a key until the lock has gone.
    if (gesture->presentingViewController())
        AppLock::instance().setView(gesture->view());
}

void AppDelegate::showFingerVerifyView()
{
    if (!Biometrics::canEvaluate() || !AppPwdManageService::touchIdEnabled())
        return;
    if (!m_gestureVC || m_bgView)
        return; // no lock screen, or a prompt is already up

    // Takes the touches meant for the grid while the prompt is up.
    auto *cover = new QWidget(m_gestureVC->view());
    cover->setObjectName(QStringLiteral("bgView"));
    cover->setGeometry(QRect(QPoint(0, 0), Settings::windowSize()));
    cover->show();
    cover->raise();
    m_bgView = cover;

    const QString reason = Bundle::localizedString(QStringLiteral("请进行指纹识别"));
    // The prompt is the lock's own, over it, and goes with its screen; so are
    // the messages of its answer.
    Biometrics::evaluate(reason, m_gestureVC->view(), [this](bool success, int errorCode) {
        if (m_bgView) {
            m_bgView->hide();
            m_bgView->deleteLater();
            m_bgView = nullptr;
        }
        if (success) {
            qInfo().noquote() << QStringLiteral("解锁成功");
            refreshUserToken();
            return;
        }
        switch (errorCode) {
        case Biometrics::UserFallback:
            qInfo().noquote() << QStringLiteral("User tapped Enter Password");
            Hud::showInfo(QStringLiteral("您需要重新登录"), Hud::By::Lock);
            if (m_gestureVC)
                m_gestureVC->dismiss(false, [] { Hud::hide(); });
            else
                Hud::hide();
            NotificationCenter::defaultCenter().post(QStringLiteral("UserLogout"));
            break;
        case Biometrics::UserCancel:
            qInfo().noquote() << QStringLiteral("User tapped Cancel");
            break;
        case Biometrics::NotEnrolled:
            Hud::showError(QStringLiteral("设备中没有注册指纹"), Hud::By::Lock);
            break;
        default:
            qInfo().noquote() << QStringLiteral("Authenticated failed.");
            Hud::showError(QStringLiteral("指纹解锁失败，请使用手势密码解锁"), Hud::By::Lock);
            break;
        }
    });
}

void AppDelegate::refreshUserToken()
{
    // The lock screen unlocks once, whether by fingerprint or by pattern. The
    // prompt answers only while its screen is there.
    if (m_gestureVC)
        m_gestureVC->refreshUserToken();
}
