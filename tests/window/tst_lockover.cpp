// The lock screen as a real window shows it (xcb under Xvfb), with the
// animations of the app: a pay-password card open when the lock comes is not
// drawn over the lock, the grid under a finger on the screen takes the
// pattern, and once the lock has slid away the card is gone from the page. A
// message a screen beneath asks for while the lock shows is not drawn over
// the lock either, and shows once it has gone.
#include "core/NvAppUserProfile.h"
#include "platform/Animation.h"
#include "platform/AppLock.h"
#include "platform/Application.h"
#include "platform/ApplicationDelegate.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/HudView.h"
#include "platform/ImagePicker.h"
#include "platform/MainQueue.h"
#include "platform/Nib.h"
#include "platform/RecordingWebView.h"
#include "platform/Settings.h"
#include "platform/TextField.h"
#include "platform/UserDefaults.h"
#include "platform/WebView.h"
#include "platform/Window.h"
#include "routing/NVWebViewVC.h"
#include "routing/ProductPageJumpMethod.h"
#include "shell/AppDelegate.h"
#include "shell/AppPwdManageService.h"
#include "support/ScopedEnv.h"
#include "support/ScreenTest.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"
#include "support/WindowInput.h"
#include "ui/AliPayItem.h"
#include "ui/AliPayViews.h"
#include "ui/CustomNavigationVC.h"
#include "ui/PayPasswordView.h"
#include "ui/SetpasswordViewController.h"
#include "ui/UiNibs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QScreen>

#include <memory>

using WindowInput::difference;
using WindowInput::onScreen;

namespace {

constexpr qint64 kT0 = 1'700'000'000'000; // ms

class Page : public PayPasswordViewDelegate
{
public:
    int paid = 0;
    void payPasswordViewFinish(const QString &) override { ++paid; }
    void forgetPayPwdButton() override {}
};

// For a look afterwards: what the screen showed, under $QUORVEL_SCREENSHOTS
// or <build>/screenshots.
void keep(const QImage &picture, const QString &name)
{
    QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QDir().mkpath(dir);
    picture.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QRect inWindow(const QWidget *widget) { return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()); }

// The app's lifecycle handed to the app delegate, as the app hands it.
class Lifecycle : public ApplicationDelegate
{
public:
    explicit Lifecycle(AppDelegate *app) : m_app(app) {}
    void didEnterBackground() override { m_app->didEnterBackground(); }
    void willEnterForeground() override { m_app->willEnterForeground(); }

private:
    AppDelegate *m_app;
};

// The visible top-level widgets, the app's window aside.
QList<QWidget *> otherWindows()
{
    QList<QWidget *> shown;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != Window::instance() && w->isVisible())
            shown.append(w);
    }
    return shown;
}

// The pattern the lock was given.
const QList<int> kPatternPoints{0, 3, 6, 7};

} // namespace

class TestLockOver : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestAppHome> m_home;
    std::unique_ptr<ScopedEnv> m_size;
    std::unique_ptr<AppDelegate> m_delegate;
    Page m_page;

    // A white page titled 支付确认 in the shown window, logged on with a
    // pattern, the app's animations on; the refresh counted in `refreshes`.
    QWidget *openPage(const QByteArray &size, int &refreshes)
    {
        m_home = std::make_unique<TestAppHome>();
        m_size = std::make_unique<ScopedEnv>("QUORVEL_WINDOW_SIZE", size);
        Animation::setInstant(false);
        Clock::setManual(true);
        Clock::setCurrentMSecsSinceEpoch(kT0);
        NvAppUserProfile::resetSharedInstance();
        UserDefaults::resetStandard();
        Window::reset();
        Hud::reset();
        Window::instance()->installHudPresenter();
        SetpasswordViewController::setTokenRefresh([&refreshes](QObject *, std::function<void()> finished) {
            ++refreshes;
            Hud::hide(); // as a good answer does
            finished();
        });
        AppPwdManageService::installAsGestureStore();
        NvAppUserProfile &p = NvAppUserProfile::sharedInstance();
        p.setUserId(QStringLiteral("42"));
        p.setOauthToken(QStringLiteral("oauth-42"));
        p.setRefresh_token(QStringLiteral("refresh-42"));
        p.save();
        AppPwdManageService::saveInputPassword(QStringLiteral("A0A3A6A7"));

        auto *page = new ViewController;
        QWidget *view = page->view();
        view->setAutoFillBackground(true);
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, Qt::white);
        view->setPalette(palette);
        auto *title = new QLabel(QStringLiteral("支付确认"), view);
        title->setGeometry(0, 40, Settings::windowSize().width(), 40);
        title->setAlignment(Qt::AlignCenter);
        Window *window = Window::instance();
        window->setRootViewController(page);
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            return nullptr;
        m_delegate = std::make_unique<AppDelegate>();
        return view;
    }

    // Away past the grace time, and back: the lock screen once it has come.
    SetpasswordViewController *lockNow()
    {
        m_delegate->didEnterBackground();
        Clock::setCurrentMSecsSinceEpoch(kT0 + 60'000);
        m_delegate->willEnterForeground();
        Clock::advance(AppDelegate::kLockDelay);
        return m_delegate->gestureVC();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        registerUiNibs();
    }

    void cleanup()
    {
        m_delegate.reset();
        Window::reset();
        ScreenTest::flushEvents();
        RecordingWebView::uninstall();
        SetpasswordViewController::setTokenRefresh({});
        Animation::setInstant(true);
        Clock::setManual(false);
        NvAppUserProfile::resetSharedInstance();
        UserDefaults::resetStandard();
        m_size.reset();
        m_home.reset();
    }

    void payCardUnderTheLock_data() { ScreenTest::addRowsAtPhoneSizes("card", {QStringLiteral("pay card")}); }
    void payCardUnderTheLock()
    {
        QFETCH(QByteArray, size);
        int refreshes = 0;
        QWidget *view = openPage(size, refreshes);
        QVERIFY(view);
        Window *window = Window::instance();

        auto *card = qobject_cast<PayPasswordView *>(Nib::load(PayPasswordView::nibName(), nullptr).last());
        card->setParent(view);
        card->setDelegate(&m_page);
        card->initPayPasswordViewNeedShowExtraInfo(false, true);
        ScreenTest::type(card->passwordTextField(), QStringLiteral("123456"));
        Clock::advance(1);
        QVERIFY(WindowInput::repainted(card));
        const QRect cardArea = inWindow(card);
        const QRect sure = inWindow(card->sureBtn());
        keep(onScreen(window), QStringLiteral("lockover-%1-card").arg(QString::fromLatin1(size)));

        // Away past the grace time, and back.
        SetpasswordViewController *lock = lockNow();
        QVERIFY(lock);
        QVERIFY(WindowInput::repainted(lock->view()));
        // Where the card was, the screen shows the lock as the lock draws itself.
        const QImage screen = onScreen(window);
        const QImage lockAlone = lock->view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const double apart = difference(screen.copy(cardArea), lockAlone.copy(cardArea));
        QVERIFY2(apart < 8, qPrintable(QStringLiteral("the card's area differs from the lock by %1").arg(apart)));
        keep(screen, QStringLiteral("lockover-%1-locked").arg(QString::fromLatin1(size)));

        // A tap on the card's 确定 and the pattern, through the screen.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, sure.center());
        WindowInput::drawInWindow(lock->gridView(), kPatternPoints);
        QVERIFY(ScreenTest::waitUntil([&refreshes] {
            Clock::advance(0.1);
            return refreshes == 1;
        }));
        // The lock slides away (0.35 s) and the page is back, without the card.
        QVERIFY(ScreenTest::waitUntil([lock = QPointer<SetpasswordViewController>(lock)] { return !lock; }, 3000));
        QVERIFY(!window->isLocked());
        QVERIFY(WindowInput::repainted(view));
        const QImage after = onScreen(window);
        const QImage pageAlone = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const double left = difference(after.copy(cardArea), pageAlone.copy(cardArea));
        QVERIFY2(left < 8, qPrintable(QStringLiteral("the card's area differs from the page by %1").arg(left)));
        QVERIFY(!card->isVisible());
        QCOMPARE(m_page.paid, 0);
        keep(after, QStringLiteral("lockover-%1-unlocked").arg(QString::fromLatin1(size)));
    }

    // The page's money request reached its deadline, or a request failed,
    // while the lock showed: what it says is not drawn over the lock, and
    // shows, whole and once, once the lock has gone.
    void messageFromBeneathWaitsForTheUnlock_data()
    {
        ScreenTest::addRowsAtPhoneSizes("message", {QStringLiteral("lasting info"), QStringLiteral("passing error")});
    }
    void messageFromBeneathWaitsForTheUnlock()
    {
        QFETCH(QByteArray, size);
        int refreshes = 0;
        QWidget *view = openPage(size, refreshes);
        QVERIFY(view);
        Window *window = Window::instance();
        SetpasswordViewController *lock = lockNow();
        QVERIFY(lock);
        QFETCH(QString, message);
        const bool lasting = message == QLatin1String("lasting info");
        const Hud::State shown = lasting ? Hud::State{Hud::Kind::Info, QStringLiteral("结果未知，请在提现记录中查看")}
                                         : Hud::State{Hud::Kind::Error, QStringLiteral("网络错误")};
        if (lasting)
            Hud::showLastingInfo(shown.text); // as the page does at its deadline
        else
            Hud::showError(shown.text); // as a failed request does
        QVERIFY(WindowInput::repainted(lock->view()));
        const QImage screen = onScreen(window);
        const QImage lockAlone = lock->view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const double apart = difference(screen, lockAlone);
        QVERIFY2(apart < 8, qPrintable(QStringLiteral("the window differs from the lock by %1").arg(apart)));
        QVERIFY(!window->hudView()->isVisible());
        keep(screen, QStringLiteral("lockover-%1-%2-locked").arg(QString::fromLatin1(size), message));

        WindowInput::drawInWindow(lock->gridView(), kPatternPoints);
        QVERIFY(ScreenTest::waitUntil([&refreshes] {
            Clock::advance(0.1);
            return refreshes == 1;
        }));
        QVERIFY(ScreenTest::waitUntil([lock = QPointer<SetpasswordViewController>(lock)] { return !lock; }, 3000));
        HudView *hud = window->hudView();
        QVERIFY(hud->isVisible());
        QCOMPARE(Hud::current(), shown);
        QCOMPARE(hud->shownText(), shown.text);
        QVERIFY(WindowInput::repainted(hud));
        const QImage after = onScreen(window);
        const QRect card = hud->cardRect();
        const QImage pageAlone = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const double drawn = difference(after.copy(card), pageAlone.copy(card));
        QVERIFY2(drawn > 40, qPrintable(QStringLiteral("the message's card differs from the page by %1 only").arg(drawn)));
        keep(after, QStringLiteral("lockover-%1-%2-unlocked").arg(QString::fromLatin1(size), message));
        // Once: it goes after its time and does not come back.
        Clock::advance(Hud::kLongestDisplay + 0.1);
        QCOMPARE(Hud::current().kind, Hud::Kind::None);
        QCOMPARE(Hud::history().count(shown), 1);
    }

    // The app's window minimised while another window of ours is open (the
    // image picker's file dialog): the app is in the background all the
    // same, the dialog goes with it, and on the return after the lock's time
    // the lock asks, with nothing of the app over it.
    void minimisedWithAnotherWindowOpen_data()
    {
        ScreenTest::addRowsAtPhoneSizes("how", {QStringLiteral("minimised"), QStringLiteral("hidden")});
    }
    void minimisedWithAnotherWindowOpen()
    {
        QFETCH(QByteArray, size);
        QFETCH(QString, how);
        int refreshes = 0;
        QWidget *view = openPage(size, refreshes);
        QVERIFY(view);
        Window *window = Window::instance();
        Lifecycle lifecycle(m_delegate.get());
        Application app(&lifecycle);
        app.setQuitOnTerminate(false);
        app.launch();

        std::optional<std::optional<QImage>> picked;
        ImagePicker::pick(ImagePicker::Source::PhotoLibrary, true, view, view, [&](std::optional<QImage> i) { picked = i; });
        QPointer<QFileDialog> dialog;
        QVERIFY(ScreenTest::waitUntil([&dialog] {
            for (QWidget *w : otherWindows())
                dialog = qobject_cast<QFileDialog *>(w) ? qobject_cast<QFileDialog *>(w) : dialog.data();
            return dialog && dialog->isVisible();
        }));
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY(ScreenTest::waitUntil([&app] { return app.state() == Application::State::Active; }));

        if (how == QLatin1String("minimised"))
            window->showMinimized();
        else
            window->hide();
        QVERIFY(ScreenTest::waitUntil([&app] { return app.state() == Application::State::Background; }));
        QVERIFY(ScreenTest::waitUntil([] { return otherWindows().isEmpty(); }));
        QVERIFY(ScreenTest::waitUntil([&picked] { return picked.has_value(); }));
        QVERIFY(!picked->has_value()); // gone as its cancel

        Clock::setCurrentMSecsSinceEpoch(kT0 + 60'000);
        window->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(ScreenTest::waitUntil([&app] { return app.state() == Application::State::Active; }));
        Clock::advance(AppDelegate::kLockDelay);
        SetpasswordViewController *lock = m_delegate->gestureVC();
        QVERIFY(lock && lock->isLockScreen());
        QVERIFY(window->isLocked());
        QVERIFY(otherWindows().isEmpty());
        QVERIFY(ScreenTest::waitUntil([lock] { return lock->view()->pos().y() == 0; }, 3000));
        QVERIFY(WindowInput::repainted(lock->view()));
        const QImage screen = onScreen(window);
        const QImage lockAlone = lock->view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const double apart = difference(screen, lockAlone);
        QVERIFY2(apart < 8, qPrintable(QStringLiteral("the window differs from the lock by %1").arg(apart)));
        keep(screen, QStringLiteral("lockover-%1-%2-back").arg(QString::fromLatin1(size), how));
    }

    // A money page whose outcome is unknown says so on itself, and the HUD
    // draws the words nowhere else: on the screen the sentence shows once,
    // with or without a lock over the page when it failed.
    void unknownOutcomeSaidOnce_data()
    {
        ScreenTest::addRowsAtPhoneSizes("lock", {QStringLiteral("no lock"), QStringLiteral("lock")});
    }
    void unknownOutcomeSaidOnce()
    {
        QFETCH(QByteArray, size);
        QFETCH(QString, lock);
        int refreshes = 0;
        QVERIFY(openPage(size, refreshes));
        Window *window = Window::instance();
        RecordingWebView::install();
        auto *nav = new CustomNavigationVC(new ViewController);
        window->setRootViewController(nav);
        auto *page = qobject_cast<NVWebViewVC *>(ProductPageJumpMethod::jumpToPayWebviewVC(
            nav->topViewController(), QStringLiteral("https://api.quorvel.com/app/account/doCash.html"),
            QStringLiteral("提现"), QStringLiteral("提现记录")));
        QVERIFY(page);
        QVERIFY(ScreenTest::waitUntil([page] { return page->view()->isVisible() && page->view()->pos().x() == 0; }, 3000));
        Clock::advance(1);
        RecordingWebView *view = RecordingWebView::last();
        view->simulateNavigation(QUrl(QStringLiteral("https://api.quorvel.com/app/account/doCash.html")));
        SetpasswordViewController *lockScreen = nullptr;
        if (lock == QLatin1String("lock")) {
            lockScreen = lockNow();
            QVERIFY(lockScreen);
        }
        const QString unknown = QStringLiteral("结果未知，请在提现记录中查看");
        view->simulateLoadFailed(WebView::NetworkConnectionLost);
        QCOMPARE(view->message(), unknown);
        if (lockScreen) {
            WindowInput::drawInWindow(lockScreen->gridView(), kPatternPoints);
            QVERIFY(ScreenTest::waitUntil([&refreshes] {
                Clock::advance(0.1);
                return refreshes == 1;
            }));
            QVERIFY(ScreenTest::waitUntil([l = QPointer<SetpasswordViewController>(lockScreen)] { return !l; }, 3000));
            QVERIFY(!window->isLocked());
        }
        auto *said = view->findChild<QLabel *>(QStringLiteral("webViewMessage"));
        QVERIFY(said && said->isVisible());
        QVERIFY(!window->hudView()->isVisible());
        QVERIFY(!Hud::history().contains(Hud::State{Hud::Kind::Info, unknown}));
        // Where the page says it, the screen shows the page's words as the
        // page draws them: nothing else drawn over them.
        QVERIFY(WindowInput::repainted(said));
        const QImage screen = onScreen(window);
        const QRect area = inWindow(said);
        const QImage saidAlone = said->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const double apart = difference(screen.copy(area), saidAlone);
        QVERIFY2(apart < 8, qPrintable(QStringLiteral("the page's words differ on the screen by %1").arg(apart)));
        keep(screen, QStringLiteral("lockover-%1-unknown-%2").arg(QString::fromLatin1(size), lock));
        Clock::advance(Hud::kLongestDisplay + 0.1);
        QVERIFY(!Hud::history().contains(Hud::State{Hud::Kind::Info, unknown}));
    }
};

QUORVEL_TEST_MAIN(TestLockOver)
#include "tst_lockover.moc"
