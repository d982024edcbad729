/*
 * Drives the three pay-password screens (forgotten password, first set, change) against a fresh
 * sandboxed App per test and checks what the user sees, what reaches the sandbox server and what
 * the server stores. A test opens its scene over a plain base screen, types into the fields by
 * object name and taps buttons, then reads the HUD, the requests recorded per path and the demo
 * account in SandboxState. init creates and logs on the App before each test and cleanup drops it
 * after. A successful submit is recognised by popped(): the stack has shrunk back to the base
 * screen.
 */
#include "AccountTestSupport.h"

#include "account/ForgetPayPwdVC.h"
#include "account/ResetPayWordVC.h"
#include "account/SetPayPasswordVC.h"
#include "core/NvAppSkinColor.h"
#include "platform/ImageView.h"
#include "ui/NVCountDownButton.h"

#include <QLabel>

using namespace AccountTest;

class TestPayPassword : public QObject
{
    Q_OBJECT
private:
    // Recreated in init and reset in cleanup, so each test gets its own App and sandbox server.
    std::unique_ptr<App> m_app;
    // Set by open and nulled in cleanup; popped() dereferences it, so it is only usable after open
    // has run in the current test.
    NavigationController *m_navigation = nullptr;

    SandboxState &state() { return m_app->server().state(); }
    QString demo() { return state().demoUserId; }
    // The sandbox state is shared with the server, so the demo account is read and written under
    // its lock; the guard releases it when the helper returns.
    QString payPassword()
    {
        auto guard = state().lock();
        return state().account(demo()).payPassword;
    }
    void setPayPassword(const QString &password)
    {
        auto guard = state().lock();
        state().account(demo()).payPassword = password;
    }
    // Reads the code the sandbox recorded for the demo user's reset SMS, keyed by the user id
    // followed by /resetPaypwd, as the SMS would deliver it.
    QString sentCode()
    {
        auto guard = state().lock();
        return state().smsCodes.value(demo() + QStringLiteral("/resetPaypwd"));
    }

    // Pushes the scene over a plain screen, as the routers do.
    template <class T>
    T *open(const char *scene)
    {
        // The base screen stays under the pushed scene, so when the scene removes itself the stack
        // holds one controller again, which is what popped() checks.
        auto *base = new ViewController;
        base->setTitle(QStringLiteral("密码管理"));
        m_navigation = new NavigationController(base);
        Window::instance()->setRootViewController(m_navigation);
        ViewController *screen = Storyboard::instantiate(QStringLiteral("userInfo"), QLatin1String(scene));
        m_navigation->push(screen, false);
        // Processes pending events so the pushed scene is the visible screen before it is cast.
        flushEvents();
        auto *typed = qobject_cast<T *>(m_app->visible());
        // A null result comes with a warning naming the scene; callers that QVERIFY it fail at the
        // open rather than later.
        if (!typed)
            qWarning() << "not on" << scene;
        return typed;
    }

    bool popped() const { return m_navigation->viewControllers().size() == 1; }
    // Secrets travel in this encoding, so recorded request params are compared against the same
    // service function's output.
    static QString b64(const QString &text) { return NvAppService::base64StringFromText(text); }
    NVCountDownButton *codeButton() { return m_app->widget<NVCountDownButton>("validateCodeButton"); }

private Q_SLOTS:
    // The sandbox must be running before logOn; every scene is then opened as the logged-on demo
    // user.
    void init()
    {
        m_app = std::make_unique<App>();
        QVERIFY(m_app->sandbox->isRunning());
        m_app->logOn();
    }

    void cleanup()
    {
        // Nulled before the App goes, so no test can reach a navigation controller built by a
        // previous one.
        m_navigation = nullptr;
        m_app.reset();
    }

    // --- Forgotten pay password ---------------------------------------------

    void forgetShowsTheMaskedNumber()
    {
        auto *screen = open<ForgetPayPwdVC>("ForgetPayPwdVC");
        QVERIFY(screen);
        // Right after opening, the label shows the dashes placeholder; the number only appears
        // once the securityInfo reply is handled.
        QCOMPARE(screen->phoneNumLabel()->text(), QStringLiteral("您绑定的手机号:--"));
        const QString phone = state().users.value(demo()).phone;
        QTRY_VERIFY(screen->phoneNumLabel()->text() != QStringLiteral("您绑定的手机号:--"));
        QVERIFY(screen->phoneNumLabel()->text().startsWith(QStringLiteral("您绑定的手机号:")));
        // The label carries a masked form: the full stored number must never appear in it.
        QVERIFY(!screen->phoneNumLabel()->text().contains(phone));
        // Exactly one security-info request per open of the screen.
        QCOMPARE(m_app->server().requestsTo(QStringLiteral("/app/account/securityInfo.html")).size(), 1);
        screenshot(QStringLiteral("forget_pay_password"));
    }

    void forgetKeepsDashesWhenTheStateFails()
    {
        // An invalid token makes the securityInfo request fail, so the error HUD shows and the
        // placeholder stays in place.
        NvAppUserProfile::sharedInstance().setOauthToken(QStringLiteral("stale"));
        auto *screen = open<ForgetPayPwdVC>("ForgetPayPwdVC");
        QTRY_COMPARE(m_app->server().requestsTo(QStringLiteral("/app/account/securityInfo.html")).size(), 1);
        QTRY_COMPARE(Hud::current().kind, Hud::Kind::Error);
        QCOMPARE(screen->phoneNumLabel()->text(), QStringLiteral("您绑定的手机号:--"));
    }

    void forgetFilter_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // Each row is a field's object name, the typed text and what the field keeps: the ID tail
        // stops at six characters (07451X9 keeps 07451X), both passwords at sixteen, the code has
        // no limit, and spaces are dropped everywhere.
        QTest::newRow("7th ID character") << "idCardTextField" << "07451X9" << "07451X";
        QTest::newRow("code any length") << "validateCodeTextField" << "1234567890" << "1234567890";
        QTest::newRow("17th password character") << "payPwdTextField" << "abcdefgh123456789" << "abcdefgh12345678";
        QTest::newRow("17th repeated character") << "payPwdAgainTextField" << "abcdefgh123456789" << "abcdefgh12345678";
        QTest::newRow("space in the ID") << "idCardTextField" << "07 4514" << "074514";
        QTest::newRow("space in the code") << "validateCodeTextField" << "12 34" << "1234";
    }

    void forgetFilter()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QVERIFY(open<ForgetPayPwdVC>("ForgetPayPwdVC"));
        // Fields are looked up by Latin-1 object name, and the same field is read back after
        // typing.
        type(m_app->field(field.toLatin1().constData()), text);
        QCOMPARE(m_app->field(field.toLatin1().constData())->text(), shown);
    }

    void forgetValidation_data()
    {
        QTest::addColumn<QString>("idCard");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("message");
        // Each row fills every field validly except one; message is the expected error HUD text,
        // and an empty message means the client lets the form through to the server.
        QTest::newRow("no ID") << "" << "123456" << "abcd1234" << "abcd1234" << "请输入身份证尾号后6位";
        QTest::newRow("no code") << "074514" << "" << "abcd1234" << "abcd1234" << "请输入验证码";
        QTest::newRow("no password") << "074514" << "123456" << "" << "abcd1234" << "请输入新支付密码";
        QTest::newRow("no repetition") << "074514" << "123456" << "abcdefgh" << "" << "请输入确认支付密码";
        // A letters-only password is refused for its format even at eight characters.
        QTest::newRow("letters only") << "074514" << "123456" << "abcdefgh" << "abcdefgh" << "新支付密码格式不正确";
        QTest::newRow("differs") << "074514" << "123456" << "abcd1234" << "abcd12345" << "两次密码输入不一致";
        // The client does not check the ID tail's length: four characters are sent, and the wrong
        // code makes the server refuse.
        QTest::newRow("short ID is sent") << "4514" << "000000" << "abcd1234" << "abcd1234" << "";
    }

    void forgetValidation()
    {
        QFETCH(QString, idCard);
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(QString, message);
        QVERIFY(open<ForgetPayPwdVC>("ForgetPayPwdVC"));
        type(m_app->field("idCardTextField"), idCard);
        type(m_app->field("validateCodeTextField"), code);
        type(m_app->field("payPwdTextField"), password);
        type(m_app->field("payPwdAgainTextField"), again);
        // Drops HUDs recorded while typing, so only the submit's outcome is checked.
        Hud::clearHistory();
        tap(m_app->widget<Button>("resetButton"));
        const QString path = QStringLiteral("/app/account/resetPaypwd.html");
        if (message.isEmpty()) {
            // The server decides on a short tail (here: a wrong code).
            QTRY_COMPARE(m_app->server().requestsTo(path).size(), 1);
            QTRY_COMPARE(Hud::current().kind, Hud::Kind::Error);
            // The reset button is disabled while the request runs and must come back after the
            // error so the user can retry.
            QTRY_VERIFY(m_app->widget<Button>("resetButton")->isEnabled());
        } else {
            // Client-side refusals are synchronous: the error HUD is already set and no request
            // was sent.
            QCOMPARE(Hud::current(), (Hud::State{Hud::Kind::Error, message}));
            QCOMPARE(m_app->server().requestsTo(path).size(), 0);
        }
        QVERIFY(!popped());
    }

    void forgetResetEndToEnd()
    {
        // With the manual clock the countdown only moves on Clock::advance, so its titles can be
        // checked at exact seconds.
        Clock::setManual(true);
        QVERIFY(open<ForgetPayPwdVC>("ForgetPayPwdVC"));
        tap(codeButton());
        // No second SMS while the first request runs.
        QVERIFY(!codeButton()->isEnabled());
        QTRY_VERIFY(hudShowed(Hud::Kind::Success, QStringLiteral("发送成功")));
        QCOMPARE(m_app->server().requestsTo(QStringLiteral("/app/account/getResetPaypwdCode.html")).size(), 1);
        QVERIFY(!codeButton()->isEnabled());
        // One second into the sixty-second countdown the title shows 59 left; advancing another 60
        // s (61 s in all) ends it, re-enabling the button with the retry title.
        Clock::advance(1);
        QCOMPARE(codeButton()->currentTitle(), QStringLiteral("剩余59秒"));
        QVERIFY(!codeButton()->isEnabled());
        Clock::advance(60);
        QCOMPARE(codeButton()->currentTitle(), QStringLiteral("重新获取"));
        QVERIFY(codeButton()->isEnabled());

        // The ID field takes the last six characters of the stored ID card number, which the
        // server compares against.
        const QString tail = state().account(demo()).idCard.right(6);
        const QString newPassword = QStringLiteral("newpay123");
        type(m_app->field("idCardTextField"), tail);
        type(m_app->field("validateCodeTextField"), sentCode());
        type(m_app->field("payPwdTextField"), newPassword);
        type(m_app->field("payPwdAgainTextField"), newPassword);
        screenshot(QStringLiteral("forget_pay_password_filled"));
        tap(m_app->widget<Button>("resetButton"));
        QVERIFY(!m_app->widget<Button>("resetButton")->isEnabled()); // one reset at a time
        QTRY_VERIFY(popped());
        QVERIFY(hudShowed(Hud::Kind::Success, QStringLiteral("重置成功")));
        QCOMPARE(payPassword(), newPassword);
        // Exactly one reset request; the ID tail and new password travel base64-encoded, while the
        // code is only checked to be present.
        const auto requests = m_app->server().requestsTo(QStringLiteral("/app/account/resetPaypwd.html"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].params.value(QStringLiteral("id_card")), b64(tail));
        QCOMPARE(requests[0].params.value(QStringLiteral("new_paypwd")), b64(newPassword));
        QVERIFY(!requests[0].params.value(QStringLiteral("code")).isEmpty());
    }

    void forgetWrongIdStays()
    {
        QVERIFY(open<ForgetPayPwdVC>("ForgetPayPwdVC"));
        tap(codeButton());
        QTRY_VERIFY(hudShowed(Hud::Kind::Success, QStringLiteral("发送成功")));
        const QString before = payPassword();
        // A tail that does not match the stored ID; everything else is valid, so only the server's
        // ID check fails.
        type(m_app->field("idCardTextField"), QStringLiteral("000000"));
        type(m_app->field("validateCodeTextField"), sentCode());
        type(m_app->field("payPwdTextField"), QStringLiteral("newpay123"));
        type(m_app->field("payPwdAgainTextField"), QStringLiteral("newpay123"));
        tap(m_app->widget<Button>("resetButton"));
        QTRY_VERIFY(m_app->widget<Button>("resetButton")->isEnabled());
        QCOMPARE(Hud::current(), (Hud::State{Hud::Kind::Error, QStringLiteral("身份证号码不正确")}));
        QVERIFY(!popped());
        // Typed fields survive a refusal, so the user can correct one and resubmit.
        QCOMPARE(m_app->field("payPwdAgainTextField")->text(), QStringLiteral("newpay123"));
        // A refused reset leaves the stored password as it was.
        QCOMPARE(payPassword(), before);
    }

    // --- Setting the first pay password ----------------------------------------

    void setValidation_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");
        // On the first-set screen both fields must be filled, digits-only and seven-character
        // passwords fail the format check, and only then are the two compared.
        QTest::newRow("first empty") << "" << "abcd1234" << "请填交易密码密码";
        QTest::newRow("second empty") << "abcd1234" << "" << "请再输入交易密码";
        QTest::newRow("digits only") << "12345678" << "12345678" << "交易密码格式不正确";
        QTest::newRow("seven characters") << "abc1234" << "abc1234" << "交易密码格式不正确";
        QTest::newRow("differs") << "abcd1234" << "abcd12345" << "两次密码输入不一致";
    }

    void setValidation()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);
        auto *screen = open<SetPayPasswordVC>("SetPayPasswordVC");
        QVERIFY(screen);
        type(screen->firstPassWordFiled(), first);
        type(screen->secondPassFiled(), second);
        // Calls the button's handler directly, bypassing its enabled state, so validation runs
        // even where the button would stay disabled.
        screen->setPayPwdBtn(screen->setBtn());
        QCOMPARE(Hud::current(), (Hud::State{Hud::Kind::Error, message}));
        QVERIFY(m_app->server().requestsTo(QStringLiteral("/app/account/setPaypwd.html")).isEmpty());
    }

    void setEndToEnd()
    {
        // Clears the stored password so the server accepts a first set; setRefusedStays covers an
        // account that already has one.
        setPayPassword(QString());
        auto *screen = open<SetPayPasswordVC>("SetPayPasswordVC");
        QVERIFY(screen);
        QVERIFY(screen->title().isEmpty());
        QVERIFY(!screen->setBtn()->isEnabled());
        QVERIFY(!screen->firstPassFiledImg()->image().isNull());
        type(screen->firstPassWordFiled(), QStringLiteral("first123"));
        // The wait gives a deferred button update time to run, so the still-disabled check after
        // one field is meaningful.
        QTest::qWait(50);
        QVERIFY(!screen->setBtn()->isEnabled());
        type(screen->secondPassFiled(), QStringLiteral("first123"));
        QTRY_VERIFY(screen->setBtn()->isEnabled());
        // Enabled also means the skin's button colour rather than the disabled look.
        QCOMPARE(screen->setBtn()->currentBackgroundColor(), NvAppSkinColor::sharedInstance().buttongroundColor());
        // The eye shows the repetition only.
        tap(screen->signupBtn());
        QVERIFY(!screen->secondPassFiled()->isSecureTextEntry());
        QVERIFY(screen->firstPassWordFiled()->isSecureTextEntry());
        screenshot(QStringLiteral("set_pay_password"));

        tap(screen->setBtn());
        // The spinner appears synchronously on tap and the button stays disabled until the request
        // ends.
        QCOMPARE(Hud::current(), (Hud::State{Hud::Kind::Spinner, QStringLiteral("处理中")}));
        QVERIFY(!screen->setBtn()->isEnabled());
        QTRY_VERIFY(popped());
        QVERIFY(hudShowed(Hud::Kind::Success, QStringLiteral("交易密码设置成功")));
        QCOMPARE(payPassword(), QStringLiteral("first123"));
        const auto requests = m_app->server().requestsTo(QStringLiteral("/app/account/setPaypwd.html"));
        QCOMPARE(requests.size(), 1);
        // The new password is sent base64-encoded under payPwd.
        QCOMPARE(requests[0].params.value(QStringLiteral("payPwd")), b64(QStringLiteral("first123")));
    }

    void setRefusedStays()
    {
        // The demo investor already has one: the server refuses.
        auto *screen = open<SetPayPasswordVC>("SetPayPasswordVC");
        type(screen->firstPassWordFiled(), QStringLiteral("first123"));
        type(screen->secondPassFiled(), QStringLiteral("first123"));
        QTRY_VERIFY(screen->setBtn()->isEnabled());
        tap(screen->setBtn());
        // Waits for the refusal to re-enable the button before checking the error.
        QTRY_VERIFY(screen->setBtn()->isEnabled());
        QCOMPARE(Hud::current(), (Hud::State{Hud::Kind::Error, QStringLiteral("交易密码已设置")}));
        QVERIFY(!popped());
    }

    // --- Changing the pay password -----------------------------------------------

    void changeButtonFollowsAllThreeFields()
    {
        Clock::setManual(true);
        auto *screen = open<ResetPayWordVC>("ResetPayWordVC");
        QVERIFY(screen);
        QCOMPARE(screen->title(), QStringLiteral("修改支付密码"));
        type(screen->newpayTextFiled(), QStringLiteral("newpay123"));
        type(screen->againNewtFiled(), QStringLiteral("newpay123"));
        // The button state is refreshed 0.01 s after a change, so the clock is advanced before
        // each check; with the old field still empty it stays disabled and grey.
        Clock::advance(0.01);
        QVERIFY(!screen->resetBtn()->isEnabled());
        QCOMPARE(screen->resetBtn()->currentBackgroundColor(), NvAppSkinColor::sharedInstance().buttonDisableGrayColor());
        // Typed last, the current password still brings the button to life.
        type(screen->oldTextFiled(), QStringLiteral("old"));
        QVERIFY(!screen->resetBtn()->isEnabled()); // not before the 0.01 s
        Clock::advance(0.01);
        QVERIFY(screen->resetBtn()->isEnabled());
        QCOMPARE(screen->resetBtn()->currentBackgroundColor(), NvAppSkinColor::sharedInstance().buttongroundColor());
        // The clear button brings the default look back.
        screen->againNewtFiled()->becomeFirstResponder();
        QVERIFY(screen->againNewtFiled()->clearButton());
        // Clearing goes through the same delayed refresh as typing, so the button is only
        // rechecked after advancing.
        screen->againNewtFiled()->clearButton()->sendTouchUpInside();
        QVERIFY(screen->againNewtFiled()->text().isEmpty());
        Clock::advance(0.01);
        QVERIFY(!screen->resetBtn()->isEnabled());
    }

    void changeFilter_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // The old field drops a lone space to nothing, the new one stops at sixteen characters,
        // the repetition drops inner spaces.
        QTest::newRow("old: space") << "oldTextFiled" << " " << "";
        QTest::newRow("new: 17th") << "newpayTextFiled" << "abcdefgh123456789" << "abcdefgh12345678";
        QTest::newRow("again: space") << "againNewtFiled" << "ab cd" << "abcd";
    }

    void changeFilter()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QVERIFY(open<ResetPayWordVC>("ResetPayWordVC"));
        type(m_app->field(field.toLatin1().constData()), text);
        QCOMPARE(m_app->field(field.toLatin1().constData())->text(), shown);
    }

    void eyeRevealsAllThree()
    {
        auto *screen = open<ResetPayWordVC>("ResetPayWordVC");
        // All three fields start masked, and the eye toggles all of them together, unlike the
        // first-set screen where it reveals only the repetition.
        const QList<TextField *> fields{screen->oldTextFiled(), screen->newpayTextFiled(), screen->againNewtFiled()};
        for (TextField *field : fields)
            QVERIFY(field->isSecureTextEntry());
        tap(screen->signupBtn());
        // The eye button's selected state tracks whether the text is shown.
        QVERIFY(screen->signupBtn()->isSelected());
        for (TextField *field : fields)
            QVERIFY(!field->isSecureTextEntry());
        tap(screen->signupBtn());
        for (TextField *field : fields)
            QVERIFY(field->isSecureTextEntry());
    }

    void changeValidation_data()
    {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("message");
        // Row order shows the check order: a letters-only new password is refused for its format
        // before the empty repetition is reached.
        QTest::newRow("old empty") << "" << "abcd1234" << "abcd1234" << "请填写旧支付密码";
        QTest::newRow("new empty") << "old12345" << "" << "abcd1234" << "请填写新支付密码";
        QTest::newRow("new letters only") << "old12345" << "abcdefgh" << "" << "新支付密码格式不正确";
        QTest::newRow("again empty") << "old12345" << "abcd1234" << "" << "请填写确认支付密码";
        QTest::newRow("differs") << "old12345" << "abcd1234" << "abcd1235" << "两次密码输入不一致";
    }

    void changeValidation()
    {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, again);
        QFETCH(QString, message);
        auto *screen = open<ResetPayWordVC>("ResetPayWordVC");
        type(screen->oldTextFiled(), oldPassword);
        type(screen->newpayTextFiled(), newPassword);
        type(screen->againNewtFiled(), again);
        // Calls the submit handler directly so validation runs whatever the button state.
        screen->submited(screen->resetBtn());
        QCOMPARE(Hud::current(), (Hud::State{Hud::Kind::Error, message}));
        QVERIFY(m_app->server().requestsTo(QStringLiteral("/app/account/modifyPaypwd.html")).isEmpty());
    }

    void changeEndToEnd()
    {
        const QString current = payPassword();
        // The demo account starts with a pay password; typing the real one lets the server accept
        // the change.
        QVERIFY(!current.isEmpty());
        auto *screen = open<ResetPayWordVC>("ResetPayWordVC");
        type(screen->oldTextFiled(), current);
        type(screen->newpayTextFiled(), QStringLiteral("changed88"));
        type(screen->againNewtFiled(), QStringLiteral("changed88"));
        QTRY_VERIFY(screen->resetBtn()->isEnabled());
        screenshot(QStringLiteral("change_pay_password"));
        tap(screen->resetBtn());
        QCOMPARE(Hud::current(), (Hud::State{Hud::Kind::Spinner, QStringLiteral("处理中")}));
        QVERIFY(!screen->resetBtn()->isEnabled());
        QTRY_VERIFY(popped());
        QVERIFY(hudShowed(Hud::Kind::Success, QStringLiteral("交易密码修改成功")));
        QCOMPARE(payPassword(), QStringLiteral("changed88"));
        const auto requests = m_app->server().requestsTo(QStringLiteral("/app/account/modifyPaypwd.html"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].params.value(QStringLiteral("new_paypwd")), b64(QStringLiteral("changed88")));
        // Both old and new passwords travel base64-encoded.
        QCOMPARE(requests[0].params.value(QStringLiteral("old_paypwd")), b64(current));
    }

    void changeWithWrongOldPasswordStays()
    {
        auto *screen = open<ResetPayWordVC>("ResetPayWordVC");
        type(screen->oldTextFiled(), QStringLiteral("wrong1234"));
        type(screen->newpayTextFiled(), QStringLiteral("changed88"));
        type(screen->againNewtFiled(), QStringLiteral("changed88"));
        QTRY_VERIFY(screen->resetBtn()->isEnabled());
        tap(screen->resetBtn());
        QTRY_VERIFY(screen->resetBtn()->isEnabled());
        QCOMPARE(Hud::current(), (Hud::State{Hud::Kind::Error, QStringLiteral("原交易密码错误")}));
        QVERIFY(!popped());
        // A refusal leaves the typed old password in place for correction.
        QCOMPARE(screen->oldTextFiled()->text(), QStringLiteral("wrong1234"));
    }

    void passwordsNeverReachTheLog()
    {
        // Static because the handler must be a non-capturing lambda to convert to a
        // QtMessageHandler; cleared on entry so earlier runs leave nothing.
        static QStringList messages;
        messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) { messages.append(message); });
        auto *screen = open<ResetPayWordVC>("ResetPayWordVC");
        const QString current = payPassword();
        type(screen->oldTextFiled(), current);
        type(screen->newpayTextFiled(), QStringLiteral("secret777x"));
        type(screen->againNewtFiled(), QStringLiteral("secret777x"));
        QTRY_VERIFY(screen->resetBtn()->isEnabled());
        tap(screen->resetBtn());
        QTRY_VERIFY(popped());
        // The previous handler is restored once the flow is done, before the logs are searched.
        qInstallMessageHandler(previous);
        QFile log(NvAppLogger::logFilePathName());
        QString text = messages.join(QLatin1Char('\n'));
        // The logger's file is added when it can be opened; otherwise only the captured messages
        // are searched.
        if (log.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(log.readAll());
        // The plain new password and the base64 forms of the new and old ones must all be absent;
        // a failure prints which one was found.
        for (const QString &secret : {QStringLiteral("secret777x"), b64(QStringLiteral("secret777x")), b64(current)})
            QVERIFY2(!text.contains(secret), qPrintable(secret));
    }
};

QUORVEL_TEST_MAIN(TestPayPassword)
#include "tst_paypassword.moc"
