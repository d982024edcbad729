/*
 * Walks the forgotten-password flow of a fresh sandboxed app. The user goes from the login screen
 * to a phone-and-code screen, then through a code check that opens the reset screen with a session
 * id. Finally the reset request returns the user to login. Helpers read the demo user's phone and
 * the SMS code the sandbox server stored, so tests can type the real code without a phone. The
 * tests cover field filtering, the full path with its countdown and recorded requests, and
 * refusals for an unknown number, a wrong code, a foreign session id, weak new passwords and an
 * empty number.
 */
#include "AccountTestSupport.h"

#include "account/ForgetPasswordViewController.h"
#include "account/LoginViewController.h"
#include "account/ResetPasswordViewController.h"
#include "ui/NVCountDownButton.h"

using namespace AccountTest;

class TestForgetPassword : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<App> m_app;

    QString demoPhone() { return m_app->server().state().users.value(m_app->server().state().demoUserId).phone; }
    QString sentCode(const QString &phone)
    {
        // The guard holds the server state's lock for the read; codes are stored under "reset/"
        // followed by the number.
        auto guard = m_app->server().state().lock();
        return m_app->server().state().smsCodes.value(QStringLiteral("reset/") + phone);
    }
    NVCountDownButton *getCodeButton() { return m_app->widget<NVCountDownButton>("getCodeButton"); }

    void openForgetPassword()
    {
        // The flow starts from the login screen, which holds the forget link; a failed QVERIFY
        // here returns only from this helper.
        m_app->presentLogin();
        tap(m_app->button("forgetPassword"));
        QVERIFY(qobject_cast<ForgetPasswordViewController *>(m_app->visible()));
    }

    // Asks for a code for the number and types it in.
    void receiveCode(const QString &phone)
    {
        type(m_app->field("phoneTextField"), phone);
        tap(getCodeButton());
        // The code is read only after the success HUD, that is, after the server has answered the
        // code request.
        QTRY_VERIFY(hudShowed(Hud::Kind::Success, QStringLiteral("验证码发送成功")));
        type(m_app->field("codeTextField"), sentCode(phone));
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<App>();
        QVERIFY(m_app->sandbox->isRunning());
    }

    void cleanup() { m_app.reset(); }

    void filter_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shownPhone");
        QTest::addColumn<QString>("shownCode");
        QTest::addColumn<bool>("next");
        // The number stops at 11 digits and the code at 6. A five-digit code, or a number starting
        // with "10", is shown as typed but leaves the next step disabled.
        QTest::newRow("12th digit") << "138001380001" << "" << "13800138000" << "" << false;
        QTest::newRow("7th code digit") << "13800138000" << "1234567" << "13800138000" << "123456" << true;
        QTest::newRow("five digits") << "13800138000" << "12345" << "13800138000" << "12345" << false;
        QTest::newRow("bad number") << "10800138000" << "123456" << "10800138000" << "123456" << false;
    }

    void filter()
    {
        QFETCH(QString, phone);
        QFETCH(QString, code);
        QFETCH(QString, shownPhone);
        QFETCH(QString, shownCode);
        QFETCH(bool, next);
        openForgetPassword();
        // With both fields empty, neither the next step nor the code request is available.
        QVERIFY(!m_app->button("nextStep")->isEnabled());
        QVERIFY(!getCodeButton()->isEnabled());
        type(m_app->field("phoneTextField"), phone);
        type(m_app->field("codeTextField"), code);
        QCOMPARE(m_app->field("phoneTextField")->text(), shownPhone);
        QCOMPARE(m_app->field("codeTextField")->text(), shownCode);
        QCOMPARE(m_app->button("nextStep")->isEnabled(), next);
    }

    void resetEndToEnd()
    {
        // Manual time lets the code countdown be stepped exactly.
        Clock::setManual(true);
        openForgetPassword();
        QCOMPARE(m_app->visible()->title(), QStringLiteral("找回密码"));
        screenshot(QStringLiteral("forget_password"));
        type(m_app->field("phoneTextField"), demoPhone());
        tap(getCodeButton());
        // No second request while the first one runs.
        QVERIFY(!getCodeButton()->isEnabled());
        QTRY_VERIFY(hudShowed(Hud::Kind::Success, QStringLiteral("验证码发送成功")));
        QCOMPARE(m_app->server().requestsTo(QStringLiteral("/app/user/getResetPwdCode.html")).size(), 1);
        // One second after the code is sent, the title shows 59 seconds left. Sixty more seconds,
        // 61 in total, end the countdown: the title switches to the re-request text and the button
        // is enabled again.
        Clock::advance(1);
        QCOMPARE(getCodeButton()->currentTitle(), QStringLiteral("剩余59秒"));
        Clock::advance(60);
        QCOMPARE(getCodeButton()->currentTitle(), QStringLiteral("重新获取"));
        QVERIFY(getCodeButton()->isEnabled());

        // A code sent before the countdown ended still passes the check afterwards.
        type(m_app->field("codeTextField"), sentCode(demoPhone()));
        tap(m_app->button("nextStep"));
        QTRY_VERIFY(qobject_cast<ResetPasswordViewController *>(m_app->visible()));
        auto *reset = qobject_cast<ResetPasswordViewController *>(m_app->visible());
        // The reset screen receives the number from the previous step.
        QCOMPARE(reset->phone_or_email(), demoPhone());
        const QString sessionId = reset->sessionId(); // the screen goes once the reset is done
        QVERIFY(!sessionId.isEmpty());
        QCOMPARE(m_app->field("resetPassword")->placeholder(), QStringLiteral("登录密码由8-16位数字及字母组成"));
        // The finish button stays disabled until a new password is typed.
        QVERIFY(!m_app->button("finishButton")->isEnabled());

        const QString newPassword = QStringLiteral("newpass123");
        type(m_app->field("resetPassword"), newPassword);
        screenshot(QStringLiteral("reset_password"));
        tap(m_app->button("finishButton"));
        QVERIFY(!m_app->button("finishButton")->isEnabled()); // one reset per session id
        QTRY_VERIFY(qobject_cast<LoginViewController *>(m_app->visible()));
        QVERIFY(hudShowed(Hud::Kind::Success, QStringLiteral("密码重置成功!")));

        const auto requests = m_app->server().requestsTo(QStringLiteral("/app/user/resetPwd.html"));
        QCOMPARE(requests.size(), 1);
        // The reset request carries the number, the session id handed over by the check and the
        // base64-encoded password.
        QCOMPARE(requests[0].params.value(QStringLiteral("phone_or_email")), demoPhone());
        QCOMPARE(requests[0].params.value(QStringLiteral("session_id")), sessionId);
        QCOMPARE(requests[0].params.value(QStringLiteral("pwd")), NvAppService::base64StringFromText(newPassword));
        const auto checks = m_app->server().requestsTo(QStringLiteral("/app/user/checkResetPwdCode.html"));
        // The code check was requested exactly once, with the same number.
        QCOMPARE(checks.size(), 1);
        QCOMPARE(checks[0].params.value(QStringLiteral("phone_or_email")), demoPhone());

        // The new password logs in.
        Clock::setManual(false);
        type(m_app->field("account"), demoPhone());
        type(m_app->field("password"), newPassword);
        tap(m_app->button("loginButton"));
        QTRY_VERIFY(!m_app->root->presentedViewController());
        QVERIFY(NvAppUserProfile::sharedInstance().isLogon());
    }

    void unknownNumberGetsNoCode()
    {
        openForgetPassword();
        // This is a well-formed number that the sandbox does not know. The button enabling again
        // marks the end of the failed request, and no countdown starts.
        type(m_app->field("phoneTextField"), QStringLiteral("13712345678"));
        tap(getCodeButton());
        QTRY_VERIFY(getCodeButton()->isEnabled());
        QCOMPARE(Hud::current().kind, Hud::Kind::Error);
        QVERIFY(!getCodeButton()->isCountingDown());
    }

    void wrongCodeStays()
    {
        openForgetPassword();
        receiveCode(demoPhone());
        clearText(m_app->field("codeTextField"));
        // Picks a six-digit code that is certain to differ from the one sent.
        type(m_app->field("codeTextField"), sentCode(demoPhone()) == QStringLiteral("000000") ? QStringLiteral("111111")
                                                                                               : QStringLiteral("000000"));
        tap(m_app->button("nextStep"));
        // The next step is disabled while the check runs and enabled again after the refusal, and
        // the screen stays open.
        QVERIFY(!m_app->button("nextStep")->isEnabled());
        QTRY_VERIFY(m_app->button("nextStep")->isEnabled());
        QCOMPARE(Hud::current().kind, Hud::Kind::Error);
        QVERIFY(qobject_cast<ForgetPasswordViewController *>(m_app->visible()));
    }

    void usedSessionIsRefused()
    {
        openForgetPassword();
        receiveCode(demoPhone());
        tap(m_app->button("nextStep"));
        QTRY_VERIFY(qobject_cast<ResetPasswordViewController *>(m_app->visible()));
        auto *reset = qobject_cast<ResetPasswordViewController *>(m_app->visible());
        // Replaces the server-issued id with one the server never issued, so the reset must be
        // refused while the screen stays open.
        reset->setSessionId(QStringLiteral("used-or-forged"));
        type(m_app->field("resetPassword"), QStringLiteral("newpass123"));
        tap(m_app->button("finishButton"));
        QTRY_VERIFY(m_app->button("finishButton")->isEnabled());
        QCOMPARE(Hud::current().kind, Hud::Kind::Error);
        QCOMPARE(m_app->visible(), reset);
    }

    void newPasswordFilter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("enabled");
        // A lone space is dropped and 17 characters are cut to 16. Ten letters or ten digits are
        // shown but keep finish disabled, while the 16-character mix of both enables it.
        QTest::newRow("lone space") << " " << "" << false;
        QTest::newRow("17 characters") << "abcdefgh123456789" << "abcdefgh12345678" << true;
        QTest::newRow("letters only") << "abcdefghij" << "abcdefghij" << false;
        QTest::newRow("digits only") << "1234567890" << "1234567890" << false;
    }

    void newPasswordFilter()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(bool, enabled);
        m_app->presentLogin();
        // Pushes the reset screen directly on top of login, skipping the code steps, since only
        // its input filter is under test.
        AccountRouting::pushScene(m_app->visible(), QStringLiteral("ResetPasswordViewController"));
        type(m_app->field("resetPassword"), text);
        QCOMPARE(m_app->field("resetPassword")->text(), shown);
        QCOMPARE(m_app->button("finishButton")->isEnabled(), enabled);
    }

    void emptyPhoneAsksForTheNumber()
    {
        openForgetPassword();
        auto *screen = qobject_cast<ForgetPasswordViewController *>(m_app->visible());
        // Called directly because the code button is disabled while the number is empty. An error
        // HUD follows, and no request of any kind reaches the server.
        screen->getPhoneCode();
        QVERIFY(hudShowed(Hud::Kind::Error, QStringLiteral("手机密码不能为空")));
        QVERIFY(m_app->server().requests().isEmpty());
    }
};

// Generates main() for this test class; the .moc include after it is needed because the Q_OBJECT
// class is declared in this .cpp file.
QUORVEL_TEST_MAIN(TestForgetPassword)
#include "tst_forgetpassword.moc"
