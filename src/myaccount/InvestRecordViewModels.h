#pragma once

#include "api/models/ClaimModels.h"
#include "api/models/RecordModels.h"

#include <QString>

#include <optional>
#include <vector>

// One row of the investor's record lists: an investment in a loan product or a
// claim bought on the transfer market. Status texts are the server's own.
class InvestRecordTableViewCellViewModel
{
public:
    InvestRecordTableViewCellViewModel() = default;
    // A loan-product investment; `id` is the record id the detail asks for.
    explicit InvestRecordTableViewCellViewModel(const CapitalRecordModel &model);
    // A bought claim; `id` is its "tenderId" and `model` stays empty.
    explicit InvestRecordTableViewCellViewModel(const BoughtBondModel &model);

    QString titleName;
    QString time;   // "yyyy-MM-dd"
    QString status; // "statusStr", empty when the server sent none
    QString money;  // grouped two-decimal amount
    QString id;
    std::optional<CapitalRecordModel> model;
};

// One page of rows, in the answer's order.
class InvestRecordTableViewViewModel
{
public:
    InvestRecordTableViewViewModel() = default;
    explicit InvestRecordTableViewViewModel(const CapitalRecordListModel &model);
    explicit InvestRecordTableViewViewModel(const BoughtBondListModel &model);

    std::vector<InvestRecordTableViewCellViewModel> list;
};
