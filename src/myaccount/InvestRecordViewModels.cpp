/*
 * Converts record-list and bought-claim-list answers into row view models, one row per entry in
 * answer order. Dates show the day of the whole second, amounts are formatted by FormatNumber, and
 * a missing status becomes an empty string.
 */
#include "InvestRecordViewModels.h"

#include "core/NSString_FormatNumber.h"

namespace {

// Server times are milliseconds; the date shown is that of the whole second.
QString dayOf(qint64 milliseconds)
{
    return FormatNumber::stringWithTimeInterval(milliseconds / 1000, QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// Keeps a copy of the whole record in `model`. Bond rows leave it empty.
InvestRecordTableViewCellViewModel::InvestRecordTableViewCellViewModel(const CapitalRecordModel &record)
    : titleName(record.name),
      time(dayOf(record.starTime)),
      status(record.statusStr.value_or(QString())),
      money(FormatNumber::stringFormatNumberWithFloat(record.money)),
      id(record.id),
      model(record)
{
}

// Uses the claim's tenderId as the row id and startTime as its date.
InvestRecordTableViewCellViewModel::InvestRecordTableViewCellViewModel(const BoughtBondModel &bond)
    : titleName(bond.name),
      time(dayOf(bond.startTime)),
      status(bond.statusStr.value_or(QString())),
      money(FormatNumber::stringFormatNumberWithFloat(bond.amount)),
      id(bond.tenderId)
{
}

InvestRecordTableViewViewModel::InvestRecordTableViewViewModel(const CapitalRecordListModel &model)
{
    // Reserves the exact row count, since every entry becomes one row.
    list.reserve(model.list.size());
    for (const CapitalRecordModel &record : model.list)
        list.emplace_back(record);
}

InvestRecordTableViewViewModel::InvestRecordTableViewViewModel(const BoughtBondListModel &model)
{
    list.reserve(model.list.size());
    for (const BoughtBondModel &bond : model.list)
        list.emplace_back(bond);
}
