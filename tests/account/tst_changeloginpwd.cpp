/*
 * Drives the change-login-password screen in a sandboxed app, with the demo user logged on and the
 * screen opened in init. Helpers look up fields by object name and fill all three in the order
 * old, new, repeat. They then step the manual clock so the delayed button update has run before
 * any check. The tests cover a full submission against the sandbox server, per-field input
 * filtering, when the button is active, the screen's own validation messages, the clear button and
 * the reveal toggles.
 */
#include "PasswordTestSupport.h"

#include "account/ResetLoginPassVC.h"
#include "core/NvAppSkinColor.h"

using namespace AccountTest;
using namespace PasswordTest;

class TestChangeLoginPwd : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<App> m_app;
    ResetLoginPassVC *m_screen = nullptr;

    // Reads the demo user's current password from the sandbox state, so a test can type it as the
    // old password and later confirm that the server stored the new one.
    QString demoPassword() { return m_app->state().users.value(m_app->state().demoUserId).password; }
    TextField *oldField() { return m_app->field("oldPassFiled"); }
    // The names cross over: the new password sits in "secondPassFiled" and its repetition in
    // "firstPassWordFiled".
    TextField *newField() { return m_app->field("secondPassFiled"); }
    TextField *repeatField() { return m_app->field("firstPassWordFiled"); }
    Button *resetBtn() { return m_app->button("resetBtn"); }

    // The button follows edits 0.01 s later.
    void settle()
    {
        // Stepping 0.02 s goes past the 0.01 s delay, and flushing events lets the deferred update
        // run, so callers can read the button state at once. This only works while the clock is
        // manual.
        Clock::advance(0.02);
        flushEvents();
    }

    void fill(const QString &oldPassword, const QString &newPassword, const QString &repeated)
    {
        type(oldField(), oldPassword);
        type(newField(), newPassword);
        type(repeatField(), repeated);
        settle();
    }

    void submit()
    {
        // A failing QVERIFY returns from this helper only: the test is marked failed and the tap
        // is skipped, but the caller carries on.
        QVERIFY(m_screen->isSureBtnActive());
        tap(resetBtn());
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<App>();
        QVERIFY(m_app->sandbox->isRunning());
        // Time is made manual before logging on and opening the screen, so no delayed update fires
        // unless a test advances the clock.
        Clock::setManual(true);
        m_app->logOn();
        // The cast gives null if the scene opened under that name is not a ResetLoginPassVC, and
        // the next check catches that.
        m_screen = qobject_cast<ResetLoginPassVC *>(openUserInfoScene(*m_app, QStringLiteral("ResetLoginPassVC")));
        QVERIFY(m_screen);
        QCOMPARE(m_app->visible(), m_screen);
    }

    void cleanup()
    {
        // The raw screen pointer is cleared before the app is destroyed, so no later step holds
        // it.
        m_screen = nullptr;
        m_app.reset();
    }

    void changesThePasswordAndReturns()
    {
        QCOMPARE(m_screen->title(), QStringLiteral("修改登录密码"));
        // With all fields empty, the button starts inactive and shows the disabled gray.
        QVERIFY(!m_screen->isSureBtnActive());
        QCOMPARE(resetBtn()->currentBackgroundColor(), NvAppSkinColor::sharedInstance().buttonDisableGrayColor());
        // A seven-character new password goes to the server as typed: it judges.
        const QString oldPassword = demoPassword();
        const QString newPassword = QStringLiteral("abc1234");
        fill(oldPassword, newPassword, newPassword);
        QCOMPARE(resetBtn()->currentBackgroundColor(), NvAppSkinColor::sharedInstance().buttongroundColor());
        screenshot(QStringLiteral("change_login_password"));
        // Real time runs from here on, because the server reply and the QTRY polling below need
        // the clock to move by itself.
        Clock::setManual(false);
        submit();
        QVERIFY(!resetBtn()->isEnabled()); // one submission at a time
        QCOMPARE(Hud::current().kind, Hud::Kind::Spinner);
        QCOMPARE(Hud::current().text, QStringLiteral("处理中"));
        // The button coming back marks the end of the request, so the recorded parameters can be
        // read now.
        QTRY_VERIFY(resetBtn()->isEnabled());
        const auto requests = m_app->server().requestsTo(QStringLiteral("/app/account/modifyPwd.html"));
        QCOMPARE(requests.size(), 1);
        // Both passwords travel base64-encoded, never as plain text.
        QCOMPARE(requests[0].params.value(QStringLiteral("old_pwd")), NvAppService::base64StringFromText(oldPassword));
        QCOMPARE(requests[0].params.value(QStringLiteral("new_pwd")), NvAppService::base64StringFromText(newPassword));
        // The sandbox asks for 8 characters at least: the server's message shows.
        QCOMPARE(Hud::current().kind, Hud::Kind::Error);
        QCOMPARE(m_app->visible(), m_screen);
        // A refused change keeps what was typed, so the user can correct it.
        QCOMPARE(newField()->text(), newPassword);

        const QString accepted = QStringLiteral("abcd12345");
        // The old password stays in place; only the new and repeat fields get a nine-character
        // value that the sandbox accepts.
        clearText(newField());
        clearText(repeatField());
        type(newField(), accepted);
        type(repeatField(), accepted);
        // QTRY is used because the clock now runs on its own, and the 0.01 s update needs real
        // time to pass.
        QTRY_VERIFY(m_screen->isSureBtnActive());
        submit();
        QTRY_COMPARE(m_app->visible(), m_app->root);
        QVERIFY(hudShowed(Hud::Kind::Success, QStringLiteral("密码修改成功")));
        QCOMPARE(demoPassword(), accepted);
        // Success returns to the root screen without logging the user out.
        QVERIFY(NvAppUserProfile::sharedInstance().isLogon());
        // Passwords never reach the log, in either form.
        QFile log(NvAppLogger::logFilePathName());
        // If the log file cannot be opened, this check is skipped rather than failed.
        if (log.open(QIODevice::ReadOnly)) {
            const QString text = QString::fromUtf8(log.readAll());
            // The search covers the plain old password, the plain new one and the encoded new one,
            // and the failure message names whichever was found.
            for (const QString &secret : {oldPassword, accepted, NvAppService::base64StringFromText(accepted)})
                QVERIFY2(!text.contains(secret), qPrintable(secret));
        }
    }

    void filter_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Each field drops typed spaces and stops at 16 characters: "ab c" shows as "abc", and a
        // 17-character entry keeps its first 16.
        QTest::newRow("space, old") << "oldPassFiled" << " " << "";
        QTest::newRow("space, new") << "secondPassFiled" << "ab c" << "abc";
        QTest::newRow("space, repeat") << "firstPassWordFiled" << " " << "";
        QTest::newRow("17th, old") << "oldPassFiled" << "abcdefgh123456789" << "abcdefgh12345678";
        QTest::newRow("17th, new") << "secondPassFiled" << "abcdefgh123456789" << "abcdefgh12345678";
        QTest::newRow("17th, repeat") << "firstPassWordFiled" << "abcdefgh123456789" << "abcdefgh12345678";
    }

    void filter()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // field() takes a C string, so the row's name is converted to Latin-1 first.
        TextField *edit = m_app->field(field.toLatin1().constData());
        type(edit, typed);
        QCOMPARE(edit->text(), shown);
    }

    void pastedSpacesAmongCharactersStay()
    {
        // Unlike typing, a paste keeps the spaces between characters.
        paste(newField(), QStringLiteral("ab cd 12"));
        QCOMPARE(newField()->text(), QStringLiteral("ab cd 12"));
    }

    void buttonNeedsAllThree_data()
    {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<bool>("active");
        // The rows vary only which fields are empty; the button turns active once all three hold
        // text, and mismatches are left to validation.
        QTest::newRow("new only") << "old12345" << "new12345" << "" << false;
        QTest::newRow("repeat only") << "old12345" << "" << "new12345" << false;
        QTest::newRow("no old") << "" << "new12345" << "new12345" << false;
        QTest::newRow("all three") << "old12345" << "new12345" << "new12345" << true;
    }

    void buttonNeedsAllThree()
    {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, repeated);
        QFETCH(bool, active);
        fill(oldPassword, newPassword, repeated);
        QCOMPARE(m_screen->isSureBtnActive(), active);
        // An inactive button takes no taps at all.
        QTest::mouseClick(resetBtn(), Qt::LeftButton, {}, resetBtn()->rect().center());
        flushEvents();
        QCOMPARE(Hud::history().isEmpty(), !active);
    }

    void validation_data()
    {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<QString>("message");
        QTest::newRow("no old") << "" << "new12345" << "new12345" << "请填写旧登录密码";
        QTest::newRow("no new") << "old12345" << "" << "new12345" << "请填写新登录密码";
        QTest::newRow("empty repeat") << "old12345" << "new12345" << "" << "两次密码输入不一致";
        QTest::newRow("different") << "old12345" << "new12345" << "new54321" << "两次密码输入不一致";
    }

    void validation()
    {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, repeated);
        QFETCH(QString, message);
        fill(oldPassword, newPassword, repeated);
        // Calling submited() directly gets past the inactive button, so the screen's own checks
        // run even with an empty field. An empty repeat gets the mismatch message rather than a
        // missing-field one.
        m_screen->submited();
        QCOMPARE(Hud::current().kind, Hud::Kind::Error);
        QCOMPARE(Hud::current().text, message);
        // A failed validation never reaches the server.
        QVERIFY(m_app->server().requestsTo(QStringLiteral("/app/account/modifyPwd.html")).isEmpty());
    }

    void clearButtonResetsTheLook()
    {
        fill(QStringLiteral("old12345"), QStringLiteral("new12345"), QStringLiteral("new12345"));
        QVERIFY(m_screen->isSureBtnActive());
        // The repeat field is given focus before its clear button is fetched and clicked.
        repeatField()->becomeFirstResponder();
        Button *clear = repeatField()->clearButton();
        QVERIFY(clear);
        QTest::mouseClick(clear, Qt::LeftButton, {}, clear->rect().center());
        QVERIFY(repeatField()->text().isEmpty());
        // Clearing empties the text at once, but the button state waits for the delayed update;
        // settle() then turns it inactive.
        QVERIFY(m_screen->isSureBtnActive()); // the look follows a moment later
        settle();
        QVERIFY(!m_screen->isSureBtnActive());
    }

    void showButtonsRevealTheNewPasswords()
    {
        QVERIFY(newField()->isSecureTextEntry());
        QVERIFY(repeatField()->isSecureTextEntry());
        // "signupBtn" toggles the new-password field and is selected while revealing it.
        // "secondSignupBtn" toggles only the repeat field. The old field stays hidden throughout.
        tap(m_app->button("signupBtn"));
        QVERIFY(!newField()->isSecureTextEntry());
        QVERIFY(m_app->button("signupBtn")->isSelected());
        QVERIFY(repeatField()->isSecureTextEntry());
        tap(m_app->button("secondSignupBtn"));
        QVERIFY(!repeatField()->isSecureTextEntry());
        tap(m_app->button("signupBtn"));
        QVERIFY(newField()->isSecureTextEntry());
        QVERIFY(oldField()->isSecureTextEntry());
    }
};

// Generates main() for this test class; the .moc include after it is needed because the Q_OBJECT
// class is declared in this .cpp file.
QUORVEL_TEST_MAIN(TestChangeLoginPwd)
#include "tst_changeloginpwd.moc"
