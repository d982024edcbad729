// Screens that load their content on entry, when that load fails: the retry
// view with 重新加载 lies over the screen and stays there after the error's
// message has gone; a tap shows that it is loading and sends one request
// however often it is tapped meanwhile; a retry that fails leaves the view
// ready for the next tap, and one that succeeds shows the content.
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

#include <functional>
#include <memory>

using namespace ScreenTest;

namespace {

struct Screen {
    // Opens the screen from the root as a person reaches it; answers the
    // screen that loads (a page of a container where it is one).
    std::function<NVRootViewController *(TestApp &)> open;
    // Whether the loaded content is on show.
    std::function<bool(NVRootViewController *)> loaded;
};

const QHash<QString, Screen> &screens()
{
    using M = MyAccountPageJumpMethod;
    static const QHash<QString, Screen> table{
        {"record detail",
         {[](TestApp &app) -> NVRootViewController * {
              NvSceneContext::contextWithId(QStringLiteral("tenderId"))->setObject(QStringLiteral("88001"), QStringLiteral("tenderId"));
              return qobject_cast<InvestRecordDetailVC *>(M::jumpToInvestRecordDetailVCFromVC(app.root, 0, QStringLiteral("回款中")));
          },
          [](NVRootViewController *screen) {
              auto *detail = static_cast<InvestRecordDetailVC *>(screen);
              return !detail->firstTableDataArray().empty() && detail->secondTableView()->numberOfSections() == 2;
          }}},
        {"asset statistics",
         {[](TestApp &app) -> NVRootViewController * {
              return qobject_cast<AssetStatisticsVC *>(M::jumpToAssetStatisticsFromVC(app.root));
          },
          [](NVRootViewController *screen) { return static_cast<AssetStatisticsVC *>(screen)->tableView()->viewModel().has_value(); }}},
        {"transfer recharge",
         {[](TestApp &app) -> NVRootViewController * {
              auto *container = qobject_cast<TransferRechargeSegementVC *>(M::jumpToRechargeTableViewControllerFromVC(app.root));
              flushEvents();
              return container ? qobject_cast<TransferRechargeTableViewController *>(container->pagedContainer()->page(0)) : nullptr;
          },
          [](NVRootViewController *screen) {
              return !static_cast<TransferRechargeTableViewController *>(screen)->nameLabel()->text().isEmpty();
          }}},
        {"listing form",
         {[](TestApp &app) -> NVRootViewController * {
              NvSceneContext::contextWithId(QStringLiteral("bondInfo"))->setObject(QVariant::fromValue(demoTransferableHolding()), QStringLiteral("bondInfo"));
              return qobject_cast<AssignedClaimVC *>(M::jumpToAssignedClaimVCFromVC(app.root));
          },
          [](NVRootViewController *screen) { return static_cast<AssignedClaimVC *>(screen)->tableView()->viewModel().has_value(); }}},
        {"product detail",
         {[](TestApp &app) -> NVRootViewController * {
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
         {[](TestApp &app) -> NVRootViewController * { return qobject_cast<MyBankListVC *>(M::jumpToMyBankListVCFromVC(app.root)); },
          [](NVRootViewController *screen) { return static_cast<MyBankListVC *>(screen)->isAddBank(); }}},
        {"investment records",
         {[](TestApp &app) -> NVRootViewController * {
              auto *container = qobject_cast<InvestmentManagementSegementVC *>(M::jumpToInvestmentManagementSegementVCFromVC(app.root));
              flushEvents();
              return container ? qobject_cast<InvestRecordVC *>(container->container()->page(0)) : nullptr;
          },
          [](NVRootViewController *screen) { return !static_cast<InvestRecordVC *>(screen)->tableView()->list().empty(); }}},
        {"old card binding",
         {[](TestApp &app) -> NVRootViewController * {
              return qobject_cast<AddBankCardVC *>(M::jumpToAddBankCardTableViewControllerFromVC(app.root));
          },
          [](NVRootViewController *screen) { return !static_cast<AddBankCardVC *>(screen)->sessionID().isEmpty(); }}},
        {"auto-tender home",
         {[](TestApp &app) -> NVRootViewController * {
              return qobject_cast<AutoTenderHomepageVC *>(M::jumpToAutoTenderHomepageFromVC(app.root, 1));
          },
          [](NVRootViewController *screen) {
              return static_cast<AutoTenderHomepageVC *>(screen)->viewModel().autoTenderSwitch.has_value();
          }}},
        {"auto-tender settings",
         {[](TestApp &app) -> NVRootViewController * {
              return qobject_cast<AutoTenderParamsSettingDetailVC *>(M::jumpToAutoTenderParamsSettingDetailFromVC(app.root));
          },
          [](NVRootViewController *screen) {
              return static_cast<AutoTenderParamsSettingDetailVC *>(screen)->tableView()->viewModel().dataModel.has_value();
          }}},
        {"auto-tender form",
         {[](TestApp &app) -> NVRootViewController * {
              return qobject_cast<AutoTenderParamsSettingVC *>(M::jumpToAutoTenderParamsSettingFromVC(app.root, true));
          },
          [](NVRootViewController *screen) {
              return static_cast<AutoTenderParamsSettingVC *>(screen)->tableView()->viewModel().has_value();
          }}},
    };
    return table;
}

const QHash<QString, QString> &paths()
{
    static const QHash<QString, QString> table{
        {"record detail", QStringLiteral("/app/account/investRecordDetail.html")},
        {"asset statistics", QStringLiteral("/app/account/basic.html")},
        {"transfer recharge", QStringLiteral("/app/account/transfermoney.html")},
        {"listing form", QStringLiteral("/app/bond/toAddBond.html")},
        {"product detail", QStringLiteral("/app/invest/detail.html")},
        {"bank cards", QStringLiteral("/app/account/banklist.html")},
        {"investment records", QStringLiteral("/app/account/investRecordList.html")},
        {"old card binding", QStringLiteral("/app/account/toAddBank.html")},
        // The second of the two calls: the first has gone through.
        {"auto-tender home", QStringLiteral("/app/invest/autoTenderDetail.html")},
        {"auto-tender settings", QStringLiteral("/app/invest/autoTenderDetail.html")},
        {"auto-tender form", QStringLiteral("/app/invest/autoTenderDetail.html")},
    };
    return table;
}

bool failureShown(NVRootViewController *screen)
{
    NetworkProblemView *view = screen->networkProblemView();
    return view && view->isVisible() && view->refreshButtonView && view->refreshButtonView->isVisible();
}

} // namespace

class TestFailedLoads : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<CuttingProxy> m_proxy;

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
        waitUntil(networkIdle, 3000);
        m_app.reset();
        m_proxy.reset();
    }

    void failedLoadOffersRetry_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("connectionCut");
        QStringList names = screens().keys();
        names.sort();
        for (const QString &name : names) {
            QTest::addRow("%s, connection cut", qPrintable(name)) << name << true;
            QTest::addRow("%s, server refused", qPrintable(name)) << name << false;
        }
    }
    void failedLoadOffersRetry()
    {
        QFETCH(QString, screen);
        QFETCH(bool, connectionCut);
        const Screen &under = screens().value(screen);
        const QString path = paths().value(screen);
        auto fail = [&] {
            if (connectionCut)
                m_proxy->cut(path, 0);
            else
                m_app->server().setOverride(path, SandboxServer::fail(1005, QStringLiteral("系统繁忙")));
        };
        auto heal = [&] {
            m_proxy->clearCuts();
            m_app->server().clearOverrides();
        };
        auto requests = [&] { return m_app->requestCount(path); };

        fail();
        NVRootViewController *page = under.open(*m_app);
        QVERIFY(page);
        QPointer<NVRootViewController> guard(page);
        QTRY_VERIFY_WITH_TIMEOUT(failureShown(page), 10000);
        QVERIFY(waitUntil(networkIdle, 10000));
        flushEvents();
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
        screenshot(QStringLiteral("failedload_%1_%2").arg(QString(screen).replace(' ', '_'), connectionCut ? "cut" : "refused"));

        // Still failing: one request for a tap and the taps while it loads,
        // then the view takes taps again.
        int before = requests();
        tap(retry);
        QVERIFY(view->isLoading());
        QVERIFY(!retry->isEnabled());
        QCOMPARE(retry->currentTitle(), QStringLiteral("加载中…"));
        clickInWindow(retry);
        retry->sendTouchUpInside();
        QVERIFY(waitUntil(networkIdle, 10000));
        flushEvents();
        QVERIFY(guard);
        QCOMPARE(requests(), before + 1);
        QVERIFY(failureShown(page));
        QVERIFY(!view->isLoading());
        QVERIFY(retry->isEnabled());
        QCOMPARE(retry->currentTitle(), QStringLiteral("重新加载"));
        QVERIFY(!under.loaded(page));

        // The server answers again: the content comes in place of the view.
        heal();
        before = requests();
        tap(page->networkProblemView()->refreshButtonView);
        QVERIFY(page->networkProblemView()->isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(under.loaded(page), 10000);
        QVERIFY(waitUntil(networkIdle, 10000));
        flushEvents();
        QCOMPARE(requests(), before + 1);
        QVERIFY(!page->networkProblemView());
        QVERIFY(!page->isStateViewShown());
    }
};

QUORVEL_TEST_MAIN(TestFailedLoads)
#include "tst_failedloads.moc"
