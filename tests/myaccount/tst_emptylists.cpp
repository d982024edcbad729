// A new investor's list screens, left by the back arrow: while the first page
// loads, after it failed and after it showed the empty state. The screen goes
// (disposed on the next turn) with its lists whole or half fed, and nothing
// of it may reload, build a view or answer for it after. Also every table of
// the app, empty, going with a root taken out of the window.
#include "MyAccountTestSupport.h"

#include "account/AccountScenes.h"
#include "account/AccountSession.h"
#include "api/P2PAccountService.h"
#include "autotender/AutoTenderHomepageVC.h"
#include "autotender/AutoTenderLogVC.h"
#include "autotender/AutoTenderParamsSettingDetailVC.h"
#include "autotender/AutoTenderParamsSettingVC.h"
#include "account/AccountSafeTableView.h"
#include "core/NvAppService.h"
#include "funds/BankCardListTableView.h"
#include "funds/FundsScenes.h"
#include "funds/MoneyRecordVC.h"
#include "invest/AssignedClaimDetailTableView.h"
#include "invest/AssignedClaimTableView.h"
#include "invest/BoundStatusTableView.h"
#include "invest/CouponsTableView.h"
#include "invest/HomeTableView.h"
#include "invest/InvestScenes.h"
#include "invest/InvestTenderDetaiTableView.h"
#include "invest/ProduListTableView.h"
#include "invest/RepaymentPlanLogTableView.h"
#include "invest/RepaymentPlanVC.h"
#include "invest/TenderTableView.h"
#include "myaccount/AccountOverviewTableView.h"
#include "myaccount/BorrowDetailViewController.h"
#include "myaccount/BorrowTableView.h"
#include "myaccount/InvestRecordTableView.h"
#include "myaccount/MessageExpandTableView.h"
#include "myaccount/MyAccountInfoTableView.h"
#include "myaccount/MyAccountInfoVC.h"
#include "myaccount/NoticeListTableView.h"
#include "myaccount/PaybackVC.h"
#include "myaccount/RepaymentViewController.h"
#include "platform/PagedContainer.h"
#include "platform/SegmentedControl.h"
#include "ui/BaseViewNibs.h"
#include "ui/NvTableView.h"

#include <QVBoxLayout>

using namespace MyAccountTest;

namespace {

// The app as it starts: every feature's screens, the shell's last.
class ListsApp : public App
{
public:
    ListsApp()
    {
        registerBaseViewNibs();
        registerAccountScenes();
        registerInvestScenes();
        registerFundsScenes();
        registerMyAccountScenes();
        registerShellScenes();
    }
    ~ListsApp() override
    {
        // Nothing may stay held when the sandbox stops.
        server().releaseHeld();
    }

    // A new investor registered through the app's own calls and logged on
    // as the registration leaves the app: nothing bought, nothing recorded.
    bool registerNewInvestor(const QString &phone)
    {
        // Set on any answer, error included; the code itself is read from the sandbox's state, not
        // from the reply.
        bool codeSent = false;
        P2PAccountService::getRegisterCodeWithPhone(
            phone, [&](const std::optional<QJsonObject> &, const NvAppError &) { codeSent = true; });
        if (!waitUntil([&] { return codeSent; }))
            return false;
        QString code;
        {
            // The server writes smsCodes, so it is read under the state's lock; the key is
            // "register/" followed by the phone.
            const auto guard = state().lock();
            code = state().smsCodes.value(QStringLiteral("register/") + phone);
        }
        std::optional<DoLoginModel> login;
        bool answered = false;
        // The password is passed through NvAppService::base64StringFromText; the two empty strings
        // and std::nullopt fill the remaining parameters.
        P2PAccountService::doRegistWithPhone(phone, code, QStringLiteral(""), QStringLiteral(""),
                                             NvAppService::base64StringFromText(QStringLiteral("Newuser2024")),
                                             std::nullopt, [&](const std::optional<DoLoginModel> &model, const NvAppError &) {
                                                 login = model;
                                                 answered = true;
                                             });
        // A timeout and an answer without a model both fail; otherwise the result is whatever
        // storing the login returns.
        if (!waitUntil([&] { return answered; }) || !login)
            return false;
        return AccountSession::storeLogin(login);
    }
};

// tabs and paths run in parallel: a tab's index picks both its title and its request, and a screen
// without tabs has exactly one path.
struct ListScreen {
    const char *title;         // the account menu's item; none: the product tab's screen
    QStringList tabs;          // the segmented control's titles (none: one list)
    QStringList paths;         // each tab's list request
};

const QList<ListScreen> &listScreens()
{
    // Rows keep an index into this table, so its order is part of the rows' meaning. 回款计划's two
    // tabs share one path, so holding or overriding it reaches both; the last entry, with no
    // title, is the product tab's screen.
    static const QList<ListScreen> screens{
        {"回款计划", {"待回款", "已回款"}, {"/app/account/investRepayPlan.html", "/app/account/investRepayPlan.html"}},
        {"投资记录", {"投资产品", "债权转让"}, {"/app/account/investRecordList.html", "/app/bond/boughtBondList.html"}},
        {"资金记录", {}, {"/app/account/logList.html"}},
        {"充提记录", {"充值记录", "提现记录"}, {"/app/account/rechargeLogList.html", "/app/account/cashLogList.html"}},
        {"我的红包", {"红包", "加息券"}, {"/app/invest/redEnvelopeList.html", "/app/invest/upRateList.html"}},
        {"我要转让", {"可转让", "转让中", "已转让"},
         {"/app/bond/saleableBondList.html", "/app/bond/sellingBondList.html", "/app/bond/soldBondList.html"}},
        {nullptr, {"理财产品", "债权转让"}, {"/app/invest/investList.html", "/app/bond/bondList.html"}},
    };
    return screens;
}

// Builds one table of the app inside `parent`.
using TableFactory = std::function<TableView *(QWidget *parent)>;

} // namespace

// Lets QTest::addColumn and QFETCH carry a std::function in a data row.
Q_DECLARE_METATYPE(TableFactory)

class TestEmptyLists : public QObject
{
    Q_OBJECT
private:
    // Built anew in init and dropped in cleanup, so every row starts from its own app and sandbox.
    std::unique_ptr<ListsApp> m_app;

    // The list on show: the current page's, or the screen's own.
    static NvTableView *listOnShow(ViewController *screen)
    {
        // A tabbed screen's lists live in the container's pages and only the current one is
        // visible; a screen without a container is searched itself. The first visible NvTableView
        // wins, and nullptr comes back when none is shown.
        auto *container = screen->findChild<PagedContainer *>();
        ViewController *page = container ? container->currentPage() : screen;
        for (NvTableView *table : page->view()->findChildren<NvTableView *>()) {
            if (table->isVisible())
                return table;
        }
        return nullptr;
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<ListsApp>();
        QVERIFY(m_app->sandbox->isRunning());
    }
    void cleanup() { m_app.reset(); }

    // Each tab of each screen gets three rows. That is 2+2+1+2+2+3 lists, plus the product
    // screen's second tab, 13 lists in all, so 39 rows.
    void leavingAList_data()
    {
        QTest::addColumn<int>("screenIndex");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("when");
        const QList<ListScreen> &screens = listScreens();
        for (int s = 0; s < screens.size(); ++s) {
            const ListScreen &screen = screens.at(s);
            const QString name = screen.title ? QString::fromUtf8(screen.title) : QStringLiteral("产品列表");
            for (int tab = 0; tab < int(screen.paths.size()); ++tab) {
                // The market of products is never empty; its claims are the market a new user finds empty.
                if (!screen.title && tab == 0)
                    continue;
                // For example "充提记录/提现记录, failed"; a screen without tabs is named on its own.
                const QString where = screen.tabs.isEmpty() ? name : name + QLatin1Char('/') + screen.tabs.at(tab);
                for (const char *when : {"loading", "failed", "empty"})
                    QTest::addRow("%s, %s", qPrintable(where), when) << s << tab << QString::fromLatin1(when);
            }
        }
    }
    void leavingAList()
    {
        QFETCH(int, screenIndex);
        QFETCH(int, tab);
        QFETCH(QString, when);
        const ListScreen &list = listScreens().at(screenIndex);
        const QString path = list.paths.at(tab);

        // The phone is "13900002", the screen index and the tab padded to two digits, so screen 5,
        // tab 2 gives "13900002502": one number per list, shared by its three rows, each of which
        // builds a fresh app in init.
        QVERIFY(m_app->registerNewInvestor(QStringLiteral("13900002%1%2").arg(screenIndex).arg(tab, 2, 10, QLatin1Char('0'))));
        // Set up before the screen opens, so its very first request is held or answered with the
        // 500. The new investor's own lists need nothing for the empty case.
        if (when == QLatin1String("loading")) {
            m_app->server().holdAnswers(path);
        } else if (when == QLatin1String("failed")) {
            SandboxReply broken{500, SandboxServer::envelope(500, QStringLiteral("服务器内部错误"))};
            m_app->server().setOverride(path, broken);
        } else if (!list.title) {
            // The new investor's own lists are empty as they stand; the
            // market is the same for everyone: here nobody offers a claim.
            m_app->server().setOverride(path, SandboxServer::ok(SandboxState::page(QJsonArray(), 1)));
        }

        // A menu screen is reached by clicking its item by title, which pushes it; the product
        // screen is built from the storyboard and pushed.
        auto *account = new MyAccountInfoVC;
        CustomNavigationVC *navigation = m_app->showInNavigation(account);
        QPointer<ViewController> screen;
        if (list.title) {
            account->myAccountBottomViewClickItemAtIndexPath(IndexPath(0, 0), {{"title", QString::fromUtf8(list.title)}});
            screen = navigation->topViewController();
        } else {
            screen = Storyboard::instantiate(QStringLiteral("product"), QStringLiteral("ProductSegementVC"));
            navigation->push(screen, true);
        }
        flushEvents();
        // Fails if the menu click pushed nothing, leaving the account screen on top.
        QVERIFY(screen && screen != account);
        QCOMPARE(navigation->topViewController(), screen.data());
        // Switching to a later tab shows that page and its list; the first tab's list is the one
        // on show as the screen opens.
        if (tab > 0) {
            auto *container = screen->findChild<PagedContainer *>();
            QVERIFY(container);
            container->segmentedControl()->tapSegment(tab);
            flushEvents();
            QCOMPARE(container->currentIndex(), tab);
        }
        // Held by QPointer so that its deletion with the screen can be observed.
        QPointer<NvTableView> table = listOnShow(screen);
        QVERIFY(table);

        if (when == QLatin1String("loading")) {
            // Both conditions: the server holds an answer and the path was asked for, so the list
            // is seen mid-refresh.
            QVERIFY(waitUntil([&] { return m_app->server().heldCount() >= 1 && m_app->requestCount(path) >= 1; }));
            QVERIFY(table->isRefreshing());
        } else if (when == QLatin1String("failed")) {
            // Once the failed request is over and the refresh has ended, a failure must not show
            // the empty state.
            QVERIFY(waitUntil([&] { return m_app->requestCount(path) >= 1 && networkIdle() && !table->isRefreshing(); }));
            QVERIFY(!table->isEmptyViewVisible());
        } else {
            QVERIFY(waitUntil([&] { return table->isEmptyViewVisible(); }));
            QVERIFY(table->emptyView() && table->emptyView()->isVisible());
        }
        flushEvents();

        // The back arrow; the screen goes on the next turn.
        navigation->backButtonTapped();
        // The top changes at once, but the screen is only deleted after events are flushed; only
        // then do the QPointers read null.
        QCOMPARE(navigation->topViewController(), account);
        flushEvents();
        QVERIFY(!screen);
        QVERIFY(!table);

        // What was on its way arrives for nobody.
        m_app->server().releaseHeld();
        // Any held answer now arrives with the screen gone; the account screen must stay on top
        // and visible afterwards.
        QVERIFY(waitUntil(networkIdle));
        flushEvents();
        QCOMPARE(navigation->topViewController(), account);
        QVERIFY(account->view()->isVisible());
    }

    // Every table of the app, empty (the empty state on where it has one),
    // goes with a root taken out of the window: as a screen's does.
    void everyTableGoesQuietly_data()
    {
        QTest::addColumn<TableFactory>("make");
        // Each row carries only a factory; the table is built inside the test function under a
        // fresh holder.
        auto row = [](const char *name, TableFactory make) { QTest::newRow(name) << make; };
        row("NvTableView", [](QWidget *p) { return new NvTableView(p); });
        // Where a constructor takes a leading argument, nullptr is passed for it and the parent
        // goes second.
        row("ProduListTableView", [](QWidget *p) { return new ProduListTableView(nullptr, p); });
        row("HomeTableView", [](QWidget *p) { return new HomeTableView(p); });
        row("CouponsTableView", [](QWidget *p) { return new CouponsTableView(p); });
        row("BoundStatusTableView", [](QWidget *p) { return new BoundStatusTableView(nullptr, p); });
        row("AssignedClaimTableView", [](QWidget *p) { return new AssignedClaimTableView(p); });
        row("AssignedClaimDetailTableView", [](QWidget *p) { return new AssignedClaimDetailTableView(p); });
        row("InvestTenderDetaiTableView", [](QWidget *p) { return new InvestTenderDetaiTableView(p); });
        row("RepaymentPlanLogTableView", [](QWidget *p) { return new RepaymentPlanLogTableView(nullptr, p); });
        row("RepaymentPlanTableView", [](QWidget *p) { return new RepaymentPlanTableView(p); });
        row("TenderTableView", [](QWidget *p) { return new TenderTableView(p); });
        row("InvestRecordTableView", [](QWidget *p) { return new InvestRecordTableView(nullptr, p); });
        row("PaybackTableView", [](QWidget *p) { return new PaybackTableView(nullptr, p); });
        row("MessageExpandTableView", [](QWidget *p) { return new MessageExpandTableView(nullptr, p); });
        row("NoticeListTableView", [](QWidget *p) { return new NoticeListTableView(p); });
        row("MyAccountInfoTableView", [](QWidget *p) { return new MyAccountInfoTableView(p); });
        row("AccountOverviewTableView", [](QWidget *p) { return new AccountOverviewTableView(p); });
        row("BorrowTableView", [](QWidget *p) { return new BorrowTableView(p); });
        row("BorrowDetailTableView", [](QWidget *p) { return new BorrowDetailTableView(p); });
        row("RepaymentTableView", [](QWidget *p) { return new RepaymentTableView(p); });
        row("MoneyRecordTableView", [](QWidget *p) { return new MoneyRecordTableView(p); });
        row("BankCardListTableView", [](QWidget *p) { return new BankCardListTableView(p); });
        row("AccountSafeTableView", [](QWidget *p) { return new AccountSafeTableView(p); });
        row("AutoTenderHomepageTableView", [](QWidget *p) { return new AutoTenderHomepageTableView(p); });
        row("AutoTenderLogListTableView", [](QWidget *p) { return new AutoTenderLogListTableView(p); });
        row("AutoTenderParamsDetailTableView", [](QWidget *p) { return new AutoTenderParamsDetailTableView(p); });
        row("AutoTenderSettingTableView", [](QWidget *p) { return new AutoTenderSettingTableView(p); });
    }
    void everyTableGoesQuietly()
    {
        QFETCH(TableFactory, make);
        Window *window = Window::instance();
        window->show();
        // The holder stands in for a screen's root: a child of the shown window that covers its
        // whole rect, with the table laid out inside it.
        QPointer<QWidget> holder = new QWidget(window);
        holder->setGeometry(window->rect());
        auto *layout = new QVBoxLayout(holder);
        QPointer<TableView> table = make(holder);
        layout->addWidget(table);
        holder->show();
        // Only NvTableView kinds have an empty view. Enabling it and reloading with no data must
        // put it on show before the teardown.
        if (auto *list = qobject_cast<NvTableView *>(table.data())) {
            list->setShowEmptyView(true);
            list->reloadData();
            QVERIFY(list->isEmptyViewVisible());
        }
        flushEvents();
        QVERIFY(table && table->isVisible());

        // Taken out of the window first, then deleted, in that order, as a screen's root goes; the
        // table, its child, is deleted with it.
        holder->setParent(nullptr);
        delete holder.data();
        QVERIFY(!table);
        flushEvents();
        // Whatever the table started while it lived must end without touching it.
        QVERIFY(waitUntil(networkIdle));
        flushEvents();
    }
};

QUORVEL_TEST_MAIN(TestEmptyLists)
#include "tst_emptylists.moc"
