#pragma once

#include <QVariant>

// Earnings estimates. An amount of 0 (or an interest sum of 0 in the claim
// share) gives 0 rather than a division by zero.
class calculateMethod
{
public:
    // inputMoney × allInterest ÷ amount: the share of a loan's total expected
    // interest that the entered amount earns.
    static double calculateProfitWithInputMoney(qint64 inputMoney, double amount, double allInterest);
    // money ÷ amount × (allInterest ÷ (allInterest + allNeedPayInterest)).
    static double calculateBondWithMoney(qint64 money, double amount, double allInterest, double allNeedPayInterest);
    // Interest over timeLimit months (days when isDay) at rate percent a year on
    // money, by repayment type: 1 equal monthly instalments, any other simple
    // monthly interest; days use a 360-day year. A rate or time limit not above
    // 0 gives back money. timeLimit and money are read as numbers, type as an
    // integer (numeric texts included).
    static double timeLimited(const QVariant &timeLimit, double rate, const QVariant &money, const QVariant &type,
                              bool isDay);
};
