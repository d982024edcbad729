#pragma once

#include "RechargeViewModel.h"

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <optional>

// The quick-recharge form's rules, without widgets: the session and card of
// the latest preparation, the code sent for that card, the checks before a
// code is asked for and before the signed page opens, in their order, and the
// page's parameters. Amounts in cents.
class RechargeFormViewModel
{
public:
    static constexpr qint64 kRechargeMoneyMin = 1; // yuan

    // A check's verdict: an error to show, or go on.
    struct Check {
        QString message; // empty: go on
        bool passed() const { return message.isEmpty(); }
    };

    // Each appearance: no preparation, no code, no card.
    void reset();

    const RechargeViewModel &model() const { return m_model; }
    // A preparation answer: its session and cards replace the last ones.
    void setDataModel(const InitRechargeModel &model);
    QString sessionId() const { return m_sessionId; }

    // Before a code is asked for: an amount, and a card to send it for.
    Check codeCheck(const QString &amountText) const;
    // The card the code is asked for (the first of the preparation), kept as
    // the card the recharge will charge.
    MyBankCardListItemModel takeCodeCard();
    const std::optional<MyBankCardListItemModel> &selectedBankCardModel() const { return m_selectedBankCardModel; }
    // The answer of a code sent.
    void codeSent(const QJsonObject &answer) { m_codeDate = answer; }
    const QJsonObject &codeDate() const { return m_codeDate; }
    // The sequence number of the code sent; empty before one was sent.
    QString smsSeq() const;
    // "序号为%@": the code field's placeholder once the code is sent.
    QString codePlaceholder() const { return QStringLiteral("序号为%1").arg(smsSeq()); }

    // After the fresh preparation of a recharge: at least 1 yuan, and a code.
    static Check rechargeCheck(const QString &amountText, const QString &code);

    // The signed page's parameters, or the reason none can be made.
    struct Page {
        QString message;              // the user can put it right: shown as an error
        std::optional<QVariantMap> parameters;
    };
    Page rechargeParameters(const QString &amountText, const QString &code) const;

private:
    RechargeViewModel m_model;
    QString m_sessionId;
    QJsonObject m_codeDate;
    std::optional<MyBankCardListItemModel> m_selectedBankCardModel;
};
