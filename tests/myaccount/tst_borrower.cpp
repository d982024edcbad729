/*
 * Tests the repayment and loan screens in two halves. The first half checks view models directly:
 * selected totals, instalment texts, progress text and header layout. The second half opens real
 * screens from the root through MyAccountPageJumpMethod. Each test gets a fresh App and a manual
 * clock, so timed work such as the overview's delayed fill runs only when Clock::advance steps
 * past it. BorrowSpy takes the loan table's delegate slot and counts its requests for new data.
 * Screen figures such as 25,516.00 come from the bundled samples.
 */
#include "RecordsTestSupport.h"

#include "myaccount/BorrowDetailViewController.h"
#include "myaccount/BorrowTableView.h"
#include "myaccount/LoanManageVC.h"
#include "myaccount/RepaymentViewController.h"
#include "platform/Button.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "ui/CircleView.h"

using namespace RecordsTest;

namespace {

// The model takes overdue interest before the amount, the reverse of this helper's parameter
// order. The time has a fractional part, but instalmentTexts compares only its date.
RepaymentModel instalment(double money, double overdue = 0, qint64 period = 1)
{
    return RepaymentModel{QStringLiteral("借款"), Count(period), TimeNumber(1720972800.75), Yuan(overdue), Yuan(money)};
}

// Records what the loan table asks of its screen.
class BorrowSpy : public BorrowTableViewDelegate
{
public:
    // Only counts calls; deepPullAsksOncePerLoad uses the count to prove at most one request per
    // load.
    void borrowTableViewRequestNewData(BorrowTableView *) override { ++requests; }
    int requests = 0;
};

} // namespace

class TestBorrower : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<App> m_app;

    RepaymentViewController *openRepayment()
    {
        m_app->showRoot();
        // Null if the jump yields something other than a RepaymentViewController, so callers
        // QVERIFY it.
        auto *screen = qobject_cast<RepaymentViewController *>(MyAccountPageJumpMethod::jumpToRepaymentViewControllerFromVC(m_app->root));
        flushEvents();
        return screen;
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<App>();
        // With a manual clock, timed work runs only when Clock::advance steps past it.
        Clock::setManual(true);
    }
    void cleanup() { m_app.reset(); }

    // --- Repayment -----------------------------------------------------------------

    void selectedTotal_data()
    {
        QTest::addColumn<QList<double>>("amounts");
        QTest::addColumn<QList<bool>>("ticked");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all ticked") << QList<double>{8541.67, 4216.33} << QList<bool>{true, true} << "已选：12,758.00元";
        QTest::newRow("one unticked") << QList<double>{8541.67, 4216.33} << QList<bool>{true, false} << "已选：8,541.67元";
        QTest::newRow("none ticked") << QList<double>{8541.67} << QList<bool>{false} << "已选：0.00元";
        QTest::newRow("no instalments") << QList<double>{} << QList<bool>{} << "已选：0.00元";
        // 0.1 + 0.2 + 0.7 in doubles need not be exactly 1.0, yet 1.00 must be shown.
        QTest::newRow("cents add exactly") << QList<double>{0.1, 0.2, 0.7} << QList<bool>{true, true, true} << "已选：1.00元";
        // 9,999,999.99 + 0.01 reaches eight integer digits and a third group separator.
        QTest::newRow("large") << QList<double>{9999999.99, 0.01} << QList<bool>{true, true} << "已选：10,000,000.00元";
    }
    void selectedTotal()
    {
        QFETCH(QList<double>, amounts);
        QFETCH(QList<bool>, ticked);
        QFETCH(QString, expected);
        RepaymentListModel list;
        for (double amount : amounts)
            list.repaymentList.push_back(instalment(amount, 12.5));
        const RepaymentTableViewViewModel rows(list);
        // Ticks are written through the pointer-like elements of the const model's list, so the
        // bottom model built next sees them.
        for (int i = 0; i < ticked.size(); ++i)
            rows.repaymentList().at(i)->isSelect = ticked.at(i);
        // Overdue interest is not part of the total.
        QCOMPARE(RepaymentBottomViewViewModel(rows.repaymentList()).totalNumberString(), expected);
    }

    void instalmentTexts()
    {
        const RepaymentCellViewModel row(instalment(4216.33, 36.5, 3));
        QVERIFY(row.isSelect);
        QCOMPARE(row.periodString(), QStringLiteral("第3期"));
        QCOMPARE(row.repaymentMoneyString(), QStringLiteral("4,216.33"));
        QCOMPARE(row.overdueInterestString(), QStringLiteral("36.50"));
        // Only the date is compared, in the local time that fromSecsSinceEpoch uses by default.
        QCOMPARE(row.repaymentTimeString(), QDateTime::fromSecsSinceEpoch(1720972800).toString(QStringLiteral("yyyy-MM-dd")));
    }

    void repaymentScreenTicksAndTotals()
    {
        RepaymentViewController *screen = openRepayment();
        QVERIFY(screen);
        QCOMPARE(screen->title(), QStringLiteral("还款"));
        RepaymentTableView *table = screen->tableview();
        QCOMPARE(table->numberOfRows(0), 4);
        QLabel *total = screen->bottomView()->showContentLabel();
        // Every instalment starts ticked: the bundled sample's whole total.
        QCOMPARE(total->text(), QStringLiteral("已选：25,516.00元"));
        screenshot(QStringLiteral("repayment_all"));

        // Row 2 carries overdue interest: it is 202 high against 162 for a plain row, and its
        // constraint is 15 against -5.
        RepaymentCell *overdue = qobject_cast<RepaymentCell *>(cellAt(table, 0, 2));
        QVERIFY(overdue);
        QCOMPARE(table->rectForRow(IndexPath(0, 2)).height(), 202);
        QCOMPARE(table->rectForRow(IndexPath(0, 0)).height(), 162);
        QCOMPARE(overdue->overdueInterestMoneyLabel()->text(), QStringLiteral("36.50"));
        QCOMPARE(overdue->hideOverdueLabelConstraint(), 15);
        RepaymentCell *plain = qobject_cast<RepaymentCell *>(cellAt(table, 0, 0));
        // An empty title and amount show the overdue part is hidden, not merely zero.
        QCOMPARE(plain->overdueInterestTitleLabel()->text(), QString());
        QCOMPARE(plain->overdueInterestMoneyLabel()->text(), QString());
        QCOMPARE(plain->hideOverdueLabelConstraint(), -5);
        QCOMPARE(plain->periodNumberLabel()->text(), QStringLiteral("第3期"));

        // Unticking lowers the total by that instalment at once; ticking restores it.
        QVERIFY(overdue->selectButton()->isSelected());
        QTest::mouseClick(overdue->selectButton(), Qt::LeftButton);
        QVERIFY(!overdue->selectButton()->isSelected());
        // 25,516.00 − 21,299.67 = 4,216.33, so unticking removed exactly row 2's amount.
        QCOMPARE(total->text(), QStringLiteral("已选：21,299.67元"));
        screenshot(QStringLiteral("repayment_one_unticked"));
        QTest::mouseClick(overdue->selectButton(), Qt::LeftButton);
        QCOMPARE(total->text(), QStringLiteral("已选：25,516.00元"));

        // A row opens the borrow detail.
        table->tapRow(IndexPath(0, 1));
        flushEvents();
        QVERIFY(qobject_cast<BorrowDetailViewController *>(m_app->top()));
    }

    void missingSampleGivesNoRows()
    {
        // A missing resource gives an empty list, not an error, and the total reads 0.00.
        const RepaymentTableViewViewModel rows = RepaymentSample::load(QStringLiteral(":/no/such.plist"));
        QCOMPARE(int(rows.repaymentList().size()), 0);
        QCOMPARE(RepaymentBottomViewViewModel(rows.repaymentList()).totalNumberString(), QStringLiteral("已选：0.00元"));
    }

    // --- Loan list ------------------------------------------------------------------

    void progressText_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("expected");
        QTest::newRow("placeholder") << 0.999 << "99.9%";
        // The percentage 12.3456 is cut to 12.34, not rounded to 12.35.
        QTest::newRow("cut, not rounded") << 0.123456 << "12.34%";
        // Trailing zeros are dropped: 0.5 shows as 50%, not 50.00%.
        QTest::newRow("half") << 0.5 << "50%";
        QTest::newRow("full") << 1.0 << "100%";
        QTest::newRow("none") << 0.0 << "0%";
    }
    void progressText()
    {
        QFETCH(double, progress);
        QFETCH(QString, expected);
        QCOMPARE(BorrowTableViewCellViewModel::progressText(progress), expected);
    }

    void headerLayout()
    {
        const double W = 375;
        // at() takes a scroll offset and a width. At -64 the header and image are 170 high, the
        // overview rests and the caption is opaque.
        const BorrowHeaderLayout rest = BorrowHeaderLayout::at(-64, W);
        QCOMPARE(rest.header, QRectF(0, 0, W, 170));
        QCOMPARE(rest.image, QRectF(0, 0, W, 170));
        QCOMPARE(*rest.overview, BorrowHeaderLayout::restingOverview(W));
        QCOMPARE(*rest.captionAlpha, 1.0);

        const BorrowHeaderLayout half = BorrowHeaderLayout::at(-18.5, W);
        // At -18.5 the card is (375 − 30) / 2 = 172.5 wide and the caption is fully transparent.
        QCOMPARE(half.overview->width(), (W - 30) / 2);
        QCOMPARE(*half.captionAlpha, 0.0);
        // Beyond half way the card keeps what it had.
        QVERIFY(!BorrowHeaderLayout::at(0, W).overview);

        // At -114, 50 past rest, the header moves up 50 and grows to 220 high, and the image is
        // scaled by 220 / 170 and centred.
        const BorrowHeaderLayout pulled = BorrowHeaderLayout::at(-114, W);
        QCOMPARE(pulled.header, QRectF(0, -50, W, 220));
        // The scale is single precision.
        const double scaled = double(float(220 / 170.0)) * W;
        // 220 / 170 ≈ 1.2941, times 375 ≈ 485.3 wide, so the image starts about 55.1 to the left.
        QCOMPARE(pulled.image.width(), scaled);
        QCOMPARE(pulled.image.x(), -(scaled - W) / 2);
        QCOMPARE(*pulled.captionAlpha, 1.0);

        const BorrowHeaderLayout pinned = BorrowHeaderLayout::at(100, W);
        QVERIFY(pinned.pinned);
        // At 100 the header is a 64-high strip at 100 + 64 = 164, with the image at 64 − 170 =
        // -106 so its bottom meets the strip's.
        QCOMPARE(pinned.header, QRectF(0, 164, W, 64));
        QCOMPARE(pinned.image, QRectF(0, -106, W, 170));
        QVERIFY(!BorrowHeaderLayout::at(42, W).pinned);
    }

    void deepPullAsksOncePerLoad()
    {
        BorrowTableView table;
        table.resize(375, 600);
        BorrowSpy spy;
        table.setBorrowTableViewDelegate(&spy);
        // Without a view model only the repayment row shows.
        QCOMPARE(table.numberOfRows(0), 1);
        QCOMPARE(table.numberOfRows(1), 0);
        // -150 is not deep enough to ask.
        table.scrollViewDidScroll(-150);
        QCOMPARE(spy.requests, 0);
        table.scrollViewDidScroll(-171);
        // -171 asks; -200 in the same pull does not ask again while isHadRequest stays set.
        table.scrollViewDidScroll(-200);
        QCOMPARE(spy.requests, 1);
        QVERIFY(table.isHadRequest());
        // Loading any view model, even an empty one, clears the flag so the next deep pull asks
        // again.
        table.loadViewModel(BorrowTableViewModel());
        QVERIFY(!table.isHadRequest());
        table.scrollViewDidScroll(-180);
        QCOMPARE(spy.requests, 2);
        // Pinned: a strip of 64 at the top of the list.
        table.scrollViewDidScroll(120);
        QCOMPARE(table.headerView()->height(), 64);
        QCOMPARE(table.headerView()->y(), table.viewport()->y());
    }

    void loanManagementScreen()
    {
        m_app->showRoot();
        auto *screen = qobject_cast<LoanManageVC *>(MyAccountPageJumpMethod::jumpToLoanManageFromVC(m_app->root));
        flushEvents();
        QVERIFY(screen);
        // The loan screen shows a translucent bar, which the repayment screen turns opaque further
        // down.
        QVERIFY(m_app->navigation->isBarTranslucent());
        BorrowTableView *table = screen->borrowTableView();
        QCOMPARE(table->numberOfRows(1), 3);
        QCOMPARE(table->overView()->leftTitle()->text(), QString());
        auto *loan = qobject_cast<BorrowTableViewCell *>(cellAt(table, 1, 0));
        QVERIFY(loan);
        QCOMPARE(loan->productTitle()->text(), QStringLiteral("test11111111"));
        QCOMPARE(loan->borrowMoney()->text(), QStringLiteral("150,000.00"));
        QCOMPARE(loan->hadBorrowMoney()->text(), QStringLiteral("8,000.00"));
        QCOMPARE(loan->progressLabel()->text(), QStringLiteral("99.9%"));
        // The circle's stroke end equals the loan's progress, 0.999.
        QCOMPARE(loan->circle()->strokeEnd(), 0.999);
        table->setContentOffset(0);
        screenshot(QStringLiteral("loanmanage_rest"));

        // A deep pull fills the overview a second later.
        table->scrollViewDidScroll(-200);
        // 0.9 s leaves the overview empty; a further 0.2 s passes one second and fills it.
        Clock::advance(0.9);
        QCOMPARE(table->overView()->leftNumber()->text(), QString());
        Clock::advance(0.2);
        QCOMPARE(table->overView()->leftTitle()->text(), QStringLiteral("在借金额(元)"));
        QCOMPARE(table->overView()->leftNumber()->text(), QStringLiteral("98,000"));
        QCOMPARE(table->overView()->rightNumber()->text(), QStringLiteral("100,000"));
        table->scrollViewDidScroll(table->phoneOffset());
        screenshot(QStringLiteral("loanmanage_overview"));

        // The repayment button opens the repayment screen; the bar turns opaque again.
        auto *head = qobject_cast<BorrowTableViewHeadCell *>(cellAt(table, 0, 0));
        QVERIFY(head);
        QTest::mouseClick(head->repaymentButton(), Qt::LeftButton);
        flushEvents();
        QVERIFY(qobject_cast<RepaymentViewController *>(m_app->top()));
        QVERIFY(!m_app->navigation->isBarTranslucent());
        // Popped without animation, so the translucent bar is back as soon as events are flushed.
        m_app->navigation->pop(false);
        flushEvents();
        QVERIFY(m_app->navigation->isBarTranslucent());
        // Coming back shows the empty overview again.
        QCOMPARE(table->overView()->leftTitle()->text(), QString());

        // Section 1, row 1 is a loan row; it opens the borrow detail.
        table->tapRow(IndexPath(1, 1));
        flushEvents();
        QVERIFY(qobject_cast<BorrowDetailViewController *>(m_app->top()));
    }

    void borrowDetail()
    {
        m_app->showRoot();
        auto *screen = qobject_cast<BorrowDetailViewController *>(
            MyAccountPageJumpMethod::jumpToBorrowDetailViewControllerFromVC(m_app->root));
        flushEvents();
        QVERIFY(screen);
        QCOMPARE(screen->title(), QStringLiteral("借款详情"));
        BorrowDetailTableView *table = screen->tableview();
        // Qualified so that the base class's argument-less numberOfSections is called.
        QCOMPARE(table->TableView::numberOfSections(), 3);
        auto *head = qobject_cast<BorrowDetailHeadCell *>(cellAt(table, 0, 0));
        QVERIFY(head);
        QCOMPARE(head->title()->text(), QStringLiteral("test"));
        QCOMPARE(head->borrowMoney()->text(), QStringLiteral("100,000.00"));
        QCOMPARE(head->hadBorrowMoney()->text(), QStringLiteral("50,000.00"));
        QStringList rows;
        for (int row = 0; row < 4; ++row) {
            TableViewCell *cell = cellAt(table, 1, row);
            // Each detail row is joined as title=value, so all four compare in one step.
            rows << cell->textLabel()->text() + QLatin1Char('=') + cell->detailTextLabel()->text();
        }
        QCOMPARE(rows, (QStringList{"状态=投资中", "借款类型=担保标", "年化利率=10%", "借款期限=90天"}));
        TableViewCell *records = cellAt(table, 2, 0);
        QCOMPARE(records->textLabel()->text(), QStringLiteral("还款记录"));
        QCOMPARE(records->detailTextLabel()->text(), QStringLiteral("3笔"));
        table->tapRow(IndexPath(2, 0));
        flushEvents();
        // Tapping the records row pushes nothing: the detail screen stays on top.
        QCOMPARE(m_app->top(), screen);
        screenshot(QStringLiteral("borrowdetail"));
    }
};

QUORVEL_TEST_MAIN(TestBorrower)
#include "tst_borrower.moc"
