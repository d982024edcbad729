#pragma once

#include "api/models/ClaimModels.h"

#include <QString>

#include <optional>

// One row of the transferring or transferred list: an own offer on sale or sold.
class BoundSellingTableViewCellViewModel
{
public:
    BoundSellingTableViewCellViewModel() = default;
    explicit BoundSellingTableViewCellViewModel(const SellingBondModel &model);
    explicit BoundSellingTableViewCellViewModel(const SoldBondModel &soldModel);

    QString bondName;
    // "债权价值 1,234.50元" as rich text, the amount picked out.
    QString money;
    QString moneyPlain;
    QString time;   // "yyyy-MM-dd"
    QString id;     // the offer's id
    std::optional<SellingBondModel> model;
    std::optional<SoldBondModel> soldModel;
    bool hidButton = true;

    // The withdraw button shows: an offer on sale that may be withdrawn.
    bool showsWithdrawButton() const;

    // The rows of one answer, in its order.
    static std::vector<BoundSellingTableViewCellViewModel> rows(const SellingBondListModel &list);
    static std::vector<BoundSellingTableViewCellViewModel> rows(const SoldBondListModel &list);

private:
    void fill(const QString &name, const QString &offerId, double amount, qint64 addTime);
};
