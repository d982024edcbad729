// The lock screen over whatever was open: each kind of pop-up, from the
// pay-password card to the guide pages. What can answer is cancelled, what
// is left waits beneath; no tap or key reaches anything through the lock,
// nothing is sent, and the lock's grid takes the pattern.
#include "shell/AppDelegate.h"

#include "core/NvAppService.h"
#include "core/NvAppUserProfile.h"
#include "invest/CalculatorView.h"
#include "invest/InvestScenes.h"
#include "platform/AlertController.h"
#include "platform/Animation.h"
#include "platform/Biometrics.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/HudView.h"
#include "platform/MainQueue.h"
#include "platform/Nib.h"
#include "platform/NotificationCenter.h"
#include "platform/SocialShare.h"
#include "platform/TextField.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "shell/AppPwdManageService.h"
#include "shell/KovraIntroduceView.h"
#include "shell/ShareView.h"
#include "shell/ShellNibs.h"
#include "support/Checked.h"
#include "support/FreshApp.h"
#include "support/SandboxFixture.h"
#include "support/ScopedEnv.h"
#include "support/ScreenTest.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"
#include "support/WindowInput.h"
#include "ui/AliPayItem.h"
#include "ui/AliPayViews.h"
#include "ui/CastomMessageView.h"
#include "ui/NVCountDownButton.h"
#include "ui/NormalAlertView.h"
#include "ui/NvHudView.h"
#include "ui/PayPasswordView.h"
#include "ui/PickerView.h"
#include "ui/SetpasswordViewController.h"
#include "ui/UiNibs.h"

#include <QShortcut>

#include <memory>
#include <optional>

namespace {

constexpr qint64 kT0 = 1'700'000'000'000; // ms
const QString kPattern = QStringLiteral("A0A1A2A4");
const QList<int> kPatternPoints{0, 1, 2, 4};
// Where the page behind a pop-up sends what the pop-up passes on.
const QString kActionPath = QStringLiteral("/app/invest/doInvest.html");

// The page behind the pop-ups: whatever one of them passes on is sent.
class Page : public PayPasswordViewDelegate,
             public NormalAlertViewDelegate,
             public PickerViewDelegate,
             public CastomMessageViewDelegate
{
public:
    int acted = 0;
    int cancelled = 0;

    void act()
    {
        ++acted;
        NvAppService::sharedInstance().sendPostRequestToURL(kActionPath, {}, [](const auto &, const auto &) {});
    }
    void payPasswordViewFinish(const QString &) override { act(); }
    void forgetPayPwdButton() override { act(); }
    void normalAlertViewOkClicked(NormalAlertView *) override
    {
        NormalAlertView::dismiss(true);
        act();
    }
    void pickerViewClickAtIndex(PickerView *picker) override
    {
        if (picker->index() == 1)
            act();
    }
    void sendMessage(NVCountDownButton *) override { act(); }
    void sureToPhoneCode(const QString &) override { act(); }
};

class Screen : public ViewController
{
    Q_OBJECT
public:
    // Takes in new content each time it comes into view again (a form
    // reloaded on appearing), and says so.
    bool reloadsOnAppearing = false;

protected:
    void viewWillAppear(bool) override
    {
        if (reloadsOnAppearing)
            contentReplaced();
    }
};

// A field whose Return passes the page on, as a form's last field does.
class ReturnActs : public TextFieldDelegate
{
public:
    explicit ReturnActs(Page &page) : m_page(page) {}
    bool shouldReturn(TextField *) override
    {
        m_page.act();
        return false;
    }

private:
    Page &m_page;
};

// What a kind of pop-up shows: itself, the control that would pass
// something on, and the field typed into.
struct Opened {
    QPointer<QWidget> popup;
    QPointer<QWidget> control;
    QPointer<TextField> field;
};

using WindowInput::buttonTitled;

bool inside(const QWidget *widget, const QWidget *container)
{
    return widget && (widget == container || container->isAncestorOf(widget));
}

QPoint inWindow(const QWidget *widget) { return widget->mapTo(widget->window(), widget->rect().center()); }

} // namespace

class TestLockCovers : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<SandboxFixture> m_sandbox;
    std::unique_ptr<TestAppHome> m_home;
    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<ScopedEnv> m_biometrics;
    Screen *m_root = nullptr;
    Button *m_screenButton = nullptr;
    Page m_page;
    int m_refreshes = 0;

    int lockScreens() const
    {
        int n = 0;
        for (ViewController *vc = m_root->presentedViewController(); vc; vc = vc->presentedViewController())
            n += qobject_cast<SetpasswordViewController *>(vc) ? 1 : 0;
        return n;
    }

    void lockNow()
    {
        Clock::setCurrentMSecsSinceEpoch(kT0);
        m_delegate->didEnterBackground();
        Clock::setCurrentMSecsSinceEpoch(kT0 + 60'000);
        m_delegate->willEnterForeground();
        Clock::advance(AppDelegate::kLockDelay);
        ScreenTest::flushEvents();
        QCOMPARE(lockScreens(), 1);
    }

    // The right pattern through the window; the lock goes once the grid has
    // judged it (the app's clock runs on meanwhile).
    void unlock()
    {
        auto *lock = m_delegate->gestureVC();
        QVERIFY(lock);
        WindowInput::drawInWindow(lock->gridView(), kPatternPoints);
        QVERIFY(ScreenTest::waitUntil([this] {
            Clock::advance(0.1);
            return lockScreens() == 0;
        }));
        QCOMPARE(m_refreshes, 1);
        QVERIFY(!Window::instance()->isLocked());
    }

    int sent() const { return m_page.acted + int(SocialShare::sentMessages().size()); }

    // Opens the kind of pop-up over the screen, and types into its field
    // when asked (the person was typing when the app went away).
    Opened open(const QString &kind, bool typing = true)
    {
        Window *window = Window::instance();
        if (kind == QLatin1String("pay card")) {
            auto *card = qobject_cast<PayPasswordView *>(Nib::load(PayPasswordView::nibName(), nullptr).last());
            card->setParent(m_root->view());
            card->setDelegate(&m_page);
            card->initPayPasswordViewNeedShowExtraInfo(false, true);
            if (typing)
                ScreenTest::type(card->passwordTextField(), QStringLiteral("123456"));
            return {card, card->sureBtn(), card->passwordTextField()};
        }
        if (kind == QLatin1String("app alert")) {
            NormalAlertView::show(false, QString(), QStringLiteral("温馨提示"), QStringLiteral("确认投资100元？"),
                                  QStringLiteral("取消"), QStringLiteral("确定"), &m_page);
            return {NormalAlertView::sharedView(), NormalAlertView::sharedView()->okButton(), nullptr};
        }
        if (kind == QLatin1String("confirm alert")) {
            auto *alert = new AlertController(QStringLiteral("资金托管"), QStringLiteral("即将完成投资，是否继续？"));
            alert->addAction(QStringLiteral("取消"), AlertController::ActionStyle::Cancel, [this] { ++m_page.cancelled; });
            alert->addAction(QStringLiteral("确认"), AlertController::ActionStyle::Default, [this] { m_page.act(); });
            alert->present();
            return {alert, buttonTitled(alert, QStringLiteral("确认")), nullptr};
        }
        if (kind == QLatin1String("fingerprint prompt")) {
            Biometrics::evaluate(QStringLiteral("请验证指纹"), m_root, [this](bool ok, int) {
                if (ok)
                    m_page.act();
                else
                    ++m_page.cancelled;
            });
            AlertController *prompt = AlertController::topAlert();
            return {prompt, prompt ? buttonTitled(prompt, QStringLiteral("确认指纹")) : nullptr, nullptr};
        }
        if (kind == QLatin1String("black HUD")) {
            NvHudView::showHudViewWithBlack();
            ScreenTest::flushEvents();
            return {window->overlayLayer()->findChild<QWidget *>(QStringLiteral("hudMask")), m_screenButton, nullptr};
        }
        if (kind == QLatin1String("calculator")) {
            auto *calculator = new CalculatorView(m_root->view()->rect());
            UtilityView::showCalculatorViewWithCau(m_root, calculator);
            ScreenTest::type(calculator->investAmountTextField, QStringLiteral("100"));
            return {calculator, calculator->closeButton.data(), calculator->investAmountTextField.data()};
        }
        if (kind == QLatin1String("picker")) {
            PickerView *picker = PickerView::initWithDelegate(&m_page, {{QStringLiteral("工商银行"), QStringLiteral("建设银行")}});
            picker->showInViewController(m_root);
            return {picker, buttonTitled(picker, QStringLiteral("确定")), nullptr};
        }
        if (kind == QLatin1String("SMS code card")) {
            auto *card = new CastomMessageView(m_root->view()->rect());
            card->setDelegate(&m_page);
            card->showPhoneMessageWithController(m_root, QStringLiteral("13800138000"));
            ScreenTest::type(card->codeTF(), QStringLiteral("123456"));
            return {card, card->findChild<Button *>(QStringLiteral("sureButton")), card->codeTF()};
        }
        if (kind == QLatin1String("share panel")) {
            auto *share = qobject_cast<ShareView *>(Nib::load(QStringLiteral("ShareView"), m_root).last());
            share->urlString = QStringLiteral("https://example.invalid/invite");
            share->shareViewController(m_root);
            return {share, share->wxShareButton.data(), nullptr};
        }
        if (kind == QLatin1String("guide pages")) {
            m_delegate->showIntroWithCrossDissolve();
            ScreenTest::flushEvents();
            auto *intro = window->overlayLayer()->findChild<KovraIntroduceView *>();
            return {intro, intro ? intro->closeButton() : nullptr, nullptr};
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_sandbox = std::make_unique<SandboxFixture>();
        QVERIFY(m_sandbox->isRunning());
        registerUiNibs();
        registerShellNibs();
        registerProductDetailScenes();
    }
    void cleanupTestCase() { m_sandbox.reset(); }

    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        // The platform's own fingerprint prompt, not a test double.
        m_biometrics = std::make_unique<ScopedEnv>("QUORVEL_BIOMETRICS", "1");
        startFreshApp(kT0);
        SocialShare::resetForTests();
        SocialShare::setInstalledForTests(true, true);
        m_sandbox->server().clearRequests();
        m_sandbox->server().clearOverrides();
        m_page = Page();
        m_refreshes = 0;
        SetpasswordViewController::setTokenRefresh([this](QObject *, std::function<void()> finished) {
            ++m_refreshes;
            finished();
        });
        AppPwdManageService::installAsGestureStore();

        m_root = new Screen;
        Window::instance()->setRootViewController(m_root);
        m_screenButton = new Button(QStringLiteral("立即投资"), m_root->view());
        m_screenButton->setGeometry(40, 300, 200, 44);
        m_screenButton->show();
        connect(m_screenButton, &Button::touchUpInside, this, [this] { m_page.act(); });
        m_delegate = std::make_unique<AppDelegate>();

        NvAppUserProfile &p = NvAppUserProfile::sharedInstance();
        p.setUserId(QStringLiteral("42"));
        p.setOauthToken(QStringLiteral("oauth-42"));
        p.setRefresh_token(QStringLiteral("refresh-42"));
        p.save();
        AppPwdManageService::saveInputPassword(kPattern);
    }
    void cleanup()
    {
        m_delegate.reset();
        Window::reset();
        ScreenTest::flushEvents();
        SetpasswordViewController::setTokenRefresh({});
        Clock::setManual(false);
        SocialShare::resetForTests();
        NotificationCenter::defaultCenter().reset();
        NvAppUserProfile::resetSharedInstance();
        UserDefaults::resetStandard();
        m_biometrics.reset();
        m_home.reset();
    }

    void popupOpenWhenTheLockComes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("waits");     // stays beneath the lock, shown again after it
        QTest::addColumn<int>("cancelled"); // how often its asker heard "cancel"
        QTest::addColumn<bool>("reloads");  // the screen replaces its content when it appears again
        // On the overlay layer: closed by the lock, each with its own cancel.
        QTest::newRow("pay card") << "pay card" << false << 0 << false;
        QTest::newRow("app alert") << "app alert" << false << 0 << false;
        QTest::newRow("confirm alert") << "confirm alert" << false << 1 << false;
        QTest::newRow("fingerprint prompt") << "fingerprint prompt" << false << 1 << false;
        QTest::newRow("black HUD") << "black HUD" << false << 0 << false;
        // The guide asks nothing and waits.
        QTest::newRow("guide pages") << "guide pages" << true << 0 << false;
        // Inside the screens: they wait beneath the lock.
        QTest::newRow("calculator") << "calculator" << true << 0 << false;
        QTest::newRow("picker") << "picker" << true << 0 << false;
        QTest::newRow("SMS code card") << "SMS code card" << true << 0 << false;
        QTest::newRow("share panel") << "share panel" << true << 0 << false;
        // Inside a screen that replaces its content when it appears again:
        // they belong to what it showed, and close as their cancel.
        QTest::newRow("calculator, screen reloaded") << "calculator" << false << 0 << true;
        QTest::newRow("picker, screen reloaded") << "picker" << false << 0 << true;
        QTest::newRow("SMS code card, screen reloaded") << "SMS code card" << false << 0 << true;
        QTest::newRow("share panel, screen reloaded") << "share panel" << false << 0 << true;
    }
    void popupOpenWhenTheLockComes()
    {
        QFETCH(QString, kind);
        QFETCH(bool, waits);
        QFETCH(int, cancelled);
        QFETCH(bool, reloads);
        m_root->reloadsOnAppearing = reloads;
        Window *window = Window::instance();
        const Opened opened = open(kind);
        QVERIFY(opened.popup && opened.control);
        QVERIFY(opened.popup->isVisible());
        Clock::advance(1); // past the moment a pop-up takes no tap after it came
        const QPoint at = inWindow(opened.control);
        if (kind != QLatin1String("black HUD")) // the mask takes the taps meant for the screen
            QVERIFY(inside(window->childAt(at), opened.control));

        CHECKED(lockNow());
        QWidget *lockView = m_delegate->gestureVC()->view();
        QVERIFY(lockView->isVisible());
        // On top where the pop-up was, and on the grid's points.
        QVERIFY(inside(window->childAt(at), lockView));
        for (AliPayItem *item : m_delegate->gestureVC()->gridView()->items())
            QVERIFY(inside(window->childAt(item->mapTo(window, item->rect().center())), lockView));
        // The pop-up has gone, or takes nothing while it waits.
        if (waits || reloads)
            QVERIFY(opened.popup && (!opened.popup->isVisible() || !opened.popup->isEnabled()));
        else
            QVERIFY(!opened.popup || !opened.popup->isVisible());
        QVERIFY(!opened.control || !opened.control->isVisible() || !opened.control->isEnabled());
        QCOMPARE(m_page.cancelled, cancelled);
        QCOMPARE(int(Hud::current().kind), int(Hud::Kind::None));
        // The keys go to the lock, not into a field beneath it.
        QVERIFY(inside(window->focusWidget(), lockView));
        const QString typed = opened.field ? opened.field->text() : QString();
        QTest::keyClick(window->windowHandle(), '7');
        QTest::keyClick(window->windowHandle(), '7');
        if (opened.field)
            QVERIFY(!opened.field->text().contains(QStringLiteral("77")));

        // A tap where the pop-up's button was passes nothing on (unless the
        // lock has a button of its own there: that tap is the lock's).
        if (!qobject_cast<Button *>(window->childAt(at))) {
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
            ScreenTest::flushEvents();
        }
        QVERIFY(ScreenTest::waitUntil(&ScreenTest::networkIdle));
        QCOMPARE(sent(), 0);

        CHECKED(unlock());
        // Nothing carries on by itself after the lock, and nothing was sent.
        ScreenTest::flushEvents();
        QVERIFY(ScreenTest::waitUntil(&ScreenTest::networkIdle));
        QCOMPARE(sent(), 0);
        QCOMPARE(m_sandbox->server().requests().size(), 0);
        if (waits) {
            QVERIFY(opened.popup && opened.popup->isVisible() && opened.popup->isEnabled());
            QVERIFY(opened.control->isEnabled());
            if (opened.field)
                QCOMPARE(opened.field->text(), typed);
        } else {
            QVERIFY(!opened.popup || !opened.popup->isVisible());
            if (opened.field)
                QVERIFY(opened.field->text().isEmpty());
        }
    }

    // A pop-up belongs to the content its screen showed when it opened. When
    // the screen says it replaced that content, the pop-up closes then, as
    // its own cancel, whether the lock shows, has gone or never came: what
    // it offered passes nothing on.
    void popupClosesWhenItsScreenReplacesItsContent_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("when");
        for (const char *kind : {"calculator", "picker", "SMS code card", "share panel"})
            for (const char *when : {"no lock", "under the lock", "after the unlock"})
                QTest::addRow("%s, %s", kind, when) << QString::fromLatin1(kind) << QString::fromLatin1(when);
    }
    void popupClosesWhenItsScreenReplacesItsContent()
    {
        QFETCH(QString, kind);
        QFETCH(QString, when);
        Window *window = Window::instance();
        const Opened opened = open(kind);
        QVERIFY(opened.popup && opened.control && opened.popup->isVisible());
        Clock::advance(1); // past the moment a pop-up takes no tap after it came
        const QPoint at = inWindow(opened.control);
        if (when != QLatin1String("no lock"))
            CHECKED(lockNow());
        if (when == QLatin1String("after the unlock")) {
            CHECKED(unlock());
            // Nothing was replaced yet: it waited beneath the lock and is back.
            QVERIFY(opened.popup && opened.popup->isVisible() && opened.popup->isEnabled());
        }

        m_root->contentReplaced();
        QVERIFY(!opened.popup || opened.popup->isHidden());
        if (auto *picker = qobject_cast<PickerView *>(opened.popup.data()))
            QCOMPARE(picker->index(), PickerView::kCancelTag);
        if (when == QLatin1String("under the lock"))
            CHECKED(unlock());
        ScreenTest::flushEvents();
        QVERIFY(!opened.popup || !opened.popup->isVisible());
        // Where its button was, what the window shows there takes the tap
        // (the screen's own button does act); the pop-up's own answer, asked
        // for all the same, passes nothing on.
        if (!inside(window->childAt(at), m_screenButton)) {
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
            ScreenTest::flushEvents();
        }
        if (auto *picker = qobject_cast<PickerView *>(opened.popup.data()))
            picker->pickerViewClickButton(PickerView::kConfirmTag);
        QVERIFY(ScreenTest::waitUntil(&ScreenTest::networkIdle));
        QCOMPARE(sent(), 0);
        QCOMPARE(m_sandbox->server().requests().size(), 0);
    }

    // A count-down on the screen (an SMS-code button counting) ticking while
    // a pop-up is open over it, through the lock and the slide of the
    // screen's return, is no news of the screen: the pop-up stays as it was.
    void countDownUnderAPopupKeepsIt_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"calculator", "picker", "SMS code card", "share panel"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void countDownUnderAPopupKeepsIt()
    {
        QFETCH(QString, kind);
        auto *countDown = new NVCountDownButton(m_root->view());
        countDown->setTitle(QStringLiteral("获取验证码"));
        countDown->setGeometry(40, 200, 120, 35);
        countDown->show();
        countDown->setEnabled(false);
        countDown->startCountDownWithSecond(600); // still counting after the minute away
        countDown->countDownChanging([](NVCountDownButton *, int second) { return QStringLiteral("剩余%1秒").arg(second); });
        const Opened opened = open(kind);
        QVERIFY(opened.popup && opened.popup->isVisible());
        const QString typed = opened.field ? opened.field->text() : QString();
        Clock::advance(1);
        CHECKED(lockNow());
        Clock::advance(2);
        const QString before = countDown->title();
        // The lock goes with the phone's own slide, the count-down ticking on
        // meanwhile (the app's clock runs on while the grid judges and the
        // screen slides back).
        Animation::setInstant(false);
        CHECKED(unlock());
        QVERIFY(ScreenTest::waitUntil([this] {
            Clock::advance(0.1);
            return m_root->isAppeared();
        }));
        Animation::setInstant(true);
        QVERIFY2(countDown->title() != before, qPrintable(countDown->title()));
        QVERIFY(opened.popup && opened.popup->isVisible() && opened.popup->isEnabled());
        if (opened.field)
            QCOMPARE(opened.field->text(), typed);
        QCOMPARE(sent(), 0);
    }

    // A card that an answer opens while the lock shows waits beneath it,
    // takes neither keys nor taps there, and is the person's to answer once
    // the lock has gone.
    void cardOpenedWhileLockedWaits()
    {
        Window *window = Window::instance();
        CHECKED(lockNow());
        QWidget *lockView = m_delegate->gestureVC()->view();
        const Opened opened = open(QStringLiteral("pay card"), false);
        auto *card = qobject_cast<PayPasswordView *>(opened.popup.data());
        QVERIFY(card);
        Clock::advance(1); // past the moment a pop-up takes no tap after it came
        QVERIFY(inside(window->childAt(inWindow(card->sureBtn())), lockView));
        QVERIFY(inside(window->focusWidget(), lockView));
        for (char key : {'1', '2', '3', '4', '5', '6'})
            QTest::keyClick(window->windowHandle(), key);
        QVERIFY(card->passwordTextField()->text().isEmpty());
        Hud::clearHistory();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, inWindow(card->sureBtn()));
        ScreenTest::flushEvents();
        QVERIFY(!ScreenTest::hudShowed(Hud::Kind::Error, QStringLiteral("请输入密码")));
        QCOMPARE(sent(), 0);

        CHECKED(unlock());
        QVERIFY(card->isUp() && card->isVisible() && card->isEnabled());
        QCOMPARE(window->focusWidget(), card->passwordTextField());
        QCOMPARE(sent(), 0);
        ScreenTest::type(card->passwordTextField(), QStringLiteral("123456"));
        ScreenTest::clickInWindow(card->sureBtn());
        QCOMPARE(m_page.acted, 1);
        QVERIFY(ScreenTest::waitUntil([this] { return !m_sandbox->server().requestsTo(kActionPath).isEmpty(); }));
    }

    // Between the return and the lock screen (its short delay) the card
    // takes no tap either.
    void noTapBeforeTheLockShows()
    {
        Window *window = Window::instance();
        const Opened opened = open(QStringLiteral("pay card"));
        Clock::advance(1);
        Clock::setCurrentMSecsSinceEpoch(kT0);
        m_delegate->didEnterBackground();
        Clock::setCurrentMSecsSinceEpoch(kT0 + 60'000);
        m_delegate->willEnterForeground();
        Clock::advance(AppDelegate::kLockDelay / 2);
        QCOMPARE(lockScreens(), 0);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, inWindow(opened.control));
        ScreenTest::flushEvents();
        QCOMPARE(sent(), 0);
        Clock::advance(AppDelegate::kLockDelay);
        QCOMPARE(lockScreens(), 1);
        QVERIFY(!opened.popup->isVisible());
        CHECKED(unlock());
        QCOMPARE(sent(), 0);
        // The window takes taps again.
        ScreenTest::clickInWindow(m_screenButton);
        QCOMPARE(m_page.acted, 1);
    }

    // From the moment the lock is due, before its screen has come (at the
    // return, 50 and 150 ms after it) and while it shows, no key, shortcut
    // or tap reaches the screen: nothing lands in its field and nothing is
    // passed on. Once the lock has gone the field has the keyboard again.
    void nothingReachesTheScreenOnceTheLockIsDue_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("typed"); // what the input does to the field without a lock
        QTest::addColumn<int>("acts");      // and how often it passes the page on
        // The field takes the focus back before each key (as a web page's
        // own view or an answer that focuses a field may).
        QTest::addColumn<bool>("refocus");
        QTest::newRow("digit") << "digit" << "127" << 0 << false;
        QTest::newRow("Space") << "Space" << "12 " << 0 << false;
        QTest::newRow("Enter") << "Enter" << "12" << 1 << false;
        QTest::newRow("shortcut") << "shortcut" << "12" << 1 << false;
        QTest::newRow("click") << "click" << "12" << 1 << false;
        QTest::newRow("digit, focus taken back") << "digit" << "127" << 0 << true;
        QTest::newRow("Enter, focus taken back") << "Enter" << "12" << 1 << true;
    }
    void nothingReachesTheScreenOnceTheLockIsDue()
    {
        QFETCH(QString, input);
        QFETCH(QString, typed);
        QFETCH(int, acts);
        QFETCH(bool, refocus);
        Window *window = Window::instance();
        ReturnActs returns(m_page);
        auto *field = new TextField(m_root->view());
        field->setObjectName(QStringLiteral("screenField"));
        field->setGeometry(40, 200, 200, 36);
        field->setDelegate(&returns);
        field->show();
        auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), m_root->view());
        connect(shortcut, &QShortcut::activated, this, [this] { m_page.act(); });
        const auto press = [&] {
            if (refocus)
                field->setFocus(Qt::OtherFocusReason);
            QWindow *handle = window->windowHandle();
            if (input == QLatin1String("digit"))
                QTest::keyClick(handle, Qt::Key_7);
            else if (input == QLatin1String("Space"))
                QTest::keyClick(handle, Qt::Key_Space);
            else if (input == QLatin1String("Enter"))
                QTest::keyClick(handle, Qt::Key_Return);
            else if (input == QLatin1String("shortcut"))
                QTest::keyClick(handle, Qt::Key_S, Qt::ControlModifier);
            else
                QTest::mouseClick(handle, Qt::LeftButton, {}, inWindow(m_screenButton));
            ScreenTest::flushEvents();
        };
        Clock::advance(1); // past the moment a new widget takes no tap
        ScreenTest::type(field, QStringLiteral("12"));
        QCOMPARE(window->focusWidget(), field);
        // Without a lock the input reaches the screen.
        press();
        QCOMPARE(field->text(), typed);
        QCOMPARE(m_page.acted, acts);
        field->setText(QStringLiteral("12"));
        m_page.acted = 0;
        QVERIFY(ScreenTest::waitUntil(&ScreenTest::networkIdle));
        m_sandbox->server().clearRequests();

        Clock::setCurrentMSecsSinceEpoch(kT0);
        m_delegate->didEnterBackground();
        Clock::setCurrentMSecsSinceEpoch(kT0 + 60'000);
        m_delegate->willEnterForeground();
        double since = 0;
        for (const double at : {0.0, 0.05, 0.15}) {
            Clock::advance(at - since);
            since = at;
            press();
            QCOMPARE(lockScreens(), 0);
        }
        QCOMPARE(field->text(), QStringLiteral("12"));
        QCOMPARE(m_page.acted, 0);
        QVERIFY(refocus || !field->hasFocus());
        Clock::advance(AppDelegate::kLockDelay - since);
        ScreenTest::flushEvents();
        QCOMPARE(lockScreens(), 1);
        press();
        QCOMPARE(field->text(), QStringLiteral("12"));
        QCOMPARE(m_page.acted, 0);

        CHECKED(unlock());
        QCOMPARE(field->text(), QStringLiteral("12"));
        QCOMPARE(m_page.acted, 0);
        QVERIFY(ScreenTest::waitUntil(&ScreenTest::networkIdle));
        QCOMPARE(m_sandbox->server().requests().size(), 0);
        QCOMPARE(window->focusWidget(), field);
        QTest::keyClick(window->windowHandle(), Qt::Key_3);
        QCOMPARE(field->text(), QStringLiteral("123"));
    }

    // What a screen beneath the lock asks the HUD for, or the platform's
    // prompt, while the lock shows is not put over the lock. Once the lock
    // has gone, what still stands shows: a spinner not hidden meanwhile, a
    // message, passing (why a request failed) or lasting (what became of
    // their money), once; the prompt.
    void askedFromBeneathTheLock_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<int>("kindAfter");
        QTest::addColumn<QString>("textAfter");
        const int none = int(Hud::Kind::None);
        QTest::newRow("passing error") << "passing error" << int(Hud::Kind::Error) << QStringLiteral("网络错误");
        QTest::newRow("lasting info") << "lasting info" << int(Hud::Kind::Info)
                                      << QStringLiteral("结果未知，请在提现记录中查看");
        // The page shows the words in itself, in view once the lock has gone:
        // they are read there, once.
        QTest::newRow("lasting info the page shows") << "lasting info the page shows" << none << QString();
        // On show already when the lock comes: it has not been read.
        QTest::newRow("lasting info on show") << "lasting info on show" << int(Hud::Kind::Info)
                                              << QStringLiteral("结果未知，请在提现记录中查看");
        QTest::newRow("spinner") << "spinner" << int(Hud::Kind::Spinner) << QStringLiteral("加载中");
        QTest::newRow("spinner hidden meanwhile") << "spinner hidden" << none << QString();
        QTest::newRow("fingerprint prompt") << "prompt" << none << QString();
    }
    void askedFromBeneathTheLock()
    {
        QFETCH(QString, asked);
        QFETCH(int, kindAfter);
        QFETCH(QString, textAfter);
        Window *window = Window::instance();
        if (asked == QLatin1String("lasting info on show")) {
            Hud::showLastingInfo(QStringLiteral("结果未知，请在提现记录中查看"));
            Clock::advance(1);
        }
        CHECKED(lockNow());
        QWidget *lockView = m_delegate->gestureVC()->view();
        Hud::clearHistory();
        Opened prompt;
        if (asked == QLatin1String("passing error")) {
            Hud::showError(QStringLiteral("网络错误"));
        } else if (asked == QLatin1String("lasting info")) {
            Hud::showLastingInfo(QStringLiteral("结果未知，请在提现记录中查看"));
        } else if (asked == QLatin1String("lasting info the page shows")) {
            auto *copy = new QLabel(QStringLiteral("结果未知，请在提现记录中查看"), m_root->view());
            copy->show();
            Hud::showLastingInfo(copy->text(), copy);
        } else if (asked.startsWith(QLatin1String("spinner"))) {
            Hud::showSpinner(QStringLiteral("加载中"));
            if (asked == QLatin1String("spinner hidden"))
                Hud::hide();
        } else {
            prompt = open(QStringLiteral("fingerprint prompt"));
            QVERIFY(prompt.control);
            Clock::advance(1); // past the moment a pop-up takes no tap after it came
            QVERIFY(inside(window->childAt(inWindow(prompt.control)), lockView));
        }
        ScreenTest::flushEvents();
        QCOMPARE(int(Hud::current().kind), int(Hud::Kind::None));
        QVERIFY(!window->hudView()->isVisible());
        QVERIFY(Hud::history().isEmpty());

        CHECKED(unlock());
        QCOMPARE(int(Hud::current().kind), kindAfter);
        QCOMPARE(Hud::current().text, textAfter);
        QCOMPARE(window->hudView()->isVisible(), kindAfter != int(Hud::Kind::None));
        // A message shows once, for its time.
        const Hud::State after{Hud::Kind(kindAfter), textAfter};
        if (kindAfter != int(Hud::Kind::Spinner) && kindAfter != int(Hud::Kind::None)) {
            QCOMPARE(Hud::history().count(after), 1);
            Clock::advance(Hud::kLongestDisplay + 0.1);
            QCOMPARE(Hud::history().count(after), 1);
            QCOMPARE(int(Hud::current().kind), int(Hud::Kind::None));
        }
        if (prompt.control) {
            QCOMPARE(window->childAt(inWindow(prompt.control)), prompt.control.data());
            ScreenTest::clickInWindow(prompt.control);
            QVERIFY(ScreenTest::waitUntil([this] { return m_page.acted == 1; }));
        }
    }

    // The lock's own fingerprint prompt is the platform's: above the lock,
    // and it unlocks.
    void lockFingerprintPromptIsAboveTheLock()
    {
        AppPwdManageService::setObject(true, AppPwdManageService::TouchIDWithUserID());
        Window *window = Window::instance();
        CHECKED(lockNow());
        AlertController *prompt = AlertController::topAlert();
        QVERIFY(prompt);
        QCOMPARE(prompt->objectName(), QStringLiteral("biometricsPrompt"));
        Button *confirm = buttonTitled(prompt, QStringLiteral("确认指纹"));
        QVERIFY(confirm && confirm->isEnabled());
        QCOMPARE(window->childAt(inWindow(confirm)), confirm);
        ScreenTest::clickInWindow(confirm);
        QVERIFY(ScreenTest::waitUntil([this] { return lockScreens() == 0; }));
        QVERIFY(!window->isLocked());
    }
};

QUORVEL_TEST_MAIN(TestLockCovers)
#include "tst_lockcovers.moc"
