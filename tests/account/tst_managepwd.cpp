/*
 * Qt Test suite for the password management screen of a logged-on sandbox app. It checks the four
 * rows and the fingerprint switch, and the trading-password row's request for the security state,
 * which leads to an error, a set-password web page or an SMS card. It also checks the SMS
 * countdown and code check under a manual clock, and the fingerprint switch against a biometrics
 * test double. init routes web page openings into m_pages instead of showing them and arms the
 * biometrics double. cleanup dismisses open alerts before destroying the App and resets
 * biometrics.
 */
#include "PasswordTestSupport.h"

#include "account/ManagePwdVC.h"
#include "account/ManagePwdViewModel.h"
#include "account/ResetLoginPassVC.h"
#include "core/NvAppSkinColor.h"
#include "platform/AlertController.h"
#include "platform/Biometrics.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/UserDefaults.h"
#include "ui/CastomMessageView.h"
#include "ui/FingerUISwitch.h"
#include "ui/NVCountDownButton.h"
#include "ui/SetpasswordViewController.h"

#include <QLabel>
#include <QUrlQuery>

using namespace AccountTest;
using namespace PasswordTest;

class TestManagePwd : public QObject
{
    Q_OBJECT
private:
    // Url and title of a web page the screen asked to open, recorded by the opener set in init.
    struct OpenedPage {
        QString url;
        QString title;
    };
    std::unique_ptr<App> m_app;
    // Cleared in init, so it holds only the pages opened by the current test.
    QList<OpenedPage> m_pages;

    QString demo() { return m_app->state().demoUserId; }
    QString demoPhone() { return m_app->state().users.value(demo()).phone; }

    // The depository state of the demo investor: a payment account comes
    // with real-name identification in the sandbox.
    void setDepository(bool account, bool payPassword)
    {
        // The state lock is held for the whole edit of the demo account.
        auto guard = m_app->state().lock();
        SandboxAccount &a = m_app->state().account(demo());
        // An empty realName stands for no payment account, and an empty payPassword for none set.
        a.realName = account ? QStringLiteral("张伟") : QString();
        a.payPassword = payPassword ? QStringLiteral("135790") : QString();
    }

    ManagePwdVC *open()
    {
        // The view is sized to the window so the table lays out its rows before cells are looked
        // up; null when the scene is not a ManagePwdVC.
        auto *screen = qobject_cast<ManagePwdVC *>(openUserInfoScene(*m_app, QStringLiteral("ManagePwdVC")));
        if (screen)
            screen->view()->resize(Window::instance()->size());
        flushEvents();
        return screen;
    }

    TableView *table(ManagePwdVC *screen) { return screen->tableView(); }
    TableViewCell *cell(ManagePwdVC *screen, int row) { return table(screen)->cellForRowAt(IndexPath(0, row)); }
    FingerUISwitch *fingerSwitch(ManagePwdVC *screen)
    {
        // Row 3 is the fingerprint row; null when its cell or switch is missing.
        TableViewCell *last = cell(screen, 3);
        return last ? qobject_cast<FingerUISwitch *>(last->accessoryView()) : nullptr;
    }
    // Searches the whole window, so it finds the SMS card wherever it is shown and returns null
    // once it is gone.
    CastomMessageView *card() { return Window::instance()->findChild<CastomMessageView *>(); }

    void tapRow(ManagePwdVC *screen, const QString &title)
    {
        // Finds the row by its title, so the test follows the screen's own order; a missing title
        // fails the check.
        const int row = int(screen->titleArray().indexOf(title));
        QVERIFY(row >= 0);
        table(screen)->tapRow(IndexPath(0, row));
        flushEvents();
    }

    QString sentCode()
    {
        auto guard = m_app->state().lock();
        // The sandbox keeps the last sent code under the demo user's id followed by
        // "/resetPaypwd".
        return m_app->state().smsCodes.value(demo() + QStringLiteral("/resetPaypwd"));
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<App>();
        QVERIFY(m_app->sandbox->isRunning());
        m_app->logOn();
        m_pages.clear();
        AccountRouting::setWebPageOpener([this](ViewController *, const QString &url, const QString &title,
                                                AccountRouting::WebPage kind) {
            // Only signed pay pages may be opened from this screen; any other kind fails the
            // running test.
            QVERIFY(kind == AccountRouting::WebPage::Pay); // signed money pages only
            m_pages.append({url, title});
        });
        // The double starts from a reset state and reports biometrics as available; tests that
        // need otherwise change it.
        Biometrics::resetForTests();
        Biometrics::setTestDouble(true);
        Biometrics::setTestAvailability(true);
    }

    void cleanup()
    {
        // Alerts left open by a test are dismissed before the App they belong to is destroyed.
        for (AlertController *alert : AlertController::visibleAlerts())
            alert->dismiss();
        m_app.reset();
        Biometrics::resetForTests();
    }

    void fourRowsAndOneSwitch()
    {
        ManagePwdVC *screen = open();
        QVERIFY(screen);
        const QStringList titles{QStringLiteral("修改登录密码"), QStringLiteral("徽商交易密码"), QStringLiteral("手势密码"),
                                 QStringLiteral("指纹密码")};
        QCOMPARE(screen->titleArray(), titles);
        QCOMPARE(table(screen)->numberOfRows(0), 4);
        for (int row = 0; row < 4; ++row) {
            QVERIFY(cell(screen, row));
            QCOMPARE(cell(screen, row)->textLabel()->text(), titles[row]);
            QCOMPARE(bool(qobject_cast<FingerUISwitch *>(cell(screen, row)->accessoryView())), row == 3);
        }
        // The switch carries tag 120 and reports to the screen through its delegate.
        QCOMPARE(fingerSwitch(screen)->property("tag").toInt(), 120);
        QVERIFY(fingerSwitch(screen)->delegate() == static_cast<FingerUISwitchDelegate *>(screen));
        // Without a stored security context the screen opens with no model.
        QVERIFY(!screen->securityModel().has_value());
        screenshot(QStringLiteral("manage_password"));

        // The fingerprint row itself does nothing; only its switch reacts.
        tapRow(screen, QStringLiteral("指纹密码"));
        QCOMPARE(m_app->visible(), screen);
        QCOMPARE(Biometrics::testEvaluationCount(), 0);
        QVERIFY(m_app->server().requestsTo(QStringLiteral("/app/account/securityInfo.html")).isEmpty());
    }

    // A stored context is read when the screen opens and removed from NvSceneContext afterwards.
    void consumesTheSecurityContext()
    {
        SecurityInfoModel model;
        model.phone = demoPhone();
        model.hasSetPayPwd = 1;
        ManagePwdViewModel::storeSecurityContext(model);
        ManagePwdVC *screen = open();
        QVERIFY(screen->securityModel().has_value());
        QCOMPARE(screen->securityModel()->phone, demoPhone());
        QVERIFY(!NvSceneContext::findContextWithId(QStringLiteral("SecurityInfoModel")));
    }

    void rowsOpenTheirScreens()
    {
        ManagePwdVC *screen = open();
        tapRow(screen, QStringLiteral("修改登录密码"));
        QTRY_VERIFY(qobject_cast<ResetLoginPassVC *>(m_app->visible()));
        m_app->visible()->navigationController()->pop(false);
        flushEvents();
        QCOMPARE(m_app->visible(), screen);

        tapRow(screen, QStringLiteral("手势密码"));
        auto *gesture = qobject_cast<SetpasswordViewController *>(screen->presentedViewController());
        QVERIFY(gesture);
        // The gesture row presents the gesture screen modally in Modify mode, not by a push.
        QCOMPARE(gesture->gestureType(), qint64(SetpasswordViewController::Modify));
    }

    // Without a payment account the result is an error whatever the pay password. With an account,
    // a missing pay password opens the set page and an existing one shows the SMS card.
    void depository_data()
    {
        QTest::addColumn<bool>("account");
        QTest::addColumn<bool>("payPassword");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("no account") << false << false << "error";
        QTest::newRow("no account, pay password") << false << true << "error";
        QTest::newRow("account, no pay password") << true << false << "set page";
        QTest::newRow("account and pay password") << true << true << "card";
    }

    void depository()
    {
        QFETCH(bool, account);
        QFETCH(bool, payPassword);
        QFETCH(QString, outcome);
        setDepository(account, payPassword);
        ManagePwdVC *screen = open();
        tapRow(screen, QStringLiteral("徽商交易密码"));
        // No second start while the security state is on its way.
        QVERIFY(screen->view()->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(Hud::current().kind, Hud::Kind::Spinner);
        QTRY_VERIFY(!screen->view()->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(m_app->server().requestsTo(QStringLiteral("/app/account/securityInfo.html")).size(), 1);

        if (outcome == QLatin1String("error")) {
            QCOMPARE(Hud::current().kind, Hud::Kind::Error);
            QCOMPARE(Hud::current().text, QStringLiteral("请先开通支付账户"));
            QVERIFY(m_pages.isEmpty());
            QVERIFY(!card());
        } else if (outcome == QLatin1String("set page")) {
            QCOMPARE(m_pages.size(), 1);
            QCOMPARE(m_pages[0].title, QStringLiteral("设置支付密码"));
            const QUrl url(m_pages[0].url);
            // The set page carries a signa item but neither vtqPwdSet nor ifweb; the change page
            // in smsCodeOpensTheChangePage sets both to 1.
            QCOMPARE(url.path(), QStringLiteral("/app/paypwd/vtqPayPwd.html"));
            const QUrlQuery query(url);
            QVERIFY(!query.hasQueryItem(QStringLiteral("vtqPwdSet")));
            QVERIFY(!query.hasQueryItem(QStringLiteral("ifweb")));
            QVERIFY(query.hasQueryItem(QStringLiteral("signa")));
            QVERIFY(!card());
        } else {
            QVERIFY(m_pages.isEmpty());
            QVERIFY(card());
            QCOMPARE(card()->findChild<QLabel *>(QStringLiteral("titleLabel"))->text(), QStringLiteral("短信验证"));
            QCOMPARE(card()->findChild<TextField *>(QStringLiteral("phoneTF"))->text(), demoPhone());
        }
    }

    // Whatever the security state answers, the spinner ends and the screen
    // takes touches again; nothing opens.
    void everyAnswerEndsTheSpinner_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");
        // An empty expected message means only the end of the spinner is checked, not the text of
        // whatever follows.
        QTest::newRow("success without data") << SandboxServer::ok().body << "数据转换错误";
        QTest::newRow("success with unreadable data")
            << QByteArray("{\"resCode\":1,\"resMsg\":\"成功\",\"resData\":{\"tppStatus\":[1]}}") << "";
        QTest::newRow("server failure") << SandboxServer::fail(1005, QStringLiteral("系统繁忙")).body << "系统繁忙";
    }

    void everyAnswerEndsTheSpinner()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        ManagePwdVC *screen = open();
        // Every securityInfo request is answered with status 200 and this body instead of the
        // sandbox's normal answer.
        m_app->server().setOverride(QStringLiteral("/app/account/securityInfo.html"), SandboxReply{200, answer});
        tapRow(screen, QStringLiteral("徽商交易密码"));
        QCOMPARE(Hud::current().kind, Hud::Kind::Spinner);
        QTRY_VERIFY(!screen->view()->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(Hud::current().kind != Hud::Kind::Spinner);
        if (!message.isEmpty())
            QCOMPARE(Hud::current().text, message);
        QVERIFY(m_pages.isEmpty());
        QVERIFY(!card());
    }

    void smsCodeOpensTheChangePage()
    {
        setDepository(true, true);
        ManagePwdVC *screen = open();
        tapRow(screen, QStringLiteral("徽商交易密码"));
        QTRY_VERIFY(card());
        screenshot(QStringLiteral("manage_password_sms_card"));
        NVCountDownButton *getCode = card()->countDownButton();
        // With the manual clock the countdown moves only on Clock::advance, so the titles below
        // are exact.
        Clock::setManual(true);
        tap(getCode);
        QVERIFY(!getCode->isEnabled()); // one request at a time
        QTRY_VERIFY(hudShowed(Hud::Kind::Success, QStringLiteral("发送成功")));
        QCOMPARE(m_app->server().requestsTo(QStringLiteral("/app/account/getResetPaypwdCode.html")).size(), 1);
        QVERIFY(!getCode->isEnabled());
        QCOMPARE(getCode->currentBackgroundColor(), NvAppSkinColor::sharedInstance().buttonDisableGrayColor());
        Clock::advance(1);
        // One second into the 180-second countdown the title shows 179 remaining; after 180 more
        // seconds the button shows its retry title, is enabled and has its normal colour back.
        QCOMPARE(getCode->currentTitle(), QStringLiteral("剩余179秒"));
        Clock::advance(180);
        QCOMPARE(getCode->currentTitle(), QStringLiteral("重新获取"));
        QVERIFY(getCode->isEnabled());
        QCOMPARE(getCode->currentBackgroundColor(), NvAppSkinColor::sharedInstance().buttongroundColor());
        Clock::setManual(false);

        // The code is read from sandbox state, so the check request must carry exactly it.
        type(card()->codeTF(), sentCode());
        tap(card()->findChild<Button *>(QStringLiteral("sureButton")));
        QTRY_COMPARE(m_pages.size(), 1);
        QVERIFY(!card());
        QCOMPARE(m_pages[0].title, QStringLiteral("修改支付密码"));
        const QUrl url(m_pages[0].url);
        QCOMPARE(url.path(), QStringLiteral("/app/paypwd/vtqPayPwd.html"));
        const QUrlQuery query(url);
        QCOMPARE(query.queryItemValue(QStringLiteral("vtqPwdSet")), QStringLiteral("1"));
        QCOMPARE(query.queryItemValue(QStringLiteral("ifweb")), QStringLiteral("1"));
        const auto checks = m_app->server().requestsTo(QStringLiteral("/app/account/checkResetPaypwdCode.html"));
        QCOMPARE(checks.size(), 1);
        QCOMPARE(checks[0].params.value(QStringLiteral("code")), sentCode());
    }

    void wrongSmsCodeOpensNothing()
    {
        setDepository(true, true);
        ManagePwdVC *screen = open();
        tapRow(screen, QStringLiteral("徽商交易密码"));
        QTRY_VERIFY(card());
        tap(card()->countDownButton());
        QTRY_VERIFY(hudShowed(Hud::Kind::Success, QStringLiteral("发送成功")));
        // Picks a six-digit code that differs from the one the sandbox sent.
        type(card()->codeTF(), sentCode() == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000"));
        tap(card()->findChild<Button *>(QStringLiteral("sureButton")));
        QTRY_COMPARE(Hud::current().kind, Hud::Kind::Error);
        QVERIFY(m_pages.isEmpty());
        QVERIFY(!card());
        QCOMPARE(m_app->visible(), screen);
    }

    void fingerprint_data()
    {
        QTest::addColumn<bool>("flagBefore");
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("success");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("flagAfter");
        QTest::addColumn<QString>("alert");
        // flagBefore and flagAfter are the stored switch state before and after the tap. An empty
        // alert means no alert may appear, as when a cancel keeps the old state without a message.
        QTest::newRow("switch on") << false << true << true << 0 << true << "";
        QTest::newRow("switch off") << true << true << true << 0 << false << "";
        QTest::newRow("failed") << false << true << false << int(Biometrics::AuthenticationFailed) << false
                                << "指纹识别失败";
        QTest::newRow("cancelled") << true << true << false << int(Biometrics::UserCancel) << true << "";
        QTest::newRow("not enrolled") << false << false << false << int(Biometrics::NotEnrolled) << false
                                      << "指纹未进行注册，请先在设置中添加指纹";
    }

    void fingerprint()
    {
        QFETCH(bool, flagBefore);
        QFETCH(bool, available);
        QFETCH(bool, success);
        QFETCH(int, error);
        QFETCH(bool, flagAfter);
        QFETCH(QString, alert);
        // The stored flag is per user: "touchId" followed by the demo user's id.
        const QString key = QStringLiteral("touchId") + demo();
        QCOMPARE(ManagePwdViewModel::touchIdKey(), key);
        UserDefaults::standard().setValue(key, flagBefore);
        ManagePwdVC *screen = open();
        FingerUISwitch *finger = fingerSwitch(screen);
        QVERIFY(finger);
        QCOMPARE(finger->isOn(), flagBefore);
        QCOMPARE(finger->openTouchID(), flagBefore);

        Biometrics::setTestAvailability(available, error);
        Biometrics::setTestAnswer(success, error);
        // The click goes to the switch's cover widget at its centre, the path a touch would take.
        QTest::mouseClick(finger->cover(), Qt::LeftButton, {}, finger->cover()->rect().center());
        if (alert.isEmpty()) {
            QTRY_COMPARE(Biometrics::testEvaluationCount(), 1);
            QTRY_COMPARE(finger->openTouchID(), flagAfter);
            // Five rounds of event processing give a late alert time to appear before asserting
            // there is none.
            for (int i = 0; i < 5; ++i)
                flushEvents();
            QVERIFY(AlertController::visibleAlerts().isEmpty());
        } else {
            QTRY_VERIFY(AlertController::topAlert());
            QCOMPARE(AlertController::topAlert()->title(), QStringLiteral("提示"));
            QCOMPARE(AlertController::topAlert()->message(), alert);
            QCOMPARE(AlertController::topAlert()->actionTitles(), QStringList{QStringLiteral("确定")});
            if (alert == QLatin1String("指纹识别失败"))
                screenshot(QStringLiteral("manage_password_finger_failed"));
            // triggerAction is true only when an action with that title exists and was run.
            QVERIFY(AlertController::topAlert()->triggerAction(QStringLiteral("确定")));
        }
        // The switch's two states and the stored flag must all agree on the outcome.
        QCOMPARE(finger->openTouchID(), flagAfter);
        QCOMPARE(finger->isOn(), flagAfter);
        QCOMPARE(UserDefaults::standard().boolForKey(key), flagAfter);
    }
};

QUORVEL_TEST_MAIN(TestManagePwd)
#include "tst_managepwd.moc"
