/*
 * Exercises two-step registration against the sandbox server: step one takes a phone number and
 * SMS code, step two a password and optional inviter, ending with the user logged on. Step one
 * hands its data to step two through a scene context with id phoneInfo holding a registParam map;
 * openStepTwo builds that context directly so password tests can skip step one, and the end-to-end
 * test checks that step two consumes it. The code actually issued is read from server state under
 * its lock, and the request log shows how many calls went out, with which parameters and methods.
 * Bundle overrides are reset in cleanup.
 */
#include "AccountTestSupport.h"

#include "account/NextRegisterViewController.h"
#include "account/NextRegisterViewModel.h"
#include "account/RegisterViewController.h"
#include "platform/AdvertisingId.h"
#include "platform/Bundle.h"
#include "ui/NVCountDownButton.h"

#include <QLabel>

using namespace AccountTest;

class TestRegister : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<App> m_app;
    // A number with no account in the sandbox, unlike demoPhone, so code requests for it succeed.
    const QString kNewPhone = QStringLiteral("13912345678");

    // Phone of the sandbox's demo user, an existing account; used to provoke a refused code
    // request and as a valid inviter.
    QString demoPhone() { return m_app->server().state().users.value(m_app->server().state().demoUserId).phone; }
    QString sentCode(const QString &phone)
    {
        // The guard holds the state lock for the read; the key is register/ followed by the
        // number, and the result is empty if no code was issued.
        auto guard = m_app->server().state().lock();
        return m_app->server().state().smsCodes.value(QStringLiteral("register/") + phone);
    }
    NVCountDownButton *getCodeButton() { return m_app->widget<NVCountDownButton>("getCodeButton"); }

    void openRegistration()
    {
        m_app->presentLogin();
        tap(m_app->button("registerButton"));
        QVERIFY(qobject_cast<RegisterViewController *>(m_app->visible()));
    }

    // Step 2 as step 1 leaves it: the number and the code in "phoneInfo".
    void openStepTwo(const QString &phone, const QString &code)
    {
        m_app->presentLogin();
        // Must exist before the push; registrationEndToEnd shows step two takes phone and code
        // from this context and removes it.
        auto context = NvSceneContext::contextWithId(QStringLiteral("phoneInfo"));
        context->setObject(QVariantMap{{QStringLiteral("phone"), phone}, {QStringLiteral("code"), code}},
                           QStringLiteral("registParam"));
        AccountRouting::pushScene(m_app->visible(), QStringLiteral("NextRegisterViewController"));
        QVERIFY(qobject_cast<NextRegisterViewController *>(m_app->visible()));
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<App>();
        QVERIFY(m_app->sandbox->isRunning());
    }

    void cleanup()
    {
        // Undoes setInfoValueForTests from termsPage so the display name does not reach later
        // tests.
        Bundle::resetForTests();
        m_app.reset();
    }

    void stepOneFilter_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shownPhone");
        QTest::addColumn<QString>("shownCode");
        QTest::addColumn<bool>("getCode");
        QTest::addColumn<bool>("next");
        // Phone is cut to 11 digits and code to 6; get-code needs a full number whose second digit
        // is accepted (a 2 is not), and next also needs a 6-digit code. E.g. a typed 1234567 shows
        // 123456 and enables next.
        QTest::newRow("number only") << "13912345678" << "" << "13912345678" << "" << true << false;
        QTest::newRow("number and code") << "13912345678" << "123456" << "13912345678" << "123456" << true << true;
        QTest::newRow("12th digit") << "139123456789" << "" << "13912345678" << "" << true << false;
        QTest::newRow("7th code digit") << "13912345678" << "1234567" << "13912345678" << "123456" << true << true;
        QTest::newRow("second digit 2") << "12912345678" << "123456" << "12912345678" << "123456" << false << false;
        QTest::newRow("short code") << "13912345678" << "12345" << "13912345678" << "12345" << true << false;
    }

    void stepOneFilter()
    {
        QFETCH(QString, phone);
        QFETCH(QString, code);
        QFETCH(QString, shownPhone);
        QFETCH(QString, shownCode);
        QFETCH(bool, getCode);
        QFETCH(bool, next);
        openRegistration();
        QVERIFY(!getCodeButton()->isEnabled());
        QVERIFY(!m_app->button("nextButton")->isEnabled());
        type(m_app->field("phoneTextField"), phone);
        type(m_app->field("codeTextField"), code);
        QCOMPARE(m_app->field("phoneTextField")->text(), shownPhone);
        QCOMPARE(m_app->field("codeTextField")->text(), shownCode);
        QCOMPARE(getCodeButton()->isEnabled(), getCode);
        QCOMPARE(m_app->button("nextButton")->isEnabled(), next);
        // One wrong digit turns both buttons off.
        QTest::keyClick(m_app->field("phoneTextField"), Qt::Key_Backspace);
        QVERIFY(!getCodeButton()->isEnabled());
        QVERIFY(!m_app->button("nextButton")->isEnabled());
    }

    void registeredNumberGetsNoCode()
    {
        openRegistration();
        type(m_app->field("phoneTextField"), demoPhone());
        // The tap disables the button while the request runs; after the refusal it comes back with
        // an error HUD and no countdown, so the number can be changed and tried again.
        tap(getCodeButton());
        QVERIFY(!getCodeButton()->isEnabled());
        QTRY_VERIFY(getCodeButton()->isEnabled());
        QCOMPARE(Hud::current().kind, Hud::Kind::Error);
        QVERIFY(!getCodeButton()->isCountingDown());
    }

    // While the code request is on its way, editing the number back to a
    // valid one does not offer get-code again: one tap, one SMS.
    void oneCodeRequestAtATime()
    {
        openRegistration();
        type(m_app->field("phoneTextField"), kNewPhone);
        const QString path = QStringLiteral("/app/user/getRegisterCode.html");
        const qsizetype before = m_app->server().requestsTo(path).size();
        tap(getCodeButton());
        // Backspace then retyping restores a valid number mid-request; the button must stay off,
        // and even a forced touch via sendTouchUpInside must not send a second request.
        QTest::keyClick(m_app->field("phoneTextField"), Qt::Key_Backspace);
        type(m_app->field("phoneTextField"), kNewPhone.right(1));
        QVERIFY(!getCodeButton()->isEnabled());
        getCodeButton()->sendTouchUpInside();
        QTRY_VERIFY(hudShowed(Hud::Kind::Success, QStringLiteral("验证码发送成功")));
        QCoreApplication::processEvents();
        // processEvents gives any second request a chance to go out before counting; exactly one
        // must reach the server.
        QCOMPARE(m_app->server().requestsTo(path).size(), before + 1);
    }

    void registrationEndToEnd()
    {
        // Manual clock so the 60-second countdown can be stepped exactly.
        Clock::setManual(true);
        openRegistration();
        screenshot(QStringLiteral("register_step1"));
        type(m_app->field("phoneTextField"), kNewPhone);
        tap(getCodeButton());
        QVERIFY(!getCodeButton()->isEnabled());
        QTRY_VERIFY(hudShowed(Hud::Kind::Success, QStringLiteral("验证码发送成功")));
        QVERIFY(!getCodeButton()->isEnabled());

        // The count-down: 60 seconds of "剩余n秒", then "重新获取" and enabled.
        Clock::advance(1);
        QCOMPARE(getCodeButton()->currentTitle(), QStringLiteral("剩余59秒"));
        // Retyping the number does not offer a second code mid-count.
        QTest::keyClick(m_app->field("phoneTextField"), Qt::Key_Backspace);
        type(m_app->field("phoneTextField"), kNewPhone.right(1));
        QVERIFY(!getCodeButton()->isEnabled());
        // At 60 s in total the title reads 0 seconds but the button is still disabled; only the
        // next second ends the countdown.
        Clock::advance(59);
        QCOMPARE(getCodeButton()->currentTitle(), QStringLiteral("剩余0秒"));
        QVERIFY(!getCodeButton()->isEnabled());
        Clock::advance(1);
        QCOMPARE(getCodeButton()->currentTitle(), QStringLiteral("重新获取"));
        QVERIFY(getCodeButton()->isEnabled());

        // Read from the sandbox's state, so the test types exactly the code issued for this
        // number.
        const QString code = sentCode(kNewPhone);
        QCOMPARE(code.size(), 6);
        type(m_app->field("codeTextField"), code);
        screenshot(QStringLiteral("register_step1_filled"));
        tap(m_app->button("nextButton"));
        QTRY_VERIFY(qobject_cast<NextRegisterViewController *>(m_app->visible()));
        auto *step2 = qobject_cast<NextRegisterViewController *>(m_app->visible());
        QCOMPARE(step2->model().phone(), kNewPhone);
        QCOMPARE(step2->model().code(), code);
        // After step two opens, its model holds the number and code and the phoneInfo context no
        // longer exists.
        QVERIFY(!NvSceneContext::findContextWithId(QStringLiteral("phoneInfo")));
        QCOMPARE(step2->title(), QStringLiteral("密码设置"));

        // The inviter: opened, filled, closed, still sent.
        tap(m_app->button("inviterBtn"));
        QVERIFY(step2->isInvestTextFieldOpen());
        type(m_app->field("inviterTextField"), demoPhone());
        screenshot(QStringLiteral("register_step2"));
        // Closing the inviter field keeps its text, and the doRegister request checked below still
        // carries it.
        tap(m_app->button("inviterBtn"));
        QVERIFY(!step2->isInvestTextFieldOpen());
        QCOMPARE(m_app->field("inviterTextField")->text(), demoPhone());

        type(m_app->field("passwordTextField"), QStringLiteral("abcd1234"));
        ViewController *root = m_app->root;
        bool presentedAtPost = false;
        // The observer records whether the login screen was still presented when LoginScuess was
        // posted, pinning the order: notification first, dismissal after.
        QObject observer;
        NotificationCenter::defaultCenter().addObserver(&observer, QStringLiteral("LoginScuess"),
                                                        [&](const Notification &) {
                                                            presentedAtPost = root->presentedViewController();
                                                        });
        tap(m_app->button("toRegisterButton"));
        QTRY_VERIFY(!root->presentedViewController());
        QVERIFY(presentedAtPost);
        QVERIFY(NvAppUserProfile::sharedInstance().isLogon());

        // Exactly one POST to doRegister, carrying phone, code, inviter, an empty username, the
        // base64 of the password and the advertising identifier as ackToken; step one's code check
        // went out once, as a GET.
        const auto requests = m_app->server().requestsTo(QStringLiteral("/app/user/doRegister.html"));
        QCOMPARE(requests.size(), 1);
        const auto &params = requests[0].params;
        QCOMPARE(params.value(QStringLiteral("phone")), kNewPhone);
        QCOMPARE(params.value(QStringLiteral("code")), code);
        QCOMPARE(params.value(QStringLiteral("inviter")), demoPhone());
        QCOMPARE(params.value(QStringLiteral("username")), QString());
        QCOMPARE(params.value(QStringLiteral("pwd")), NvAppService::base64StringFromText(QStringLiteral("abcd1234")));
        QCOMPARE(params.value(QStringLiteral("ackToken")), AdvertisingId::identifier());
        QCOMPARE(requests[0].method, QStringLiteral("POST"));
        const auto checks = m_app->server().requestsTo(QStringLiteral("/app/user/checkRegisterCode.html"));
        QCOMPARE(checks.size(), 1);
        QCOMPARE(checks[0].method, QStringLiteral("GET"));
    }

    void wrongCodeStays()
    {
        openRegistration();
        type(m_app->field("phoneTextField"), kNewPhone);
        type(m_app->field("codeTextField"), QStringLiteral("000000"));
        tap(m_app->button("nextButton"));
        // A code the server refuses shows an error, keeps step one visible and re-enables next for
        // another try.
        QTRY_COMPARE(Hud::current().kind, Hud::Kind::Error);
        QVERIFY(qobject_cast<RegisterViewController *>(m_app->visible()));
        QTRY_VERIFY(m_app->button("nextButton")->isEnabled());
    }

    void passwordFilter_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("enabled");
        // Passwords are cut to 16 characters; a typed lone space is dropped but spaces inside a
        // paste are kept; the register button needs both letters and digits, e.g. abcd1234 enables
        // it, abcdefgh and 12345678 do not.
        QTest::newRow("lone space") << "type" << " " << "" << false;
        QTest::newRow("pasted with spaces") << "paste" << "ab 12 cd" << "ab 12 cd" << true;
        QTest::newRow("17 characters") << "type" << "abcdefgh123456789" << "abcdefgh12345678" << true;
        QTest::newRow("letters only") << "type" << "abcdefgh" << "abcdefgh" << false;
        QTest::newRow("digits only") << "type" << "12345678" << "12345678" << false;
        QTest::newRow("mixed") << "type" << "abcd1234" << "abcd1234" << true;
    }

    void passwordFilter()
    {
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(bool, enabled);
        openStepTwo(kNewPhone, QStringLiteral("123456"));
        if (how == QLatin1String("paste"))
            paste(m_app->field("passwordTextField"), text);
        else
            type(m_app->field("passwordTextField"), text);
        QCOMPARE(m_app->field("passwordTextField")->text(), shown);
        QCOMPARE(m_app->button("toRegisterButton")->isEnabled(), enabled);
    }

    void eyeButtonShowsThePassword()
    {
        openStepTwo(kNewPhone, QStringLiteral("123456"));
        QVERIFY(m_app->field("passwordTextField")->isSecureTextEntry());
        // Tapping signUpBtn selects it and turns off secure entry, so the password shows as typed.
        tap(m_app->button("signUpBtn"));
        QVERIFY(m_app->button("signUpBtn")->isSelected());
        QVERIFY(!m_app->field("passwordTextField")->isSecureTextEntry());
    }

    void termsPage()
    {
        Bundle::setInfoValueForTests(QStringLiteral("CFBundleDisplayName"), QStringLiteral("夸沃"));
        openStepTwo(kNewPhone, QStringLiteral("123456"));
        auto *caption = m_app->widget<QLabel>("registProtrocolCaption");
        QVERIFY(caption);
        // The caption puts the bundle display name inside the terms title, styled white in the
        // label's rich text, while termsCaption returns the plain sentence.
        QVERIFY(caption->text().contains(QStringLiteral("<span style=\"color:#ffffff\">《夸沃服务条款协议》</span>")));
        QCOMPARE(NextRegisterViewModel::termsCaption(QStringLiteral("夸沃")), QStringLiteral("点击注册即同意《夸沃服务条款协议》"));

        QString openedUrl, openedTitle;
        AccountRouting::setWebPageOpener([&](ViewController *, const QString &url, const QString &title, AccountRouting::WebPage) {
            openedUrl = url;
            openedTitle = title;
        });
        ViewController *screen = m_app->visible();
        tap(m_app->button("registProtrocolBtn"));
        // The terms page is app/extra/legal.html under the sandbox base URL, and opening it leaves
        // the navigation bar opaque.
        QCOMPARE(openedUrl, m_app->sandbox->baseUrl() + QStringLiteral("app/extra/legal.html"));
        QCOMPARE(openedTitle, QStringLiteral("注册协议"));
        QVERIFY(!screen->navigationController()->isBarTranslucent());
    }

    void emptyPasswordIsRefused()
    {
        openStepTwo(kNewPhone, QStringLiteral("123456"));
        auto *screen = qobject_cast<NextRegisterViewController *>(m_app->visible());
        // Called directly, since the button is disabled with no password; the empty password is
        // still refused and nothing at all is sent.
        screen->toSendRegister();
        QVERIFY(hudShowed(Hud::Kind::Error, QStringLiteral("密码不能为空")));
        QVERIFY(m_app->server().requests().isEmpty());
    }
};

QUORVEL_TEST_MAIN(TestRegister)
#include "tst_register.moc"
