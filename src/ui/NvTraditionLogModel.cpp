/*
 * Derives the row's four display strings from the stored payment record on every call, formatting
 * money, the instalment count and the due date.
 */
#include "ui/NvTraditionLogModel.h"

#include "core/NSString_FormatNumber.h"

QString NvTraditionLogModel::title() const { return m_model.name; }

QString NvTraditionLogModel::amount() const
{
    return FormatNumber::stringFormatNumberWithFloat(m_model.totalCapital);
}

QString NvTraditionLogModel::subtitle() const
{
    return QStringLiteral("第%1期(共%2期)").arg(m_model.period, m_model.allPeriod);
}

QString NvTraditionLogModel::date() const
{
    return FormatNumber::stringWithTimeInterval(m_model.repaymentTime / 1000, QStringLiteral("yyyy-MM-dd"));
}
