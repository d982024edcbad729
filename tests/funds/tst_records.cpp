/*
 * Checks the record screens and the row view models they display. These are the recharge and
 * withdrawal lists, which share one segment container, and the fund flow list. Each test starts a
 * new App with its sandbox. List contents come from the sandbox account's stored logs, which tests
 * edit, or override per path, before opening a screen. The paged lists are driven through pages():
 * refresh asks for page 1 and loadMore for the next page. isRequestOut shows whether an answer is
 * still pending, so tests wait on it before reading counts or recorded request parameters.
 */
#include "FundsTestSupport.h"

#include "funds/FundsSegementVC.h"
#include "funds/MoneyRecordVC.h"
#include "funds/RechargeRecordVC.h"
#include "platform/NavigationController.h"
#include "platform/PagedContainer.h"
#include "platform/SegmentedControl.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "ui/NvTableView.h"

#include <QLabel>

#include <ctime>

using namespace FundsTest;

class TestRecords : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<App> m_app;

private Q_SLOTS:
    // Runs once before all tests. tzset makes the C library reread TZ, so later local-time
    // conversions use the pinned zone.
    void initTestCase()
    {
        // Times are shown in the device's zone; pin it so the expectations hold anywhere.
        qputenv("TZ", "Asia/Shanghai");
        // Without this call, the new TZ value might not reach time conversions already set up in
        // the process.
        tzset();
    }
    void init()
    {
        m_app = std::make_unique<App>();
        QVERIFY(m_app->sandbox->isRunning());
    }
    void cleanup() { m_app.reset(); }

    void rowViewModels()
    {
        RechargeRecordModel recharge;
        recharge.money = 50000;
        recharge.addTime = 1717200000999; // 2024-06-01 00:00:00.999 UTC; the milliseconds are dropped
        recharge.statusStr = QStringLiteral("成功");
        // Recharge amounts are grouped, with two decimals and a leading plus: 50000 becomes
        // +50,000.00. The millisecond time shows eight hours past its UTC value in the pinned
        // zone.
        const RechargeRecordListCellModel in(recharge);
        QCOMPARE(in.money, QStringLiteral("+50,000.00"));
        QCOMPARE(in.addTime, QStringLiteral("2024-06-01 08:00:00"));
        QCOMPARE(in.statusStr, QStringLiteral("成功"));
        CashRecordModel cash;
        cash.money = 50000;
        // The same amount on a cash record gets a minus sign instead.
        QCOMPARE(RechargeRecordListCellModel(cash).money, QStringLiteral("-50,000.00"));

        MoneyRecordModel flow;
        flow.name = QStringLiteral("充值");
        flow.money = 12345.5;
        flow.remark = QStringLiteral("快捷充值<br/>中国工商银行 尾号0123");
        // Fund flow rows are not grouped and end in 元: 12345.5 becomes 12345.50元. The <br/> in the
        // remark becomes a newline in content.
        MoneyRecordTableViewCellViewModel row(flow);
        QCOMPARE(row.money, QStringLiteral("12345.50元"));
        QCOMPARE(row.content, QStringLiteral("快捷充值\n中国工商银行 尾号0123"));
        // At a 375-point width, a collapsed row is exactly 75 high.
        QCOMPARE(row.cellHeight(375), 75.0);
        row.isExpended = true;
        QVERIFY(row.cellHeight(375) > 75.0 + 8 + 35 + 20); // two lines at 13 points
    }

    void rechargeAndWithdrawRecords()
    {
        auto *container = qobject_cast<RechargeRecordSegementVC *>(
            MyAccountPageJumpMethod::jumpToRechargeRecordSegementVCFromVC(m_app->root));
        QVERIFY(container);
        // Both pages are the same controller class; only cashRecord() tells them apart, false for
        // recharges and true for withdrawals.
        auto *recharges = qobject_cast<RechargeRecordVC *>(container->pagedContainer()->page(0));
        auto *withdrawals = qobject_cast<RechargeRecordVC *>(container->pagedContainer()->page(1));
        QVERIFY(recharges && withdrawals);
        QVERIFY(!recharges->cashRecord());
        QVERIFY(withdrawals->cashRecord());
        QTRY_COMPARE_WITH_TIMEOUT(recharges->pages()->count(), 3, 5000);
        // Newest first: the quick recharge of three days ago, then the earlier ones.
        QCOMPARE(recharges->pages()->cellModelAt(0).money, QStringLiteral("+5,000.00"));
        QCOMPARE(recharges->pages()->cellModelAt(1).money, QStringLiteral("+50,000.00"));
        QCOMPARE(recharges->pages()->cellModelAt(2).money, QStringLiteral("+31,533.14"));
        screenshot(QStringLiteral("records-recharge"));
        // The withdrawal page fills only after its segment is shown and events are flushed.
        container->segementControl()->tapSegment(1);
        flushEvents();
        QTRY_COMPARE_WITH_TIMEOUT(withdrawals->pages()->count(), 1, 5000);
        QCOMPARE(withdrawals->pages()->cellModelAt(0).money, QStringLiteral("-2,000.00"));
        QCOMPARE(withdrawals->tableView()->emptyText(), QStringLiteral("暂无提现记录"));
    }

    // A failed first page shows no "no records" state; an empty one does.
    void emptyStateOnlyForEmptyFirstPage()
    {
        // The override answers HTTP 200 with an error envelope. The list must then show the
        // network problem view, not the empty state.
        m_app->server().setOverride(QStringLiteral("/app/account/rechargeLogList.html"),
                                    SandboxReply{200, SandboxServer::envelope(1005, QStringLiteral("系统繁忙"))});
        auto *container = qobject_cast<RechargeRecordSegementVC *>(
            MyAccountPageJumpMethod::jumpToRechargeRecordSegementVCFromVC(m_app->root));
        QVERIFY(container);
        auto *recharges = qobject_cast<RechargeRecordVC *>(container->pagedContainer()->page(0));
        // Waits until both the request and the pull-to-refresh spinner have finished before
        // reading the state.
        QTRY_VERIFY_WITH_TIMEOUT(!recharges->pages()->isRequestOut() && !recharges->tableView()->isRefreshing(), 5000);
        QVERIFY(!recharges->pages()->isShowingEmptyState());
        QVERIFY(recharges->networkProblemView() && recharges->networkProblemView()->isVisible());

        m_app->server().clearOverrides();
        // With the overrides gone and the account's logs emptied, page 1 is truly empty, so the
        // empty text does show.
        m_app->account().rechargeLogs = QJsonArray();
        recharges->pages()->refresh();
        QTRY_VERIFY_WITH_TIMEOUT(recharges->pages()->isShowingEmptyState(), 5000);
        QCOMPARE(recharges->tableView()->emptyText(), QStringLiteral("暂无充值记录"));

        // A successful answer without a list is an empty page, not a network problem.
        m_app->server().setOverride(QStringLiteral("/app/account/rechargeLogList.html"), SandboxServer::ok(QJsonObject{}));
        recharges->pages()->refresh();
        QTRY_VERIFY_WITH_TIMEOUT(!recharges->pages()->isRequestOut(), 5000);
        QVERIFY(recharges->pages()->isShowingEmptyState());
        QVERIFY(!recharges->networkProblemView() || !recharges->networkProblemView()->isVisible());
    }

    // Past the last page the page number steps back: the next pull-up asks
    // for the same page again, and the rows stay.
    void emptyLaterPageIsAskedAgain()
    {
        auto *container = qobject_cast<RechargeRecordSegementVC *>(
            MyAccountPageJumpMethod::jumpToRechargeRecordSegementVCFromVC(m_app->root));
        QVERIFY(container);
        auto *recharges = qobject_cast<RechargeRecordVC *>(container->pagedContainer()->page(0));
        QTRY_COMPARE_WITH_TIMEOUT(recharges->pages()->count(), 3, 5000); // the whole list on page 1
        // Each pull-up is waited out before the next one. The recorded page parameters come out 1,
        // 2, 2: page 2 was empty, so the page number stepped back and the second pull-up asked for
        // page 2 again instead of 3.
        for (int pull = 0; pull < 2; ++pull) {
            recharges->pages()->loadMore();
            QTRY_VERIFY_WITH_TIMEOUT(!recharges->pages()->isRequestOut(), 5000);
        }
        QStringList pages;
        for (const SandboxRequest &request : m_app->server().requestsTo(QStringLiteral("/app/account/rechargeLogList.html")))
            pages << request.params.value(QStringLiteral("page"));
        QCOMPARE(pages, (QStringList{"1", "2", "2"}));
        QCOMPARE(recharges->pages()->count(), 3);
        QVERIFY(!recharges->pages()->isShowingEmptyState());
    }

    // Switching segments shows each page as it was; coming back to the
    // screen reloads page 1 of the segment on show.
    void switchingKeepsAppearingReloads()
    {
        auto *container = qobject_cast<RechargeRecordSegementVC *>(
            MyAccountPageJumpMethod::jumpToRechargeRecordSegementVCFromVC(m_app->root));
        QVERIFY(container);
        auto *recharges = qobject_cast<RechargeRecordVC *>(container->pagedContainer()->page(0));
        auto *withdrawals = qobject_cast<RechargeRecordVC *>(container->pagedContainer()->page(1));
        const QString rechargePath = QStringLiteral("/app/account/rechargeLogList.html");
        const QString cashPath = QStringLiteral("/app/account/cashLogList.html");
        // Counts requests per path, reading the live App by reference on each call.
        auto asked = [&](const QString &path) { return int(m_app->server().requestsTo(path).size()); };
        QTRY_COMPARE_WITH_TIMEOUT(recharges->pages()->count(), 3, 5000);
        // Only the shown recharge segment loaded on open; the withdrawal path has not been asked
        // yet.
        QCOMPARE(asked(cashPath), 0);

        container->segementControl()->tapSegment(1); // a page never loaded loads
        flushEvents();
        QTRY_COMPARE_WITH_TIMEOUT(withdrawals->pages()->count(), 1, 5000);
        // Switching away and back loads neither page again, so each path stays at one request.
        container->segementControl()->tapSegment(0);
        flushEvents();
        container->segementControl()->tapSegment(1);
        flushEvents();
        QTRY_VERIFY_WITH_TIMEOUT(!recharges->pages()->isRequestOut() && !withdrawals->pages()->isRequestOut(), 5000);
        QCOMPARE(asked(rechargePath), 1);
        QCOMPARE(asked(cashPath), 1);

        // Pushing and popping another controller makes the container appear again. Only the
        // segment on screen (withdrawals) reloads: the cash path goes to 2 while the recharge path
        // stays at 1.
        container->navigationController()->push(new ViewController, false);
        flushEvents();
        container->navigationController()->pop(false);
        flushEvents();
        QTRY_COMPARE_WITH_TIMEOUT(asked(cashPath), 2, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!withdrawals->pages()->isRequestOut(), 5000);
        QCOMPARE(asked(rechargePath), 1);
    }

    void fundFlowPagesAndExpands()
    {
        // A withdrawal record whose remark contains <br/> is put first, so the list holds a row
        // with two-line content to expand.
        m_app->account().moneyRecords.prepend(QJsonObject{{"name", "提现"}, {"money", 1000}, {"addTime", qint64(1717200000000)},
                                                           {"remark", "提现至中国工商银行 尾号0123<br/>实时提现，手续费1元"}});
        auto *screen = qobject_cast<MoneyRecordVC *>(MyAccountPageJumpMethod::jumpToMoneyRecordVCFromVC(m_app->root));
        QVERIFY(screen);
        flushEvents();
        MoneyRecordTableView *table = screen->tableView();
        // Page 1 brings 10 rows and page 2 adds 3, for 13. A further pull-up adds none and drops
        // none.
        QTRY_COMPARE_WITH_TIMEOUT(table->pages()->count(), 10, 5000);
        table->pages()->loadMore();
        QTRY_COMPARE_WITH_TIMEOUT(table->pages()->count(), 13, 5000);
        // Past the last page nothing is added and nothing is lost.
        table->pages()->loadMore();
        QTRY_VERIFY_WITH_TIMEOUT(!table->pages()->isRequestOut(), 5000);
        QCOMPARE(table->pages()->count(), 13);

        int withBreak = -1;
        // Finds the first row whose raw content still holds the <br/> marker, the one that expands
        // to more than one line.
        for (int i = 0; i < table->pages()->count(); ++i) {
            if (table->pages()->rows().at(size_t(i)).rawContent.contains(QStringLiteral("<br/>"))) {
                withBreak = i;
                break;
            }
        }
        QVERIFY(withBreak >= 0);
        table->scrollToRow(IndexPath(0, withBreak), TableView::ScrollPosition::Top);
        // isExpendedCell toggles the row. This call expands it past 75 and shows the content view
        // with a newline; the later call collapses it back to exactly 75.
        table->isExpendedCell(withBreak);
        flushEvents();
        QVERIFY(table->rectForRow(IndexPath(0, withBreak)).height() > 75);
        auto *cell = qobject_cast<MoneyRecordTableViewCell *>(table->cellForRowAt(IndexPath(0, withBreak)));
        QVERIFY(cell);
        QVERIFY(cell->contentV()->isVisibleTo(cell));
        QVERIFY(cell->contentLabel()->text().contains(QLatin1Char('\n')));
        screenshot(QStringLiteral("records-fundflow"));
        table->isExpendedCell(withBreak);
        QCOMPARE(table->rectForRow(IndexPath(0, withBreak)).height(), 75);

        // A pull-down brings page 1 back with every row collapsed.
        table->isExpendedCell(0);
        table->pages()->refresh();
        QTRY_COMPARE_WITH_TIMEOUT(table->pages()->count(), 10, 5000);
        QVERIFY(!table->pages()->rows().front().isExpended);
    }
};

QUORVEL_TEST_MAIN(TestRecords)
#include "tst_records.moc"
