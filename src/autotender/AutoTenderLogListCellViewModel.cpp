/*
 * Turns one bid-log entry of the server's answer into a row, then formats that row's status,
 * amount and time for the cell. Strict mapping is tried first; the field-by-field fallback means
 * fromJson always returns a row.
 */
#include "AutoTenderLogListCellViewModel.h"

#include "core/NSString_FormatNumber.h"
#include "core/NvJsonMapper.h"
#include "core/TextScan.h"

AutoTenderLogListCellViewModel AutoTenderLogListCellViewModel::fromJson(const QJsonObject &entry)
{
    // NvJson::fromJson gives an empty optional when the entry does not map completely, which sends
    // the code to the fallback below.
    if (std::optional<AutoTenderLogItemModel> item = NvJson::fromJson<AutoTenderLogItemModel>(entry))
        return AutoTenderLogListCellViewModel(*item);
    // An entry the server sent short still shows what it has.
    AutoTenderLogItemModel item;
    // Each field goes through toVariant so that TextScan can read a value the server sent either
    // as a number or as text.
    item.borrowName = entry.value(QStringLiteral("borrowName")).toVariant().toString();
    item.tenderMoney = TextScan::toDouble(entry.value(QStringLiteral("tenderMoney")).toVariant());
    item.status = TextScan::toInteger(entry.value(QStringLiteral("status")).toVariant());
    item.addtime = TextScan::toInteger(entry.value(QStringLiteral("addtime")).toVariant());
    return AutoTenderLogListCellViewModel(item);
}

QString AutoTenderLogListCellViewModel::tenderStatus() const
{
    // Only status 1 counts as success; every other value shows as a failed bid.
    return succeeded() ? QStringLiteral("投标成功") : QStringLiteral("投标失败");
}

QString AutoTenderLogListCellViewModel::tenderAmount() const
{
    return FormatNumber::stringFormatNumberWithFloat(dataModel.tenderMoney);
}

QString AutoTenderLogListCellViewModel::tenderTime() const
{
    // addtime is in milliseconds, and integer division turns it into seconds: 1500000000123
    // becomes 1500000000, and the milliseconds are dropped.
    return FormatNumber::stringWithTimeInterval(dataModel.addtime / 1000, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
