/*
 * Turns the saved AutoTenderDetail into four title-and-text rows and keeps the two whole-yuan
 * amounts that mayEdit compares. Each static formatter accepts missing settings and shows a
 * placeholder instead. The rows are rebuilt on each call to dataArray.
 */
#include "AutoTenderParamsDetailTableViewViewModel.h"

#include "core/NSString_FormatNumber.h"
#include "core/TextScan.h"

#include <QStringList>

AutoTenderParamsDetailTableViewViewModel::AutoTenderParamsDetailTableViewViewModel(const AutoTenderDetail &settings)
    : dataModel(settings)
{
    // Both amounts count in whole yuan: 100.90 against 100.50 is 100 against 100.
    userMoney = TextScan::scanInteger(settings.userMoney.value_or(QString())).value;
    // Read as a double, then cast to an integer, which truncates toward zero: 100.5 becomes 100.
    minUseMoney = qint64(TextScan::scanDouble(settings.minUseMoney.value_or(QString())).value);
}

QList<AutoTenderParamsDetailTableViewViewModel::Row> AutoTenderParamsDetailTableViewViewModel::dataArray() const
{
    return {
        {QStringLiteral("投资金额"), amountText(dataModel)},
        {QStringLiteral("投资时间"), termText(dataModel)},
        {QStringLiteral("年化收益"), rateText(dataModel)},
        {QStringLiteral("还款方式"), repaymentText(dataModel)},
    };
}

QString AutoTenderParamsDetailTableViewViewModel::amountText(const std::optional<AutoTenderDetail> &s)
{
    if (!s)
        return QStringLiteral("--");
    // Styles 1, 2 and 3 select the three amount texts; any other value shows "--".
    switch (s->tenderStyle) {
    case 1: return QStringLiteral("可用余额全投");
    case 2: return QStringLiteral("固定每次投资金额%1元").arg(FormatNumber::stringFormatNumberWithFloat(s->money));
    case 3:
        return QStringLiteral("投资金额区间%1 - %2元")
            .arg(FormatNumber::stringFormatNumberWithFloat(s->min), FormatNumber::stringFormatNumberWithFloat(s->max));
    default: return QStringLiteral("--");
    }
}

QString AutoTenderParamsDetailTableViewViewModel::termText(const std::optional<AutoTenderDetail> &s)
{
    if (!s)
        return QStringLiteral("--");
    // An upper term of 0 means no limit, and the lower bound is then not shown. For example, 3 and
    // 12 give "3 - 12个月".
    if (s->timelimitUp != 0)
        return QStringLiteral("%1 - %2个月").arg(s->timelimitDown).arg(s->timelimitUp);
    return QStringLiteral("不限制");
}

QString AutoTenderParamsDetailTableViewViewModel::rateText(const std::optional<AutoTenderDetail> &s)
{
    // Missing settings and an aprDown of 0 both show "不限制" here, while the other rows show "--"
    // for missing settings.
    if (s && s->aprDown != 0)
        return QStringLiteral("不低于 %1").arg(FormatNumber::stringFormatPercentNumberWithFloat(float(s->aprDown)));
    return QStringLiteral("不限制");
}

QString AutoTenderParamsDetailTableViewViewModel::repaymentText(const std::optional<AutoTenderDetail> &s)
{
    if (!s)
        return QStringLiteral("--");
    QString text;
    // style is a comma-separated list of codes. Each code is mapped through repayText and followed
    // by a space, so "1,3" gives two texts, and the result always ends with a space.
    for (const QString &piece : s->style.split(QLatin1Char(',')))
        text += FormatNumber::repayText(TextScan::scanInteger(piece).value) + QLatin1Char(' ');
    return text;
}
