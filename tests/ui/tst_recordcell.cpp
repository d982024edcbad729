/*
 * Checks the payment record row: how the view model turns a raw record into display texts, and how
 * the table cell lays those texts out against the list header. The item helper builds a plain
 * record from five values. localDay formats whole seconds in local time, so expected dates match
 * whatever time zone runs the test. The cell is tested through updateWithViewModel, which sets
 * plain texts, and through setupWithModel, which shows the model's styled amount.
 */
#include "platform/Animation.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"
#include "ui/HeaderView.h"
#include "ui/NvTraditionLogModel.h"
#include "ui/NvTraditionLogTableViewCell.h"
#include "ui/UiNibs.h"

#include <QDateTime>
#include <QLabel>

#include <memory>

class TestRecordCell : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestAppHome> m_home;

    // Fills only the five fields the view model reads; every other field keeps the record type's
    // defaults.
    static PaymentRecordModel item(const QString &name, const QString &period, const QString &allPeriod,
                                   double totalCapital, qint64 repaymentTime)
    {
        PaymentRecordModel model;
        model.name = name;
        model.period = period;
        model.allPeriod = allPeriod;
        model.totalCapital = totalCapital;
        model.repaymentTime = repaymentTime;
        return model;
    }

    // Expected date in local time, so comparisons hold in any zone; callers pass whole seconds,
    // while repaymentTime itself is in milliseconds.
    static QString localDay(qint64 seconds)
    {
        return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd"));
    }

private Q_SLOTS:
    void initTestCase() { registerUiNibs(); }
    void init() { m_home = std::make_unique<TestAppHome>(); }
    void cleanup() { m_home.reset(); }

    // Rows check that amounts get thousands separators and two decimals, so 1234567.891 shows as
    // 1,234,567.89, and that empty period texts leave the subtitle template with its gaps.
    void viewModelTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("allPeriod");
        QTest::addColumn<double>("totalCapital");
        QTest::addColumn<qint64>("repaymentTime");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("date");
        // repaymentTime is in milliseconds and the expected date uses whole seconds: 1458000000123
        // ms maps to second 1458000000.
        QTest::newRow("instalment 3 of 12")
            << "稳盈宝A160301" << "3" << "12" << 1234.5 << qint64(1458000000123) << "1,234.50"
            << "第3期(共12期)" << localDay(1458000000);
        QTest::newRow("millions") << "车贷" << "1" << "1" << 1234567.891 << qint64(1500000000999) << "1,234,567.89"
                                  << "第1期(共1期)" << localDay(1500000000);
        // 999 ms lands on second 0, so the remainder below a full second is dropped rather than
        // rounded up.
        QTest::newRow("999 ms is second 0") << "" << "" << "" << 0.0 << qint64(999) << "0.00" << "第期(共期)"
                                            << localDay(0);
    }
    void viewModelTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, period);
        QFETCH(QString, allPeriod);
        QFETCH(double, totalCapital);
        QFETCH(qint64, repaymentTime);
        const NvTraditionLogModel model(item(name, period, allPeriod, totalCapital, repaymentTime));
        QCOMPARE(model.title(), name);
        QTEST(model.amount(), "amount");
        QTEST(model.subtitle(), "subtitle");
        QTEST(model.date(), "date");
    }

    void assignedTextsAreNotShown()
    {
        // setTitle does not change what title() returns; the title still comes from the record's
        // name, and the cell shows that name too.
        NvTraditionLogModel model(item("车贷", "2", "6", 100, 0));
        model.setTitle(QStringLiteral("别的"));
        QCOMPARE(model.title(), QStringLiteral("车贷"));
        NvTraditionLogTableViewCell cell;
        cell.updateWithViewModel(model);
        QCOMPARE(cell.titleLabel()->text(), QStringLiteral("车贷"));
    }

    // The list's header reads "投资产品/回款期数" over the left column and
    // "本息金额(元)/回款日期" over the right: the row keeps to it.
    void rowColumnsFollowTheHeader()
    {
        NvTraditionLogTableViewCell cell;
        cell.updateWithViewModel(NvTraditionLogModel(item("稳盈宝", "2", "12", 10250.0, 1458000000000)));
        cell.resize(375, 65);
        cell.show(); // lays out
        HeaderView header;
        header.resize(375, 30);
        header.show();
        // For 375 this is 187; left-column labels must centre left of it and right-column labels
        // right of it.
        const int middle = 375 / 2;
        for (QLabel *left : {cell.titleLabel(), cell.profitLabel()}) {
            QVERIFY2(left->geometry().left() == header.leftTitle()->geometry().left(), qPrintable(left->text()));
            QVERIFY2(left->geometry().center().x() < middle, qPrintable(left->text()));
            QVERIFY(left->alignment() & Qt::AlignLeft);
        }
        for (QLabel *right : {cell.amountLabel(), cell.dateLabel()}) {
            // (the header halves an odd width one point short)
            QVERIFY2(qAbs(right->geometry().right() - header.right()->geometry().right()) <= 1, qPrintable(right->text()));
            QVERIFY2(right->geometry().center().x() > middle, qPrintable(right->text()));
            QVERIFY(right->alignment() & Qt::AlignRight);
        }
        QCOMPARE(cell.profitLabel()->text(), QStringLiteral("第2期(共12期)"));
        // Within each column the second line starts strictly below the first, so title and
        // subtitle, amount and date never overlap.
        QVERIFY(cell.profitLabel()->geometry().top() > cell.titleLabel()->geometry().bottom());
        QVERIFY(cell.dateLabel()->geometry().top() > cell.amountLabel()->geometry().bottom());
    }

    void plainAndStyledFilling()
    {
        NvTraditionLogModel model(item("稳盈宝", "3", "12", 10250.0, 1458000000000));
        // The styled amount is HTML; updateWithViewModel below ignores it and shows the plain
        // amount, while setupWithModel shows it as rich text.
        model.setAttributedAmount(QStringLiteral("<b>10,250.00</b>"));
        // nibForCell gives back a cell that the test owns and deletes at the end.
        NvTraditionLogTableViewCell *cell = NvTraditionLogTableViewCell::nibForCell();
        QVERIFY(cell);
        QCOMPARE(NvTraditionLogTableViewCell::cellHeight(), 65.0);
        QCOMPARE(NvTraditionLogTableViewCell::cellIdentifier(), QStringLiteral("kLogTableViewCell"));

        cell->updateWithViewModel(model);
        QCOMPARE(cell->amountLabel()->text(), QStringLiteral("10,250.00"));
        QCOMPARE(cell->profitLabel()->text(), QStringLiteral("第3期(共12期)"));
        QCOMPARE(cell->dateLabel()->text(), localDay(1458000000));

        cell->setupWithModel(model);
        QCOMPARE(cell->amountLabel()->text(), QStringLiteral("<b>10,250.00</b>"));
        QCOMPARE(cell->amountLabel()->textFormat(), Qt::RichText);
        QCOMPARE(cell->titleLabel()->text(), QStringLiteral("稳盈宝"));

        // Re-applies the plain texts before the optional screenshot, which is saved only when
        // QUORVEL_SCREENSHOTS names a directory.
        cell->updateWithViewModel(model);
        cell->resize(375, 65);
        if (qEnvironmentVariableIsSet("QUORVEL_SCREENSHOTS"))
            cell->grab().save(qEnvironmentVariable("QUORVEL_SCREENSHOTS") + "/recordcell.png");
        delete cell;
    }
};

QUORVEL_TEST_MAIN(TestRecordCell)
#include "tst_recordcell.moc"
