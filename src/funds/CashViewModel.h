#pragma once

#include "api/models/FundsModels.h"

#include <QString>

#include <optional>
#include <vector>

// What a withdraw preparation brings: the session, the cards with their
// real-time limits, and the balance. Amounts in cents.
class CashViewModel
{
public:
    explicit CashViewModel(const InitCashModel &model);

    QString sessionId;
    std::vector<MyBankCardListItemModel> bankList;
    std::vector<std::optional<qint64>> realTimeLimits; // per card; nothing when the card names none
    QString bankNum;
    qint64 useMoney = 0; // the available balance

    // "12,345.67元", the balance as the form shows it.
    QString useMoneyText() const;
};
