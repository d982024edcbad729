// The lock due again while an unlock waits for the server, in a real window
// (xcb under Xvfb, the app's animations): the right pattern (or fingerprint)
// was given, the token refresh is held by the server past the lock's time,
// and the person leaves and comes back. A lock asks again at once; the
// window shows the lock and nothing under it, also once the held refresh
// answers; one fingerprint prompt at most, never over a spinner; and only a
// pattern given after the return opens the app.
#include "core/NvAppUserProfile.h"
#include "platform/AlertController.h"
#include "platform/Animation.h"
#include "platform/AppLock.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/Settings.h"
#include "shell/AppDelegate.h"
#include "shell/AppPwdManageService.h"
#include "support/Checked.h"
#include "support/CuttingProxy.h"
#include "support/ScopedEnv.h"
#include "support/ScreenTestApp.h"
#include "support/WindowInput.h"
#include "ui/AliPayViews.h"
#include "ui/SetpasswordViewController.h"

#include <QLabel>
#include <QScreen>

using namespace ScreenTest;
using WindowInput::buttonTitled;
using WindowInput::fingerprintPromptsShown;
using WindowInput::difference;
using WindowInput::onScreen;

namespace {

constexpr qint64 kT0 = 1'700'000'000'000; // ms
const QString kPattern = QStringLiteral("A0A3A6A7");
const QList<int> kPatternPoints{0, 3, 6, 7};
const QString kRefresh = QStringLiteral("/app/user/refreshToken.html");
const QString kBalance = QStringLiteral("总资产 86,000.00");


} // namespace

class TestLockAgain : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScopedEnv> m_size;
    std::unique_ptr<ScopedEnv> m_biometrics;
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<CuttingProxy> m_proxy;
    std::unique_ptr<AppDelegate> m_delegate;
    QPointer<QWidget> m_page;
    QPointer<QLabel> m_balance;

    SetpasswordViewController *lock() const { return m_delegate->gestureVC(); }
    bool lockShows() const { return lock() && lock()->presentingViewController(); }

    // The window shows the lock and nothing under it: the page is off the
    // screen, and the screen shows the lock as it draws itself (with the
    // fingerprint card over it, as the window draws the two).
    void showsOnlyTheLock(const QString &when)
    {
        QVERIFY2(lockShows() && Window::instance()->isLocked(), qPrintable(when));
        QVERIFY2(m_balance && !m_balance->isVisible(), qPrintable(when));
        QVERIFY(WindowInput::repainted(lock()->view()));
        const QImage screen = onScreen(Window::instance());
        const QImage drawn = (fingerprintPromptsShown().isEmpty() ? lock()->view()->grab() : Window::instance()->grab())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        const double apart = difference(screen, drawn);
        QVERIFY2(apart < 8, qPrintable(QStringLiteral("%1: the window differs from the lock by %2").arg(when).arg(apart)));
        screenshot(QStringLiteral("lockagain_%1").arg(when));
    }

    // Away past the lock's time, and back; the lock has had its moment.
    void awayAndBack(qint64 awayMs)
    {
        m_delegate->didEnterBackground();
        Clock::setCurrentMSecsSinceEpoch(Clock::currentMSecsSinceEpoch() + awayMs);
        m_delegate->willEnterForeground();
        Clock::advance(AppDelegate::kLockDelay);
        flushEvents();
    }

    // The app's clock runs until `done`.
    static bool runUntil(const std::function<bool()> &done)
    {
        return waitUntil([&done] {
            Clock::advance(0.1);
            return done();
        }, 20000);
    }

private Q_SLOTS:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void cleanup()
    {
        m_delegate.reset();
        Window::reset();
        flushEvents();
        m_proxy.reset();
        m_app.reset();
        Animation::setInstant(true);
        m_biometrics.reset();
        m_size.reset();
    }

    void dueAgainWhileTheRefreshIsHeld_data()
    {
        QTest::addColumn<QByteArray>("size");
        QTest::addColumn<bool>("fingerprint");
        for (const char *size : {"320x568", "375x667"}) {
            QTest::addRow("pattern %s", size) << QByteArray(size) << false;
            QTest::addRow("fingerprint %s", size) << QByteArray(size) << true;
        }
    }
    void dueAgainWhileTheRefreshIsHeld()
    {
        QFETCH(QByteArray, size);
        QFETCH(bool, fingerprint);
        m_size = std::make_unique<ScopedEnv>("QUORVEL_WINDOW_SIZE", size);
        m_biometrics = std::make_unique<ScopedEnv>("QUORVEL_BIOMETRICS", fingerprint ? "1" : "0");
        m_app = std::make_unique<TestApp>();
        QVERIFY(m_app->sandbox->isRunning());
        m_proxy = std::make_unique<CuttingProxy>(m_app->server());
        QVERIFY(m_proxy->isRunning());
        m_proxy->routeAppThrough();
        NvAppService::sharedInstance().configureFromSettings();
        Clock::setManual(true);
        Clock::setCurrentMSecsSinceEpoch(kT0);
        m_app->logOn();
        AppPwdManageService::installAsGestureStore();
        AppPwdManageService::saveInputPassword(kPattern);
        AppPwdManageService::setObject(fingerprint, AppPwdManageService::TouchIDWithUserID());

        // A page with the person's balance on it, the app's animations on.
        m_app->openNavigation();
        m_page = m_app->root->view();
        m_page->setAutoFillBackground(true);
        QPalette palette = m_page->palette();
        palette.setColor(QPalette::Window, Qt::white);
        m_page->setPalette(palette);
        m_balance = new QLabel(kBalance, m_page);
        m_balance->setGeometry(0, Settings::windowSize().height() / 2, Settings::windowSize().width(), 40);
        m_balance->setAlignment(Qt::AlignCenter);
        m_balance->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window::instance()));
        Animation::setInstant(false);
        m_delegate = std::make_unique<AppDelegate>();

        awayAndBack(60'000);
        QVERIFY(lockShows());
        QPointer<SetpasswordViewController> first(lock());
        QCOMPARE(fingerprintPromptsShown().size(), fingerprint ? 1 : 0);

        // The right pattern or finger; the server holds the refresh.
        m_proxy->hold(kRefresh);
        if (fingerprint) {
            Button *confirm = buttonTitled(fingerprintPromptsShown().first(), QStringLiteral("确认指纹"));
            QVERIFY(confirm);
            Clock::advance(1); // past the moment a pop-up takes no tap after it came
            clickInWindow(confirm);
        } else {
            WindowInput::drawInWindow(lock()->gridView(), kPatternPoints);
        }
        QVERIFY(runUntil([this] { return m_proxy->heldCount() == 1; }));
        QCOMPARE(Hud::current(), (Hud::State{Hud::Kind::Spinner, QStringLiteral("请稍后")}));
        QCOMPARE(AppLock::instance().state(), AppLock::State::Proving);

        // Away past the lock's time while the refresh waits, and back.
        awayAndBack(6'000);
        QCOMPARE(AppLock::instance().state(), AppLock::State::Locked);
        QCOMPARE(lock(), first.data()); // one lock screen, asking again
        QCOMPARE(lock()->gridView()->messageText(), QStringLiteral("验证密码"));
        QVERIFY(Hud::current().kind != Hud::Kind::Spinner);
        QCOMPARE(fingerprintPromptsShown().size(), fingerprint ? 1 : 0); // one prompt, no spinner over it
        CHECKED(showsOnlyTheLock(QStringLiteral("%1_%2_asked_again").arg(QLatin1String(fingerprint ? "finger" : "pattern"),
                                                                         QString::fromLatin1(size))));

        // The held refresh answers now: it renews the tokens, and opens nothing.
        const QString before = NvAppUserProfile::sharedInstance().oauthToken();
        QVERIFY(m_proxy->release(0));
        QVERIFY(runUntil([&before] { return NvAppUserProfile::sharedInstance().oauthToken() != before; }));
        Clock::advance(1);
        QTest::qWait(500); // longer than the lock's slide would take
        QCOMPARE(AppLock::instance().state(), AppLock::State::Locked);
        CHECKED(showsOnlyTheLock(QStringLiteral("%1_%2_refresh_answered").arg(QLatin1String(fingerprint ? "finger" : "pattern"),
                                                                              QString::fromLatin1(size))));
        if (fingerprint) {
            // 取消 leaves the lock as it is: the pattern still asked for.
            Button *cancel = buttonTitled(fingerprintPromptsShown().first(), QStringLiteral("取消"));
            QVERIFY(cancel);
            clickInWindow(cancel);
            QVERIFY(runUntil([] { return fingerprintPromptsShown().isEmpty(); }));
            QTest::qWait(500);
            CHECKED(showsOnlyTheLock(QStringLiteral("finger_%1_cancelled").arg(QString::fromLatin1(size))));
        }

        // The pattern given now opens the app.
        m_proxy->clearCuts();
        WindowInput::drawInWindow(lock()->gridView(), kPatternPoints);
        QVERIFY(runUntil([this] { return !lockShows(); }));
        QVERIFY(!Window::instance()->isLocked());
        QCOMPARE(m_app->requestCount(kRefresh), 2);
        QVERIFY(m_balance->isVisible());
        QVERIFY(WindowInput::repainted(m_page));
        const QImage after = onScreen(Window::instance());
        const QImage drawn = Window::instance()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(difference(after, drawn) < 8);
    }
};

QUORVEL_TEST_MAIN(TestLockAgain)
#include "tst_lockagain.moc"
