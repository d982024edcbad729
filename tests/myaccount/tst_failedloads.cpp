// Screens that load their content on entry, when that load fails: the retry
// view with 重新加载 lies over the screen and stays there after the error's
// message has gone; a tap shows that it is loading and sends one request
// however often it is tapped meanwhile; a retry that fails leaves the view
// ready for the next tap, and one that succeeds shows the content. Of two
// loads that overlap, only the newer one's answer counts.
//
// Every wait is bounded per row and checks what it waited for at once, so a
// screen that misbehaves fails its own rows quickly and the others still run.
#include "account/AccountScenes.h"
#include "autotender/AutoTenderHomepageVC.h"
#include "autotender/AutoTenderParamsSettingDetailVC.h"
#include "autotender/AutoTenderParamsSettingVC.h"
#include "autotender/AutoTenderScenes.h"
#include "funds/AddBankCardVC.h"
#include "funds/FundsScenes.h"
#include "funds/FundsSegementVC.h"
#include "funds/MyBankListVC.h"
#include "funds/TransferRechargeTableViewController.h"
#include "invest/AssignedClaimTableView.h"
#include "invest/CalculatorView.h"
#include "invest/AssignedClaimVC.h"
#include "invest/InvestScenes.h"
#include "invest/ProduListViewCellModel.h"
#include "invest/ProductDetailVC.h"
#include "myaccount/AssetStatisticsVC.h"
#include "myaccount/InvestRecordDetailVC.h"
#include "myaccount/InvestRecordTableView.h"
#include "myaccount/InvestRecordVC.h"
#include "myaccount/MyAccountScenes.h"
#include "platform/MainQueue.h"
#include "platform/Network.h"
#include "platform/PagedContainer.h"
#include "platform/SegmentedControl.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "routing/ProductPageJumpMethod.h"
#include "support/DemoHolding.h"
#include "support/CuttingProxy.h"
#include "support/ScreenTestApp.h"
#include "ui/NVRootViewController.h"
#include "ui/NetworkProblemView.h"
#include "ui/NvPagedList.h"
#include "ui/NvTableView.h"

#include <QLabel>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>
#include <functional>
#include <memory>

using namespace ScreenTest;

namespace {

// Far more than an answer over loopback takes, even with every core busy.
constexpr int kAnswerMs = 4000;

struct Screen {
    // The call whose answer fails or is held: for screens that load with two
    // calls, one row for each.
    QString path;
    // Opens the screen from the root as a person reaches it; answers the
    // screen that loads (a page of a container where it is one).
    std::function<NVRootViewController *(TestApp &)> open;
    // Whether the loaded content is on show.
    std::function<bool(NVRootViewController *)> loaded;
};

using M = MyAccountPageJumpMethod;

NVRootViewController *openAutoTenderHome(TestApp &app)
{
    return qobject_cast<AutoTenderHomepageVC *>(M::jumpToAutoTenderHomepageFromVC(app.root, 1));
}

bool autoTenderHomeLoaded(NVRootViewController *screen)
{
    return static_cast<AutoTenderHomepageVC *>(screen)->viewModel().autoTenderSwitch.has_value();
}

NVRootViewController *openAutoTenderForm(TestApp &app)
{
    return qobject_cast<AutoTenderParamsSettingVC *>(M::jumpToAutoTenderParamsSettingFromVC(app.root, true));
}

bool autoTenderFormLoaded(NVRootViewController *screen)
{
    return static_cast<AutoTenderParamsSettingVC *>(screen)->tableView()->viewModel().has_value();
}

const QString kAccountPath = QStringLiteral("/app/account/basic.html");
const QString kAutoTenderPath = QStringLiteral("/app/invest/autoTenderDetail.html");

const QMap<QString, Screen> &screens()
{
    static const QMap<QString, Screen> table{
        {"record detail",
         {QStringLiteral("/app/account/investRecordDetail.html"),
          [](TestApp &app) -> NVRootViewController * {
              NvSceneContext::contextWithId(QStringLiteral("tenderId"))->setObject(QStringLiteral("88001"), QStringLiteral("tenderId"));
              return qobject_cast<InvestRecordDetailVC *>(M::jumpToInvestRecordDetailVCFromVC(app.root, 0, QStringLiteral("回款中")));
          },
          [](NVRootViewController *screen) {
              auto *detail = static_cast<InvestRecordDetailVC *>(screen);
              return !detail->firstTableDataArray().empty() && detail->secondTableView()->numberOfSections() == 2;
          }}},
        {"asset statistics",
         {kAccountPath,
          [](TestApp &app) -> NVRootViewController * {
              return qobject_cast<AssetStatisticsVC *>(M::jumpToAssetStatisticsFromVC(app.root));
          },
          [](NVRootViewController *screen) { return static_cast<AssetStatisticsVC *>(screen)->tableView()->viewModel().has_value(); }}},
        {"transfer recharge",
         {QStringLiteral("/app/account/transfermoney.html"),
          [](TestApp &app) -> NVRootViewController * {
              auto *container = qobject_cast<TransferRechargeSegementVC *>(M::jumpToRechargeTableViewControllerFromVC(app.root));
              flushEvents();
              return container ? qobject_cast<TransferRechargeTableViewController *>(container->pagedContainer()->page(0)) : nullptr;
          },
          [](NVRootViewController *screen) {
              return !static_cast<TransferRechargeTableViewController *>(screen)->nameLabel()->text().isEmpty();
          }}},
        {"listing form",
         {QStringLiteral("/app/bond/toAddBond.html"),
          [](TestApp &app) -> NVRootViewController * {
              NvSceneContext::contextWithId(QStringLiteral("bondInfo"))->setObject(QVariant::fromValue(demoTransferableHolding()), QStringLiteral("bondInfo"));
              return qobject_cast<AssignedClaimVC *>(M::jumpToAssignedClaimVCFromVC(app.root));
          },
          [](NVRootViewController *screen) { return static_cast<AssignedClaimVC *>(screen)->tableView()->viewModel().has_value(); }}},
        {"product detail",
         {QStringLiteral("/app/invest/detail.html"),
          [](TestApp &app) -> NVRootViewController * {
              QString uuid;
              {
                  const auto guard = app.state().lock();
                  uuid = app.state().market.products.at(0).toObject().value(QStringLiteral("uuid")).toString();
              }
              NvSceneContext::contextWithId(QStringLiteral("detailBorrowId"))->setString(uuid, QStringLiteral("detailBorrowId"));
              return qobject_cast<ProductDetailVC *>(ProductPageJumpMethod::jumpToProductDetailFromVC(app.root, 0, QString()));
          },
          [](NVRootViewController *screen) { return !static_cast<ProductDetailVC *>(screen)->logId().isEmpty(); }}},
        {"bank cards",
         {QStringLiteral("/app/account/banklist.html"),
          [](TestApp &app) -> NVRootViewController * { return qobject_cast<MyBankListVC *>(M::jumpToMyBankListVCFromVC(app.root)); },
          [](NVRootViewController *screen) { return static_cast<MyBankListVC *>(screen)->isAddBank(); }}},
        {"investment records",
         {QStringLiteral("/app/account/investRecordList.html"),
          [](TestApp &app) -> NVRootViewController * {
              auto *container = qobject_cast<InvestmentManagementSegementVC *>(M::jumpToInvestmentManagementSegementVCFromVC(app.root));
              flushEvents();
              return container ? qobject_cast<InvestRecordVC *>(container->container()->page(0)) : nullptr;
          },
          [](NVRootViewController *screen) { return !static_cast<InvestRecordVC *>(screen)->tableView()->list().empty(); }}},
        {"old card binding",
         {QStringLiteral("/app/account/toAddBank.html"),
          [](TestApp &app) -> NVRootViewController * {
              return qobject_cast<AddBankCardVC *>(M::jumpToAddBankCardTableViewControllerFromVC(app.root));
          },
          [](NVRootViewController *screen) { return !static_cast<AddBankCardVC *>(screen)->sessionID().isEmpty(); }}},
        {"auto-tender home, account", {kAccountPath, openAutoTenderHome, autoTenderHomeLoaded}},
        {"auto-tender home, settings", {kAutoTenderPath, openAutoTenderHome, autoTenderHomeLoaded}},
        {"auto-tender settings",
         {kAutoTenderPath,
          [](TestApp &app) -> NVRootViewController * {
              return qobject_cast<AutoTenderParamsSettingDetailVC *>(M::jumpToAutoTenderParamsSettingDetailFromVC(app.root));
          },
          [](NVRootViewController *screen) {
              return static_cast<AutoTenderParamsSettingDetailVC *>(screen)->tableView()->viewModel().dataModel.has_value();
          }}},
        {"auto-tender form, account", {kAccountPath, openAutoTenderForm, autoTenderFormLoaded}},
        {"auto-tender form, settings", {kAutoTenderPath, openAutoTenderForm, autoTenderFormLoaded}},
    };
    return table;
}

void addScreenRows()
{
    QTest::addColumn<QString>("screen");
    for (const QString &name : screens().keys())
        QTest::addRow("%s", qPrintable(name)) << name;
}

bool failureShown(NVRootViewController *screen)
{
    NetworkProblemView *view = screen->networkProblemView();
    return view && view->isVisible() && view->refreshButtonView && view->refreshButtonView->isVisible();
}

SandboxReply refused() { return SandboxServer::fail(1005, QStringLiteral("系统繁忙")); }

} // namespace

class TestFailedLoads : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<CuttingProxy> m_proxy;

    int requests(const QString &path) { return m_app->requestCount(path); }
    // How many requests of the app are on their way.
    static int repliesOut()
    {
        const QList<QNetworkReply *> replies = Network::poolForTests(Network::Rules::Pool::Api)->findChildren<QNetworkReply *>();
        return int(std::count_if(replies.cbegin(), replies.cend(), [](QNetworkReply *reply) { return reply->isRunning(); }));
    }
    // Until the screen's request for the path has been answered (or cut)
    // and every request of the app has ended; bounded.
    bool answered(const QString &path, int before)
    {
        const bool done = waitUntil([&] { return requests(path) > before && networkIdle(); }, kAnswerMs);
        flushEvents();
        return done;
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<TestApp>();
        QVERIFY(m_app->sandbox->isRunning());
        Clock::setManual(true);
        registerAccountScenes();
        registerInvestScenes();
        registerFundsScenes();
        registerMyAccountScenes();
        registerAutoTenderScenes();
        m_app->logOn();
        {
            const auto guard = m_app->state().lock();
            m_app->account().authorized = true;
        }
        m_proxy = std::make_unique<CuttingProxy>(m_app->server());
        QVERIFY(m_proxy->isRunning());
        m_proxy->routeAppThrough();
        NvAppService::sharedInstance().configureFromSettings();
        m_app->openNavigation();
        flushEvents();
    }
    void cleanup()
    {
        // Held answers go, so that nothing is left on its way.
        m_proxy->clearCuts();
        for (int held = 0; held < m_proxy->heldCount(); ++held)
            m_proxy->release(held);
        waitUntil(networkIdle, kAnswerMs);
        m_app.reset();
        m_proxy.reset();
    }

    void failedLoadOffersRetry_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("connectionCut");
        for (const QString &name : screens().keys()) {
            QTest::addRow("%s, connection cut", qPrintable(name)) << name << true;
            QTest::addRow("%s, server refused", qPrintable(name)) << name << false;
        }
    }
    void failedLoadOffersRetry()
    {
        QFETCH(QString, screen);
        QFETCH(bool, connectionCut);
        const Screen &under = screens().value(screen);
        const QString &path = under.path;
        auto fail = [&] {
            if (connectionCut)
                m_proxy->cut(path, 0);
            else
                m_app->server().setOverride(path, refused());
        };
        auto heal = [&] {
            m_proxy->clearCuts();
            m_app->server().clearOverrides();
        };

        fail();
        int before = requests(path);
        NVRootViewController *page = under.open(*m_app);
        QVERIFY(page);
        QPointer<NVRootViewController> guard(page);
        QVERIFY(answered(path, before));
        QVERIFY(failureShown(page));
        NetworkProblemView *view = page->networkProblemView();
        Button *retry = view->refreshButtonView;
        QCOMPARE(retry->currentTitle(), QStringLiteral("重新加载"));
        QVERIFY(retry->isEnabled());
        QVERIFY(!under.loaded(page));

        // The error's message goes; the view stays.
        Clock::advance(3.0);
        flushEvents();
        QVERIFY(failureShown(page));
        QCOMPARE(page->networkProblemView(), view);
        screenshot(QStringLiteral("failedload_%1_%2").arg(QString(screen).remove(',').replace(' ', '_'), connectionCut ? "cut" : "refused"));

        // Still failing: one request for a tap and the taps while it loads,
        // then the view takes taps again.
        before = requests(path);
        tap(retry);
        QVERIFY(view->isLoading());
        QVERIFY(!retry->isEnabled());
        QCOMPARE(retry->currentTitle(), QStringLiteral("加载中…"));
        clickInWindow(retry);
        retry->sendTouchUpInside();
        QVERIFY(answered(path, before));
        QVERIFY(guard);
        QCOMPARE(requests(path), before + 1);
        QVERIFY(failureShown(page));
        QVERIFY(!view->isLoading());
        QVERIFY(retry->isEnabled());
        QCOMPARE(retry->currentTitle(), QStringLiteral("重新加载"));
        QVERIFY(!under.loaded(page));

        // The server answers again: the content comes in place of the view.
        heal();
        before = requests(path);
        tap(page->networkProblemView()->refreshButtonView);
        QVERIFY(page->networkProblemView()->isLoading());
        QVERIFY(answered(path, before));
        QCOMPARE(requests(path), before + 1);
        QVERIFY(under.loaded(page));
        QVERIFY(!page->networkProblemView());
        QVERIFY(!page->isStateViewShown());
    }

    // Two loads overlap (the screen came back, or its retry went out, while
    // an answer was on its way) and the newer one fails first: the older
    // answer, arriving last with the content, changes nothing, for the
    // screen no longer waits for it.
    void olderAnswerArrivingLastChangesNothing_data() { addScreenRows(); }
    void olderAnswerArrivingLastChangesNothing()
    {
        QFETCH(QString, screen);
        const Screen &under = screens().value(screen);
        m_proxy->hold(under.path);
        NVRootViewController *page = under.open(*m_app);
        QVERIFY(page);
        // Every load of the opening held (a screen may load twice as it
        // opens): each request out has its answer held.
        auto allHeld = [&](int count) { return m_proxy->heldCount() == count && repliesOut() == count; };
        QVERIFY(waitUntil([&] { return m_proxy->heldCount() >= 1 && allHeld(m_proxy->heldCount()); }, kAnswerMs));
        const int older = m_proxy->heldCount();

        m_app->server().setOverride(under.path, refused());
        page->requestCauseNetworkProblem();
        QVERIFY(waitUntil([&] { return allHeld(older + 1); }, kAnswerMs));
        QVERIFY(m_proxy->release(older));
        QVERIFY(waitUntil([&] { return repliesOut() == older; }, kAnswerMs));
        flushEvents();
        QVERIFY(failureShown(page));
        QVERIFY(!under.loaded(page));

        for (int held = older - 1; held >= 0; --held)
            QVERIFY(m_proxy->release(held));
        QVERIFY(waitUntil(networkIdle, kAnswerMs));
        flushEvents();
        QCOMPARE(m_proxy->heldCount(), older + 1);
        QVERIFY(failureShown(page));
        QVERIFY(!under.loaded(page));
        QVERIFY(!page->networkProblemView()->isLoading());
    }
};

QUORVEL_TEST_MAIN(TestFailedLoads)
#include "tst_failedloads.moc"
