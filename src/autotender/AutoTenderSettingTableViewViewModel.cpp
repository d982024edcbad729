/*
 * Parses saved repayment codes and row captions for the parameter form, and judges its request.
 * Each optional request text reads as a number, with absent read as 0. Each section then decides
 * completeness, and saveCheck returns the first blocking message in a fixed order.
 */
#include "AutoTenderSettingTableViewViewModel.h"

#include "api/requests/AutoTenderSettingParamsRequestModel.h"
#include "core/TextScan.h"

bool AutoTenderSettingTableViewViewModel::repayType(const QString &style, qint64 code)
{
    // Each comma-separated piece is scanned on its own, so "1,3" holds 3 but not 13; an empty
    // style still yields one empty piece.
    const QStringList pieces = style.split(QLatin1Char(','));
    for (const QString &piece : pieces) {
        if (TextScan::scanInteger(piece).value == code)
            return true;
    }
    return false;
}

QStringList AutoTenderSettingTableViewViewModel::getDataArray() const
{
    QStringList captions{QStringLiteral("可用余额"), QStringLiteral("投资金额"), QStringLiteral("投资时间")};
    // A saved upper term other than 0 adds a sixth caption right after the third, so every row
    // after it moves down by one.
    if (customTimeSelect())
        captions << QStringLiteral("投资时间天");
    captions << QStringLiteral("年化收益") << QStringLiteral("还款方式");
    return captions;
}

namespace AutoTenderSettingRules {

qint64 integerOf(const std::optional<QString> &text)
{
    return text ? TextScan::scanInteger(*text).value : 0;
}

double doubleOf(const std::optional<QString> &text)
{
    return text ? TextScan::scanDouble(*text).value : 0.0;
}

bool amountComplete(const AutoTenderSettingParamsRequestModel &r)
{
    if (!r.tenderStyle)
        return false;
    // Mode 1 needs no amount; mode 2 needs a positive fixed amount; mode 3 needs a minimum of at
    // least 1 and a positive maximum; any other mode is incomplete.
    switch (integerOf(r.tenderStyle)) {
    case 1: return true;
    case 2: return integerOf(r.money) > 0;
    case 3: return integerOf(r.min) >= 1 && integerOf(r.max) > 0;
    default: return false;
    }
}

bool termComplete(const AutoTenderSettingParamsRequestModel &r)
{
    // An upper term of 0 with a lower term present is the no-limit case. Otherwise both ends must
    // be present and not negative, so the -1 pair that marks nothing chosen fails.
    if (r.timelimitUp && integerOf(r.timelimitUp) == 0 && r.timelimitDown)
        return true;
    return r.timelimitDown && r.timelimitUp && integerOf(r.timelimitDown) >= 0 && integerOf(r.timelimitUp) >= 0;
}

bool rateComplete(const AutoTenderSettingParamsRequestModel &r)
{
    return r.aprDown && doubleOf(r.aprDown) >= 0;
}

bool repaymentComplete(const AutoTenderSettingParamsRequestModel &r)
{
    return r.style && !r.style->isEmpty();
}

bool isComplete(const AutoTenderSettingParamsRequestModel &r)
{
    return amountComplete(r) && termComplete(r) && rateComplete(r) && repaymentComplete(r);
}

std::optional<QString> saveCheck(const AutoTenderSettingParamsRequestModel &r)
{
    const qint64 mode = integerOf(r.tenderStyle);
    if (mode == 2) {
        const qint64 money = integerOf(r.money);
        if (money < 1)
            return QStringLiteral("请输入固定投资金额");
        // A fixed amount of 50 stops here with the minimum-100 message; 100 passes.
        if (money <= 99)
            return QStringLiteral("固定投资金额不能小于100");
    }
    if (mode == 3) {
        const qint64 min = integerOf(r.min);
        const qint64 max = integerOf(r.max);
        if (min <= 0)
            return QStringLiteral("请输入投资金额区间最小值");
        if (max <= 0)
            return QStringLiteral("请输入投资金额区间最大值");
        if (min > max)
            return QStringLiteral("您输入的投资金额区间最小值超过了最大值");
    }
    // Absent ends read as 0, so a no-limit pair of 0 and 0 passes; a lower term of 6 with an upper
    // of 3 fails.
    if (integerOf(r.timelimitUp) < integerOf(r.timelimitDown))
        return QStringLiteral("您设置的投资时间范围有误,请修改");
    if (!repaymentComplete(r))
        return QStringLiteral("请选择还款方式");
    return std::nullopt;
}

} // namespace AutoTenderSettingRules
