#include "AccountTestSupport.h"

#include "account/LoginViewController.h"
#include "core/NvAppLogger.h"
#include "account/LoginViewModel.h"
#include "platform/NavigationBar.h"

#include <QDir>
#include <QFile>
#include <QMutex>

using namespace AccountTest;

namespace {

// Every message the app writes while a test runs.
QStringList g_messages;
QtMessageHandler g_previousHandler = nullptr;
void captureMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_messages << message;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

class TestLogin : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<App> m_app;

    QString demoPhone() { return m_app->server().state().users.value(m_app->server().state().demoUserId).phone; }
    QString demoPassword()
    {
        return m_app->server().state().users.value(m_app->server().state().demoUserId).password;
    }
    LoginViewController *loginScreen() { return qobject_cast<LoginViewController *>(m_app->visible()); }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<App>();
        QVERIFY(m_app->sandbox->isRunning());
        m_app->presentLogin();
        QVERIFY(loginScreen());
        g_messages.clear();
        g_previousHandler = qInstallMessageHandler(captureMessage);
    }

    void cleanup()
    {
        qInstallMessageHandler(g_previousHandler);
        m_app.reset();
    }

    void startsWithItsTextsAndPlaceholders()
    {
        LoginViewController *screen = loginScreen();
        QCOMPARE(screen->title(), QStringLiteral("登录"));
        QCOMPARE(m_app->field("account")->placeholder(), QStringLiteral("手机号/用户名/邮箱"));
        QCOMPARE(m_app->field("password")->placeholder(), QStringLiteral("登录密码"));
        QVERIFY(m_app->field("password")->isSecureTextEntry());
        QVERIFY(!m_app->button("loginButton")->isEnabled());
        // The entrance animation has run: the logo sits right under the bar.
        QCOMPARE(screen->imageTopNavBottom(), 0);
        QCOMPARE(screen->logoHeight(), LoginViewController::kLogoHeight);
        screenshot(QStringLiteral("login"));
    }

    void inputFilter_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("shownAccount");
        QTest::addColumn<QString>("shownPassword");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("mobile and password") << "13800138000" << "abc12345" << "13800138000" << "abc12345" << true;
        QTest::newRow("no password") << "13800138000" << "" << "13800138000" << "" << false;
        QTest::newRow("chinese account") << "张三丰" << "x" << "张三丰" << "x" << true;
        QTest::newRow("space in account") << "ab cd" << "x" << "ab cd" << "x" << false;
        QTest::newRow("e-mail account") << "a@b.cn" << "x" << "a@b.cn" << "x" << false;
        QTest::newRow("17th account char") << "abcdefghijklmnopq" << "x" << "abcdefghijklmnop" << "x" << true;
        QTest::newRow("17th password char") << "abc" << "12345678901234567" << "abc" << "1234567890123456" << true;
    }

    void inputFilter()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, shownAccount);
        QFETCH(QString, shownPassword);
        QFETCH(bool, enabled);
        type(m_app->field("account"), account);
        type(m_app->field("password"), password);
        QCOMPARE(m_app->field("account")->text(), shownAccount);
        QCOMPARE(m_app->field("password")->text(), shownPassword);
        QCOMPARE(m_app->button("loginButton")->isEnabled(), enabled);
    }

    void pasteOverTheLimitIsRefusedWhole()
    {
        paste(m_app->field("account"), QStringLiteral("abcdefghijklmnopq"));
        QCOMPARE(m_app->field("account")->text(), QString());
        paste(m_app->field("account"), QStringLiteral("abcdefghijklmnop"));
        QCOMPARE(m_app->field("account")->text(), QStringLiteral("abcdefghijklmnop"));
    }

    void passwordEditsSwitchTheButton()
    {
        type(m_app->field("account"), QStringLiteral("13800138000"));
        QVERIFY(!m_app->button("loginButton")->isEnabled());
        type(m_app->field("password"), QStringLiteral("a"));
        QVERIFY(m_app->button("loginButton")->isEnabled());
        QTest::keyClick(m_app->field("password"), Qt::Key_Backspace);
        QVERIFY(!m_app->button("loginButton")->isEnabled());
    }

    void clearButtonDisablesLogin()
    {
        type(m_app->field("account"), QStringLiteral("13800138000"));
        type(m_app->field("password"), QStringLiteral("secret1"));
        QVERIFY(m_app->button("loginButton")->isEnabled());
        TextField *password = m_app->field("password");
        QVERIFY(password->clearButton());
        password->clearButton()->sendTouchUpInside();
        QCOMPARE(password->text(), QString());
        QVERIFY(!m_app->button("loginButton")->isEnabled());
    }

    void validationMessages_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty account") << "" << "x" << "请输入账号";
        QTest::newRow("bad account") << "a.b" << "x" << "请输入正确格式的账号";
        QTest::newRow("empty password") << "abc" << "" << "请输入密码";
        QTest::newRow("fine") << "abc" << "x" << "";
    }

    void validationMessages()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QCOMPARE(LoginViewModel::validationMessage(account, password), message);
    }

    void logoFoldsWhileEditing()
    {
        LoginViewController *screen = loginScreen();
        m_app->field("account")->becomeFirstResponder();
        QCOMPARE(screen->logoHeight(), 0);
        QTest::mouseClick(screen->view(), Qt::LeftButton, {}, QPoint(5, screen->view()->height() / 2));
        QCOMPARE(screen->logoHeight(), LoginViewController::kLogoHeight);
        QVERIFY(!m_app->field("account")->isEditing());
    }

    void successPostsThenDismisses()
    {
        ViewController *root = m_app->root;
        bool presentedAtPost = false;
        QObject observer;
        NotificationCenter::defaultCenter().addObserver(&observer, QStringLiteral("LoginScuess"),
                                                        [&](const Notification &) {
                                                            presentedAtPost = root->presentedViewController();
                                                        });
        type(m_app->field("account"), demoPhone());
        type(m_app->field("password"), demoPassword());
        tap(m_app->button("loginButton"));
        QVERIFY(!m_app->button("loginButton")->isEnabled()); // while the request runs
        QTRY_VERIFY(!root->presentedViewController());
        QVERIFY(presentedAtPost);
        QCOMPARE(postedCount(QStringLiteral("LoginScuess")), 1);

        const auto requests = m_app->server().requestsTo(QStringLiteral("/app/user/doLogin.html"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].params.value(QStringLiteral("id")), demoPhone());
        QCOMPARE(requests[0].params.value(QStringLiteral("pwd")), NvAppService::base64StringFromText(demoPassword()));

        NvAppUserProfile &profile = NvAppUserProfile::sharedInstance();
        QVERIFY(profile.isLogon());
        QCOMPARE(profile.userId(), m_app->server().state().demoUserId);
        NvAppUserProfile::resetSharedInstance(); // as a relaunch would
        QVERIFY(NvAppUserProfile::sharedInstance().isLogon());

        // Nothing secret in the diagnostics.
        const QString token = NvAppUserProfile::sharedInstance().oauthToken();
        const QString refresh = NvAppUserProfile::sharedInstance().refresh_token();
        QVERIFY(!g_messages.isEmpty());
        for (const QString &line : std::as_const(g_messages)) {
            QVERIFY2(!line.contains(token), qPrintable(line));
            QVERIFY2(!line.contains(refresh), qPrintable(line));
            QVERIFY2(!line.contains(demoPassword()), qPrintable(line));
            QVERIFY2(!line.contains(NvAppService::base64StringFromText(demoPassword())), qPrintable(line));
        }
    }

    // The demo investor logs in with the user name too: it passes the
    // screen's own account rule.
    void demoUserNameLogsIn()
    {
        const QString name = m_app->server().state().users.value(m_app->server().state().demoUserId).username;
        type(m_app->field("account"), name);
        type(m_app->field("password"), demoPassword());
        QVERIFY(m_app->button("loginButton")->isEnabled());
        tap(m_app->button("loginButton"));
        QTRY_VERIFY(!m_app->root->presentedViewController());
        QVERIFY(NvAppUserProfile::sharedInstance().isLogon());

        // The name is an identifier like the phone number: the log keeps its tail only.
        QFile log(NvAppLogger::logFilePathName());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        QVERIFY(text.contains("doLogin.html"));
        QVERIFY2(!text.contains(name.toUtf8()), text.constData());
        for (const QString &line : std::as_const(g_messages))
            QVERIFY2(!line.contains(name), qPrintable(line));
    }

    void failureReenablesLogin()
    {
        type(m_app->field("account"), demoPhone());
        type(m_app->field("password"), QStringLiteral("wrong") + demoPassword());
        tap(m_app->button("loginButton"));
        QTRY_VERIFY(m_app->button("loginButton")->isEnabled());
        QCOMPARE(Hud::current().kind, Hud::Kind::Error);
        QVERIFY(m_app->root->presentedViewController());
        QVERIFY(!NvAppUserProfile::sharedInstance().isLogon());
        QCOMPARE(postedCount(QStringLiteral("LoginScuess")), 0);
    }

    void unsavedLoginKeepsTheUserOut()
    {
        // A directory where the profile file belongs: the save cannot succeed.
        QVERIFY(QDir().mkpath(NvAppUserProfile::localFilePathName()));
        type(m_app->field("account"), demoPhone());
        type(m_app->field("password"), demoPassword());
        tap(m_app->button("loginButton"));
        QTRY_VERIFY(m_app->button("loginButton")->isEnabled());
        QVERIFY(hudShowed(Hud::Kind::Error, QStringLiteral("登录信息保存失败，请重试")));
        QVERIFY(m_app->root->presentedViewController());
        QVERIFY(!NvAppUserProfile::sharedInstance().isLogon());
        QCOMPARE(postedCount(QStringLiteral("LoginScuess")), 0);
    }

    void cancelLeavesWithoutRequest()
    {
        auto *navigation = loginScreen()->navigationController();
        QVERIFY(navigation);
        Button *cancel = navigation->view()->findChild<Button *>(QStringLiteral("navLeftItem0"));
        QVERIFY(cancel);
        QCOMPARE(cancel->title(), QStringLiteral("取消"));
        tap(cancel);
        QVERIFY(!m_app->root->presentedViewController());
        QVERIFY(m_app->server().requests().isEmpty());
        QVERIFY(NotificationCenter::defaultCenter().postedLog().isEmpty());
    }

    void linksPushTheOtherScreens_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("screen");
        QTest::newRow("register") << "registerButton" << "RegisterViewController";
        QTest::newRow("forgot password") << "forgetPassword" << "ForgetPasswordViewController";
    }

    void linksPushTheOtherScreens()
    {
        QFETCH(QString, button);
        QFETCH(QString, screen);
        ViewController *login = loginScreen();
        tap(m_app->button(qPrintable(button)));
        QCOMPARE(QString::fromLatin1(m_app->visible()->metaObject()->className()), screen);
        QCOMPARE(login->navigationController()->viewControllers().size(), 2);
        login->navigationController()->pop(false);
        QCOMPARE(m_app->visible(), login);
        QVERIFY(m_app->button(qPrintable(button))->isEnabled());
    }
};

QUORVEL_TEST_MAIN(TestLogin)
#include "tst_login.moc"
