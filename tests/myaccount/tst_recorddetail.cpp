/*
 * Tests the investment record detail screen in two layers. The view model's free functions turn a
 * loan record or a bought claim into the info page's sections and the payback page's summary and
 * periods. The view controller is opened through the account page jump against a sandbox server.
 * Each test gets a fresh logged-on App from init() and drops it in cleanup(). The fixtures below
 * give fixed models whose figures the expectations are worked from, and the zone is pinned once so
 * dates read the same everywhere.
 */
#include "RecordsTestSupport.h"

#include "core/NvMoney.h"
#include "myaccount/InvestRecordDetailVC.h"
#include "myaccount/InvestRecordDetailViewModel.h"
#include "myaccount/RecordPagingView.h"
#include "platform/Button.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "ui/NvTableView.h"

#include <QJsonArray>

#include <ctime>
#include <limits>

using namespace RecordsTest;
namespace VM = InvestRecordDetailViewModel;

namespace {

// Milliseconds in a day, used to space the fixture periods 30 days apart.
constexpr qint64 kDayMs = 24LL * 3600 * 1000;
const qint64 kT0 = 1717200000000LL; // a period's payback time: 2024-06-01 08:00:00 in Shanghai

// Builds one period per status, in order, each for 100.5 with its index as "period". Period i is
// paid back i × 30 days after kT0, so index 2 falls 60 days on, at 2024-07-31 08:00:00 in
// Shanghai. An empty list gives an empty array.
QJsonArray periods(const QList<int> &statuses)
{
    QJsonArray list;
    for (int i = 0; i < statuses.size(); ++i)
        list.append(QJsonObject{{"addTime", double(kT0 + i * 30 * kDayMs)}, {"amount", 100.5}, {"status", statuses.at(i)}, {"period", i}});
    return list;
}

// A loan record whose profit splits as 287.5 received plus 3,162.5 to collect, which makes 3,450
// in all.
InvestRecordDetailModel loanRecord(qint64 status)
{
    InvestRecordDetailModel m;
    m.id = "88001";
    m.uuid = "u-1";
    m.name = QStringLiteral("安鑫计划");
    m.money = 30000;
    m.status = status;
    m.statusStr = QStringLiteral("答复状态");
    m.apr = 11.5;
    m.repaymentType = 2;
    m.totalProfit = 3450;
    m.profitYet = 287.5;
    m.collectProfit = 3162.5;
    // The first period is received (status 1) and the second is still open (status 0).
    m.collections = periods({1, 0});
    return m;
}

// A bought claim of 5,000 with three periods, the first received; its payback total works out to
// 5,000 + 335.44 + 47.92 = 5,383.36.
BondBoughtItemDetailModel boughtClaim()
{
    BondBoughtItemDetailModel m;
    m.id = "5001";
    m.uuid = "u-2";
    m.statusStr = QStringLiteral("回款中");
    m.bondMoney = 5000;
    m.offPrice = 50;
    m.borrowApr = 11.5;
    m.earnedMoney = 47.92;
    m.toCollectMoney = 335.44;
    m.repayType = 4;
    m.addTime = kT0;
    m.logList = periods({1, 0, 0});
    return m;
}

QStringList titles(const VM::Section &section)
{
    QStringList out;
    for (const VM::Row &row : section)
        out << row.title;
    return out;
}

} // namespace

class TestRecordDetail : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<App> m_app;

    // Puts the tender id in the "tenderId" scene context before jumping, since the detail reads it
    // from there. It returns null when the jump yields no InvestRecordDetailVC or the first table
    // has no data within 5 s; callers QVERIFY the result.
    InvestRecordDetailVC *openDetail(qint64 productType, const QString &tenderId, const QString &status)
    {
        m_app->showRoot();
        NvSceneContext::contextWithId(QStringLiteral("tenderId"))->setObject(tenderId, QStringLiteral("tenderId"));
        auto *detail = qobject_cast<InvestRecordDetailVC *>(
            MyAccountPageJumpMethod::jumpToInvestRecordDetailVCFromVC(m_app->root, productType, status));
        // Runs posted events so the detail's request is sent before the wait starts.
        flushEvents();
        if (!detail || !QTest::qWaitFor([&] { return !detail->firstTableDataArray().empty(); }, 5000))
            return nullptr;
        return detail;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Dates are shown in the device's zone; pin it so the expectations hold anywhere.
        qputenv("TZ", "Asia/Shanghai");
        // Makes the C runtime read the new TZ now; otherwise the zone loaded earlier would still
        // apply.
        tzset();
    }
    void init()
    {
        // Each test starts from a new App whose sandbox must be running, logged on before any
        // screen opens.
        m_app = std::make_unique<App>();
        QVERIFY(m_app->sandbox->isRunning());
        m_app->logOn();
    }
    // Dropping the App here keeps one test's state out of the next.
    void cleanup() { m_app.reset(); }

    // The investment page's rows per record kind.
    void investmentRows_data()
    {
        QTest::addColumn<bool>("bought");
        QTest::addColumn<qint64>("status");
        QTest::addColumn<QStringList>("expected");
        // Ten rows while repaid, seven otherwise, eight for a claim of any status; the screen
        // tests check the same counts.
        const QStringList repaying{"状态", "金额", "优惠", "年化利率", "已收收益", "待收收益", "还款方式", "投资时间", "计息起始日", "到期日"};
        const QStringList other{"状态", "金额", "优惠", "年化利率", "待收收益", "还款方式", "投资时间"};
        const QStringList claim{"状态", "债权金额", "优惠", "年化利率", "已收收益", "待收收益", "还款方式", "转入时间"};
        QTest::newRow("loan product being repaid") << false << qint64(1) << repaying;
        QTest::newRow("loan product on sale") << false << qint64(0) << other;
        QTest::newRow("loan product status 2") << false << qint64(2) << other;
        QTest::newRow("bought claim") << true << qint64(1) << claim;
        QTest::newRow("bought claim, other status") << true << qint64(3) << claim;
    }
    void investmentRows()
    {
        QFETCH(bool, bought);
        QFETCH(qint64, status);
        QFETCH(QStringList, expected);
        BondBoughtItemDetailModel claim = boughtClaim();
        claim.status = status;
        // A claim is passed alone, while a loan also takes the list's status text.
        const auto sections = bought ? VM::firstTitleArrayWithData(claim)
                                     : VM::firstTitleArrayWithData(loanRecord(status), QStringLiteral("回款中"));
        // Section 0 holds only the title row; section 1 holds the record's rows.
        QCOMPARE(sections.size(), size_t(2));
        QCOMPARE(titles(sections.at(0)), QStringList{QStringLiteral("标题")});
        QCOMPARE(titles(sections.at(1)), expected);
        // Payback page: a loan product shows it only while being repaid.
        QCOMPARE(bought ? VM::secondTalbeViewData(claim).empty : VM::secondTalbeViewData(loanRecord(status)).empty,
                 !bought && status != 1);
    }

    void investmentValues()
    {
        // The rows of a loan being repaid, read by index in the ten-row order.
        const auto loan = VM::firstTitleArrayWithData(loanRecord(1), QStringLiteral("回款中")).at(1);
        QCOMPARE(loan.at(0), (VM::Row{"状态", "回款中"}));
        // Money is shown with thousands separators, two decimals and 元.
        QCOMPARE(loan.at(1), (VM::Row{"金额", "30,000.00元"}));
        QCOMPARE(loan.at(3), (VM::Row{"年化利率", "11.50%"}));
        QCOMPARE(loan.at(6), (VM::Row{"还款方式", "一次性还款"}));
        // Without a list status the answer's own text shows.
        QCOMPARE(VM::firstTitleArrayWithData(loanRecord(1), QString()).at(1).at(0).data, QStringLiteral("答复状态"));
        BondBoughtItemDetailModel claim = boughtClaim();
        // A claim's title row carries no text.
        QCOMPARE(VM::firstTitleArrayWithData(claim).at(0).at(0).data, QString());
        // The claim's addTime kT0 is shown as a date only, in the pinned zone.
        QCOMPARE(VM::firstTitleArrayWithData(claim).at(1).at(7), (VM::Row{"转入时间", "2024-06-01"}));
    }

    // For a loan the total is money + totalProfit and c is unused; for a claim it is bondMoney +
    // toCollectMoney + earnedMoney.
    void paybackTotal_data()
    {
        QTest::addColumn<bool>("bought");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("c");
        QTest::addColumn<QString>("expected");
        QTest::newRow("loan: principal and profit") << false << 30000.0 << 3450.0 << 0.0 << "33,450.00元";
        // In doubles 0.1 + 0.2 is 0.30000000000000004; the total must still read 0.30.
        QTest::newRow("loan: cents add exactly") << false << 0.1 << 0.2 << 0.0 << "0.30元";
        QTest::newRow("loan: large") << false << 99999999.99 << 0.01 << 0.0 << "100,000,000.00元";
        QTest::newRow("claim: amount, to collect and earned") << true << 5000.0 << 335.44 << 47.92 << "5,383.36元";
        // Three times 0.125 is 0.375. The expected 0.39 is three times 0.13, so each amount is
        // rounded half up to cents before the sum.
        QTest::newRow("claim: halves of cents") << true << 0.125 << 0.125 << 0.125 << "0.39元";
    }
    void paybackTotal()
    {
        QFETCH(bool, bought);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, c);
        QFETCH(QString, expected);
        VM::PaybackPage page;
        if (bought) {
            BondBoughtItemDetailModel m = boughtClaim();
            m.bondMoney = a;
            m.toCollectMoney = b;
            m.earnedMoney = c;
            page = VM::secondTalbeViewData(m);
        } else {
            // Status 1 is used because only a loan being repaid has a payback page.
            InvestRecordDetailModel m = loanRecord(1);
            m.money = a;
            m.totalProfit = b;
            page = VM::secondTalbeViewData(m);
        }
        QCOMPARE(page.summary.at(0), (VM::Row{"回款总额", expected}));
    }

    // Summary rows, in order: the total, the next payback time (only while a period is open), the
    // period count, and the received count. For {1, 1, 0, 0} the first open index is 2, which is
    // 60 days after kT0: 2024-07-31.
    void paybackSummary_data()
    {
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QStringList>("rows");
        const QString next = QStringLiteral("下期回款时间=");
        QTest::newRow("two received, two open") << QList<int>{1, 1, 0, 0}
            << QStringList{"回款总额", next + "2024-07-31", "总期数=4期", "已回款=2期"};
        QTest::newRow("all received") << QList<int>{1, 1} << QStringList{"回款总额", "总期数=2期", "已回款=2期"};
        QTest::newRow("no periods") << QList<int>{} << QStringList{"回款总额", "总期数=0期", "已回款=0期"};
        // Status 2 counts toward the total periods but neither as received nor as open, so no next
        // time is shown.
        QTest::newRow("status 2 is neither repaid nor open") << QList<int>{1, 2} << QStringList{"回款总额", "总期数=2期", "已回款=1期"};
    }
    void paybackSummary()
    {
        QFETCH(QList<int>, statuses);
        QFETCH(QStringList, rows);
        InvestRecordDetailModel m = loanRecord(1);
        m.collections = periods(statuses);
        const VM::PaybackPage page = VM::secondTalbeViewData(m);
        QStringList shown;
        for (const VM::Row &row : page.summary)
            shown << (row.title == QStringLiteral("回款总额") ? row.title : row.title + QLatin1Char('=') + row.data);
        QCOMPARE(shown, rows);
        // Every period is listed whatever its status.
        QCOMPARE(int(page.periods.size()), int(statuses.size()));
    }

    void timelineCells()
    {
        InvestRecordDetailModel m = loanRecord(1);
        // In the cells status 2 reads 已收款, though the summary does not count it as received.
        m.collections = periods({1, 2, 0});
        const VM::PaybackPage page = VM::secondTalbeViewData(m);
        CollectionRecordTableViewCell cell;
        QStringList shown;
        for (int i = 0; i < 3; ++i) {
            // One cell is reused across rows, as a table reuses it. The shown number is the period
            // field plus one: field 0 reads 第1期.
            cell.dataWithDict(page.periods.at(i), IndexPath(1, i));
            shown << cell.rightRemarkLabel()->text() + QLatin1Char(' ') + cell.bottomRemarkLabel()->text();
            // Only the first row hides its top line and shows the first dot.
            QCOMPARE(cell.topLine()->isHidden(), i == 0);
            QCOMPARE(cell.showsFirstDot(), i == 0);
        }
        QCOMPARE(shown, (QStringList{"第1期 已收款", "第2期 已收款", "第3期 未收款"}));
        // After the loop the cell holds the last row: 100.5 shown as 100.50, at kT0 plus 60 days.
        QCOMPARE(cell.moneyLabel()->text(), QStringLiteral("100.50"));
        QCOMPARE(cell.timeLabel()->text(), QStringLiteral("2024-07-31 08:00:00"));
        // The last period a count holds is shown one up, not wrapped.
        InvestRecordDetailCollectionItemModel last = page.periods.at(2);
        // INT_MAX plus one is 2147483648, which only arithmetic wider than int can show.
        last.period = std::numeric_limits<int>::max();
        cell.dataWithDict(last, IndexPath(1, 2));
        QCOMPARE(cell.rightRemarkLabel()->text(), QStringLiteral("第2147483648期"));
    }

    void loanRecordAgainstTheSandbox()
    {
        InvestRecordDetailVC *detail = openDetail(0, QStringLiteral("88001"), QStringLiteral("回款中"));
        QVERIFY(detail);
        // Opening the detail consumes the tender id context.
        QVERIFY(!NvSceneContext::findContextWithId(QStringLiteral("tenderId")));
        QCOMPARE(m_app->server().requestsTo(QStringLiteral("/app/account/investRecordDetail.html")).last().params.value("id"),
                 QStringLiteral("88001"));
        TableView *first = detail->firstTableView();
        QCOMPARE(first->numberOfSections(), 2);
        // Ten rows, as for a loan being repaid.
        QCOMPARE(first->numberOfRows(1), 10);
        TableViewCell *title = cellAt(first, 0, 0);
        QVERIFY(title);
        QCOMPARE(title->textLabel()->text(), QStringLiteral("标题"));
        QCOMPARE(title->detailTextLabel()->text(), QStringLiteral("安鑫计划QV2405005"));
        QCOMPARE(title->accessoryType(), TableViewCell::AccessoryType::DisclosureIndicator);
        screenshot(QStringLiteral("recorddetail_loan_info"));

        // The seeded periods add up to the principal and the whole profit:
        // 30,000 lent at 11.5 %, its interest paid monthly, 287.50 twelve
        // times: 3,450.00, the principal with the last.
        const VM::PaybackPage &page = detail->collectionArray();
        QCOMPARE(page.summary.at(0), (VM::Row{"回款总额", "33,450.00元"}));
        // Summed in integer cents so that double rounding cannot drift: 3,345,000 cents is
        // 33,450.00.
        qint64 sum = 0;
        for (const auto &period : page.periods)
            sum += NvMoney::cents(period.amount);
        QCOMPARE(sum, qint64(3345000));

        // Tapping the second title scrolls to the payback page.
        Button *second = detail->headerView()->buttons().at(1);
        QTest::mouseClick(second, Qt::LeftButton);
        // The payback page is page 1, so its offset is one page width.
        QCOMPARE(detail->scrollView()->contentOffsetX(), detail->scrollView()->pageWidth());
        QVERIFY(second->isSelected());
        QCOMPARE(detail->secondTableView()->numberOfRows(1), 12);
        QVERIFY(!detail->secondTableView()->isEmptyViewVisible());
        screenshot(QStringLiteral("recorddetail_loan_payback"));
        // Swiping back by hand selects the first title.
        detail->scrollView()->setContentOffsetX(0);
        QVERIFY(detail->headerView()->buttons().at(0)->isSelected());

        // The title row opens the product.
        first->tapRow(IndexPath(0, 0));
        flushEvents();
        ViewController *product = m_app->top();
        QCOMPARE(product->objectName(), QStringLiteral("ProductDetailVC"));
        // The product opens with the same module type the detail was opened with: 0 here, 1 for a
        // claim.
        QCOMPARE(product->property("moduleType").toLongLong(), 0);
        auto context = NvSceneContext::findContextWithId(QStringLiteral("detailBorrowId"));
        QVERIFY(context);
        // The product reads the detail's uuid from the "detailBorrowId" context; a loan sets no
        // bondId.
        QCOMPARE(context->stringForKey(QStringLiteral("detailBorrowId")), detail->uuid());
        QVERIFY(!context->objectForKey(QStringLiteral("bondId")).isValid());
    }

    void recordOnSaleHasNoPaybackPage()
    {
        InvestRecordDetailVC *detail = openDetail(0, QStringLiteral("88003"), QStringLiteral("投标中"));
        QVERIFY(detail);
        // Seven rows, as for any status but repaying.
        QCOMPARE(detail->firstTableView()->numberOfRows(1), 7);
        QCOMPARE(detail->secondTableView()->numberOfSections(), 0);
        QVERIFY(detail->secondTableView()->isEmptyViewVisible());
        QCOMPARE(detail->secondTableView()->emptyText(), QStringLiteral("暂无回款信息"));
        // Moves to the payback page so the screenshot shows its empty view.
        detail->selectAtIndex(1);
        screenshot(QStringLiteral("recorddetail_onsale_payback"));
    }

    // An investment made in this session has a record before its product
    // is repaid; its detail comes from the record and the product.
    void freshInvestmentHasADetail()
    {
        // The new record carries no uuid of its own. The detail's name and uuid come from the
        // market's first product.
        const QJsonObject product = m_app->state().market.products.at(0).toObject();
        m_app->account().investRecords.prepend(QJsonObject{{"name", product.value("name")}, {"money", 1000.0},
                                                          {"starTime", QDateTime::currentMSecsSinceEpoch()},
                                                          {"status", 0}, {"statusStr", "投标中"}, {"id", "88100"}});
        InvestRecordDetailVC *detail = openDetail(0, QStringLiteral("88100"), QStringLiteral("投标中"));
        QVERIFY(detail);
        QCOMPARE(detail->firstTableDataArray().at(0).at(0).data, product.value("name").toString());
        QCOMPARE(detail->firstTableView()->numberOfRows(1), 7);
        QCOMPARE(detail->uuid(), product.value("uuid").toString());
        QVERIFY(detail->secondTableView()->isEmptyViewVisible());
    }

    void boughtClaimAgainstTheSandbox()
    {
        InvestRecordDetailVC *detail = openDetail(1, QStringLiteral("99001"), QStringLiteral("回款中"));
        QVERIFY(detail);
        // A claim is fetched from its own endpoint with a tender_id parameter.
        QCOMPARE(m_app->server().requestsTo(QStringLiteral("/app/bond/boughDetail.html")).last().params.value("tender_id"),
                 QStringLiteral("99001"));
        QCOMPARE(detail->firstTableView()->numberOfRows(1), 8);
        // 5,000 of a loan paying 11.5 % monthly, bought in its second period:
        // eleven periods share the 527.08 of interest the form quoted (its
        // earnings and the accrued interest), the principal with the last.
        const VM::PaybackPage &page = detail->collectionArray();
        QCOMPARE(page.summary.at(0).data, QStringLiteral("5,527.08元"));
        qint64 sum = 0;
        for (const auto &period : page.periods)
            sum += NvMoney::cents(period.amount);
        // 552,708 cents is the 5,527.08 shown as the total.
        QCOMPARE(sum, qint64(552708));
        QCOMPARE(detail->bondId(), QStringLiteral("5001"));
        detail->firstTableView()->tapRow(IndexPath(0, 0));
        flushEvents();
        QCOMPARE(m_app->top()->property("moduleType").toLongLong(), 1);
        auto context = NvSceneContext::findContextWithId(QStringLiteral("detailBorrowId"));
        QVERIFY(context);
        // For a claim the context also carries the bond id.
        QCOMPARE(context->stringForKey(QStringLiteral("bondId")), QStringLiteral("5001"));
    }

    void failedAnswerLeavesBothPagesEmpty()
    {
        m_app->showRoot();
        // Every detail request fails, so openDetail would return null; this test opens the screen
        // by hand.
        m_app->server().setOverride(QStringLiteral("/app/account/investRecordDetail.html"),
                                    SandboxServer::fail(1004, QStringLiteral("投资记录不存在")));
        NvSceneContext::contextWithId(QStringLiteral("tenderId"))->setObject(QStringLiteral("1"), QStringLiteral("tenderId"));
        auto *detail = qobject_cast<InvestRecordDetailVC *>(
            MyAccountPageJumpMethod::jumpToInvestRecordDetailVCFromVC(m_app->root, 0, QString()));
        QVERIFY(detail);
        QVERIFY(QTest::qWaitFor([&] { return m_app->requestCount(QStringLiteral("/app/account/investRecordDetail.html")) == 1; }, 5000));
        // A short wait lets the failure reply be handled before the tables are checked.
        QTest::qWait(50);
        QCOMPARE(detail->firstTableView()->numberOfSections(), 0);
        QCOMPARE(detail->secondTableView()->numberOfSections(), 0);
        // Unlike an on-sale record, a failed load leaves the empty view hidden.
        QVERIFY(!detail->secondTableView()->isEmptyViewVisible());
    }
};

QUORVEL_TEST_MAIN(TestRecordDetail)
#include "tst_recorddetail.moc"
