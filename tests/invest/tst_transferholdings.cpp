/*
 * Drives the transfer-holdings screens against a sandbox server. Each test gets a fresh App in
 * init, where the seeded offer 6001 is joined by three listings made through listAndSell, and the
 * App is dropped in cleanup. Tests open the three-page container through the account page jump and
 * switch pages by tapping its segmented control. They then read rows, withdraw buttons and detail
 * sections. Server traffic is checked through per-path request counts and the last request's
 * parameters. Overrides on the stop-bond path replace its answer with a success or a refusal.
 * setSelling swaps the account's offers on sale under the state lock, and the next request for
 * that list sees the change.
 */
#include "TransferTestSupport.h"

#include "invest/AssignedClaimDetailTableView.h"
#include "invest/BoundSellingTableViewCell.h"
#include "invest/BoundStatusTableView.h"
#include "invest/ProduListTableView.h"
#include "invest/TransferAssetsSegementVC.h"
#include "invest/TransferDetailVC.h"
#include "invest/TransferableAssetsVC.h"
#include "invest/TransferedAssetsVC.h"
#include "invest/TransferingAssetsVC.h"
#include "platform/PagedContainer.h"
#include "platform/SegmentedControl.h"
#include "routing/MyAccountPageJumpMethod.h"

#include <QLabel>

using namespace TransferTest;

namespace {

// Paths whose request counts and parameters the tests read: the offers on sale, the sold offers
// and the withdrawal.
const QString kSelling = QStringLiteral("/app/bond/sellingBondList.html");
const QString kSold = QStringLiteral("/app/bond/soldBondList.html");
const QString kStopBond = QStringLiteral("/app/bond/stopBond.html");

// Builds one entry of the offers-on-sale answer. An Undefined flag leaves "cancelSellingBondFlag"
// out entirely. The uuid is "uuid-<id>", and apr is what the detail shows as the discount rate.
QJsonObject offer(int id, const QJsonValue &flag = QJsonValue::Undefined, double apr = 1.0)
{
    QJsonObject o{{"id", QString::number(id)}, {"uuid", QStringLiteral("uuid-%1").arg(id)},
                  {"name", QStringLiteral("转让%1").arg(id)}, {"amount", 1000.0}, {"apr", apr}, {"transfer", 990.0},
                  {"manageFee", 2.97}, {"addTime", 1700000000000LL}, {"endTime", 1700600000000LL}, {"progress", 0},
                  {"nextRepayTime", 1702000000000LL}};
    if (!flag.isUndefined())
        o.insert("cancelSellingBondFlag", flag);
    return o;
}

} // namespace

class TestTransferHoldings : public QObject
{
    Q_OBJECT
private:
    // Recreated for each test in init and destroyed in cleanup.
    std::unique_ptr<App> m_app;
    // Points into the current App and is cleared in cleanup before the App goes.
    TransferAssetsSegementVC *m_container = nullptr;

    // Offers of 鑫享计划 (88002, lent 39 days ago) listed `daysAgo` days ago,
    // `soldCents` of each bought by others now, booked through the sandbox's
    // ledger as the market would. Answers the offer's id.
    QString listAndSell(qint64 cents, int discountTenths, int daysAgo, qint64 soldCents)
    {
        // The state lock is held across listing and selling, so both steps act on one consistent
        // account.
        const auto guard = m_app->state().lock();
        const qint64 now = m_app->state().now();
        // The listing time is now minus the given days in milliseconds, so 30 days is
        // 2,592,000,000 ms earlier.
        const QString id = sandboxListClaim(m_app->account(), QStringLiteral("88002"), cents, discountTenths,
                                            QStringLiteral("鑫享计划-转让"), now - daysAgo * 24 * 3600 * 1000LL);
        // A failed sale returns an empty id, which makes the id comparison in init fail.
        if (soldCents > 0 && !sandboxSellListing(m_app->account(), id, soldCents, now))
            return {};
        return id;
    }

    void setSelling(const QJsonArray &offers)
    {
        const auto guard = m_app->state().lock();
        m_app->account().selling = offers;
    }

    TransferAssetsSegementVC *openContainer()
    {
        // Opens the container the way the account page does. Events are flushed so its pages exist
        // before the test reads them. The result is null if something else was opened.
        m_container = qobject_cast<TransferAssetsSegementVC *>(MyAccountPageJumpMethod::jumpToTransferSegementFromVC(m_app->root));
        flushEvents();
        return m_container;
    }

    template <class Page>
    Page *showPage(int index)
    {
        // Tapping the segment follows the user's path, including any request the page makes on
        // showing.
        m_container->pagedContainer()->segmentedControl()->tapSegment(index);
        flushEvents();
        return qobject_cast<Page *>(m_container->pagedContainer()->currentPage());
    }

    static BoundSellingTableViewCell *rowCell(BoundStatusTableView *table, int row)
    {
        return qobject_cast<BoundSellingTableViewCell *>(table->cellForRowAt(IndexPath(0, row)));
    }

    // False both when the row has no selling cell and when its button is hidden.
    static bool withdrawShown(BoundStatusTableView *table, int row)
    {
        BoundSellingTableViewCell *cell = rowCell(table, row);
        return cell && !cell->statusBnt()->isHidden();
    }

    // Taps the row and returns the pushed screen, or null if the top screen is not a detail.
    TransferDetailVC *openDetail(BoundStatusTableView *table, int row)
    {
        tapRow(table, 0, row);
        auto *detail = qobject_cast<TransferDetailVC *>(m_app->top());
        return detail;
    }

    QStringList section(TransferDetailVC *detail, int section, bool values)
    {
        QStringList out;
        AssignedClaimDetailTableView *table = detail->tableview();
        for (int row = 0; row < table->numberOfRows(section); ++row) {
            TableViewCell *cell = table->cellForRowAt(IndexPath(section, row));
            out << (cell ? (values ? cell->detailTextLabel()->text() : cell->textLabel()->text()) : QStringLiteral("<none>"));
        }
        return out;
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<App>();
        // Ids are handed out in order after the seed's 6001, so the three listings must come back
        // as 6002, 6003 and 6004.
        QVERIFY(m_app->sandbox->isRunning());
        // Besides the seed's offer 6001 (10,000 of 安鑫计划 at 1.5 %, two
        // days on sale): two sold-out offers and one partly sold, which may
        // no longer be withdrawn.
        QCOMPARE(listAndSell(123450, 12, 30, 123450), QStringLiteral("6002"));
        QCOMPARE(listAndSell(300000, 0, 15, 300000), QStringLiteral("6003"));
        // 6004 sells 4,000 of its 5,000, so it stays on sale with part sold.
        QCOMPARE(listAndSell(500000, 10, 3, 400000), QStringLiteral("6004"));
        // Clears earlier HUDs so that hudShowed sees only this test's.
        Hud::clearHistory();
    }

    void cleanup()
    {
        m_container = nullptr;
        m_app.reset();
    }

    void threePages()
    {
        QVERIFY(openContainer());
        QCOMPARE(m_container->segementControl()->titles(),
                 (QStringList{QStringLiteral("可转让"), QStringLiteral("转让中"), QStringLiteral("已转让")}));
        QVERIFY(qobject_cast<TransferableAssetsVC *>(m_container->pagedContainer()->page(0)));
        QVERIFY(qobject_cast<TransferingAssetsVC *>(m_container->pagedContainer()->page(1)));
        QVERIFY(qobject_cast<TransferedAssetsVC *>(m_container->pagedContainer()->page(2)));

        auto *holdings = qobject_cast<TransferableAssetsVC *>(m_container->pagedContainer()->page(0));
        QVERIFY(holdings->tableView()->isTransferAbleModule());
        // Two holdings can be transferred.
        QTRY_COMPARE_WITH_TIMEOUT(holdings->tableView()->dataArry().size(), size_t(2), 5000);

        auto *selling = showPage<TransferingAssetsVC>(1);
        QVERIFY(selling);
        BoundStatusTableView *table = selling->tableView();
        // Two offers are on sale, 6001 and the part-sold 6004. The sold-out 6002 and 6003 go to
        // the third page.
        QTRY_COMPARE_WITH_TIMEOUT(table->pages()->count(), 2, 5000);
        BoundSellingTableViewCell *first = rowCell(table, 0);
        QVERIFY(first);
        QVERIFY(first->nameLab()->text().endsWith(QStringLiteral("-转让")));
        QCOMPARE(table->pages()->rows().front().moneyPlain, QStringLiteral("债权价值 10,000.00元"));
        QVERIFY(first->moneyAccount()->text().contains(QStringLiteral(">10,000.00</span>元")));
        QCOMPARE(first->timeLab()->text().size(), 10);
        QCOMPARE(table->rectForRow(IndexPath(0, 0)).height(), 70);
        // Row 0 is 6001 and shows the withdraw button. Row 1 is the part-sold 6004 and hides it.
        QVERIFY(withdrawShown(table, 0));   // "cancelSellingBondFlag" "1"
        QVERIFY(!withdrawShown(table, 1));  // "0"
        screenshot(QStringLiteral("transfer_holdings_transferring"));

        auto *sold = showPage<TransferedAssetsVC>(2);
        QVERIFY(sold);
        QTRY_COMPARE_WITH_TIMEOUT(sold->tableView()->pages()->count(), 2, 5000);
        // The second sold row is 6002, whose 123,450 cents show as 1,234.50.
        QCOMPARE(sold->tableView()->pages()->rows().at(1).moneyPlain, QStringLiteral("债权价值 1,234.50元"));
        QVERIFY(!withdrawShown(sold->tableView(), 0));
        QVERIFY(!withdrawShown(sold->tableView(), 1));
        screenshot(QStringLiteral("transfer_holdings_transferred"));

        // Coming back: the offers on sale are asked again, the sold ones are not.
        const int sellingAsked = m_app->requestCount(kSelling);
        const int soldAsked = m_app->requestCount(kSold);
        showPage<TransferingAssetsVC>(1);
        QTRY_COMPARE_WITH_TIMEOUT(m_app->requestCount(kSelling), sellingAsked + 1, 5000);
        showPage<TransferedAssetsVC>(2);
        // A short wait gives any unwanted request time to appear before the count is compared.
        QTest::qWait(100);
        QCOMPARE(m_app->requestCount(kSold), soldAsked);
    }

    void emptyStates()
    {
        {
            // Scoped so the lock is released before the container starts requesting.
            const auto guard = m_app->state().lock();
            m_app->account().saleable = QJsonArray();
            m_app->account().selling = QJsonArray();
        }
        QVERIFY(openContainer());
        auto *holdings = qobject_cast<TransferableAssetsVC *>(m_container->pagedContainer()->page(0));
        QTRY_VERIFY_WITH_TIMEOUT(holdings->tableView()->isEmptyViewVisible(), 5000);
        QCOMPARE(holdings->tableView()->emptyText(), QStringLiteral("没有可转让产品"));
        screenshot(QStringLiteral("transfer_holdings_empty"));
        auto *selling = showPage<TransferingAssetsVC>(1);
        QTRY_VERIFY_WITH_TIMEOUT(selling->tableView()->isEmptyViewVisible(), 5000);
        QCOMPARE(selling->tableView()->emptyText(), QStringLiteral("没有记录"));

        // An empty later page keeps the rows and shows no empty state.
        QJsonArray ten;
        // Ten offers fill exactly one page. Asking for page 2 then gets an empty answer.
        for (int i = 0; i < 10; ++i)
            ten.append(offer(7000 + i, "1"));
        setSelling(ten);
        selling->tableView()->refreshData();
        QTRY_COMPARE_WITH_TIMEOUT(selling->tableView()->pages()->count(), 10, 5000);
        QVERIFY(!selling->tableView()->isEmptyViewVisible());
        const int asked = m_app->requestCount(kSelling);
        selling->tableView()->requestMoreData();
        QTRY_COMPARE_WITH_TIMEOUT(m_app->requestCount(kSelling), asked + 1, 5000);
        QCOMPARE(m_app->lastRequest(kSelling).params.value("page"), QStringLiteral("2"));
        QTRY_VERIFY(!selling->tableView()->pages()->isRequestOut());
        // The empty second page neither clears the ten rows nor shows the empty view.
        QCOMPARE(selling->tableView()->pages()->count(), 10);
        QVERIFY(!selling->tableView()->isEmptyViewVisible());
    }

    // One rule for the withdraw button, in the list and in the detail alike.
    void withdrawButtonRule_data()
    {
        QTest::addColumn<QJsonValue>("flag");
        QTest::addColumn<bool>("shown");
        // No flag and "1" show the button. "0" and "2" hide it, in the list and in the detail.
        QTest::newRow("no flag") << QJsonValue(QJsonValue::Undefined) << true;
        QTest::newRow("\"1\"") << QJsonValue(QStringLiteral("1")) << true;
        QTest::newRow("\"0\"") << QJsonValue(QStringLiteral("0")) << false;
        QTest::newRow("\"2\"") << QJsonValue(QStringLiteral("2")) << false;
    }

    void withdrawButtonRule()
    {
        QFETCH(QJsonValue, flag);
        QFETCH(bool, shown);
        setSelling(QJsonArray{offer(8001, flag)});
        QVERIFY(openContainer());
        auto *selling = showPage<TransferingAssetsVC>(1);
        QTRY_COMPARE_WITH_TIMEOUT(selling->tableView()->pages()->count(), 1, 5000);
        QCOMPARE(withdrawShown(selling->tableView(), 0), shown);
        TransferDetailVC *detail = openDetail(selling->tableView(), 0);
        QVERIFY(detail);
        QCOMPARE(detail->title(), QStringLiteral("详情"));
        QVERIFY(detail->isSelling());
        QCOMPARE(!detail->tableview()->withdrawButton()->isHidden(), shown);
    }

    void withdrawFromTheList()
    {
        QVERIFY(openContainer());
        auto *selling = showPage<TransferingAssetsVC>(1);
        BoundStatusTableView *table = selling->tableView();
        QTRY_COMPARE_WITH_TIMEOUT(table->pages()->count(), 2, 5000);

        // "取消" sends nothing.
        tap(rowCell(table, 0)->statusBnt());
        QVERIFY(NormalAlertView::hasSharedView());
        NormalAlertView *alert = NormalAlertView::sharedView();
        QCOMPARE(alert->titleLabel()->text(), QStringLiteral("温馨提示"));
        QCOMPARE(alert->contentLabel()->text(), QStringLiteral("确认撤回该债权？"));
        screenshot(QStringLiteral("transfer_withdraw_confirm"));
        tap(alert->cancelButton());
        QTest::qWait(50);
        QCOMPARE(m_app->requestCount(kStopBond), 0);

        tap(rowCell(table, 0)->statusBnt());
        // The tapped row's model is 6001, and that id goes in the request.
        QCOMPARE(selling->cellViewModel()->id, QStringLiteral("6001"));
        tap(NormalAlertView::sharedView()->okButton());
        QTRY_COMPARE_WITH_TIMEOUT(m_app->requestCount(kStopBond), 1, 5000);
        QCOMPARE(m_app->lastRequest(kStopBond).params.value("id"), QStringLiteral("6001"));
        QTRY_VERIFY(hudShowed(Hud::Kind::Success, QStringLiteral("取消成功!")));
        // After success the list reloads, and only the part-sold 6004 remains.
        QTRY_COMPARE_WITH_TIMEOUT(table->pages()->count(), 1, 5000);
        QCOMPARE(table->pages()->rows().front().id, QStringLiteral("6004"));

        // The offer's amount is transferable again: all of 安鑫计划's 30,000 still to come.
        auto *holdings = showPage<TransferableAssetsVC>(0);
        QTRY_COMPARE_WITH_TIMEOUT(holdings->tableView()->dataArry().size(), size_t(2), 5000);
        QCOMPARE(holdings->tableView()->dataArry().back().borrowTenderId, QStringLiteral("88001"));
        QTRY_COMPARE_WITH_TIMEOUT(holdings->tableView()->dataArry().back().remainMoney, 30000.0, 5000);
    }

    void withdrawingAtPageThreeShowsPageOne()
    {
        QJsonArray offers;
        // 25 offers arrive in pages of 10, 10 and 5, giving 10, 20 and then 25 rows.
        for (int i = 0; i < 25; ++i)
            offers.append(offer(7100 + i, "1"));
        setSelling(offers);
        QVERIFY(openContainer());
        auto *selling = showPage<TransferingAssetsVC>(1);
        BoundStatusTableView *table = selling->tableView();
        QTRY_COMPARE_WITH_TIMEOUT(table->pages()->count(), 10, 5000);
        table->requestMoreData();
        QTRY_COMPARE_WITH_TIMEOUT(table->pages()->count(), 20, 5000);
        table->requestMoreData();
        QTRY_COMPARE_WITH_TIMEOUT(table->pages()->count(), 25, 5000);
        // The override answers the withdrawal with success whatever the sandbox holds.
        m_app->server().setOverride(kStopBond, SandboxServer::ok(QJsonObject{}, QStringLiteral("撤回成功")));
        selling->cancelBondWithButton(3, table->pages()->rows().at(3));
        tap(NormalAlertView::sharedView()->okButton());
        QTRY_COMPARE_WITH_TIMEOUT(m_app->requestCount(kStopBond), 1, 5000);
        // After a withdrawal from page three, the list reloads from page 1 and holds only its ten
        // rows.
        QTRY_COMPARE_WITH_TIMEOUT(table->pages()->loadedPage(), 1, 5000);
        QCOMPARE(table->pages()->count(), 10);
        QCOMPARE(m_app->lastRequest(kSelling).params.value("page"), QStringLiteral("1"));
    }

    void detailOfAnOfferOnSale()
    {
        setSelling(QJsonArray{offer(8101, "1", 1.5), offer(8102, "1", 12)});
        QVERIFY(openContainer());
        auto *selling = showPage<TransferingAssetsVC>(1);
        QTRY_COMPARE_WITH_TIMEOUT(selling->tableView()->pages()->count(), 2, 5000);
        TransferDetailVC *detail = openDetail(selling->tableView(), 0);
        QVERIFY(detail);
        // Opening the detail leaves no "sellingModel" context behind.
        QVERIFY(!NvSceneContext::findContextWithId(QStringLiteral("sellingModel")));
        QCOMPARE(section(detail, 0, true), QStringList{QStringLiteral("转让8101")});
        QCOMPARE(section(detail, 1, false), (QStringList{QStringLiteral("转让状态"), QStringLiteral("债权价值"),
                                                         QStringLiteral("转让价格"), QStringLiteral("折让率"),
                                                         QStringLiteral("发起时间"), QStringLiteral("本期回款日")}));
        const QStringList values = section(detail, 1, true);
        QCOMPARE(values.value(0), QStringLiteral("转让中"));
        QCOMPARE(values.value(1), QStringLiteral("1,000.00元"));
        QCOMPARE(values.value(2), QStringLiteral("990.00元"));
        // An apr of 1.5 shows as "1.5%", and 12 shows as "12.0%", always with one decimal.
        QCOMPARE(values.value(3), QStringLiteral("1.5%"));
        QCOMPARE(section(detail, 2, false), QStringList{QStringLiteral("转让的投资")});
        // An offer on sale has the withdraw block as its footer.
        QCOMPARE(detail->tableview()->tableFooterView(), detail->tableview()->bottomView());
        screenshot(QStringLiteral("transfer_detail_selling"));

        // The claim's detail reads the offer from "detailBorrowId".
        tapRow(detail->tableview(), 2, 0);
        QCOMPARE(m_app->top()->objectName(), QStringLiteral("ProductDetailVC"));
        auto context = NvSceneContext::findContextWithId(QStringLiteral("detailBorrowId"));
        QVERIFY(context);
        QCOMPARE(context->stringForKey(QStringLiteral("bondId")), QStringLiteral("8101"));
        QCOMPARE(context->stringForKey(QStringLiteral("detailBorrowId")), QStringLiteral("uuid-8101"));
        // Pops the product detail and then the transfer detail, so the second row can be opened
        // from the list.
        m_app->navigation->pop(false);
        m_app->navigation->pop(false);
        flushEvents();

        detail = openDetail(selling->tableView(), 1);
        QVERIFY(detail);
        QCOMPARE(section(detail, 1, true).value(3), QStringLiteral("12.0%"));
    }

    void detailOfASoldOffer()
    {
        QVERIFY(openContainer());
        auto *sold = showPage<TransferedAssetsVC>(2);
        QTRY_COMPARE_WITH_TIMEOUT(sold->tableView()->pages()->count(), 2, 5000);
        // Row 1 of the sold list is 6002: 1,234.50 and a discount of 12 tenths, shown as "1.2%".
        TransferDetailVC *detail = openDetail(sold->tableView(), 1);
        QVERIFY(detail);
        QVERIFY(!detail->isSelling());
        // A sold offer lists a fee and drops the next repayment date.
        QCOMPARE(section(detail, 1, false), (QStringList{QStringLiteral("转让状态"), QStringLiteral("手续费"),
                                                         QStringLiteral("债权价值"), QStringLiteral("转让价格"),
                                                         QStringLiteral("折让率"), QStringLiteral("发起时间")}));
        const QStringList values = section(detail, 1, true);
        QCOMPARE(values.value(0), QStringLiteral("已转让"));
        QCOMPARE(values.value(2), QStringLiteral("1,234.50元"));
        QCOMPARE(values.value(4), QStringLiteral("1.2%"));
        QCOMPARE(section(detail, 2, false), (QStringList{QStringLiteral("转让的投资"), QStringLiteral("投资记录")}));
        // No withdraw block, but the gap below the last section stays.
        QVERIFY(detail->tableview()->tableFooterView() != detail->tableview()->bottomView());
        QCOMPARE(detail->tableview()->heightForFooterInSection(detail->tableview(), 2), 80.0);
        screenshot(QStringLiteral("transfer_detail_sold"));

        tapRow(detail->tableview(), 2, 1);
        QCOMPARE(m_app->top()->objectName(), QStringLiteral("InvestmentRecordVC"));
        // The investment record opens with productType 1 and gets the offer's id 6002 and a
        // non-empty uuid through the "borrowLogID" context.
        QCOMPARE(m_app->top()->property("productType").toLongLong(), 1);
        auto context = NvSceneContext::findContextWithId(QStringLiteral("borrowLogID"));
        QVERIFY(context);
        const QVariantMap ids = context->objectForKey(QStringLiteral("borrowLogID")).toMap();
        QCOMPARE(ids.value("id").toString(), QStringLiteral("6002"));
        QVERIFY(!ids.value("uuid").toString().isEmpty());
    }

    // Withdrawn from the detail: back on the offers on sale, which start again at page 1.
    void withdrawFromTheDetail()
    {
        QVERIFY(openContainer());
        auto *selling = showPage<TransferingAssetsVC>(1);
        QTRY_COMPARE_WITH_TIMEOUT(selling->tableView()->pages()->count(), 2, 5000);
        TransferDetailVC *detail = openDetail(selling->tableView(), 0);
        QVERIFY(detail);
        tap(detail->tableview()->withdrawButton());
        // Cancelling keeps the detail open and sends nothing.
        tap(NormalAlertView::sharedView()->cancelButton());
        QTest::qWait(50);
        QCOMPARE(m_app->requestCount(kStopBond), 0);
        QCOMPARE(m_app->top(), detail);

        const int asked = m_app->requestCount(kSelling);
        tap(detail->tableview()->withdrawButton());
        tap(NormalAlertView::sharedView()->okButton());
        // Confirming pops back to the container, which asks for the offers on sale again and ends
        // with just 6004.
        QTRY_COMPARE_WITH_TIMEOUT(m_app->top(), static_cast<ViewController *>(m_container), 5000);
        QCOMPARE(m_app->lastRequest(kStopBond).params.value("id"), QStringLiteral("6001"));
        QVERIFY(hudShowed(Hud::Kind::Success, QStringLiteral("取消成功!")));
        QTRY_VERIFY_WITH_TIMEOUT(m_app->requestCount(kSelling) > asked, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(selling->tableView()->pages()->count(), 1, 5000);
    }

    void refusedWithdrawalKeepsTheList()
    {
        setSelling(QJsonArray{offer(8201, "1"), offer(8202, "1")});
        QVERIFY(openContainer());
        auto *selling = showPage<TransferingAssetsVC>(1);
        QTRY_COMPARE_WITH_TIMEOUT(selling->tableView()->pages()->count(), 2, 5000);
        // The withdrawal is refused with code 1005. The HUD shows the server's own message.
        m_app->server().setOverride(kStopBond, SandboxServer::fail(1005, QStringLiteral("该转让不可撤回")));
        const int asked = m_app->requestCount(kSelling);
        tap(rowCell(selling->tableView(), 1)->statusBnt());
        tap(NormalAlertView::sharedView()->okButton());
        QTRY_VERIFY_WITH_TIMEOUT(hudShowed(Hud::Kind::Error, QStringLiteral("该转让不可撤回")), 5000);
        QCOMPARE(m_app->lastRequest(kStopBond).params.value("id"), QStringLiteral("8202"));
        // The wait lets a stray reload appear. There must be none, and both rows stay.
        QTest::qWait(50);
        QCOMPARE(m_app->requestCount(kSelling), asked);
        QCOMPARE(selling->tableView()->pages()->count(), 2);
    }
};

QUORVEL_TEST_MAIN(TestTransferHoldings)
#include "tst_transferholdings.moc"
