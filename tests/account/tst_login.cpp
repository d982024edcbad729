/*
 * Qt Test suite that drives the sandboxed app's login screen through its fields and buttons. It
 * checks input limits, validation messages, the login request and its notification, the saved
 * profile, and that logs hold no secrets. It also checks contrast and placeholder fit on every
 * access screen. init builds a fresh App and then installs captureMessage; cleanup reinstalls the
 * previous handler before destroying the App. readings() builds contrast samples by grabbing the
 * window once per text with only that text's ink removed. openAccessScreen rebuilds the App under
 * a window-size variable and walks to the asked-for screen.
 */
#include "AccountTestSupport.h"

#include "account/AccessScreenLook.h"
#include "account/LoginViewController.h"
#include "core/NvAppLogger.h"
#include "account/LoginViewModel.h"
#include "platform/NavigationBar.h"
#include "support/Contrast.h"
#include "support/ScopedEnv.h"
#include "support/TextFit.h"

#include <QDir>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMutex>
#include <QStyle>
#include <QtMath>

using namespace AccountTest;

namespace {

// Every message the app writes while a test runs.
QStringList g_messages;
// Set by init to whatever handler was installed before, so captureMessage can forward to it and
// cleanup can put it back; null until init runs.
QtMessageHandler g_previousHandler = nullptr;
// Records every message of every type, debug included, then forwards it so normal test output
// still appears.
void captureMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_messages << message;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// One text of an access screen as the contrast check reads it: its ink, the
// glyphs' box in the window, and the window drawn without that ink.
struct Reading {
    QWidget *widget = nullptr;
    QString name;
    QColor ink;
    // Glyph box in window coordinates, the only area of behind that worstContrast samples.
    QRect box;
    // Lowers the required ratio from 4.5:1 to 3:1 in accessTextsRead.
    bool disabled = false;
    // RGB32 grab of the whole window with only this text's ink removed, so the pixels inside box
    // are what the glyphs are drawn over.
    QImage behind;
};

// hide and show bracket a single grab. show must undo hide exactly, because the next reading grabs
// the same window. Converting to RGB32 gives every picture one pixel format for the contrast code.
QImage windowWithout(const std::function<void()> &hide, const std::function<void()> &show)
{
    hide();
    const QImage picture = Window::instance()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    show();
    return picture;
}

// Every text the window shows: button titles, labels, the placeholders of
// empty fields and the typed text of the others.
QList<Reading> readings()
{
    QList<Reading> found;
    // Texts of any widget other than a Button, TextField or QLabel reach the continue below and
    // give no reading.
    for (const ShownText &text : shownTexts(Window::instance())) {
        Reading r;
        r.widget = text.widget;
        r.name = text.widget->objectName();
        r.box = text.ink;
        r.disabled = !text.widget->isEnabled();
        if (auto *button = qobject_cast<Button *>(text.widget)) {
            // The state is captured so show restores the title colour of the same state whose
            // colour hide cleared.
            const int state = button->state();
            r.ink = button->currentTitleColor();
            // The button's alpha scales the title colour's alpha, so a faded button is checked
            // with the ink as drawn; for example, a title alpha of 1.0 on a button at 0.5 gives
            // 0.5.
            r.ink.setAlphaF(r.ink.alphaF() * button->alpha());
            // Both lambdas copy r after its ink is set, so show puts back exactly the colour that
            // was read.
            r.behind = windowWithout([=] { button->setTitleColor(Qt::transparent, state); },
                                     [=] { button->setTitleColor(r.ink, state); });
        } else if (auto *field = qobject_cast<TextField *>(text.widget)) {
            // Here the text is the field's placeholder; typed text is read by the second loop
            // below.
            r.ink = field->placeholderColor();
            // The caret of a field being edited goes too (a read-only field
            // draws none): it is not behind the placeholder.
            const bool readOnly = field->isReadOnly();
            r.behind = windowWithout(
                [=] {
                    // Read-only also removes the caret, which would otherwise count as ink near
                    // the placeholder.
                    field->setPlaceholderColor(Qt::transparent);
                    field->setReadOnly(true);
                },
                [=] {
                    field->setPlaceholderColor(r.ink);
                    field->setReadOnly(readOnly);
                });
        } else if (auto *label = qobject_cast<QLabel *>(text.widget)) {
            r.ink = label->palette().color(label->foregroundRole());
            r.behind = windowWithout(
                [=] {
                    // An opacity effect of 0 stops the label drawing while keeping its place in
                    // the layout. setGraphicsEffect(nullptr) in show removes and deletes the
                    // effect again.
                    auto *gone = new QGraphicsOpacityEffect(label);
                    gone->setOpacity(0);
                    label->setGraphicsEffect(gone);
                },
                [=] { label->setGraphicsEffect(nullptr); });
        } else {
            continue;
        }
        found.append(r);
    }
    // Second pass for typed text: it covers only fields with text that are visible and have a
    // height. The " text" suffix lets the test rows tell a field's typed text from its
    // placeholder.
    for (TextField *field : Window::instance()->findChildren<TextField *>()) {
        if (field->text().isEmpty() || !field->isVisible() || field->height() == 0)
            continue;
        Reading r;
        r.widget = field;
        r.name = field->objectName() + QStringLiteral(" text");
        r.ink = field->textColor();
        const QRect room = field->placeholderRect();
        const QFontMetrics metrics(field->font());
        // Width is the advance of displayText, so a masked password is measured by the characters
        // actually drawn, clamped to the placeholder room; height is the ascent only. For example,
        // text 200 px wide in a 150 px room gives a 150 px wide box.
        const QSize size(std::min(metrics.horizontalAdvance(field->displayText()), room.width()), metrics.ascent());
        // Left-aligned and vertically centred in the room, the same area the placeholder uses.
        const QRect glyphs = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignLeft | Qt::AlignVCenter, size, room);
        // mapTo moves the box from field coordinates into window coordinates, where the grab's
        // pixels are.
        r.box = QRect(field->mapTo(Window::instance(), glyphs.topLeft()), glyphs.size());
        const bool readOnly = field->isReadOnly();
        // Clearing the text colour and setting read-only removes both the glyphs and the caret;
        // show restores the original read-only state.
        r.behind = windowWithout(
            [=] {
                field->setTextColor(Qt::transparent);
                field->setReadOnly(true);
            },
            [=] {
                field->setTextColor(r.ink);
                field->setReadOnly(readOnly);
            });
        found.append(r);
    }
    return found;
}

} // namespace

// Each test slot runs against a fresh App made in init, which already shows the login screen.
class TestLogin : public QObject
{
    Q_OBJECT
private:
    // Owns the app under test. Every path that makes a new App resets this first, so only one App
    // and window exist at a time.
    std::unique_ptr<App> m_app;

    QString demoPhone() { return m_app->server().state().users.value(m_app->server().state().demoUserId).phone; }
    QString demoPassword()
    {
        return m_app->server().state().users.value(m_app->server().state().demoUserId).password;
    }
    // Null when the visible scene is not the login screen; init checks it is not null.
    LoginViewController *loginScreen() { return qobject_cast<LoginViewController *>(m_app->visible()); }

    // An access screen in a window of the size, reached as a person reaches
    // it from the login screen; "... typed": with its fields filled in.
    void openAccessScreen(const QByteArray &size, const QString &screen)
    {
        // The old App and its window are destroyed before the new App is built with the size
        // variable set.
        m_app.reset();
        const ScopedEnv windowSize("QUORVEL_WINDOW_SIZE", size);
        m_app = std::make_unique<App>();
        m_app->presentLogin();
        Window::instance()->show();
        // The " typed" suffix chooses whether fields are filled in; the prefix chooses the route.
        // "register step two" must be tested before the final else, because it also starts with
        // "register" and would otherwise tap registerButton.
        const bool typed = screen.endsWith(QLatin1String(" typed"));
        const QString password = QStringLiteral("abc12345");
        if (screen.startsWith(QLatin1String("login"))) {
            if (typed) {
                type(m_app->field("account"), demoPhone());
                type(m_app->field("password"), password);
            }
        } else if (screen.startsWith(QLatin1String("register step two"))) {
            // The step-two scene gets its phone and code through the phoneInfo context under
            // registParam, set before the scene is pushed.
            NvSceneContext::contextWithId(QStringLiteral("phoneInfo"))
                ->setObject(QVariantMap{{QStringLiteral("phone"), QStringLiteral("13912345678")},
                                        {QStringLiteral("code"), QStringLiteral("123456")}},
                            QStringLiteral("registParam"));
            AccountRouting::pushScene(m_app->visible(), QStringLiteral("NextRegisterViewController"));
            if (typed) {
                type(m_app->field("passwordTextField"), password);
                // Tapping inviterBtn shows inviterTextField, which is why only the typed step-two
                // row lists that field.
                tap(m_app->button("inviterBtn"));
            }
        } else if (screen.startsWith(QLatin1String("reset password"))) {
            AccountRouting::pushScene(m_app->visible(), QStringLiteral("ResetPasswordViewController"));
            if (typed)
                type(m_app->field("resetPassword"), password);
        } else {
            // Only "register" and "forgotten password" reach here: register taps registerButton,
            // anything else taps forgetPassword.
            tap(m_app->button(screen.startsWith(QLatin1String("register")) ? "registerButton" : "forgetPassword"));
            if (typed) {
                type(m_app->field("phoneTextField"), QStringLiteral("13912345678"));
                type(m_app->field("codeTextField"), QStringLiteral("123456"));
            }
        }
        // Pending events run first; the extra processEvents then lets layouts settle before
        // anything is measured or grabbed.
        flushEvents();
        QCoreApplication::processEvents(); // the layouts, as the window shows them
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<App>();
        QVERIFY(m_app->sandbox->isRunning());
        // presentLogin runs before the handler is installed and before g_messages is cleared, so
        // startup messages never count against a test.
        m_app->presentLogin();
        QVERIFY(loginScreen());
        g_messages.clear();
        g_previousHandler = qInstallMessageHandler(captureMessage);
    }

    void cleanup()
    {
        // The handler is restored before the App is destroyed, so teardown messages bypass
        // g_messages.
        qInstallMessageHandler(g_previousHandler);
        m_app.reset();
    }

    // Checks the login screen's starting state: title, field placeholders, a secure password
    // field, a disabled login button and the finished logo animation.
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

    // Both fields keep at most 16 characters typed one by one; a 17th is dropped. The button needs
    // a non-empty password and an account passing the screen's rule. Chinese characters pass,
    // while a space or "@" keeps the button off even though the text is shown.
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

    // A paste that would exceed 16 characters is refused entirely and leaves the field empty,
    // unlike typing, which keeps the first 16.
    void pasteOverTheLimitIsRefusedWhole()
    {
        paste(m_app->field("account"), QStringLiteral("abcdefghijklmnopq"));
        QCOMPARE(m_app->field("account")->text(), QString());
        paste(m_app->field("account"), QStringLiteral("abcdefghijklmnop"));
        QCOMPARE(m_app->field("account")->text(), QStringLiteral("abcdefghijklmnop"));
    }

    // The button follows the password's emptiness on every edit: one character turns it on and a
    // backspace turns it off.
    void passwordEditsSwitchTheButton()
    {
        type(m_app->field("account"), QStringLiteral("13800138000"));
        QVERIFY(!m_app->button("loginButton")->isEnabled());
        type(m_app->field("password"), QStringLiteral("a"));
        QVERIFY(m_app->button("loginButton")->isEnabled());
        QTest::keyClick(m_app->field("password"), Qt::Key_Backspace);
        QVERIFY(!m_app->button("loginButton")->isEnabled());
    }

    // Using the field's clear button also disables login, like deleting the text by hand.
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

    // An empty expected message means validationMessage accepts the pair.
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

    // Editing a field folds the logo to 0. A click on the view's left edge at mid-height ends
    // editing and restores kLogoHeight.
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
        // The observer records whether the login screen is still presented when the notification
        // arrives, which proves the post comes before the dismissal.
        bool presentedAtPost = false;
        QObject observer;
        NotificationCenter::defaultCenter().addObserver(&observer, QStringLiteral("LoginScuess"),
                                                        [&](const Notification &) {
                                                            presentedAtPost = root->presentedViewController();
                                                        });
        type(m_app->field("account"), demoPhone());
        type(m_app->field("password"), demoPassword());
        tap(m_app->button("loginButton"));
        // Checked right after the tap, before any event processing, so the button is still off
        // while the request is in flight.
        QVERIFY(!m_app->button("loginButton")->isEnabled()); // while the request runs
        QTRY_VERIFY(!root->presentedViewController());
        QVERIFY(presentedAtPost);
        QCOMPARE(postedCount(QStringLiteral("LoginScuess")), 1);

        const auto requests = m_app->server().requestsTo(QStringLiteral("/app/user/doLogin.html"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].params.value(QStringLiteral("id")), demoPhone());
        // The password goes to the server base64-encoded through NvAppService, never in plain
        // form.
        QCOMPARE(requests[0].params.value(QStringLiteral("pwd")), NvAppService::base64StringFromText(demoPassword()));

        NvAppUserProfile &profile = NvAppUserProfile::sharedInstance();
        QVERIFY(profile.isLogon());
        QCOMPARE(profile.userId(), m_app->server().state().demoUserId);
        // After the reset the shared profile is rebuilt from what was saved, so isLogon proves the
        // login was persisted.
        NvAppUserProfile::resetSharedInstance(); // as a relaunch would
        QVERIFY(NvAppUserProfile::sharedInstance().isLogon());

        // Nothing secret in the diagnostics.
        const QString token = NvAppUserProfile::sharedInstance().oauthToken();
        const QString refresh = NvAppUserProfile::sharedInstance().refresh_token();
        QVERIFY(!g_messages.isEmpty());
        for (const QString &line : std::as_const(g_messages)) {
            QVERIFY2(!line.contains(token), qPrintable(line));
            QVERIFY2(!line.contains(refresh), qPrintable(line));
            // Both the raw password and its base64 form must be absent from every line.
            QVERIFY2(!line.contains(demoPassword()), qPrintable(line));
            QVERIFY2(!line.contains(NvAppService::base64StringFromText(demoPassword())), qPrintable(line));
        }
    }

    // The demo investor logs in with the user name too: it passes the
    // screen's own account rule.
    void demoUserNameLogsIn()
    {
        // Logs in with the demo user's username instead of the phone number.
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
        // doLogin.html in the file shows the request was logged, so the absent name was left out
        // rather than never written.
        QVERIFY(text.contains("doLogin.html"));
        QVERIFY2(!text.contains(name.toUtf8()), text.constData());
        for (const QString &line : std::as_const(g_messages))
            QVERIFY2(!line.contains(name), qPrintable(line));
    }

    void failureReenablesLogin()
    {
        type(m_app->field("account"), demoPhone());
        // Prefixing "wrong" guarantees a password different from the demo user's.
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

    // The left bar item cancels the login: the screen is dismissed with no server request and no
    // notification posted.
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

    // Every text of the access screens reads against what lies behind it:
    // each pixel behind a text a person must read gives it 4.5:1 or more, a
    // control that is off 3:1, on the smallest phone and on the common one,
    // with the fields empty and typed in (the get-code and action buttons
    // off, then on). The bar's white title and items over the gradient's
    // blue and the terms caption's white name keep their given colours on
    // the given gradient (they are listed as kept, and only looked for).
    void accessTextsRead_data()
    {
        // Two window sizes times ten screen rows give twenty rows, each named "<size> <screen>".
        QTest::addColumn<QByteArray>("size");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("kept");
        // The bar title appears in every row's kept list. The login screens also keep
        // navLeftItem0, and the step-two screens keep registProtrocolCaption.
        const QStringList bar{QStringLiteral("navTitle")};
        const struct {
            const char *screen;
            QStringList texts;
            QStringList kept;
        } rows[] = {
            {"login", {"account", "password", "loginButton", "forgetPassword", "registerButton"}, bar + QStringList{"navLeftItem0"}},
            {"login typed", {"account text", "password text", "loginButton", "forgetPassword", "registerButton"},
             bar + QStringList{"navLeftItem0"}},
            {"register", {"phoneTextField", "codeTextField", "getCodeButton", "nextButton", "loginButton"}, bar},
            {"register typed", {"phoneTextField text", "codeTextField text", "getCodeButton", "nextButton", "loginButton"}, bar},
            {"register step two", {"passwordTextField", "signUpBtn", "inviterBtn", "toRegisterButton"},
             bar + QStringList{"registProtrocolCaption"}},
            {"register step two typed", {"passwordTextField text", "inviterTextField", "signUpBtn", "inviterBtn", "toRegisterButton"},
             bar + QStringList{"registProtrocolCaption"}},
            {"forgotten password", {"phoneTextField", "codeTextField", "getCodeButton", "nextStep"}, bar},
            {"forgotten password typed", {"phoneTextField text", "codeTextField text", "getCodeButton", "nextStep"}, bar},
            {"reset password", {"resetPassword", "eyeButton", "finishButton"}, bar},
            {"reset password typed", {"resetPassword text", "eyeButton", "finishButton"}, bar},
        };
        for (const QByteArray size : {QByteArray("320x568"), QByteArray("375x667")}) {
            for (const auto &row : rows)
                QTest::addRow("%s %s", size.constData(), row.screen) << size << QString::fromLatin1(row.screen) << row.texts << row.kept;
        }
    }

    void accessTextsRead()
    {
        QFETCH(QByteArray, size);
        QFETCH(QString, screen);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, kept);
        openAccessScreen(size, screen);
        // Spaces become underscores in the file name, for example "access_320x568_login_typed".
        screenshot(QStringLiteral("access_%1_%2").arg(QString::fromLatin1(size), QString(screen).replace(QLatin1Char(' '), QLatin1Char('_'))));
        // Off until the number (or password) is typed, then on: both looks are checked.
        const bool typed = screen.endsWith(QLatin1String(" typed"));
        // Each listed button present on the screen must be on exactly when the row is typed. On
        // the register screens loginButton is left out of this check.
        for (const char *name : {"getCodeButton", "loginButton", "nextButton", "nextStep", "toRegisterButton", "finishButton"}) {
            Button *button = m_app->visible()->view()->findChild<Button *>(QLatin1String(name));
            const bool link = screen.startsWith(QLatin1String("register")) && QLatin1String(name) == QLatin1String("loginButton");
            if (button && !link)
                QCOMPARE(button->isEnabled(), typed);
        }

        // checked gathers every text seen, so missing names can be reported; faults gathers one
        // line per text below its floor, so all failures show together.
        QStringList checked, faults;
        for (const Reading &text : readings()) {
            if (kept.contains(text.name)) {
                // The bar's given white, kept (the caption's colours are its own).
                if (text.widget && qobject_cast<NavigationBar *>(text.widget->parentWidget()))
                    QCOMPARE(text.ink, QColor(Qt::white));
                checked << text.name;
                continue;
            }
            // The lowest ratio between the ink and any pixel of behind inside the glyph box; for
            // example, a ratio of 4.2 fails an enabled text and passes a disabled one.
            const WorstContrast worst = worstContrast(text.ink, text.behind, text.box);
            const double floor = text.disabled ? 3.0 : 4.5;
            if (worst.ratio < floor)
                faults << QStringLiteral("%1 (%2): %3, needs %4:1").arg(text.name, text.ink.name(QColor::HexArgb), worst.describe()).arg(floor);
            checked << text.name;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // Every name in texts and kept must have produced a reading, so a missing or hidden widget
        // fails instead of silently escaping the check.
        for (const QString &name : texts + kept)
            QVERIFY2(checked.contains(name), qPrintable(QStringLiteral("%1 not found among %2").arg(name, checked.join(QStringLiteral(", ")))));
    }

    // Every placeholder of the access screens reads whole on the smallest
    // phone and on the common one: its wording as given, drawn at a size no
    // smaller than the fields' least (the password rule shrinks to fit at
    // 320 points rather than losing its end).
    void accessPlaceholdersFit_data()
    {
        // Nine field rows times two sizes give eighteen rows, each named "<size> <screen>
        // <field>".
        QTest::addColumn<QByteArray>("size");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("placeholder");
        const struct {
            const char *screen;
            const char *field;
            const char *placeholder;
        } rows[] = {
            {"login", "account", "手机号/用户名/邮箱"},
            {"login", "password", "登录密码"},
            {"register", "phoneTextField", "请输入您的手机号码"},
            {"register", "codeTextField", "请输入验证码"},
            {"register step two", "passwordTextField", "登录密码由8-16数字及字母组成"},
            {"register step two", "inviterTextField", "请输入邀请码或邀请人手机号"},
            {"forgotten password", "phoneTextField", "请输入您注册的手机号码"},
            {"forgotten password", "codeTextField", "请输入验证码"},
            {"reset password", "resetPassword", "登录密码由8-16位数字及字母组成"},
        };
        for (const QByteArray size : {QByteArray("320x568"), QByteArray("375x667")}) {
            for (const auto &row : rows)
                QTest::addRow("%s %s %s", size.constData(), row.screen, row.field)
                    << size << QString::fromLatin1(row.screen) << QString::fromLatin1(row.field) << QString::fromUtf8(row.placeholder);
        }
    }

    void accessPlaceholdersFit()
    {
        QFETCH(QByteArray, size);
        QFETCH(QString, screen);
        QFETCH(QString, field);
        QFETCH(QString, placeholder);
        openAccessScreen(size, screen);
        TextField *text = m_app->field(qPrintable(field));
        QVERIFY(text);
        // inviterTextField stays hidden until inviterBtn is tapped, so it is revealed before the
        // checks below.
        if (field == QLatin1String("inviterTextField")) {
            tap(m_app->button("inviterBtn"));
            QCoreApplication::processEvents();
        }
        QVERIFY(text->isVisible() && text->height() > 0);
        QCOMPARE(text->placeholder(), placeholder);
        QVERIFY(text->adjustsFontSizeToFitWidth());
        // The placeholder font may be shrunk, but never below kMinimumFieldFontSize and never
        // above the field's own font.
        const QFont font = text->placeholderFont();
        QVERIFY2(font.pixelSize() >= AccessLook::kMinimumFieldFontSize, qPrintable(QString::number(font.pixelSize())));
        QVERIFY(font.pixelSize() <= text->font().pixelSize());
        const QRect room = text->placeholderRect();
        // The advance is rounded up, so 150.2 px counts as 151 and must still fit the room.
        const int needs = qCeil(QFontMetricsF(font).horizontalAdvance(placeholder));
        QVERIFY2(needs <= room.width(), qPrintable(QStringLiteral("%1 needs %2 at %3 px, has %4")
                                                        .arg(placeholder).arg(needs).arg(font.pixelSize()).arg(room.width())));
        // Shrunk only where the field's own size would cut it.
        const int atFieldSize = qCeil(QFontMetricsF(text->font()).horizontalAdvance(placeholder));
        // Both directions are checked: the font shrinks when the placeholder at the field's full
        // size would overflow the room, and only then.
        QCOMPARE(font.pixelSize() < text->font().pixelSize(), atFieldSize > room.width());
    }

    void linksPushTheOtherScreens_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("screen");
        QTest::newRow("register") << "registerButton" << "RegisterViewController";
        QTest::newRow("forgot password") << "forgetPassword" << "ForgetPasswordViewController";
    }

    // Each link pushes its screen, giving a stack of two; popping without animation returns to
    // login with the link enabled again.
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
