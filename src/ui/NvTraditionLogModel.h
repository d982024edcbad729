#pragma once

#include "api/models/RecordModels.h"

#include <QString>

// Row view model of a repayment-plan item: the four texts come from the item
// every time they are read. Styled (rich-text) versions may be set and take
// precedence in NvTraditionLogTableViewCell::setupWithModel(): markup the
// setter writes itself, with every piece of the item in it escaped
// (toHtmlEscaped).
class NvTraditionLogModel
{
public:
    NvTraditionLogModel() = default;
    explicit NvTraditionLogModel(const PaymentRecordModel &model) : m_model(model) {}

    QString title() const;    // the item's name
    QString amount() const;   // totalCapital as money
    QString subtitle() const; // "第%@期(共%@期)"
    QString date() const;     // repaymentTime (ms) as "yyyy-MM-dd"

    // Kept but never read back: the getters above always derive from the item.
    void setTitle(const QString &title) { m_storedTitle = title; }
    void setAmount(const QString &amount) { m_storedAmount = amount; }
    void setSubtitle(const QString &subtitle) { m_storedSubtitle = subtitle; }
    void setDate(const QString &date) { m_storedDate = date; }

    QString attributedTitle() const { return m_attributedTitle; }
    void setAttributedTitle(const QString &text) { m_attributedTitle = text; }
    QString attributedAmount() const { return m_attributedAmount; }
    void setAttributedAmount(const QString &text) { m_attributedAmount = text; }
    QString attributedSubtitle() const { return m_attributedSubtitle; }
    void setAttributedSubtitle(const QString &text) { m_attributedSubtitle = text; }
    QString attributedDate() const { return m_attributedDate; }
    void setAttributedDate(const QString &text) { m_attributedDate = text; }

    const PaymentRecordModel &model() const { return m_model; }
    void setModel(const PaymentRecordModel &model) { m_model = model; }

private:
    QString m_storedTitle;
    QString m_storedAmount;
    QString m_storedSubtitle;
    QString m_storedDate;
    QString m_attributedTitle;
    QString m_attributedAmount;
    QString m_attributedSubtitle;
    QString m_attributedDate;
    PaymentRecordModel m_model;
};
