/*
 * Screen tests of the account-and-security page. Each test gets a fresh App fixture with a running
 * sandbox server, a logged-on user and stub scenes for the screens the page opens. The test pushes
 * the page on the account tab's navigation stack and waits for its first securityInfo answer, then
 * checks what the rows show and where taps lead. Server answers are shaped with setOverride,
 * either as a securityState body or as a failure. The sandbox's recorded requests are counted to
 * prove when the page fetches again. Avatar tests feed the picker a test image under a manual
 * clock and follow the upload to the image server and its registration with the API server.
 */
#include "account/AccountRouting.h"
#include "AccountTestSupport.h"

#include "account/AccountSafeTableView.h"
#include "account/AccountSafeViewController.h"
#include "account/AccountSafeViewModel.h"
#include "account/SafetyScenes.h"
#include "api/models/Models.h"
#include "platform/AlertController.h"
#include "platform/AppHome.h"
#include "platform/ImagePicker.h"
#include "platform/ImageView.h"
#include "platform/TableViewCell.h"
#include "ui/CustomNavigationVC.h"
#include "ui/NormalAlertView.h"

#include <QJsonDocument>
#include <QLabel>

using namespace AccountTest;

namespace {

// Builds a securityInfo answer body from the three statuses under test. The other fields are
// fixed: the masked real name "*伟" is what the payment row shows once realnameStatus is 1 in the
// data rows below.
QJsonObject securityState(qint64 realnameStatus, qint64 tppStatus, qint64 bankNum)
{
    SecurityInfoModel model;
    model.username = QStringLiteral("investor");
    model.hidePhone = QStringLiteral("138****8000");
    model.realnameStatus = realnameStatus;
    model.tppStatus = tppStatus;
    model.bankNum = bankNum;
    model.hideRealname = QStringLiteral("*伟");
    return NvJson::toJson(model);
}

} // namespace

class TestAccountSafety : public QObject
{
    Q_OBJECT
private:
    // Made in init and reset in cleanup, so each test function has its own sandbox, windows and
    // scene registrations.
    std::unique_ptr<App> m_app;

    SandboxState &state() { return m_app->server().state(); }
    // Counts every securityInfo request the sandbox has recorded; tests compare it with a count
    // taken earlier because opening the page already makes one.
    int securityRequests() { return int(m_app->server().requestsTo(QStringLiteral("/app/account/securityInfo.html")).size()); }

    // The account tab's root with the page pushed on it, its first answer in.
    AccountSafeViewController *openPage()
    {
        m_app->openNavigation(QStringLiteral("accountTab"));
        // Taken after the navigation is open, so only the page's own fetch is counted.
        const int before = securityRequests();
        auto *page = qobject_cast<AccountSafeViewController *>(AccountRouting::pushUserInfoScene(
            m_app->root, QStringLiteral("AccountSafeViewController"), QStringLiteral("账户与安全"), AccountRouting::TabBar::Hidden));
        flushEvents();
        if (!page)
            return nullptr;
        // Exactly one new request plus a model means the page asked once and its answer was
        // applied. On a failed cast or a 5 s timeout the method answers nullptr, so the caller's
        // QVERIFY(page) fails.
        if (!QTest::qWaitFor([&] { return securityRequests() == before + 1 && page->Model().has_value(); }, 5000))
            return nullptr;
        return page;
    }

    TableViewCell *cellAt(AccountSafeViewController *page, int section, int row)
    {
        return page->tableView()->cellForRowAt(IndexPath(section, row));
    }
    QString detailAt(AccountSafeViewController *page, int section, int row)
    {
        TableViewCell *cell = cellAt(page, section, row);
        // A missing cell yields a marker string instead of a null dereference, so a failing
        // QCOMPARE shows what was absent.
        return cell ? cell->detailTextLabel()->text() : QStringLiteral("<no cell>");
    }
    void tapRow(AccountSafeViewController *page, int section, int row)
    {
        TableViewCell *cell = cellAt(page, section, row);
        QVERIFY(cell);
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        // Flushes events so the push or alert triggered by the click exists before the caller
        // checks for it.
        flushEvents();
    }

    // Picks a picture through the avatar view, as a user would.
    void pickAvatar(AccountSafeViewController *page)
    {
        // The picture is 600×400, but avatarUpload expects the uploaded file to be 93×93, so the
        // page resizes the picture before sending it.
        QImage picked(600, 400, QImage::Format_RGB32);
        picked.fill(Qt::darkCyan);
        ImagePicker::setTestImage(picked);
        ImageView *avatar = page->tableView()->imageView();
        QVERIFY(avatar);
        QTest::mouseClick(avatar, Qt::LeftButton, {}, avatar->rect().center());
        AlertController *sheet = AlertController::topAlert();
        QVERIFY(sheet);
        QCOMPARE(sheet->title(), QStringLiteral("请选择头像来源"));
        // "本地相簿" is the sheet's library action; with a test image set, the picker answers that
        // image.
        QVERIFY(sheet->triggerAction(QStringLiteral("本地相簿")));
        QCoreApplication::processEvents();
        // Lets 0.6 s of the manual clock pass so timed steps after the pick can run; both callers
        // switch the clock to manual first.
        Clock::advance(0.6);
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<App>();
        QVERIFY(m_app->sandbox->isRunning());
        // Clears any test image a previous test left in the picker.
        ImagePicker::resetForTests();
        // Stand-ins for the account tab's screens this page opens.
        registerStubScenes(AccountRouting::kUserInfoStoryboard, {"VTQAddBankCardVC", "MyBankListVC", "ManagePwdVC"});
        m_app->logOn();
        // The server list names the image server at start-up; here it is the sandbox.
        QString imageServer = m_app->server().baseUrl();
        // The image server becomes the sandbox's base URL less its last character, so uploads
        // reach the sandbox too.
        imageServer.chop(1);
        NvAppService::sharedInstance().setImageServer(imageServer);
    }

    void cleanup()
    {
        ImagePicker::resetForTests();
        m_app.reset();
    }

    void showsStateAndHandsItOn()
    {
        // Cleared first so the history holds only what opening this page shows.
        Hud::clearHistory();
        AccountSafeViewController *page = openPage();
        QVERIFY(page);
        QCOMPARE(page->title(), QStringLiteral("账户与安全"));
        QVERIFY(!m_app->navigation->isNavigationBarHidden());
        QVERIFY(!Hud::history().isEmpty());
        // A spinner was shown while the first answer loaded, and no HUD is left current once it is
        // in.
        QCOMPARE(Hud::history().first().kind, Hud::Kind::Spinner);
        QCOMPARE(Hud::current().kind, Hud::Kind::None);
        QVERIFY(page->tableView()->isUserInteractionEnabled());

        // Seeded investor: verified, depository account open, one or more cards.
        const SandboxUser user = state().users.value(state().demoUserId);
        // Section 1 holds the username and the masked phone; row (2,2) shows the card count with
        // the "张" suffix, e.g. "3张" for bankNum 3.
        QCOMPARE(detailAt(page, 1, 0), user.username);
        QCOMPARE(detailAt(page, 1, 1), page->Model()->hidePhone);
        QCOMPARE(detailAt(page, 2, 2), QStringLiteral("%1张").arg(page->Model()->bankNum));
        QCOMPARE(cellAt(page, 0, 0)->textLabel()->text(), QStringLiteral("头像"));
        QVERIFY(cellAt(page, 3, 0)->inherits("LogoutCell"));

        // Password management finds the state in the scene context.
        auto context = NvSceneContext::findContextWithId(QStringLiteral("SecurityInfoModel"));
        QVERIFY(context);
        const QVariant stored = context->objectForKey(QStringLiteral("SecurityInfoModel"));
        QCOMPARE(stored.metaType(), QMetaType::fromType<SecurityInfoModel>());
        QCOMPARE(stored.value<SecurityInfoModel>().username, user.username);

        // Heights and the round avatar 70 points from the right edge.
        AccountSafeTableView *table = page->tableView();
        QCOMPARE(table->rectForRow(IndexPath(0, 0)).height(), 80);
        QCOMPARE(table->rectForRow(IndexPath(1, 0)).height(), 44);
        QCOMPARE(table->rectForRow(IndexPath(3, 0)).height(), 44);
        ImageView *avatar = table->imageView();
        QVERIFY(avatar);
        QCOMPARE(avatar->size(), QSize(50, 50));
        // The radius is half of the 50-point side, which makes the avatar a circle.
        QCOMPARE(avatar->cornerRadius(), 25.0);
        const QPoint inCell = avatar->mapTo(cellAt(page, 0, 0), QPoint(0, 0));
        // (80 − 50) / 2 = 15, so the avatar is centred vertically in the 80-point row.
        QCOMPARE(inCell.y(), 15);
        QCOMPARE(cellAt(page, 0, 0)->width() - inCell.x(), 70);
        screenshot(QStringLiteral("account_safe"));

        // Every return to the page asks again.
        tapRow(page, 2, 0);
        // Row (2,0) pushes the ManagePwdVC stub with the title 密码管理.
        QTRY_COMPARE(m_app->navigation->topViewController()->objectName(), QStringLiteral("ManagePwdVC"));
        QCOMPARE(m_app->navigation->topViewController()->title(), QStringLiteral("密码管理"));
        const int before = securityRequests();
        m_app->navigation->pop(false);
        flushEvents();
        // Popping back to the page must trigger exactly one more securityInfo request.
        QTRY_COMPARE(securityRequests(), before + 1);
    }

    void rowsFollowTheState_data()
    {
        QTest::addColumn<int>("realnameStatus");
        QTest::addColumn<int>("tppStatus");
        QTest::addColumn<int>("bankNum");
        QTest::addColumn<QString>("paymentDetail");
        QTest::addColumn<bool>("paymentDisclosure");
        QTest::addColumn<QString>("paymentOpens"); // scene pushed by the payment row, "" none
        QTest::addColumn<QString>("bankDetail");
        QTest::addColumn<QString>("bankOpens");    // scene pushed, or "alert"
        // Whenever realnameStatus is 0 the bank row opens the alert, whatever the card count; the
        // payment row loses its disclosure once tppStatus is 1 and then opens nothing.
        QTest::newRow("new user") << 0 << 0 << 0 << "去认证" << true << "AccountRealNameTableViewController"
                                  << "去绑定" << "alert";
        QTest::newRow("verified, no account") << 1 << 0 << 0 << "*伟" << true
                                              << "AccountRealNameTableViewController" << "去绑定" << "VTQAddBankCardVC";
        QTest::newRow("account, no card") << 1 << 1 << 0 << "*伟" << false << "" << "去绑定" << "VTQAddBankCardVC";
        QTest::newRow("three cards") << 1 << 1 << 3 << "*伟" << false << "" << "3张" << "MyBankListVC";
        QTest::newRow("account, name pending") << 0 << 1 << 2 << "去认证" << false << "" << "2张" << "alert";
    }

    void rowsFollowTheState()
    {
        QFETCH(int, realnameStatus);
        QFETCH(int, tppStatus);
        QFETCH(int, bankNum);
        QFETCH(QString, paymentDetail);
        QFETCH(bool, paymentDisclosure);
        QFETCH(QString, paymentOpens);
        QFETCH(QString, bankDetail);
        QFETCH(QString, bankOpens);
        // Set before the page opens, so openPage's first fetch already gets the crafted state.
        m_app->server().setOverride(QStringLiteral("/app/account/securityInfo.html"),
                                    SandboxServer::ok(securityState(realnameStatus, tppStatus, bankNum)));
        AccountSafeViewController *page = openPage();
        QVERIFY(page);
        QCOMPARE(detailAt(page, 2, 1), paymentDetail);
        QCOMPARE(cellAt(page, 2, 1)->accessoryType() == TableViewCell::AccessoryType::DisclosureIndicator,
                 paymentDisclosure);
        QCOMPARE(detailAt(page, 2, 2), bankDetail);

        tapRow(page, 2, 1);
        if (paymentOpens.isEmpty()) {
            // With no scene expected, tapping the payment row must leave the page on top.
            QCOMPARE(m_app->navigation->topViewController(), page);
        } else {
            QCOMPARE(m_app->navigation->topViewController()->metaObject()->className(), "AccountRealNameTableViewController");
            QCOMPARE(m_app->navigation->topViewController()->title(), QStringLiteral("支付账户"));
            m_app->navigation->pop(false);
            flushEvents();
            // Waits until the table takes taps again after the pop, before the bank row is tapped.
            QTRY_VERIFY(page->tableView()->isUserInteractionEnabled());
        }

        tapRow(page, 2, 2);
        if (bankOpens == QLatin1String("alert")) {
            // The alert is the shared NormalAlertView tagged 认证; its OK button leads to the
            // real-name screen.
            QVERIFY(NormalAlertView::hasSharedView());
            NormalAlertView *alert = NormalAlertView::sharedView();
            QVERIFY(alert->isVisible());
            QCOMPARE(alert->tag(), QStringLiteral("认证"));
            QCOMPARE(alert->contentLabel()->text(), QStringLiteral("您尚未开通支付账户，请开通"));
            screenshot(QStringLiteral("account_safe_realname_alert"));
            tap(alert->okButton());
            QCOMPARE(m_app->navigation->topViewController()->metaObject()->className(), "AccountRealNameTableViewController");
        } else {
            // Non-alert cases compare against the stub scenes registered in init.
            QCOMPARE(m_app->navigation->topViewController()->objectName(), bankOpens);
        }
    }

    void logout()
    {
        AccountSafeViewController *page = openPage();
        QVERIFY(page);
        tapRow(page, 3, 0);
        NormalAlertView *alert = NormalAlertView::sharedView();
        QVERIFY(alert->isVisible());
        QCOMPARE(alert->tag(), QStringLiteral("退出登录"));
        QCOMPARE(alert->titleLabel()->text(), QStringLiteral("温馨提示"));
        QCOMPARE(alert->contentLabel()->text(), QStringLiteral("确定退出登录吗？"));
        screenshot(QStringLiteral("account_safe_logout_alert"));
        tap(alert->cancelButton());
        // Cancelling must post no UserLogout notification; only the confirmed second attempt posts
        // one.
        QCOMPARE(postedCount(QStringLiteral("UserLogout")), 0);

        tapRow(page, 3, 0);
        tap(NormalAlertView::sharedView()->okButton());
        QCOMPARE(postedCount(QStringLiteral("UserLogout")), 1);
    }

    void avatarUpload()
    {
        // Manual clock, so pickAvatar's advance drives the timed steps deterministically.
        Clock::setManual(true);
        AccountSafeViewController *page = openPage();
        QVERIFY(page);
        const int before = securityRequests();
        pickAvatar(page);

        // The file goes to the image server, its URL to the API server, then the page reloads.
        QTRY_COMPARE_WITH_TIMEOUT(m_app->server().requestsTo(QStringLiteral("/app/account/uploadAvatar.html")).size(), 1, 5000);
        const auto uploads = m_app->server().requestsTo(QStringLiteral("/upload/appAvatar.html"));
        QCOMPARE(uploads.size(), 1);
        QCOMPARE(uploads[0].params.value(QStringLiteral("nid")), QStringLiteral("avatar"));
        // The multipart field "upload" carries the resized picture, with "nid" naming the avatar
        // slot.
        QCOMPARE(QImage::fromData(uploads[0].files.value(QStringLiteral("upload"))).size(), QSize(93, 93));
        const QString url = m_app->server().requestsTo(QStringLiteral("/app/account/uploadAvatar.html"))[0]
                                .params.value(QStringLiteral("imgUrl"));
        // The registered address points into the sandbox, the image server set in init.
        QVERIFY(url.startsWith(m_app->server().baseUrl()));
        QTRY_COMPARE_WITH_TIMEOUT(securityRequests(), before + 1, 5000);
        // After registration the page fetches the state again, and the new avatarUrl reaches the
        // model and the image view.
        QTRY_COMPARE(page->Model()->avatarUrl, url);
        QCOMPARE(page->tableView()->imageView()->imageUrl(), QUrl(url));
        QVERIFY(!hudShowed(Hud::Kind::Error, AccountSafeViewModel::uploadFailedMessage()));
        // The address answers the picture that was uploaded.
        const ScreenTest::Page served = ScreenTest::fetchPage(QUrl(url));
        QCOMPARE(served.status, 200);
        // The stored address serves back the exact bytes that were uploaded.
        QCOMPARE(served.body, uploads[0].files.value(QStringLiteral("upload")));
    }

    void avatarAnswerRefused_data()
    {
        QTest::addColumn<QByteArray>("answer");
        const auto json = [](const QJsonObject &o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); };
        const auto stored = [](const QString &url) {
            return QJsonObject{{"res_code", "9999"}, {"res_data", QJsonObject{{"imgUrl", url}}}};
        };
        // Each answer must end in the upload-failed HUD: a wrong code, a missing code despite a
        // valid https URL, non-http schemes, a missing URL or a non-JSON body.
        QTest::newRow("not stored") << json(QJsonObject{{"res_code", "1002"}, {"res_msg", "上传文件无效"}});
        QTest::newRow("no code") << json(QJsonObject{{"res_data", QJsonObject{{"imgUrl", "https://img.example.com/a.jpg"}}}});
        QTest::newRow("script URL") << json(stored(QStringLiteral("javascript:alert(1)")));
        QTest::newRow("local file") << json(stored(QStringLiteral("file:///etc/passwd")));
        QTest::newRow("no URL") << json(QJsonObject{{"res_code", "9999"}, {"res_data", QJsonObject{}}});
        QTest::newRow("not JSON") << QByteArray("<html>502</html>");
    }

    // Whatever the image server says, only a stored http(s) picture is
    // registered; otherwise the user hears that the upload failed.
    void avatarAnswerRefused()
    {
        QFETCH(QByteArray, answer);
        Clock::setManual(true);
        // HTTP status 200 in every case, so only the body decides success.
        m_app->server().setOverride(QStringLiteral("/upload/appAvatar.html"), SandboxReply{200, answer});
        AccountSafeViewController *page = openPage();
        QVERIFY(page);
        // Cleared after the page's own loading, so hudShowed sees only messages from the upload.
        Hud::clearHistory();
        pickAvatar(page);
        QTRY_COMPARE_WITH_TIMEOUT(m_app->server().requestsTo(QStringLiteral("/upload/appAvatar.html")).size(), 1, 5000);
        QTRY_VERIFY(hudShowed(Hud::Kind::Error, AccountSafeViewModel::uploadFailedMessage()));
        // No refused answer may lead to a registration request.
        QCOMPARE(m_app->server().requestsTo(QStringLiteral("/app/account/uploadAvatar.html")).size(), 0);
    }

    void uploadedAvatarUrl_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("url"); // "" none
        // res_code is accepted as text "9999" or as number 9999. Only an absolute http or https
        // URL is answered; "" in the url column stands for no value through value_or(QString()).
        const QJsonObject data{{"imgUrl", "https://img.example.com/a.jpg"}};
        QTest::newRow("text code") << QJsonObject{{"res_code", "9999"}, {"res_data", data}} << "https://img.example.com/a.jpg";
        QTest::newRow("numeric code") << QJsonObject{{"res_code", 9999}, {"res_data", data}} << "https://img.example.com/a.jpg";
        QTest::newRow("http") << QJsonObject{{"res_code", "9999"}, {"res_data", QJsonObject{{"imgUrl", "http://img.example.com/b.png"}}}}
                              << "http://img.example.com/b.png";
        QTest::newRow("other code") << QJsonObject{{"res_code", "9998"}, {"res_data", data}} << "";
        QTest::newRow("relative") << QJsonObject{{"res_code", "9999"}, {"res_data", QJsonObject{{"imgUrl", "/a.jpg"}}}} << "";
        QTest::newRow("data URL") << QJsonObject{{"res_code", "9999"}, {"res_data", QJsonObject{{"imgUrl", "data:image/png;base64,AAAA"}}}} << "";
    }

    void uploadedAvatarUrl()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QString, url);
        const std::optional<QString> got = AccountSafeViewModel::uploadedAvatarUrl(answer);
        QCOMPARE(got.value_or(QString()), url);
    }

    void failedStateKeepsRows()
    {
        AccountSafeViewController *page = openPage();
        QVERIFY(page);
        const QString name = detailAt(page, 1, 0);
        // Only the second fetch fails, with code 1005 and message 系统繁忙.
        m_app->server().setOverride(QStringLiteral("/app/account/securityInfo.html"),
                                    SandboxServer::fail(1005, QStringLiteral("系统繁忙")));
        Hud::clearHistory();
        page->getDataFromSever();
        // Checked right after the call, before the answer arrives: the table refuses taps while
        // the request is out.
        QVERIFY(!page->tableView()->isUserInteractionEnabled());
        QTRY_VERIFY(hudShowed(Hud::Kind::Error, QStringLiteral("系统繁忙")));
        // The error message is still the current HUD, and the rows from the earlier answer stay as
        // they were.
        QCOMPARE(Hud::current().text, QStringLiteral("系统繁忙")); // the message stays up
        QVERIFY(page->tableView()->isUserInteractionEnabled());
        QCOMPARE(detailAt(page, 1, 0), name);
    }

    // Back from binding a card: the page's loading leaves "绑卡成功" on show.
    void messageOfTheScreenBeforeStays()
    {
        // Shown before the page opens; unlike showsStateAndHandsItOn, where nothing is current
        // afterwards, this message must still be current once the answer is in.
        Hud::showSuccess(QStringLiteral("绑卡成功"));
        AccountSafeViewController *page = openPage();
        QVERIFY(page);
        QVERIFY(page->tableView()->isUserInteractionEnabled()); // the answer is in
        QCOMPARE(Hud::current(), (Hud::State{Hud::Kind::Success, QStringLiteral("绑卡成功")}));
    }

    // The first fetch failed: the rows that need the state say so and ask
    // again, and once the state is in they lead on.
    void firstFetchFailedRowsFetchAgain()
    {
        // The override is set before the push, and openPage is not used because it waits for a
        // model that never comes.
        m_app->server().setOverride(QStringLiteral("/app/account/securityInfo.html"),
                                    SandboxServer::fail(1005, QStringLiteral("系统繁忙")));
        Clock::setManual(true);
        m_app->openNavigation();
        auto *page = qobject_cast<AccountSafeViewController *>(AccountRouting::pushUserInfoScene(
            m_app->root, QStringLiteral("AccountSafeViewController"), QStringLiteral("账户与安全"), AccountRouting::TabBar::Hidden));
        flushEvents();
        QVERIFY(page);
        QTRY_VERIFY(hudShowed(Hud::Kind::Error, QStringLiteral("系统繁忙")));
        QTRY_VERIFY(page->tableView()->isUserInteractionEnabled());
        QVERIFY(!page->Model());
        // Without a model the rows are still built with their labels.
        QCOMPARE(cellAt(page, 2, 2)->textLabel()->text(), QStringLiteral("银行卡")); // the rows stand
        m_app->server().clearOverride(QStringLiteral("/app/account/securityInfo.html"));
        const int before = securityRequests();
        // Lets the error message's display time pass on the manual clock before the row is tapped.
        Clock::advance(Hud::displayDuration(QStringLiteral("系统繁忙"))); // the message has had its time
        Hud::clearHistory();
        tapRow(page, 2, 2);
        // With no model, tapping the bank row shows the refetch spinner and sends one request
        // instead of opening a screen.
        QVERIFY(hudShowed(Hud::Kind::Spinner, AccountSafeViewModel::refetchMessage()));
        QTRY_VERIFY(page->Model().has_value());
        QCOMPARE(securityRequests(), before + 1);
        QCOMPARE(m_app->navigation->topViewController(), page); // the tap only fetched
        tapRow(page, 2, 2);
        // Once the state is in, the same tap opens the card list, since the default demo user has
        // cards.
        QCOMPARE(m_app->navigation->topViewController()->objectName(), QStringLiteral("MyBankListVC"));
    }
};

QUORVEL_TEST_MAIN(TestAccountSafety)
#include "tst_accountsafety.moc"
