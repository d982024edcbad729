/*
 * Builds the form's preparation data from the server answer: the balance is converted to cents,
 * and each card is read together with its optional real-time limit.
 */
#include "CashViewModel.h"

#include "FundsMoney.h"

#include "core/NvMoney.h"

#include <QJsonObject>

CashViewModel::CashViewModel(const InitCashModel &model)
    : sessionId(model.sessionId), bankNum(model.bankNumber), useMoney(NvMoney::cents(model.useMoney))
{
    // realTimeLimits stays index-aligned with bankList: one entry per card, empty when cardFrom
    // reports no limit.
    for (const QJsonValue card : model.bankCardList) {
        std::optional<qint64> limit;
        bankList.push_back(FundsMoney::cardFrom(card.toObject(), &limit));
        realTimeLimits.push_back(limit);
    }
}

QString CashViewModel::useMoneyText() const
{
    return NvMoney::groupedText(useMoney) + QStringLiteral("元");
}
