/*
 * Earnings arithmetic on loan amounts, rates and terms, with no shared state.
 */
#include "calculateMethod.h"

#include "TextScan.h"

#include <cmath>

double calculateMethod::calculateProfitWithInputMoney(qint64 inputMoney, double amount, double allInterest)
{
    if (amount == 0.0)
        return 0.0;
    // Example: 1000 entered on a 10000 loan with 500 total interest gives 50.
    return double(inputMoney) * allInterest / amount;
}

double calculateMethod::calculateBondWithMoney(qint64 money, double amount, double allInterest,
                                               double allNeedPayInterest)
{
    const double interestSum = allInterest + allNeedPayInterest;
    if (amount == 0.0 || interestSum == 0.0)
        return 0.0;
    // Example: 1000 of 10000, with 300 earned and 200 still owed, gives 0.1 × 0.6 = 0.06.
    return double(money) / amount * (allInterest / interestSum);
}

double calculateMethod::timeLimited(const QVariant &timeLimit, double rate, const QVariant &money,
                                    const QVariant &type, bool isDay)
{
    const double t = TextScan::toDouble(timeLimit);
    const double m = TextScan::toDouble(money);
    const double r = rate;
    if (!(r > 0.0) || !(t > 0.0))
        return m * 100.0 / 100.0;
    if (isDay)
        return m * r * t / 36000.0;
    if (qint32(TextScan::toInteger(type)) == 1) {
        const double monthly = r / 1200.0;
        const double p = std::pow(1.0 + monthly, t);
        // A rate so small that the growth factor rounds to 1 earns what simple
        // interest earns (next to nothing), not a division by zero.
        if (p - 1.0 > 0.0) {
            const double instalment = m * monthly * p / (p - 1.0);
            // Total repaid minus principal. Example: 10000 at 12% over 12 months gives a monthly
            // rate of 0.01, p ≈ 1.1268, an instalment ≈ 888.49 and interest ≈ 661.85; simple
            // interest would give 1200.
            return t * instalment - m;
        }
    }
    return m * r * t / 1200.0;
}
