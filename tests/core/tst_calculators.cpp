/*
 * Checks the loan calculators in calculateMethod: most results are passed through the money
 * formatter, so each expectation is the text a user would see, and each is first checked to be
 * finite, including for zero amounts, zero rates and zero terms.
 */
#include "core/NSString_FormatNumber.h"
#include "core/calculateMethod.h"
#include "support/TestMain.h"

#include <QApplication>

#include <cmath>

class TestCalculators : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void proportionalEarnings_data()
    {
        QTest::addColumn<qint64>("money");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("allInterest");
        QTest::addColumn<QString>("shown");
        // Lending 1000 of a 100000 loan earns 1000/100000 of the 12000 interest, which is 120.
        QTest::newRow("share of the interest") << qint64(1000) << 100000.0 << 12000.0 << "120.00";
        QTest::newRow("whole loan") << qint64(50000) << 50000.0 << 3333.33 << "3,333.33";
        // A zero amount must give 0 rather than a non-finite result.
        QTest::newRow("amount zero") << qint64(1000) << 0.0 << 12000.0 << "0.00";
        QTest::newRow("nothing entered, amount zero") << qint64(0) << 0.0 << 0.0 << "0.00";
    }
    void proportionalEarnings()
    {
        QFETCH(qint64, money);
        QFETCH(double, amount);
        QFETCH(double, allInterest);
        QFETCH(QString, shown);
        const double earned = calculateMethod::calculateProfitWithInputMoney(money, amount, allInterest);
        QVERIFY(std::isfinite(earned));
        // Comparing the shown text checks the result to the cent.
        QCOMPARE(FormatNumber::stringFormatNumberWithFloat(earned), shown);
    }

    void claimShare_data()
    {
        QTest::addColumn<qint64>("money");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("allInterest");
        QTest::addColumn<double>("stillToPay");
        QTest::addColumn<double>("expected");
        // 500 of 1000, with interest 300 and 100 still to pay, is expected to come to 0.375.
        QTest::newRow("share") << qint64(500) << 1000.0 << 300.0 << 100.0 << 0.375;
        // A zero amount and a zero interest sum both give 0.
        QTest::newRow("amount zero") << qint64(500) << 0.0 << 300.0 << 100.0 << 0.0;
        QTest::newRow("interest sum zero") << qint64(500) << 1000.0 << 0.0 << 0.0 << 0.0;
    }
    void claimShare()
    {
        QFETCH(qint64, money);
        QFETCH(double, amount);
        QFETCH(double, allInterest);
        QFETCH(double, stillToPay);
        QFETCH(double, expected);
        QCOMPARE(calculateMethod::calculateBondWithMoney(money, amount, allInterest, stillToPay), expected);
    }

    void estimateByRepaymentType_data()
    {
        QTest::addColumn<QVariant>("time");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QVariant>("money");
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<bool>("isDay");
        QTest::addColumn<QString>("shown");
        // Types 3 and 10 give simple interest: 10000 at 12 % a year for 12 months is 10000 × 0.12
        // × 12/12 = 1200.
        QTest::newRow("monthly interest, type 3") << QVariant(12) << 12.0 << QVariant(10000) << QVariant(3) << false << "1,200.00";
        QTest::newRow("type 10 is simple") << QVariant(12) << 12.0 << QVariant(10000) << QVariant(10) << false << "1,200.00";
        // Type 1 is equal monthly instalments: 10000 at 1 % a month over 12 months costs about
        // 888.49 a month, and 12 × 888.49 − 10000 leaves interest of 661.85.
        QTest::newRow("equal instalments") << QVariant(12) << 12.0 << QVariant(10000) << QVariant(1) << false << "661.85";
        // Numbers given as texts in the variants must give the same result as the integer row
        // above.
        QTest::newRow("numeric texts") << QVariant("12") << 12.0 << QVariant("10000") << QVariant("1") << false << "661.85";
        // With isDay the term counts days: 10000 × 0.18 × 30/360 = 150.
        QTest::newRow("days") << QVariant(30) << 18.0 << QVariant(10000) << QVariant(1) << true << "150.00";
        // A zero rate, like a zero term in the next row, gives back the principal itself instead
        // of an interest amount.
        QTest::newRow("rate 0 gives the money") << QVariant(12) << 0.0 << QVariant(10000) << QVariant(1) << false << "10,000.00";
        QTest::newRow("term 0 gives the money") << QVariant(0) << 12.0 << QVariant(10000) << QVariant(3) << false << "10,000.00";
        // A rate this close to zero must still give a finite result, shown as 0.00.
        QTest::newRow("vanishing rate, instalments") << QVariant(12) << 1e-300 << QVariant(10000) << QVariant(1) << false << "0.00";
    }
    void estimateByRepaymentType()
    {
        QFETCH(QVariant, time);
        QFETCH(double, rate);
        QFETCH(QVariant, money);
        QFETCH(QVariant, type);
        QFETCH(bool, isDay);
        QFETCH(QString, shown);
        const double interest = calculateMethod::timeLimited(time, rate, money, type, isDay);
        QVERIFY(std::isfinite(interest));
        QCOMPARE(FormatNumber::stringFormatNumberWithFloat(interest), shown);
    }
};

QUORVEL_TEST_MAIN(TestCalculators)
#include "tst_calculators.moc"
