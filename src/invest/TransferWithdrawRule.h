#pragma once

#include "api/models/ClaimModels.h"

// Whether an offer on sale may be withdrawn by its seller: the server's
// "cancelSellingBondFlag" is "1", or absent. The holdings list and the
// transfer detail ask the same question here, so they always agree.
namespace TransferWithdrawRule {

inline bool offersWithdrawal(const std::optional<QString> &cancelSellingBondFlag)
{
    return !cancelSellingBondFlag || *cancelSellingBondFlag == QLatin1String("1");
}

inline bool offersWithdrawal(const SellingBondModel &offer)
{
    return !offer.id.isEmpty() && offersWithdrawal(offer.cancelSellingBondFlag);
}

} // namespace TransferWithdrawRule
