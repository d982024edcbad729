/*
 * Tests the repayment plan screen, reached through MyAccountPageJumpMethod, with two PayBackVC
 * pages: status 0 for periods still to come and status 1 for periods received. The tests trace the
 * rows from view model to cell, and page through the sandbox's plan ten rows at a time. They check
 * how the page number in the server's answer decides whether rows are replaced or extended, that
 * out-of-int-range or missing page numbers are refused, and the empty state. Each test starts from
 * a fresh, logged-on App built in init and dropped in cleanup; the helpers open the screen, pick a
 * page and wait for its rows to settle.
 */
#include "RecordsTestSupport.h"

#include "myaccount/PaybackVC.h"
#include "platform/PagedContainer.h"
#include "platform/SegmentedControl.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "ui/NvTraditionLogTableViewCell.h"

using namespace RecordsTest;

namespace {

// Shared by the overrides and the request-log lookups below, so both name the same endpoint.
const QString kPlan = QStringLiteral("/app/account/investRepayPlan.html");

// Counts plan entries whose "state" equals the given value. An entry without "state" reads as 0
// and so counts as open. The comparison's bool adds 0 or 1.
int openCount(const QJsonArray &plan, int state)
{
    int n = 0;
    for (const QJsonValue v : plan)
        n += v.toObject().value("state").toInt() == state;
    return n;
}

} // namespace

class TestPaybackPlan : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<App> m_app;

    // The root is shown first so the jump has a view controller to start from; null if the jump
    // yields any other type.
    PaybackSegementVC *openPlan()
    {
        m_app->showRoot();
        auto *screen = qobject_cast<PaybackSegementVC *>(MyAccountPageJumpMethod::jumpToPaybackSegementFromVC(m_app->root));
        flushEvents();
        return screen;
    }
    static PayBackVC *page(PaybackSegementVC *screen, int index)
    {
        return screen ? qobject_cast<PayBackVC *>(screen->container()->page(index)) : nullptr;
    }
    // Both conditions are needed: the old row count still holds while a pull-up's request is out.
    // Returns false after 5000 ms.
    static bool settled(PayBackVC *page, int rows)
    {
        return QTest::qWaitFor([&] {
            return !page->tableView()->pages()->isRequestOut() && int(page->tableView()->paymentRecordList().size()) == rows;
        }, 5000);
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<App>();
        QVERIFY(m_app->sandbox->isRunning());
        m_app->logOn();
    }
    void cleanup() { m_app.reset(); }

    void rowTexts()
    {
        PaymentRecordModel entry;
        entry.name = QStringLiteral("安鑫计划");
        entry.period = "3";
        entry.allPeriod = "12";
        entry.totalCapital = 30287.5;
        entry.repaymentTime = 1500000000999LL;
        // Count(2) and Count(5) are the current and total page, carried into the view model
        // unchanged.
        PaymentRecordListModel answer{Count(2), Count(5), {entry}};
        const PayBackTableViewViewModel viewModel(answer);
        QCOMPARE(viewModel.currentPage, 2);
        QCOMPARE(viewModel.totalPage, 5);
        NvTraditionLogTableViewCell cell(PaybackTableView::kCellIdentifier);
        cell.updateWithViewModel(viewModel.paymentRecordList.at(0));
        QCOMPARE(cell.titleLabel()->text(), QStringLiteral("安鑫计划"));
        // Period and period count combine into one label: period 3 of 12 gives "第3期(共12期)".
        QCOMPARE(cell.profitLabel()->text(), QStringLiteral("第3期(共12期)"));
        // 30287.5 shows with a separator and two decimals, and the date from whole seconds,
        // ignoring the 999 ms.
        QCOMPARE(cell.amountLabel()->text(), QStringLiteral("30,287.50"));
        QCOMPARE(cell.dateLabel()->text(), QDateTime::fromSecsSinceEpoch(1500000000).toString(QStringLiteral("yyyy-MM-dd")));
    }

    void pagesByStatusAgainstTheSandbox()
    {
        const QJsonArray plan = m_app->account().repayPlan;
        const int open = openCount(plan, 0);
        const int received = openCount(plan, 1);
        // The seed's periods to come: 10 of 安鑫计划, 11 of 鑫享计划, 10 of
        // the claim share; received: two, one and one.
        QCOMPARE(open, 31);
        QCOMPARE(received, 4);

        PaybackSegementVC *screen = openPlan();
        QVERIFY(screen);
        PayBackVC *toCome = page(screen, 0);
        QCOMPARE(toCome->status(), 0);
        // The first page holds ten of the 31 open periods.
        QVERIFY(settled(toCome, 10));
        TableViewCell *cell = cellAt(toCome->tableView(), 0, 0);
        QVERIFY(cell);
        QVERIFY(labelText(cell, "profitLabel").startsWith(QStringLiteral("第")));
        screenshot(QStringLiteral("payback_tocome"));

        toCome->tableView()->requestMoreData();
        QVERIFY(settled(toCome, 20));
        // 31 rows at ten per page make 4 pages.
        QCOMPARE(toCome->tableView()->totalPage(), 4);
        toCome->tableView()->requestMoreData();
        QVERIFY(settled(toCome, 30));
        toCome->tableView()->requestMoreData();
        // The fourth page brings the last single row: 30 + 1 = 31.
        QVERIFY(settled(toCome, open));
        // Past the end: asked anyway, nothing appended, no empty state.
        toCome->tableView()->requestMoreData();
        QVERIFY(settled(toCome, open));
        QVERIFY(!toCome->tableView()->isEmptyViewVisible());

        screen->container()->segmentedControl()->tapSegment(1);
        PayBackVC *done = page(screen, 1);
        QCOMPARE(done->status(), 1);
        // The received page loads only when its segment is tapped: one request, four rows.
        QVERIFY(settled(done, received));
        QStringList sent;
        for (const SandboxRequest &request : m_app->server().requestsTo(kPlan))
            sent << request.params.value("status") + QLatin1Char('/') + request.params.value("page");
        // Pages 1 to 5 for status 0, the fifth past the end, then page 1 for status 1, in that
        // order.
        QCOMPARE(sent, (QStringList{"0/1", "0/2", "0/3", "0/4", "0/5", "1/1"}));
        screenshot(QStringLiteral("payback_received"));

        // Tapping a row changes nothing.
        done->tableView()->tapRow(IndexPath(0, 0));
        flushEvents();
        // The screen is still on top: no detail was pushed.
        QCOMPARE(m_app->top(), screen);
    }

    // The server's page number decides whether an answer replaces or extends the rows.
    void answeredPageNumberDecides()
    {
        PayBackVC *toCome = page(openPlan(), 0);
        QVERIFY(settled(toCome, 10));
        QJsonArray firstPage;
        for (int i = 0; i < 3; ++i)
            firstPage.append(m_app->account().repayPlan.at(i));
        // The pull-up asks for page 2, but the answer says page 1, so its three rows replace the
        // ten.
        m_app->server().setOverride(kPlan, SandboxServer::ok(QJsonObject{{"pageNumber", 1}, {"pageCount", 1}, {"list", firstPage}}));
        toCome->tableView()->requestMoreData();
        QVERIFY(settled(toCome, 3));
        QCOMPARE(m_app->server().requestsTo(kPlan).last().params.value("page"), QStringLiteral("2"));
        // The next pull-up follows the answered page: page 2 holds ten of the 30.
        m_app->server().clearOverride(kPlan);
        toCome->tableView()->requestMoreData();
        // The next pull-up asks for page 2 again, following the answered page 1, and appends its
        // ten: 3 + 10 = 13.
        QVERIFY(settled(toCome, 3 + 10));
        QCOMPARE(m_app->server().requestsTo(kPlan).last().params.value("page"), QStringLiteral("2"));
    }

    // A page number beyond what the list counts pages in is refused, never
    // cut to an int: page 4294967297 is no page 1 that replaces the rows.
    void outOfRangePageNumbers_data()
    {
        QTest::addColumn<qint64>("pageNumber");
        QTest::addColumn<int>("rows");
        // 2^32 + 1 cut to an int would be 1 and replace the rows; 2^31 and -1 do not fit a page
        // number at all. These three leave the ten rows.
        QTest::newRow("2^32 + 1") << Q_INT64_C(4294967297) << 10;
        QTest::newRow("2^31") << Q_INT64_C(2147483648) << 10;
        QTest::newRow("-1") << Q_INT64_C(-1) << 10;
        // The last page an int holds is appended; no page after it is asked for.
        QTest::newRow("2^31 - 1") << Q_INT64_C(2147483647) << 13;
    }
    void outOfRangePageNumbers()
    {
        QFETCH(qint64, pageNumber);
        QFETCH(int, rows);
        PayBackVC *toCome = page(openPlan(), 0);
        QVERIFY(settled(toCome, 10));
        const QString firstTitle = toCome->tableView()->paymentRecordList().front().title();
        const QJsonArray three{m_app->account().repayPlan.at(0), m_app->account().repayPlan.at(1),
                               m_app->account().repayPlan.at(2)};
        m_app->server().setOverride(
            kPlan, SandboxServer::ok(QJsonObject{{"pageNumber", pageNumber}, {"pageCount", 1}, {"list", three}}));
        // The request count before the pull-up, so the wait knows when the overridden answer has
        // been asked for.
        const qsizetype asked = m_app->server().requestsTo(kPlan).size();
        toCome->tableView()->requestMoreData();
        QVERIFY(QTest::qWaitFor([&] { return m_app->server().requestsTo(kPlan).size() == asked + 1; }, 5000));
        QVERIFY(settled(toCome, rows));
        // The first row is unchanged: nothing was replaced.
        QCOMPARE(toCome->tableView()->paymentRecordList().front().title(), firstTitle);
        QVERIFY(!toCome->tableView()->isEmptyViewVisible());

        // The next pull-up asks for a page after a refused answer (dropped as
        // one without a page number), and for none past the last page an
        // int holds.
        toCome->tableView()->requestMoreData();
        flushEvents();
        QVERIFY(settled(toCome, rows));
        // An accepted answer (13 rows) was the last page, so no further request goes out: one in
        // all. A refused one leads to a second request.
        const bool arrived = rows > 10;
        QTRY_COMPARE_WITH_TIMEOUT(m_app->server().requestsTo(kPlan).size(), asked + (arrived ? 1 : 2), 5000);
        QVERIFY(settled(toCome, rows));
        QCOMPARE(toCome->tableView()->paymentRecordList().front().title(), firstTitle);
    }

    // An answer without a page number replaces nothing and adds nothing.
    void answerWithoutPageNumber_data()
    {
        QTest::addColumn<bool>("pullUp");
        QTest::addColumn<bool>("withList");
        QTest::newRow("refresh, rows but no page number") << false << true;
        QTest::newRow("refresh, no data") << false << false;
        QTest::newRow("pull-up, rows but no page number") << true << true;
    }
    void answerWithoutPageNumber()
    {
        QFETCH(bool, pullUp);
        QFETCH(bool, withList);
        PayBackVC *toCome = page(openPlan(), 0);
        QVERIFY(settled(toCome, 10));
        const QString firstTitle = toCome->tableView()->paymentRecordList().front().title();
        const QJsonArray three{m_app->account().repayPlan.at(0), m_app->account().repayPlan.at(1),
                               m_app->account().repayPlan.at(2)};
        // Either a list without any page number or null data.
        m_app->server().setOverride(kPlan, SandboxServer::ok(withList ? QJsonValue(QJsonObject{{"list", three}})
                                                                      : QJsonValue(QJsonValue::Null)));
        const qsizetype asked = m_app->server().requestsTo(kPlan).size();
        // A pull-up or a refresh; either answer must be dropped.
        if (pullUp)
            toCome->tableView()->requestMoreData();
        else
            toCome->tableView()->refreshData();
        // Waits for the request to be sent, then for the answer to be handled.
        QVERIFY(QTest::qWaitFor([&] { return m_app->server().requestsTo(kPlan).size() > asked; }, 5000));
        QVERIFY(settled(toCome, 10));
        QVERIFY(!toCome->tableView()->isEmptyViewVisible());
        // The ten rows and their first title stay, and no empty view shows.
        QCOMPARE(toCome->tableView()->paymentRecordList().front().title(), firstTitle);
    }

    void emptyFirstPage()
    {
        // With the plan emptied, the first page answers without rows and the empty view must show
        // its text and image name.
        m_app->account().repayPlan = QJsonArray();
        PayBackVC *toCome = page(openPlan(), 0);
        QVERIFY(QTest::qWaitFor([&] { return toCome->tableView()->isEmptyViewVisible(); }, 5000));
        QCOMPARE(toCome->tableView()->emptyText(), QStringLiteral("暂无回款记录"));
        QCOMPARE(toCome->tableView()->emptyImg(), QStringLiteral("empty_state_record"));
        screenshot(QStringLiteral("payback_empty"));
    }
};

QUORVEL_TEST_MAIN(TestPaybackPlan)
#include "tst_paybackplan.moc"
