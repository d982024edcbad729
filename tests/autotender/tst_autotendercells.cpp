// The parameter form's four input cells on their own: what each reports for
// taps, typing and the term picker, and how filling from saved settings
// combines with what the investor chose.
#include "account/AccountTestSupport.h"
#include "autotender/AutoTenderSettingCells.h"
#include "autotender/AutoTenderSettingTableViewViewModel.h"
#include "platform/PickerWheel.h"

using namespace AccountTest;

namespace {

// Keeps every report, newest last.
struct Recorder : AutoTenderMoneyDelegate, AutoTenderTimeDelegate, AutoTenderAprDelegate, AutoTenderRepayMethodDelegate
{
    // Each money report is stored as {mode, fixed amount, range min, range max}. The tests compare
    // whole lists, so one wrong bound fails the check. The modes seen here are 0 for none, 2 for
    // fixed and 3 for range.
    QList<QList<qint64>> money;
    // Term reports are stored as (down, up) pairs. The tests read the newest one with last() and
    // count them with size().
    QList<QPair<qint64, qint64>> terms;
    // Rate reports. 0.0 and -1.0 are different outcomes in rateChoices, so they must not be
    // merged.
    QList<double> rates;
    // Repayment-method reports. std::nullopt is what the cell reports once no method is selected,
    // which is different from an empty string.
    QList<std::optional<QString>> methods;

    // The arguments are kept in their call order, so {3, 0, 300, 500} reads as range mode, no
    // fixed amount, and bounds 300 to 500.
    void autotenderMoneyWithTenderType(qint64 t, qint64 m, qint64 lo, qint64 hi) override { money << QList<qint64>{t, m, lo, hi}; }
    void timeSelectWithTimelimitDown(qint64 down, qint64 up) override { terms << qMakePair(down, up); }
    void AutoTenderAprSettingWithApr(double apr) override { rates << apr; }
    void autoTenderRepayMethod(const std::optional<QString> &style) override { methods << style; }
};

// Builds a view model from saved settings that have enable set to 1 and tender style 1, plus the
// given repayment codes. The enable flag matters because fillingNeedsEnabledSettings shows that a
// disabled detail reports nothing.
AutoTenderSettingTableViewViewModel savedWithStyle(const QString &style)
{
    AutoTenderDetail d;
    d.enable = 1;
    d.tenderStyle = 1;
    d.style = style;
    return AutoTenderSettingTableViewViewModel(d);
}

} // namespace

class TestAutoTenderCells : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<App> m_app;
    QWidget *m_host = nullptr;
    Recorder m_recorder;

    // Creates a cell under the root view and points its delegate at the shared recorder. It gives
    // the cell a fixed 375x162 geometry and flushes events, so the cell is shown and laid out
    // before any tap or typing.
    template <class Cell>
    Cell *show()
    {
        auto *cell = new Cell(m_host);
        cell->setDelegate(&m_recorder);
        cell->setGeometry(0, 0, 375, 162);
        cell->show();
        flushEvents();
        return cell;
    }

private Q_SLOTS:
    // Runs before every test. It builds a fresh App, puts the clock in manual mode and empties the
    // recorder, so last() and size() see only this test's reports. It also makes a new root
    // controller whose view hosts the cells.
    void init()
    {
        m_app = std::make_unique<App>();
        // With a manual clock, delayed reports of typed text appear only when a test calls
        // Clock::advance.
        Clock::setManual(true);
        m_recorder = Recorder();
        auto *root = new ViewController;
        Window::instance()->setRootViewController(root);
        m_host = root->view();
        Window::instance()->show();
    }
    void cleanup() { m_app.reset(); }

    // Covers the amount cell: which fields accept focus in each mode, the eight-character limit,
    // the delayed report of typed amounts, and deselecting a mode.
    void amountFieldsTakeEightCharacters()
    {
        auto *cell = show<AutoTenderSettingFirstStyleCell>();
        // Fields open only for their own mode.
        QVERIFY(!cell->fixedAmountInputTextField()->becomeFirstResponder());
        // The range fields stay closed until range mode is chosen.
        QVERIFY(!cell->minAmountInputTextField()->becomeFirstResponder());
        // Selecting fixed mode reports {2, 0, 0, 0} at once, before any amount is typed.
        tap(cell->fixedBtn());
        QVERIFY(!cell->maxAmountInputTextField()->becomeFirstResponder());
        QCOMPARE(m_recorder.money.last(), (QList<qint64>{2, 0, 0, 0}));
        // Nine digits are typed, but the field keeps only the first eight, so 123456789 becomes
        // 12345678.
        type(cell->fixedAmountInputTextField(), QStringLiteral("123456789"));
        QCOMPARE(cell->fixedAmountInputTextField()->text(), QStringLiteral("12345678"));
        QVERIFY(m_recorder.money.last() != (QList<qint64>{2, 12345678, 0, 0})); // reported a moment later
        // Advancing 0.02 seconds on the manual clock is enough for the delayed report to arrive.
        Clock::advance(0.02);
        QCOMPARE(m_recorder.money.last(), (QList<qint64>{2, 12345678, 0, 0}));
        // Tapping the selected mode empties it.
        tap(cell->fixedBtn());
        QCOMPARE(m_recorder.money.last(), (QList<qint64>{0, 0, 0, 0}));
        QCOMPARE(cell->fixedAmountInputTextField()->text(), QString());
        QVERIFY(!cell->fixedBtn()->isSelected());
        // The range reports both bounds.
        tap(cell->rangeBtn());
        type(cell->minAmountInputTextField(), QStringLiteral("300"));
        type(cell->maxAmountInputTextField(), QStringLiteral("500"));
        // One clock advance after typing both fields is enough. The last report carries mode 3, a
        // zero fixed amount and both bounds.
        Clock::advance(0.02);
        QCOMPARE(m_recorder.money.last(), (QList<qint64>{3, 0, 300, 500}));
    }

    // Covers the term cell: no limit, limit, the two-ended picker, and how the term buttons behave
    // while no limit is selected.
    void termChoices()
    {
        auto *cell = show<AutoTenderSetiingSecondStyleCell>();
        // Choosing no limit reports (0, 0) and keeps the left arrow hidden.
        tap(cell->NolimitBtn());
        QCOMPARE(m_recorder.terms.last(), qMakePair(qint64(0), qint64(0)));
        QVERIFY(cell->arrowLeft()->isHidden());
        tap(cell->limitBtn());
        // Selecting the limit reports (1, 1) as the starting term and deselects no limit.
        QCOMPARE(m_recorder.terms.last(), qMakePair(qint64(1), qint64(1)));
        QVERIFY(!cell->NolimitBtn()->isSelected());
        // The wheel titles the tapped button at once.
        tap(cell->leftTimeBtn());
        QVERIFY(cell->picker());
        // The wheel has 13 rows whose index equals the month count. Spinning to row 12 reports 12,
        // and confirming at row 0 shows 0 months.
        QCOMPARE(cell->picker()->pickerView()->numberOfRows(0), 13);
        // Turning the wheel reports straight away, without any confirm, and the value becomes the
        // down end: (12, 1).
        cell->picker()->pickerView()->spinTo(12, 0);
        QCOMPARE(m_recorder.terms.last(), qMakePair(qint64(12), qint64(1)));
        // The backdrop keeps what the wheel shows.
        cell->picker()->tapBgView();
        flushEvents();
        QCOMPARE(cell->leftTimeBtn()->title(), QStringLiteral("12个月"));
        // Confirming without turning the wheel picks "0个月".
        tap(cell->rightTimeBtn());
        // Button 1 confirms the choice. The untouched wheel is at row 0, so the up end becomes 0
        // while the down end stays 12.
        cell->picker()->pickerViewClickButton(1);
        flushEvents();
        QCOMPARE(cell->rightTimeBtn()->title(), QStringLiteral("0个月"));
        QCOMPARE(m_recorder.terms.last(), qMakePair(qint64(12), qint64(0)));
        tap(cell->limitBtn());
        // Tapping the selected limit again deselects it and reports (-1, -1). The rules test
        // treats that pair as "term not chosen".
        QCOMPARE(m_recorder.terms.last(), qMakePair(qint64(-1), qint64(-1)));
        // The term buttons do nothing without the limit.
        const int reports = int(m_recorder.terms.size());
        tap(cell->leftTimeBtn());
        QCOMPARE(int(m_recorder.terms.size()), reports);
    }

    // Covers the rate cell. Tapping no limit reports 0.0, and tapping it again deselects it and
    // reports -1.0. Choosing the limit before typing also reports -1.0. Typed rates keep two
    // decimals and are reported after the delay, and non-numeric text is reported as 0.0.
    void rateChoices()
    {
        auto *cell = show<AutoTenderSettingThirdStyleCell>();
        tap(cell->nolimitBtn());
        QCOMPARE(m_recorder.rates.last(), 0.0);
        tap(cell->nolimitBtn());
        QCOMPARE(m_recorder.rates.last(), -1.0);
        tap(cell->limintBtn());
        QCOMPARE(m_recorder.rates.last(), -1.0);
        type(cell->aprInputTextField(), QStringLiteral("12.345"));
        QCOMPARE(cell->aprInputTextField()->text(), QStringLiteral("12.34"));
        Clock::advance(0.02);
        QCOMPARE(m_recorder.rates.last(), 12.34);
        // Clears the field first so that "abc" replaces the earlier rate instead of being appended
        // to it.
        clearText(cell->aprInputTextField());
        type(cell->aprInputTextField(), QStringLiteral("abc"));
        Clock::advance(0.02);
        QCOMPARE(m_recorder.rates.last(), 0.0);
    }

    // Covers the repayment cell: two selected buttons report codes 1 and 3 joined by a comma, and
    // deselecting both reports nullopt.
    void repaymentMethods()
    {
        auto *cell = show<AutoTenderSettingFourthStyleCell>();
        tap(cell->meiyuehuanxidaoqihuanbenBtn());
        tap(cell->anyuefenqiBtn());
        QCOMPARE(m_recorder.methods.last(), std::optional<QString>(QStringLiteral("1,3")));
        tap(cell->meiyuehuanxidaoqihuanbenBtn());
        tap(cell->anyuefenqiBtn());
        QCOMPARE(m_recorder.methods.last(), std::optional<QString>());
        // Filling adds the saved codes to the investor's choice.
        tap(cell->anyuefenqiBtn());
        tap(cell->meiyuehuanxidaoqihuanbenBtn());
        const AutoTenderSettingTableViewViewModel saved = savedWithStyle(QStringLiteral("2"));
        cell->updateDataModel(&saved);
        QCOMPARE(m_recorder.methods.last(), std::optional<QString>(QStringLiteral("1,2,3")));
    }

    // Filling from a detail whose enable is 0 neither reports an amount nor shows the term arrow.
    // After enable is set to 1, the same view model selects fixed mode. It shows 1500.75 as 1500
    // with the fraction dropped, and reports the term as (2, 6).
    void fillingNeedsEnabledSettings()
    {
        auto *amount = show<AutoTenderSettingFirstStyleCell>();
        auto *term = show<AutoTenderSetiingSecondStyleCell>();
        AutoTenderDetail d;
        d.enable = 0;
        d.tenderStyle = 2;
        d.money = 1500.75;
        d.timelimitUp = 6;
        d.timelimitDown = 2;
        AutoTenderSettingTableViewViewModel viewModel(d);
        const int amountReports = int(m_recorder.money.size());
        amount->updateDataModel(&viewModel);
        term->updateDataModel(&viewModel);
        QCOMPARE(int(m_recorder.money.size()), amountReports);
        QVERIFY(term->arrowLeft()->isHidden());
        // Changes the same view model's dataModel in place, so the next fills see enabled
        // settings.
        viewModel.dataModel->enable = 1;
        amount->updateDataModel(&viewModel);
        QVERIFY(amount->fixedBtn()->isSelected());
        QCOMPARE(amount->fixedAmountInputTextField()->text(), QStringLiteral("1500"));
        QCOMPARE(m_recorder.money.last(), (QList<qint64>{2, 1500, 0, 0}));
        term->updateDataModel(&viewModel);
        QCOMPARE(m_recorder.terms.last(), qMakePair(qint64(2), qint64(6)));
        // Typing after the fill reports the filled mode.
        clearText(amount->fixedAmountInputTextField());
        type(amount->fixedAmountInputTextField(), QStringLiteral("200"));
        Clock::advance(0.02);
        QCOMPARE(m_recorder.money.last(), (QList<qint64>{2, 200, 0, 0}));
    }
};

QUORVEL_TEST_MAIN(TestAutoTenderCells)
#include "tst_autotendercells.moc"
