/*
 * Holds the recharge form's state. setDataModel stores the card list and the session id. codeCheck
 * gates the code request, and takeCodeCard fixes the card that code is sent for. The code answer
 * held in m_codeDate supplies smsSeq. rechargeCheck validates the amount and code, and
 * rechargeParameters builds the page's parameters only when the sequence and the chosen card are
 * both present.
 */
#include "RechargeFormViewModel.h"

#include "FundsMoney.h"

#include "core/NvMoney.h"

#include <QJsonValue>

void RechargeFormViewModel::reset()
{
    // Clears the card list, the code answer and the chosen card, so a new code must be asked for
    // before another recharge page opens.
    m_model = RechargeViewModel();
    m_codeDate = QJsonObject();
    m_selectedBankCardModel.reset();
}

void RechargeFormViewModel::setDataModel(const InitRechargeModel &model)
{
    m_model.setDataModel(model);
    m_sessionId = model.sessionId;
}

RechargeFormViewModel::Check RechargeFormViewModel::codeCheck(const QString &amountText) const
{
    if (amountText.isEmpty())
        return {QStringLiteral("请先输入金额")};
    // The code is sent for the card that will be charged; without one there is nothing to ask for.
    if (m_model.bankList().empty() || m_model.bankList().front().cardNumber.isEmpty())
        return {QStringLiteral("没有可选的银行卡")};
    return {};
}

MyBankCardListItemModel RechargeFormViewModel::takeCodeCard()
{
    // The first listed card is the one charged. With no card, an empty model is stored, which
    // rechargeParameters refuses because its card number is empty.
    m_selectedBankCardModel = m_model.bankList().empty() ? MyBankCardListItemModel() : m_model.bankList().front();
    return *m_selectedBankCardModel;
}

QString RechargeFormViewModel::smsSeq() const
{
    const QJsonValue seq = m_codeDate.value(QStringLiteral("smsSeq"));
    // The sequence may come as a number or as a string; a number is written as its integer digits.
    return seq.isDouble() ? QString::number(seq.toInteger()) : seq.toString();
}

RechargeFormViewModel::Check RechargeFormViewModel::rechargeCheck(const QString &amountText, const QString &code)
{
    const std::optional<qint64> cents = NvMoney::typedCents(amountText);
    // An amount that cannot be read gets the same minimum message as one below kRechargeMoneyMin
    // yuan, compared in cents.
    if (!cents || *cents < kRechargeMoneyMin * 100)
        return {QStringLiteral("充值金额不能小于%1元").arg(kRechargeMoneyMin)};
    if (code.isEmpty())
        return {QStringLiteral("请输入验证码")};
    return {};
}

RechargeFormViewModel::Page RechargeFormViewModel::rechargeParameters(const QString &amountText,
                                                                      const QString &code) const
{
    const QString seq = smsSeq();
    // The page needs the code's sequence and the card it was sent for: never open it without them.
    if (seq.isEmpty() || !m_selectedBankCardModel || m_selectedBankCardModel->cardNumber.isEmpty())
        return {QStringLiteral("请先获取验证码"), std::nullopt};
    const std::optional<qint64> cents = NvMoney::typedCents(amountText);
    // An unreadable amount or a missing session gives a Page with neither a message nor
    // parameters.
    if (!cents || m_sessionId.isEmpty())
        return {};
    return {QString(), QVariantMap{
                           {QStringLiteral("session_id"), m_sessionId},
                           {QStringLiteral("money"), NvMoney::plainText(*cents)},
                           {QStringLiteral("smsSeq"), seq},
                           {QStringLiteral("SmsCode"), code},
                           {QStringLiteral("cardId"), m_selectedBankCardModel->cardNumber},
                           {QStringLiteral("ifweb"), QStringLiteral("1")},
                       }};
}
