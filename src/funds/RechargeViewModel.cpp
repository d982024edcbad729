/*
 * Holds the latest preparation answer and the cards mapped from it; setDataModel replaces both
 * together. Before any preparation the getters fall back to a zero balance, an unknown figure or
 * no mobile number.
 */
#include "RechargeViewModel.h"

#include "FundsMoney.h"

#include "core/NSString_FormatNumber.h"

#include <QJsonObject>

void RechargeViewModel::setDataModel(const InitRechargeModel &model)
{
    m_dataModel = model;
    m_bankList.clear();
    for (const QJsonValue card : model.bankCardList)
        m_bankList.push_back(FundsMoney::cardFrom(card.toObject()));
}

QString RechargeViewModel::useMoneyStr() const
{
    return FormatNumber::stringFormatNumberWithFloat(m_dataModel ? m_dataModel->useMoney : 0.0);
}

QString RechargeViewModel::useMoneyText() const
{
    return m_dataModel ? useMoneyStr() + QStringLiteral("元") : FormatNumber::unknownFigure();
}

std::optional<QString> RechargeViewModel::mobilephoneStr() const
{
    if (!m_dataModel)
        return std::nullopt;
    return m_dataModel->mobilephone;
}
