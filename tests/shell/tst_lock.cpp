// The app lock: the decision table on the manual clock, one lock screen at a
// time, over whatever is on top, the fingerprint prompt's outcomes and the
// token refresh that ends the lock.
#include "shell/AppDelegate.h"

#include "core/NvAppService.h"
#include "core/NvAppUserProfile.h"
#include "platform/AlertController.h"
#include "platform/Animation.h"
#include "platform/AppLock.h"
#include "platform/Biometrics.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/HudView.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "shell/AppPwdManageService.h"
#include "support/FreshApp.h"
#include "support/SandboxFixture.h"
#include "support/ScopedEnv.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"
#include "support/WindowInput.h"
#include "ui/AliPayViews.h"
#include "ui/NormalAlertView.h"
#include "ui/SetpasswordViewController.h"

#include <QJsonObject>

#include <memory>

using WindowInput::buttonTitled;
using WindowInput::fingerprintPromptsShown;

namespace {

constexpr qint64 kT0 = 1'700'000'000'000; // ms

void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void logOn(const QString &refreshToken = QStringLiteral("refresh-42"))
{
    NvAppUserProfile &p = NvAppUserProfile::sharedInstance();
    p.setUserId(QStringLiteral("42"));
    p.setOauthToken(QStringLiteral("oauth-42"));
    p.setRefresh_token(refreshToken);
    p.save();
}

class Screen : public ViewController
{
    Q_OBJECT
};


const QString kRefreshPath = QStringLiteral("/app/user/refreshToken.html");

} // namespace

class TestLock : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<SandboxFixture> m_sandbox;
    std::unique_ptr<TestAppHome> m_home;
    std::unique_ptr<AppDelegate> m_delegate;
    Screen *m_root = nullptr;

    QList<ViewController *> presented() const
    {
        QList<ViewController *> chain;
        for (ViewController *vc = m_root->presentedViewController(); vc; vc = vc->presentedViewController())
            chain.append(vc);
        return chain;
    }
    int lockScreens() const
    {
        int n = 0;
        for (ViewController *vc : presented())
            n += qobject_cast<SetpasswordViewController *>(vc) ? 1 : 0;
        return n;
    }
    void away(qint64 leaveMs, qint64 returnMs)
    {
        Clock::setCurrentMSecsSinceEpoch(leaveMs);
        m_delegate->didEnterBackground();
        Clock::setCurrentMSecsSinceEpoch(returnMs);
        m_delegate->willEnterForeground();
    }
    void lockNow(const QString &refreshToken = QStringLiteral("refresh-42"))
    {
        logOn(refreshToken);
        AppPwdManageService::setPSW(QStringLiteral("0124"));
        away(kT0, kT0 + 60'000);
        Clock::advance(AppDelegate::kLockDelay);
        QCOMPARE(lockScreens(), 1);
    }
    // The token refresh answers with new tokens; gives back its path.
    QString answerRefreshWithNewTokens()
    {
        const QString path = QStringLiteral("/app/user/refreshToken.html");
        m_sandbox->server().setOverride(
            path, SandboxServer::ok(QJsonObject{{"oauthToken", "oauth-new"}, {"refreshToken", "refresh-new"},
                                                {"userId", "42"}, {"username", "investor"}, {"expiresIn", "7200"},
                                                {"bindingId", ""}, {"tokenType", "bearer"}}));
        return path;
    }
    // The process ends where it is, without a termination (what it saved is
    // all that remains), and the app starts again on the same home at
    // `launchMs`, as far as its lock check.
    void relaunch(qint64 launchMs)
    {
        m_delegate.reset();
        Window::reset();
        flushDeletions();
        startFreshApp(launchMs);
        AppPwdManageService::installAsGestureStore();
        m_root = new Screen;
        Window::instance()->setRootViewController(m_root);
        m_delegate = std::make_unique<AppDelegate>();
        m_delegate->showLockView();
    }
    // The right pattern drawn on the lock screen; its success is reported
    // 0.8 s later (on the app's clock).
    void drawRightPattern(SetpasswordViewController *screen = nullptr)
    {
        AppPwdManageService::saveInputPassword(QStringLiteral("A0A1A2A4"));
        AliPayViews *grid = (screen ? screen : m_delegate->gestureVC())->gridView();
        grid->setPswMethod(QStringLiteral("A0A1A2A4"));
        QTRY_VERIFY_WITH_TIMEOUT(!grid->isJudging(), 30000);
        QCOMPARE(grid->messageText(), QStringLiteral("登录成功"));
    }
    // Locked, and the right pattern's refresh held by the server: proving.
    void lockAndProve()
    {
        m_sandbox->server().holdAnswers(answerRefreshWithNewTokens());
        lockNow();
        drawRightPattern();
        Clock::advance(0.8);
        QTRY_COMPARE_WITH_TIMEOUT(m_sandbox->server().heldCount(), 1, 5000);
        QCOMPARE(AppLock::instance().state(), AppLock::State::Proving);
    }
    // Locked with the fingerprint on, its prompt about to succeed.
    void lockWithFingerprint()
    {
        Biometrics::setTestDouble(true);
        Biometrics::setTestAvailability(true);
        Biometrics::setTestAnswer(true);
        logOn();
        AppPwdManageService::setObject(true, AppPwdManageService::TouchIDWithUserID());
        lockNow();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_sandbox = std::make_unique<SandboxFixture>();
        QVERIFY(m_sandbox->isRunning());
    }
    void cleanupTestCase() { m_sandbox.reset(); }

    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        startFreshApp(kT0);
        m_sandbox->server().releaseHeld();
        m_sandbox->server().clearRequests();
        m_sandbox->server().clearOverrides();
        AppPwdManageService::installAsGestureStore();
        m_root = new Screen;
        Window::instance()->setRootViewController(m_root);
        m_delegate = std::make_unique<AppDelegate>();
    }
    void cleanup()
    {
        m_delegate.reset();
        Window::reset();
        flushDeletions();
        Clock::setManual(false);
        Biometrics::resetForTests();
        NotificationCenter::defaultCenter().reset();
        NvAppUserProfile::resetSharedInstance();
        UserDefaults::resetStandard();
        m_home.reset();
    }

    void decisionTable_data()
    {
        QTest::addColumn<bool>("loggedOn");
        QTest::addColumn<bool>("pattern");
        QTest::addColumn<qint64>("leaveMs");
        QTest::addColumn<qint64>("returnMs");
        QTest::addColumn<QString>("outcome"); // "lock", "none", "logout"
        QTest::newRow("4 s") << true << true << kT0 << kT0 + 4'000 << "none";
        QTest::newRow("5 s") << true << true << kT0 << kT0 + 5'000 << "lock";
        QTest::newRow("6 s") << true << true << kT0 << kT0 + 6'000 << "lock";
        QTest::newRow("100.9 -> 105.1 (whole seconds 5)") << true << true << kT0 + 900 << kT0 + 5'100 << "lock";
        QTest::newRow("100.1 -> 104.99 (whole seconds 4)") << true << true << kT0 + 100 << kT0 + 4'990 << "none";
        QTest::newRow("clock went back") << true << true << kT0 << kT0 - 3'000 << "lock";
        QTest::newRow("no pattern") << true << false << kT0 << kT0 + 60'000 << "logout";
        QTest::newRow("no pattern, 1 s") << true << false << kT0 << kT0 + 1'000 << "logout";
        QTest::newRow("logged off") << false << true << kT0 << kT0 + 60'000 << "none";
        QTest::newRow("logged off, no pattern") << false << false << kT0 << kT0 + 60'000 << "none";
    }
    void decisionTable()
    {
        QFETCH(bool, loggedOn);
        QFETCH(bool, pattern);
        QFETCH(qint64, leaveMs);
        QFETCH(qint64, returnMs);
        QFETCH(QString, outcome);
        if (loggedOn)
            logOn();
        if (pattern)
            AppPwdManageService::setPSW(QStringLiteral("0124"));
        // A screen presented before the return (an unfinished gesture set-up, say).
        m_root->present(new Screen, false);
        away(leaveMs, returnMs);

        if (outcome == QLatin1String("logout")) {
            QCOMPARE(Hud::current().text, QStringLiteral("由于您手势密码未设置成功，已经将您退出登录"));
            QVERIFY(!NvAppUserProfile::sharedInstance().isLogon());
            QVERIFY(presented().isEmpty());
            Clock::advance(1);
            QCOMPARE(lockScreens(), 0);
            return;
        }
        QCOMPARE(NvAppUserProfile::sharedInstance().isLogon(), loggedOn);
        Clock::advance(0.29);
        QCOMPARE(lockScreens(), 0);
        Clock::advance(0.01);
        QCOMPARE(lockScreens(), outcome == QLatin1String("lock") ? 1 : 0);
        QCOMPARE(presented().size(), outcome == QLatin1String("lock") ? 2 : 1);
        if (outcome == QLatin1String("lock")) {
            auto *gesture = qobject_cast<SetpasswordViewController *>(presented().last());
            QCOMPARE(gesture, m_delegate->gestureVC());
            QCOMPARE(gesture->gestureType(), qint64(SetpasswordViewController::Verify));
        }
    }

    void backgroundAndTerminateStoreTheTime()
    {
        logOn();
        AppPwdManageService::setPSW(QStringLiteral("0124"));
        Clock::setCurrentMSecsSinceEpoch(kT0 + 250);
        m_delegate->didEnterBackground();
        NvAppUserProfile::resetSharedInstance(); // read back what the file holds
        QCOMPARE(NvAppUserProfile::sharedInstance().customAttributes().value("timegoBack").toDouble(),
                 (kT0 + 250) / 1000.0);
        m_delegate->willTerminate();
        NvAppUserProfile::resetSharedInstance();
        QCOMPARE(NvAppUserProfile::sharedInstance().customAttributes().value("timegoBack").toLongLong(), 0);
        QVERIFY(NvAppUserProfile::sharedInstance().isLogon());
        // The next launch locks at once.
        m_delegate->showLockView();
        Clock::advance(0.3);
        QCOMPARE(lockScreens(), 1);
    }

    void terminateWithoutPatternLogsOut()
    {
        logOn();
        m_delegate->willTerminate();
        NvAppUserProfile::resetSharedInstance();
        QVERIFY(!NvAppUserProfile::sharedInstance().isLogon());
    }

    void backgroundWhileLoggedOffStoresNothing()
    {
        m_delegate->didEnterBackground();
        QVERIFY(!NvAppUserProfile::sharedInstance().customAttributes().contains("timegoBack"));
    }

    // Two checks before the screen came, and another return while it shows: one lock screen.
    void oneLockScreenAtATime()
    {
        logOn();
        AppPwdManageService::setPSW(QStringLiteral("0124"));
        away(kT0, kT0 + 10'000);
        m_delegate->willEnterForeground();
        QVERIFY(AppLock::instance().awaitsScreen());
        Clock::advance(0.3);
        QCOMPARE(lockScreens(), 1);
        SetpasswordViewController *first = m_delegate->gestureVC();
        away(kT0 + 20'000, kT0 + 40'000);
        Clock::advance(1);
        QCOMPARE(lockScreens(), 1);
        QCOMPARE(m_delegate->gestureVC(), first);
        QCOMPARE(presented().size(), 1);
    }

    // A lock check made while the lock screen is on its way (due, its screen
    // still to come) brings no second screen: the pattern drawn on the one
    // that comes is taken, and its token refresh is sent.
    void aCheckWhileTheScreenIsOnItsWayKeepsThePattern_data()
    {
        QTest::addColumn<QString>("check"); // "back again" or "checked again"
        QTest::addColumn<qint64>("afterMs"); // after the first check
        QTest::newRow("checked again at once") << "checked again" << qint64(0);
        QTest::newRow("checked again after 0.29 s") << "checked again" << qint64(290);
        QTest::newRow("away and back again after 0.1 s") << "back again" << qint64(100);
        QTest::newRow("away and back again after 0.29 s") << "back again" << qint64(290);
    }
    void aCheckWhileTheScreenIsOnItsWayKeepsThePattern()
    {
        QFETCH(QString, check);
        QFETCH(qint64, afterMs);
        m_sandbox->server().holdAnswers(answerRefreshWithNewTokens());
        logOn();
        AppPwdManageService::setPSW(QStringLiteral("0124"));
        away(kT0, kT0 + 60'000);
        QVERIFY(AppLock::instance().awaitsScreen());
        Clock::advance(afterMs / 1000.0);
        QCOMPARE(lockScreens(), 0);
        if (check == QLatin1String("back again")) {
            const qint64 now = Clock::currentMSecsSinceEpoch();
            away(now, now);
        } else {
            m_delegate->showLockView();
        }
        QVERIFY(AppLock::instance().awaitsScreen());

        // Drawn the moment the screen shows, before anything else runs: a
        // screen of the second check's own, due 0.3 s after that check, would
        // ask again over it then (at the same instant when checked again at
        // once) or later, and the pattern would count for nothing.
        QObject drawing;
        QPointer<AliPayViews> grid;
        connect(&AppLock::instance(), &AppLock::viewShown, &drawing, [this, &grid] {
            if (grid)
                return;
            AppPwdManageService::saveInputPassword(QStringLiteral("A0A1A2A4"));
            grid = m_delegate->gestureVC()->gridView();
            grid->setPswMethod(QStringLiteral("A0A1A2A4"));
        });

        // The screen comes 0.3 s after the first check.
        Clock::advance((300 - afterMs) / 1000.0);
        QCOMPARE(lockScreens(), 1);
        QVERIFY(!AppLock::instance().awaitsScreen());
        QPointer<SetpasswordViewController> screen = m_delegate->gestureVC();
        QVERIFY(grid);
        QCOMPARE(grid.data(), screen->gridView());
        QTRY_VERIFY_WITH_TIMEOUT(!grid->isJudging(), 30000);
        QCOMPARE(grid->messageText(), QStringLiteral("登录成功"));

        // Its success is reported 0.8 s later, past the moment a second
        // check's screen would have come.
        for (int step = 0; step < 8; ++step)
            Clock::advance(0.1);
        QCOMPARE(m_delegate->gestureVC(), screen.data());
        QCOMPARE(AppLock::instance().state(), AppLock::State::Proving);
        QCOMPARE(Hud::current(), (Hud::State{Hud::Kind::Spinner, QStringLiteral("请稍后")}));
        QTRY_COMPARE_WITH_TIMEOUT(m_sandbox->server().heldCount(), 1, 5000);
        m_sandbox->server().releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(lockScreens(), 0, 10000);
        QCOMPARE(m_sandbox->server().requestsTo(kRefreshPath).size(), 1);
        QCOMPARE(NvAppUserProfile::sharedInstance().oauthToken(), QStringLiteral("oauth-new"));
        QVERIFY(AppLock::instance().isUnlocked());
    }

    // The lock covers whatever is on top, the login screens included.
    void lockOverPresentedScreens()
    {
        logOn();
        AppPwdManageService::setPSW(QStringLiteral("0124"));
        auto *login = new Screen;
        m_root->present(login, false);
        auto *second = new Screen;
        login->present(second, false);
        away(kT0, kT0 + 10'000);
        Clock::advance(0.3);
        QCOMPARE(presented().size(), 3);
        QCOMPARE(second->presentedViewController(), m_delegate->gestureVC());
        QCOMPARE(Window::instance()->topMostViewController(), m_delegate->gestureVC());
    }

    void openAlertClosesWhenLocking()
    {
        logOn();
        AppPwdManageService::setPSW(QStringLiteral("0124"));
        NormalAlertView::show(false, QString(), QStringLiteral("温馨提示"), QStringLiteral("内容"),
                              QStringLiteral("取消"), QStringLiteral("确定"), nullptr);
        QVERIFY(NormalAlertView::sharedView()->isShowing());
        away(kT0, kT0 + 10'000);
        Clock::advance(0.3);
        QVERIFY(!NormalAlertView::sharedView()->isShowing());
    }

    // What the app saves as it leaves while the lock stands makes the next
    // lock check due, however soon it runs: after a return, and after the
    // process ended in the background and the app started again.
    void lockStaysOwed_data()
    {
        QTest::addColumn<QString>("left"); // the lock as the app left
        QTest::addColumn<bool>("relaunched"); // the process ended meanwhile
        QTest::addColumn<qint64>("awayMs");
        QTest::addColumn<bool>("asks");
        for (const bool relaunched : {true, false}) {
            const char *how = relaunched ? "started again" : "back";
            QTest::addRow("lock on show, %s after 1 s", how) << "shown" << relaunched << qint64(1'000) << true;
            QTest::addRow("proving, %s after 1 s", how) << "proving" << relaunched << qint64(1'000) << true;
            QTest::addRow("due, its screen to come, %s after 1 s", how) << "due" << relaunched << qint64(1'000) << true;
            QTest::addRow("unlocked, %s after 1 s", how) << "unlocked" << relaunched << qint64(1'000) << false;
            QTest::addRow("unlocked, %s after 4.9 s", how) << "unlocked" << relaunched << qint64(4'900) << false;
            QTest::addRow("unlocked, %s after 5 s", how) << "unlocked" << relaunched << qint64(5'000) << true;
        }
    }
    void lockStaysOwed()
    {
        QFETCH(QString, left);
        QFETCH(bool, relaunched);
        QFETCH(qint64, awayMs);
        QFETCH(bool, asks);
        if (left == QLatin1String("proving")) {
            lockAndProve();
        } else if (left == QLatin1String("shown")) {
            lockNow();
        } else {
            logOn();
            AppPwdManageService::setPSW(QStringLiteral("0124"));
            if (left == QLatin1String("due")) {
                away(kT0, kT0 + 60'000);
                QVERIFY(AppLock::instance().awaitsScreen());
                QCOMPARE(lockScreens(), 0);
            }
        }
        const qint64 leftAt = Clock::currentMSecsSinceEpoch();
        m_delegate->didEnterBackground();
        if (relaunched) {
            relaunch(leftAt + awayMs);
        } else {
            Clock::setCurrentMSecsSinceEpoch(leftAt + awayMs);
            m_delegate->willEnterForeground();
            // Asked anew: nothing proven before counts.
            QCOMPARE(AppLock::instance().awaitsScreen(), asks);
        }
        Clock::advance(AppDelegate::kLockDelay);
        QCOMPARE(lockScreens(), asks ? 1 : 0);
        QCOMPARE(Window::instance()->isLocked(), asks);
        if (asks) {
            QCOMPARE(AppLock::instance().state(), AppLock::State::Locked);
            QVERIFY(AppLock::instance().isAsked());
            QCOMPARE(m_delegate->gestureVC()->gridView()->messageText(), QStringLiteral("验证密码"));
        }
        QVERIFY(NvAppUserProfile::sharedInstance().isLogon());
    }

    // A proof's refresh answers after the lock fell due again, before its
    // screen asks anew: it renews the tokens and opens nothing; only a
    // pattern given after the screen asked again does.
    void heldRefreshAnsweringAsTheLockComesBackOpensNothing()
    {
        lockAndProve();
        QPointer<SetpasswordViewController> lock = m_delegate->gestureVC();
        const qint64 now = Clock::currentMSecsSinceEpoch();
        away(now, now + 6'000);
        QCOMPARE(AppLock::instance().state(), AppLock::State::Locked);
        QVERIFY(AppLock::instance().awaitsScreen());

        m_sandbox->server().releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(NvAppUserProfile::sharedInstance().oauthToken(), QStringLiteral("oauth-new"), 10000);
        flushDeletions();
        QCOMPARE(AppLock::instance().state(), AppLock::State::Locked);
        QVERIFY(lock && lock->isLockScreen());
        QCOMPARE(Window::instance()->topMostViewController(), lock.data());
        QVERIFY(!m_root->view()->isVisible());
        QCOMPARE(lockScreens(), 1);

        Clock::advance(AppDelegate::kLockDelay);
        QCOMPARE(m_delegate->gestureVC(), lock.data());
        QCOMPARE(lock->gridView()->messageText(), QStringLiteral("验证密码"));
        QVERIFY(Hud::current().kind != Hud::Kind::Spinner);
        Clock::advance(5);
        QCOMPARE(lockScreens(), 1);

        m_sandbox->server().clearOverrides();
        answerRefreshWithNewTokens();
        drawRightPattern();
        Clock::advance(0.8);
        QTRY_COMPARE_WITH_TIMEOUT(lockScreens(), 0, 10000);
        QCOMPARE(m_sandbox->server().requestsTo(kRefreshPath).size(), 2);
        QVERIFY(AppLock::instance().isUnlocked());
    }

    // A proof is its screen's: when the screen that sent it goes while its
    // answer is on its way, however it goes, the lock does not wait for that
    // answer (which no screen of the lock hears). The screen that asks next
    // sends its own, and its answer opens the app. The lock is driven here
    // as a screen drives it, with screens of the lock's own made by hand.
    void aProofGoesWithTheScreenThatSentIt_data()
    {
        QTest::addColumn<QString>("gone"); // how the first screen goes
        QTest::newRow("another screen comes") << "replaced";
        QTest::newRow("deleted") << "deleted";
        QTest::newRow("closed") << "closed";
    }
    void aProofGoesWithTheScreenThatSentIt()
    {
        QFETCH(QString, gone);
        AppLock &lock = AppLock::instance();
        m_sandbox->server().holdAnswers(answerRefreshWithNewTokens());
        logOn();
        AppPwdManageService::setPSW(QStringLiteral("0124"));
        const auto present = [](ViewController *over) {
            auto *screen = new SetpasswordViewController;
            screen->setGestureType(SetpasswordViewController::Verify);
            over->present(screen, false);
            AppLock::instance().setView(screen->view());
            return QPointer<SetpasswordViewController>(screen);
        };

        QPointer<SetpasswordViewController> first = present(m_root);
        QCOMPARE(lock.view(), first->view());
        drawRightPattern(first);
        Clock::advance(0.8);
        QTRY_COMPARE_WITH_TIMEOUT(m_sandbox->server().heldCount(), 1, 5000);
        QCOMPARE(lock.state(), AppLock::State::Proving);

        QPointer<SetpasswordViewController> second;
        if (gone == QLatin1String("replaced")) {
            lock.fallDue();
            second = present(first);
            QVERIFY(first); // still there, no longer the lock's
        } else {
            if (gone == QLatin1String("deleted"))
                delete first.data();
            else
                first->dismiss(false);
            flushDeletions();
            QVERIFY(lock.isUnlocked());
            second = present(m_root);
        }
        QCOMPARE(lock.view(), second->view());
        QCOMPARE(lock.state(), AppLock::State::Locked);
        QVERIFY(lock.isAsked());

        drawRightPattern(second);
        Clock::advance(0.8);
        QCOMPARE(lock.state(), AppLock::State::Proving);
        QCOMPARE(Hud::current(), (Hud::State{Hud::Kind::Spinner, QStringLiteral("请稍后")}));
        // The second screen's own refresh: the first's answer opens nothing.
        QTRY_COMPARE_WITH_TIMEOUT(m_sandbox->server().heldCount(), 2, 5000);
        m_sandbox->server().releaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(lock.isUnlocked(), 10000);
        flushDeletions();
        QVERIFY(!second || !second->presentingViewController());
        QVERIFY(!Window::instance()->isLocked());
        QVERIFY(Hud::current().kind != Hud::Kind::Spinner);
        QCOMPARE(m_sandbox->server().requestsTo(kRefreshPath).size(), 2);
        QCOMPARE(NvAppUserProfile::sharedInstance().oauthToken(), QStringLiteral("oauth-new"));
    }

    // What is given on the lock screen after the lock fell due again and
    // before the screen asks anew proves nothing: a pattern whose success
    // lands then, one whose success is still to come as the screen asks, or
    // the fingerprint confirmed on the card that stayed up.
    void aProofBeforeTheLockAsksAgainCountsForNothing_data()
    {
        QTest::addColumn<QString>("proof");
        QTest::newRow("pattern drawn before leaving") << "pattern before";
        QTest::newRow("pattern drawn as the lock comes back") << "pattern after";
        QTest::newRow("fingerprint") << "fingerprint";
    }
    void aProofBeforeTheLockAsksAgainCountsForNothing()
    {
        QFETCH(QString, proof);
        const bool fingerprint = proof == QLatin1String("fingerprint");
        const ScopedEnv biometrics("QUORVEL_BIOMETRICS", fingerprint ? "1" : "0");
        answerRefreshWithNewTokens();
        logOn();
        AppPwdManageService::setObject(fingerprint, AppPwdManageService::TouchIDWithUserID());
        lockNow();
        QCOMPARE(fingerprintPromptsShown().size(), fingerprint ? 1 : 0);
        if (proof == QLatin1String("pattern before")) {
            drawRightPattern();
            Clock::advance(0.7); // its success is reported 0.1 s after the return
        }
        const qint64 now = Clock::currentMSecsSinceEpoch();
        away(now, now + 60'000);
        QVERIFY(AppLock::instance().awaitsScreen());
        if (proof == QLatin1String("pattern after")) {
            drawRightPattern();
        } else if (fingerprint) {
            QTest::mouseClick(buttonTitled(fingerprintPromptsShown().first(), QStringLiteral("确认指纹")), Qt::LeftButton);
            flushDeletions();
            QCoreApplication::processEvents();
        }
        Clock::advance(0.1);
        QVERIFY(AppLock::instance().awaitsScreen());
        QCOMPARE(AppLock::instance().state(), AppLock::State::Locked);
        Clock::advance(AppDelegate::kLockDelay);
        QVERIFY(AppLock::instance().isAsked());
        Clock::advance(2);
        QCoreApplication::processEvents();
        QCOMPARE(AppLock::instance().state(), AppLock::State::Locked);
        QCOMPARE(lockScreens(), 1);
        QCOMPARE(m_delegate->gestureVC()->gridView()->messageText(), QStringLiteral("验证密码"));
        QVERIFY(m_sandbox->server().requestsTo(kRefreshPath).isEmpty());
        QVERIFY(Hud::current().kind != Hud::Kind::Spinner);
        QCOMPARE(fingerprintPromptsShown().size(), fingerprint ? 1 : 0); // asked anew

        // Given now, it opens the app.
        if (fingerprint) {
            QTest::mouseClick(buttonTitled(fingerprintPromptsShown().first(), QStringLiteral("确认指纹")), Qt::LeftButton);
        } else {
            drawRightPattern();
            Clock::advance(0.8);
        }
        QTRY_COMPARE_WITH_TIMEOUT(lockScreens(), 0, 10000);
        QCOMPARE(m_sandbox->server().requestsTo(kRefreshPath).size(), 1);
    }

    // Left with the fingerprint card up and back: one card, the one that
    // stayed, and it opens the app.
    void oneFingerprintPromptAfterLeavingWithItUp()
    {
        const ScopedEnv biometrics("QUORVEL_BIOMETRICS", "1");
        answerRefreshWithNewTokens();
        logOn();
        AppPwdManageService::setObject(true, AppPwdManageService::TouchIDWithUserID());
        lockNow();
        QCOMPARE(fingerprintPromptsShown().size(), 1);
        QPointer<AlertController> card = fingerprintPromptsShown().first();
        const qint64 now = Clock::currentMSecsSinceEpoch();
        away(now, now + 60'000);
        Clock::advance(AppDelegate::kLockDelay);
        QCoreApplication::processEvents();
        QCOMPARE(fingerprintPromptsShown().size(), 1);
        QCOMPARE(fingerprintPromptsShown().first(), card.data());
        QTest::mouseClick(buttonTitled(card, QStringLiteral("确认指纹")), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(lockScreens(), 0, 10000);
        QCOMPARE(m_sandbox->server().requestsTo(kRefreshPath).size(), 1);
    }

    void fingerprint_data()
    {
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<bool>("success");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("lockStays");
        QTest::addColumn<int>("hudKind");
        QTest::addColumn<QString>("hudText");
        QTest::addColumn<bool>("logoutPosted");
        const int none = int(Hud::Kind::None), error = int(Hud::Kind::Error);
        QTest::newRow("no hardware") << false << true << true << 0 << true << none << QString() << false;
        QTest::newRow("flag off") << true << false << true << 0 << true << none << QString() << false;
        QTest::newRow("cancelled") << true << true << false << int(Biometrics::UserCancel) << true << none << QString()
                                   << false;
        QTest::newRow("not enrolled") << true << true << false << int(Biometrics::NotEnrolled) << true << error
                                      << QStringLiteral("设备中没有注册指纹") << false;
        QTest::newRow("failed") << true << true << false << int(Biometrics::AuthenticationFailed) << true << error
                                << QStringLiteral("指纹解锁失败，请使用手势密码解锁") << false;
        // The lock screen goes; "您需要重新登录" stays for its time over the login.
        QTest::newRow("fallback") << true << true << false << int(Biometrics::UserFallback) << false
                                  << int(Hud::Kind::Info) << QStringLiteral("您需要重新登录") << true;
    }
    void fingerprint()
    {
        QFETCH(bool, available);
        QFETCH(bool, flag);
        QFETCH(bool, success);
        QFETCH(int, code);
        QFETCH(bool, lockStays);
        QFETCH(int, hudKind);
        QFETCH(QString, hudText);
        QFETCH(bool, logoutPosted);
        Biometrics::setTestDouble(true);
        Biometrics::setTestAvailability(available);
        Biometrics::setTestAnswer(success, code);
        logOn();
        if (flag)
            AppPwdManageService::setObject(true, AppPwdManageService::TouchIDWithUserID());
        lockNow();
        const bool prompted = available && flag;
        QCOMPARE(Biometrics::testEvaluationCount(), prompted ? 1 : 0);
        if (prompted) {
            QCOMPARE(Biometrics::testLastReason(), QStringLiteral("请进行指纹识别"));
            QVERIFY(m_delegate->bgView());
            QCOMPARE(m_delegate->bgView()->parentWidget(), m_delegate->gestureVC()->view());
        }
        Hud::clearHistory();
        QCoreApplication::processEvents();
        QVERIFY(!m_delegate->bgView());
        QCOMPARE(lockScreens(), lockStays ? 1 : 0);
        QCOMPARE(int(Hud::current().kind), hudKind);
        QCOMPARE(Hud::current().text, hudText);
        const auto &log = NotificationCenter::defaultCenter().postedLog();
        const bool posted = std::any_of(log.begin(), log.end(),
                                        [](const Notification &n) { return n.name == QLatin1String("UserLogout"); });
        QCOMPARE(posted, logoutPosted);
        if (code == Biometrics::UserFallback)
            QVERIFY(Hud::history().contains(Hud::State{Hud::Kind::Info, QStringLiteral("您需要重新登录")}));
    }

    void fingerprintRefreshesTokens()
    {
        const QString path = answerRefreshWithNewTokens();
        lockWithFingerprint();
        QTRY_COMPARE_WITH_TIMEOUT(lockScreens(), 0, 10000);
        QVERIFY(Hud::history().contains(Hud::State{Hud::Kind::Spinner, QStringLiteral("请稍后")}));
        QCOMPARE(int(Hud::current().kind), int(Hud::Kind::None));
        QCOMPARE(NvAppUserProfile::sharedInstance().oauthToken(), QStringLiteral("oauth-new"));
        QCOMPARE(NvAppUserProfile::sharedInstance().refresh_token(), QStringLiteral("refresh-new"));
        const QList<SandboxRequest> sent = m_sandbox->server().requestsTo(path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().params.value("refresh_token"), QStringLiteral("refresh-42"));
    }

    // The fingerprint unlocks while a pattern is being drawn: one unlock, one
    // refresh (a second would retire the tokens the first just brought).
    void fingerprintAndPatternRefreshOnce()
    {
        const QString path = answerRefreshWithNewTokens();
        m_sandbox->server().holdAnswers(path);
        lockWithFingerprint();
        AppPwdManageService::saveInputPassword(QStringLiteral("0124"));
        QTRY_COMPARE_WITH_TIMEOUT(m_sandbox->server().heldCount(), 1, 5000);
        m_delegate->gestureVC()->gridView()->setPswMethod(QStringLiteral("0124"));
        Clock::advance(0.8);
        // Each refresh puts up its spinner as it sends.
        const QList<Hud::State> shown = Hud::history();
        QCOMPARE(shown.count(Hud::State{Hud::Kind::Spinner, QStringLiteral("请稍后")}), 1);
        m_sandbox->server().releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(lockScreens(), 0, 10000);
        QCOMPARE(NvAppUserProfile::sharedInstance().oauthToken(), QStringLiteral("oauth-new"));
        QCOMPARE(m_sandbox->server().requestsTo(path).size(), 1);
    }

    // The fingerprint unlocked and its refresh is on its way when the app
    // leaves and comes back: the lock check asks for the fingerprint again,
    // and that second unlock of the same screen sends no second refresh.
    void fingerprintUnlocksTheScreenOnce()
    {
        const QString path = answerRefreshWithNewTokens();
        m_sandbox->server().holdAnswers(path);
        lockWithFingerprint();
        QTRY_COMPARE_WITH_TIMEOUT(m_sandbox->server().heldCount(), 1, 5000);
        away(kT0 + 70'000, kT0 + 140'000);
        Clock::advance(AppDelegate::kLockDelay);
        QCOMPARE(Biometrics::testEvaluationCount(), 2);
        QTRY_VERIFY(!m_delegate->bgView()); // its answer is in
        QCOMPARE(lockScreens(), 1);
        m_sandbox->server().releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(lockScreens(), 0, 10000);
        QCOMPARE(m_sandbox->server().requestsTo(path).size(), 1);
        QCOMPARE(NvAppUserProfile::sharedInstance().oauthToken(), QStringLiteral("oauth-new"));
    }

    // The fingerprint unlocked; a pattern drawn while the screen is closing
    // is not judged for it: one more wrong one, the last try, neither
    // removes the saved pattern nor logs the user out.
    void aPatternAfterTheUnlockIsIgnored()
    {
        const QString path = answerRefreshWithNewTokens();
        m_sandbox->server().holdAnswers(path);
        lockWithFingerprint();
        AppPwdManageService::saveInputPassword(QStringLiteral("A0A1A2A4"));
        QTRY_COMPARE_WITH_TIMEOUT(m_sandbox->server().heldCount(), 1, 5000);
        AliPayViews::setWrongCounter(1);
        AliPayViews *grid = m_delegate->gestureVC()->gridView();
        grid->setPswMethod(QStringLiteral("A3A4A5A8"));
        QTRY_VERIFY_WITH_TIMEOUT(!grid->isJudging(), 30000);
        QVERIFY(AppPwdManageService::isSave());
        QVERIFY(NvAppUserProfile::sharedInstance().isLogon());
        QCOMPARE(NotificationCenter::defaultCenter().postedLog().size(), 0);
        QCOMPARE(lockScreens(), 1);
        m_sandbox->server().releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(lockScreens(), 0, 10000);
        QVERIFY(AppPwdManageService::isSave());
        QCOMPARE(m_sandbox->server().requestsTo(path).size(), 1);
    }

    // Unlocked by the pattern: "登录成功", 0.8 s later the lock's own
    // "请稍后" over it while the refresh is on its way, then it goes.
    void patternUnlockShowsItsSpinnerOverTheLock()
    {
        const QString path = answerRefreshWithNewTokens();
        m_sandbox->server().holdAnswers(path);
        lockNow();
        AppPwdManageService::saveInputPassword(QStringLiteral("A0A1A2A4"));
        AliPayViews *grid = m_delegate->gestureVC()->gridView();
        grid->setPswMethod(QStringLiteral("A0A1A2A4"));
        QTRY_VERIFY_WITH_TIMEOUT(!grid->isJudging(), 30000);
        QCOMPARE(grid->messageText(), QStringLiteral("登录成功"));
        Clock::advance(0.8);
        QTRY_COMPARE_WITH_TIMEOUT(m_sandbox->server().heldCount(), 1, 5000);
        QCOMPARE(lockScreens(), 1);
        QCOMPARE(Hud::current(), (Hud::State{Hud::Kind::Spinner, QStringLiteral("请稍后")}));
        QVERIFY(Window::instance()->hudView()->isVisible());
        m_sandbox->server().releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(lockScreens(), 0, 10000);
        QCOMPARE(int(Hud::current().kind), int(Hud::Kind::None));
        QCOMPARE(NvAppUserProfile::sharedInstance().oauthToken(), QStringLiteral("oauth-new"));
    }

    // Nothing can be sent without a refresh token: the lock ends instead of waiting.
    void refreshWithoutRefreshTokenEndsTheLock()
    {
        Biometrics::setTestDouble(true);
        Biometrics::setTestAvailability(true);
        Biometrics::setTestAnswer(true);
        logOn(QString());
        AppPwdManageService::setObject(true, AppPwdManageService::TouchIDWithUserID());
        lockNow(QString());
        QTRY_COMPARE_WITH_TIMEOUT(lockScreens(), 0, 5000);
        QVERIFY(m_sandbox->server().requestsTo(QStringLiteral("/app/user/refreshToken.html")).isEmpty());
        QVERIFY(NvAppUserProfile::sharedInstance().isLogon());
    }

    // A failed refresh still unlocks; the old tokens stay.
    void failedRefreshStillUnlocks()
    {
        m_sandbox->server().setOverride(QStringLiteral("/app/user/refreshToken.html"),
                                        SandboxServer::fail(500, QStringLiteral("系统繁忙")));
        lockWithFingerprint();
        QTRY_COMPARE_WITH_TIMEOUT(lockScreens(), 0, 10000);
        QCOMPARE(Hud::current(), (Hud::State{Hud::Kind::Error, QStringLiteral("系统繁忙")}));
        QCOMPARE(NvAppUserProfile::sharedInstance().oauthToken(), QStringLiteral("oauth-42"));
    }
};

QUORVEL_TEST_MAIN(TestLock)
#include "tst_lock.moc"
