// The automatic-investing screens against the sandbox: the home's switch
// rules, a first setup through the signed page, editing saved settings by
// JSON call (the entries survive a reconfigure), the detail, the bid log and
// the escrow result.
#include "account/AccountTestSupport.h"
#include "account/PasswordTestSupport.h"
#include "autotender/AutoTenderHomepageVC.h"
#include "autotender/AutoTenderLogVC.h"
#include "autotender/AutoTenderParamsSettingDetailVC.h"
#include "autotender/AutoTenderParamsSettingVC.h"
#include "autotender/AutoTenderScenes.h"
#include "platform/PickerWheel.h"
#include "platform/RecordingWebView.h"
#include "platform/Switch.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "routing/NVWebViewVC.h"
#include "ui/CustomNavigationVC.h"
#include "ui/NormalAlertView.h"

#include <QUrlQuery>

using namespace AccountTest;

namespace {

class AccountStandIn : public NVRootViewController
{
    Q_OBJECT
};

} // namespace

class TestAutoTenderScreens : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<App> m_app;
    CustomNavigationVC *m_nav = nullptr;
    ViewController *m_account = nullptr;

    ViewController *top() const { return m_nav->topViewController(); }

    AutoTenderHomepageVC *openHome(qint64 authorizated = 1)
    {
        m_account = new AccountStandIn;
        m_nav = new CustomNavigationVC(m_account);
        Window::instance()->setRootViewController(m_nav);
        auto *home = qobject_cast<AutoTenderHomepageVC *>(MyAccountPageJumpMethod::jumpToAutoTenderHomepageFromVC(m_account, authorizated));
        flushEvents();
        return home;
    }

    // Waits for both requests of the home's load.
    bool homeLoaded(AutoTenderHomepageVC *home)
    {
        return QTest::qWaitFor([home] { return home->viewModel().autoTenderSwitch.has_value(); }, 10000);
    }

    void setSettings(qint64 enable, const QJsonObject &fields = {})
    {
        auto guard = m_app->state().lock();
        QJsonObject settings = m_app->account().autoTender;
        settings.insert("enable", enable);
        for (auto it = fields.begin(); it != fields.end(); ++it)
            settings.insert(it.key(), it.value());
        m_app->account().autoTender = settings;
    }

    QJsonObject savedSettings()
    {
        auto guard = m_app->state().lock();
        return m_app->account().autoTender;
    }

    AutoTenderParamsSettingVC *waitForForm()
    {
        auto *form = qobject_cast<AutoTenderParamsSettingVC *>(top());
        if (!form)
            return nullptr;
        if (!QTest::qWaitFor([form] { return form->tableView()->viewModel().has_value(); }, 10000))
            return nullptr;
        flushEvents();
        return form;
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<App>();
        QVERIFY(m_app->sandbox->isRunning());
        registerAutoTenderScenes();
        m_app->recordWebPages();
        m_app->logOn();
        auto guard = m_app->state().lock();
        m_app->account().authorized = true;
    }
    void cleanup()
    {
        m_app.reset();
    }

    void homeShowsBalanceAndState()
    {
        // The state handed over does not hold the user back.
        AutoTenderHomepageVC *home = openHome(0);
        QVERIFY(home);
        QCOMPARE(home->authorizated(), qint64(1));
        QVERIFY(homeLoaded(home));
        QCOMPARE(*home->viewModel().autoTenderSwitch, QStringLiteral("0"));
        QCOMPARE(home->viewModel().minUseMoney, qint64(100));
        AutoTenderHomepageTableView *table = home->autoTenderTableView();
        QCOMPARE(table->TableView::numberOfSections(), 3);
        QCOMPARE(table->numberOfRows(1), 1);
        QVERIFY(table->tipLabel()->text().contains(QStringLiteral("可用余额大于100元")));
        QVERIFY(!table->statusCell()->statusSwitch()->isOn());
        QVERIFY(!NormalAlertView::hasSharedView() || !NormalAlertView::sharedView()->isShowing());
        screenshot(QStringLiteral("autotender_home_off"));
    }

    void switchOnNeedsTheMinimumBalance()
    {
        {
            auto guard = m_app->state().lock();
            m_app->account().useCents = centsOf(50);
        }
        AutoTenderHomepageVC *home = openHome();
        QVERIFY(homeLoaded(home));
        Switch *statusSwitch = home->autoTenderTableView()->statusCell()->statusSwitch();
        Hud::clearHistory();
        tapWidget(statusSwitch);
        QVERIFY(hudShowed(Hud::Kind::Error, QStringLiteral("可用余额小于100元")));
        QVERIFY(!statusSwitch->isOn());
        QCOMPARE(top(), static_cast<ViewController *>(home));
    }

    void switchOnFromOffOpensTheForm()
    {
        AutoTenderHomepageVC *home = openHome();
        QVERIFY(homeLoaded(home));
        tapWidget(home->autoTenderTableView()->statusCell()->statusSwitch());
        auto *form = qobject_cast<AutoTenderParamsSettingVC *>(top());
        QVERIFY(form);
        QVERIFY(!form->isEdit());
        QCOMPARE(form->title(), QStringLiteral("自动投资"));
        QVERIFY(openedPage().isEmpty());
        QVERIFY(waitForForm());
    }

    void switchOffOpensTheStatusPage()
    {
        setSettings(1);
        AutoTenderHomepageVC *home = openHome();
        QVERIFY(homeLoaded(home));
        QCOMPARE(home->autoTenderTableView()->numberOfRows(1), 2);
        QVERIFY(home->autoTenderTableView()->statusCell()->statusSwitch()->isOn());
        screenshot(QStringLiteral("autotender_home_on"));
        tapWidget(home->autoTenderTableView()->statusCell()->statusSwitch());

        auto *page = qobject_cast<NVWebViewVC *>(top());
        QVERIFY(page);
        QCOMPARE(page->title(), QStringLiteral("自动投标"));
        QVERIFY(page->forbiddenGoBack());
        const QUrl url = openedPage();
        QCOMPARE(url.path(), QStringLiteral("/app/invest/autoStatus.html"));
        QCOMPARE(QUrlQuery(url).queryItemValue("enable"), QStringLiteral("false"));
        QVERIFY(QUrlQuery(url).hasQueryItem("signa"));

        // The page switches automatic investing off and hands back.
        const QString body = fetchPage(url).text();
        QVERIFY2(returnLink(body).startsWith(QStringLiteral("mobile:finish?resCode=1&")), qPrintable(body));
        QCOMPARE(savedSettings().value("enable").toInt(), 0);

        // A page whose signature does not match changes nothing.
        setSettings(1);
        QUrl forged(url);
        QUrlQuery query(url);
        query.removeQueryItem("signa");
        query.addQueryItem("signa", QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
        forged.setQuery(query);
        QVERIFY(!fetchPage(forged).text().contains(QStringLiteral("resCode=1&")));
        QCOMPARE(savedSettings().value("enable").toInt(), 1);
    }

    void rowsOpenDetailAndLog()
    {
        setSettings(1);
        AutoTenderHomepageVC *home = openHome();
        QVERIFY(homeLoaded(home));
        home->autoTenderTableView()->tapRow(IndexPath(1, 1));
        flushEvents();
        auto *detail = qobject_cast<AutoTenderParamsSettingDetailVC *>(top());
        QVERIFY(detail);
        QCOMPARE(detail->title(), QStringLiteral("投标参数详情"));
        QTRY_COMPARE_WITH_TIMEOUT(detail->tableView()->viewModel().dataArray().at(0).detail,
                                  QStringLiteral("投资金额区间100.00 - 30,000.00元"), 10000);
        QCOMPARE(detail->tableView()->viewModel().dataArray().at(1).detail, QStringLiteral("1 - 12个月"));
        QCOMPARE(detail->tableView()->viewModel().dataArray().at(2).detail, QStringLiteral("不低于 8.00%"));
        QCOMPARE(detail->tableView()->viewModel().dataArray().at(3).detail, QStringLiteral("按月分期还款 每月还息到期还本 "));
        screenshot(QStringLiteral("autotender_detail"));
        m_nav->pop(false);
        flushEvents();
        home->autoTenderTableView()->tapRow(IndexPath(2, 0));
        flushEvents();
        auto *log = qobject_cast<AutoTenderLogVC *>(top());
        QVERIFY(log);
        // The seed's four: its two automatic bids and two loans it came to full.
        QTRY_COMPARE_WITH_TIMEOUT(log->tableView()->pages()->count(), 4, 10000);
    }

    void firstSetupThroughTheSignedPage()
    {
        Clock::setManual(true);
        AutoTenderHomepageVC *home = openHome();
        QVERIFY(homeLoaded(home));
        tapWidget(home->autoTenderTableView()->statusCell()->statusSwitch());
        AutoTenderParamsSettingVC *form = waitForForm();
        QVERIFY(form);
        AutoTenderSettingTableView *table = form->tableView();
        QTRY_COMPARE_WITH_TIMEOUT(table->titleLabel()->text().contains(QStringLiteral("20,386.05")), true, 10000);
        // The saved settings are not enabled: nothing is filled in.
        QVERIFY(table->requestModel().autoTenderSettingParams().isEmpty());
        QVERIFY(!table->editButton()->isEnabled());

        AutoTenderSettingFirstStyleCell *amount = table->amountCell();
        AutoTenderSetiingSecondStyleCell *term = table->termCell();
        AutoTenderSettingThirdStyleCell *rate = table->rateCell();
        AutoTenderSettingFourthStyleCell *repayment = table->repaymentCell();
        QVERIFY(amount && term && rate && repayment);

        tap(amount->fixedBtn());
        type(amount->fixedAmountInputTextField(), QStringLiteral("5000"));
        Clock::advance(0.02);
        QCOMPARE(table->requestModel().money.value_or(QString()), QStringLiteral("5000"));

        tap(term->limitBtn());
        tap(term->leftTimeBtn());
        QVERIFY(term->picker());
        term->picker()->pickerView()->spinTo(3, 0);
        term->picker()->pickerViewClickButton(1);
        flushEvents();
        tap(term->rightTimeBtn());
        term->picker()->pickerView()->spinTo(12, 0);
        term->picker()->pickerViewClickButton(1);
        flushEvents();
        QCOMPARE(term->leftTimeBtn()->title(), QStringLiteral("3个月"));
        QCOMPARE(term->rightTimeBtn()->title(), QStringLiteral("12个月"));

        tap(rate->limintBtn());
        QVERIFY(!table->editButton()->isEnabled());
        type(rate->aprInputTextField(), QStringLiteral("8.5"));
        Clock::advance(0.02);
        tap(repayment->meiyuehuanxidaoqihuanbenBtn());
        tap(repayment->anyuefenqiBtn());
        QVERIFY(table->editButton()->isEnabled());
        screenshot(QStringLiteral("autotender_form_setup"));

        tap(table->editButton());
        auto *page = qobject_cast<NVWebViewVC *>(top());
        QVERIFY(page);
        QCOMPARE(page->title(), QStringLiteral("自动投标"));
        QVERIFY(page->forbiddenGoBack());
        const QUrl url = openedPage();
        QCOMPARE(url.path(), QStringLiteral("/app/invest/autoTender.html"));
        const QUrlQuery query(url);
        const QList<QPair<QString, QString>> expected = {
            {"enable", "true"}, {"tenderStyle", "2"}, {"money", "5000"}, {"min", "0"}, {"max", "0"},
            {"timelimitDown", "3"}, {"timelimitUp", "12"}, {"aprDown", "8.50"}, {"style", "1,3"}};
        for (const auto &[key, value] : expected)
            QCOMPARE(query.queryItemValue(key, QUrl::FullyDecoded), value);

        const QString body = fetchPage(url).text();
        const QString link = returnLink(body);
        QVERIFY2(link.startsWith(QStringLiteral("mobile:finish?resCode=1&")), qPrintable(body));
        const QJsonObject saved = savedSettings();
        QCOMPARE(saved.value("enable").toInt(), 1);
        QCOMPARE(saved.value("tenderStyle").toInt(), 2);
        QCOMPARE(saved.value("money").toDouble(), 5000.0);
        QCOMPARE(saved.value("timelimitUp").toInt(), 12);
        QCOMPARE(saved.value("style").toString(), QStringLiteral("1,3"));

        // Back on the home, which shows the new state.
        RecordingWebView::last()->simulateLoadFinished();
        RecordingWebView::last()->simulateNavigation(QUrl(link));
        flushEvents();
        QCOMPARE(top(), static_cast<ViewController *>(home));
        QTRY_COMPARE_WITH_TIMEOUT(home->autoTenderTableView()->numberOfRows(1), 2, 10000);
        QVERIFY(home->autoTenderTableView()->statusCell()->statusSwitch()->isOn());
    }

    void saveChecksOnTheForm()
    {
        Clock::setManual(true);
        AutoTenderHomepageVC *home = openHome();
        QVERIFY(homeLoaded(home));
        tapWidget(home->autoTenderTableView()->statusCell()->statusSwitch());
        AutoTenderParamsSettingVC *form = waitForForm();
        QVERIFY(form);
        AutoTenderSettingTableView *table = form->tableView();
        tap(table->amountCell()->fixedBtn());
        type(table->amountCell()->fixedAmountInputTextField(), QStringLiteral("99"));
        tap(table->termCell()->NolimitBtn());
        tap(table->rateCell()->nolimitBtn());
        tap(table->repaymentCell()->yicixinghuankuanBtn());
        Clock::advance(0.02);
        QVERIFY(table->editButton()->isEnabled());
        Hud::clearHistory();
        tap(table->editButton());
        QVERIFY(hudShowed(Hud::Kind::Error, QStringLiteral("固定投资金额不能小于100")));
        QCOMPARE(top(), static_cast<ViewController *>(form));
        QVERIFY(openedPage().isEmpty());
    }

    void editKeepsEntriesAndSavesByJson()
    {
        Clock::setManual(true);
        setSettings(1);
        AutoTenderHomepageVC *home = openHome();
        QVERIFY(homeLoaded(home));
        home->autoTenderTableView()->tapRow(IndexPath(1, 1));
        flushEvents();
        auto *detail = qobject_cast<AutoTenderParamsSettingDetailVC *>(top());
        QVERIFY(detail);
        QTRY_VERIFY_WITH_TIMEOUT(detail->tableView()->viewModel().dataModel.has_value(), 10000);
        tap(detail->tableView()->editButton());
        AutoTenderParamsSettingVC *form = waitForForm();
        QVERIFY(form);
        QVERIFY(form->isEdit());
        AutoTenderSettingTableView *table = form->tableView();

        // Filled from the saved settings.
        QVERIFY(table->amountCell()->rangeBtn()->isSelected());
        QCOMPARE(table->amountCell()->minAmountInputTextField()->text(), QStringLiteral("100"));
        QCOMPARE(table->amountCell()->maxAmountInputTextField()->text(), QStringLiteral("30000"));
        QVERIFY(table->termCell()->limitBtn()->isSelected());
        QCOMPARE(table->termCell()->leftTimeBtn()->title(), QStringLiteral("1个月"));
        QCOMPARE(table->termCell()->rightTimeBtn()->title(), QStringLiteral("12个月"));
        QVERIFY(table->rateCell()->limintBtn()->isSelected());
        QCOMPARE(table->rateCell()->aprInputTextField()->text(), QStringLiteral("8.00"));
        QVERIFY(table->repaymentCell()->anyuefenqiBtn()->isSelected());
        QVERIFY(!table->repaymentCell()->yicixinghuankuanBtn()->isSelected());
        QVERIFY(table->repaymentCell()->meiyuehuanxidaoqihuanbenBtn()->isSelected());
        QVERIFY(table->editButton()->isEnabled());
        screenshot(QStringLiteral("autotender_form_edit"));

        // The investor's changes survive the rows being configured again.
        tap(table->rateCell()->nolimitBtn());
        tap(table->repaymentCell()->meiyuehuanxidaoqihuanbenBtn());
        QCOMPARE(table->requestModel().aprDown.value_or(QString()), QStringLiteral("0.00"));
        QCOMPARE(table->requestModel().style.value_or(QString()), QStringLiteral("1"));
        table->reloadData();
        flushEvents();
        QCOMPARE(table->requestModel().aprDown.value_or(QString()), QStringLiteral("0.00"));
        QCOMPARE(table->requestModel().style.value_or(QString()), QStringLiteral("1"));
        QVERIFY(table->rateCell()->nolimitBtn()->isSelected());
        QVERIFY(!table->repaymentCell()->meiyuehuanxidaoqihuanbenBtn()->isSelected());

        // Saved by JSON call; back on the detail, which shows the change.
        m_app->server().clearRequests();
        tap(table->editButton());
        QTRY_COMPARE_WITH_TIMEOUT(top(), static_cast<ViewController *>(detail), 10000);
        QCOMPARE(m_app->server().requestsTo(QStringLiteral("/app/invest/autoTender.html")).size(), 1);
        QCOMPARE(m_app->server().requestsTo(QStringLiteral("/app/invest/autoTender.html")).first().method, QStringLiteral("POST"));
        QCOMPARE(savedSettings().value("aprDown").toDouble(), 0.0);
        QCOMPARE(savedSettings().value("style").toString(), QStringLiteral("1"));
        QTRY_COMPARE_WITH_TIMEOUT(detail->tableView()->viewModel().dataArray().at(2).detail, QStringLiteral("不限制"), 10000);
        QCOMPARE(detail->tableView()->viewModel().dataArray().at(3).detail, QStringLiteral("按月分期还款 "));
    }

    // Twelve bids, newest first: a success of 1,000, then a failure, ...
    void bidLogPages()
    {
        {
            auto guard = m_app->state().lock();
            QJsonArray bids;
            for (int i = 0; i < 12; ++i) {
                const bool failed = i % 3 == 1;
                bids.append(QJsonObject{{"id", QString::number(900 + i)}, {"uuid", "u"}, {"borrowName", "稳盈宝QV2405001"},
                                        {"tenderMoney", failed ? 0.0 : 1000.0 * (i + 1)}, {"status", failed ? 0 : 1},
                                        {"remark", failed ? "可用余额不足" : "自动投标成功"},
                                        {"addtime", m_app->state().now() - (i + 1) * 3600 * 1000LL}});
            }
            m_app->account().autoTenderLog = bids;
        }
        m_account = new AccountStandIn;
        m_nav = new CustomNavigationVC(m_account);
        Window::instance()->setRootViewController(m_nav);
        auto *log = qobject_cast<AutoTenderLogVC *>(MyAccountPageJumpMethod::jumpToAutoTenderLogListFromVC(m_account));
        QVERIFY(log);
        AutoTenderLogListTableView *table = log->tableView();
        QTRY_COMPARE_WITH_TIMEOUT(table->pages()->count(), 10, 10000);
        const AutoTenderLogListCellViewModel &first = table->pages()->rows().front();
        QCOMPARE(first.tenderStatus(), QStringLiteral("投标成功"));
        QCOMPARE(first.tenderAmount(), QStringLiteral("1,000.00"));
        QCOMPARE(table->pages()->rows().at(1).tenderStatus(), QStringLiteral("投标失败"));
        auto *cell = qobject_cast<AutoTenderLogListTableViewCell *>(table->cellForRowAt(IndexPath(0, 0)));
        QVERIFY(cell);
        QCOMPARE(cell->statusLabel()->text(), QStringLiteral("投标成功"));
        QCOMPARE(cell->amountLabel()->palette().color(QPalette::WindowText), QColor(255, 128, 0));
        screenshot(QStringLiteral("autotender_log"));
        table->pages()->loadMore();
        QTRY_COMPARE_WITH_TIMEOUT(table->pages()->count(), 12, 10000);
        table->pages()->refresh();
        QTRY_COMPARE_WITH_TIMEOUT(table->pages()->count(), 10, 10000);
        QVERIFY(!table->pages()->isShowingEmptyState());
    }

    // A successful first page without bids shows the empty state, also when
    // its list is missing or unusable: never the network-problem view.
    void emptyBidLog_data()
    {
        QTest::addColumn<QJsonValue>("answer"); // undefined: the server's own, with no bids
        QTest::newRow("empty list") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("no list") << QJsonValue(QJsonObject{{"pageNumber", 1}, {"pageCount", 1}});
        QTest::newRow("list not a list") << QJsonValue(QJsonObject{{"pageNumber", 1}, {"list", 7}});
    }
    void emptyBidLog()
    {
        QFETCH(QJsonValue, answer);
        {
            auto guard = m_app->state().lock();
            m_app->account().autoTenderLog = QJsonArray();
        }
        if (!answer.isUndefined())
            m_app->server().setOverride("/app/invest/autoTenderList.html", SandboxServer::ok(answer));
        m_account = new AccountStandIn;
        m_nav = new CustomNavigationVC(m_account);
        Window::instance()->setRootViewController(m_nav);
        auto *log = qobject_cast<AutoTenderLogVC *>(MyAccountPageJumpMethod::jumpToAutoTenderLogListFromVC(m_account));
        QVERIFY(log);
        QTRY_VERIFY_WITH_TIMEOUT(log->tableView()->pages()->loadedPage() == 1, 10000);
        QVERIFY(log->tableView()->pages()->isShowingEmptyState());
        QVERIFY(!log->networkProblemView() || !log->networkProblemView()->isVisible());
        QCOMPARE(log->tableView()->emptyText(), QStringLiteral("暂无投资记录"));
        if (answer.isUndefined())
            screenshot(QStringLiteral("autotender_log_empty"));
    }

    void escrowResult()
    {
        Clock::setManual(true);
        AutoTenderHomepageVC *home = openHome();
        QVERIFY(homeLoaded(home));
        home->setAuthorizated(0);

        // A failure: the escrow service's message in an alert, a moment later.
        home->paysResult({{QStringLiteral("ResultCode"), QStringLiteral("89")}, {QStringLiteral("Message"), QStringLiteral("用户取消授权")}}, 5);
        QVERIFY(!NormalAlertView::hasSharedView() || !NormalAlertView::sharedView()->isShowing());
        Clock::advance(0.11);
        flushEvents();
        QVERIFY(NormalAlertView::sharedView()->isShowing());
        QCOMPARE(NormalAlertView::sharedView()->contentLabel()->text(), QStringLiteral("用户取消授权"));
        QCOMPARE(NormalAlertView::sharedView()->okButton()->currentTitle(), QStringLiteral("我知道了"));
        QVERIFY(NormalAlertView::sharedView()->tag().isNull());
        NormalAlertView::sharedView()->okClicked();
        flushEvents();
        QCOMPARE(home->authorizated(), qint64(0));

        // Success: authorised, and the data loads again.
        m_app->server().clearRequests();
        home->paysResult({{QStringLiteral("ResultCode"), 88}}, 5);
        QCOMPARE(home->authorizated(), qint64(1));
        QTRY_COMPARE_WITH_TIMEOUT(m_app->server().requestsTo(QStringLiteral("/app/invest/autoTenderDetail.html")).size(), 1, 10000);
    }
};

QUORVEL_TEST_MAIN(TestAutoTenderScreens)
#include "tst_autotenderscreens.moc"
