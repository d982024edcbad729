/*
 * Turns an offer on sale or a sold offer into display strings. Money becomes yuan text, dates
 * become year-month-day text from milliseconds, and the rate becomes a one-decimal percentage.
 * Each constructor sets status and its strings, then createArray builds the six caption/value
 * pairs for that status. An offer on sale shows its next repayment date, and a sold one shows its
 * fee instead. A default-built model keeps status -1, so its lists stay empty and statusString is
 * empty.
 */
#include "AssignedClaimDetailTableViewViewModel.h"

#include "TransferWithdrawRule.h"
#include "core/NSString_FormatNumber.h"

namespace {

QString yuan(double amount) { return FormatNumber::stringFormatNumberWithFloat(amount) + QStringLiteral("元"); }

QString day(qint64 milliseconds)
{
    return FormatNumber::stringWithTimeIntervalMilliseconds(milliseconds, QStringLiteral("yyyy-MM-dd"));
}

// One decimal and a percent sign: 12.34 gives "12.3%".
QString rate(double apr) { return QString::asprintf("%.1f%%", apr); }

} // namespace

AssignedClaimDetailTableViewViewModel::AssignedClaimDetailTableViewViewModel(const SellingBondModel &model)
{
    status = kSelling;
    assignedClaimTitle = model.name;
    claimMoneyString = yuan(model.amount);
    claimPriceString = yuan(model.transfer);
    discountRateString = rate(model.apr);
    releaseTimeString = day(model.addTime);
    returnMoneyTimeString = day(model.nextRepayTime);
    endTenderTimeString = day(model.endTime);
    feeString = yuan(model.manageFee);
    bondId = model.id;
    cancelSellingBondFlag = model.cancelSellingBondFlag;
    // TransferWithdrawRule decides this from the model; the detail table hides its withdraw button
    // when it is false.
    offersWithdrawal = TransferWithdrawRule::offersWithdrawal(model);
    createArray();
}

AssignedClaimDetailTableViewViewModel::AssignedClaimDetailTableViewViewModel(const SoldBondModel &soldModel)
{
    // A sold offer leaves the repayment and end dates and the cancel flag empty, and
    // offersWithdrawal stays false.
    status = kSold;
    assignedClaimTitle = soldModel.name;
    claimMoneyString = yuan(soldModel.amount);
    claimPriceString = yuan(soldModel.transfer);
    discountRateString = rate(soldModel.apr);
    releaseTimeString = day(soldModel.addTime);
    feeString = yuan(soldModel.manageFee);
    bondId = soldModel.id;
    createArray();
}

QString AssignedClaimDetailTableViewViewModel::statusString() const
{
    if (status == kSelling)
        return QStringLiteral("转让中");
    if (status == kSold)
        return QStringLiteral("已转让");
    return QString();
}

// Reads status and the strings set above, so it has to run last in each constructor. Run earlier,
// it would fill the lists with blanks.
void AssignedClaimDetailTableViewViewModel::createArray()
{
    if (status == kSelling) {
        title = {QStringLiteral("转让状态"), QStringLiteral("债权价值"), QStringLiteral("转让价格"),
                 QStringLiteral("折让率"),   QStringLiteral("发起时间"), QStringLiteral("本期回款日")};
        detail = {statusString(), claimMoneyString, claimPriceString, discountRateString, releaseTimeString,
                  returnMoneyTimeString};
    } else if (status == kSold) {
        title = {QStringLiteral("转让状态"), QStringLiteral("手续费"), QStringLiteral("债权价值"),
                 QStringLiteral("转让价格"), QStringLiteral("折让率"), QStringLiteral("发起时间")};
        detail = {statusString(), feeString, claimMoneyString, claimPriceString, discountRateString, releaseTimeString};
    }
}
