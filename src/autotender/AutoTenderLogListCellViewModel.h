#pragma once

#include "api/models/Models.h"

#include <QString>

// One bid of automatic investing as the bid log shows it.
class AutoTenderLogListCellViewModel
{
public:
    AutoTenderLogListCellViewModel() = default;
    explicit AutoTenderLogListCellViewModel(const AutoTenderLogItemModel &item) : dataModel(item) {}
    // One entry of the answer's "list".
    static AutoTenderLogListCellViewModel fromJson(const QJsonObject &entry);

    AutoTenderLogItemModel dataModel;

    QString titleName() const { return dataModel.borrowName; }
    QString tenderStatus() const;
    qint64 status() const { return dataModel.status; }
    bool succeeded() const { return dataModel.status == 1; }
    QString tenderAmount() const;
    QString tenderTime() const;
};
