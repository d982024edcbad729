#pragma once

#include "api/models/ClaimModels.h"

#include <QString>
#include <QStringList>

#include <optional>

// The figures of one own transfer offer, on sale (status 0) or sold (status 2).
class AssignedClaimDetailTableViewViewModel
{
public:
    static constexpr qint64 kSelling = 0;
    static constexpr qint64 kSold = 2;

    AssignedClaimDetailTableViewViewModel() = default;
    explicit AssignedClaimDetailTableViewViewModel(const SellingBondModel &model);
    explicit AssignedClaimDetailTableViewViewModel(const SoldBondModel &soldModel);

    qint64 status = -1;
    QString statusString() const;
    QString assignedClaimTitle;
    QString claimMoneyString;
    QString claimPriceString;
    QString discountRateString;
    QString releaseTimeString;
    QString returnMoneyTimeString;
    QString endTenderTimeString;
    QString feeString;
    QString bondId;
    std::optional<QString> cancelSellingBondFlag;
    // The withdraw button shows (offers on sale the seller may still withdraw).
    bool offersWithdrawal = false;

    // Captions and values of the middle section, six each.
    QStringList title;
    QStringList detail;

private:
    void createArray();
};
