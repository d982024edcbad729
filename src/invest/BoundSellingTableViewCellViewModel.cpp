/*
 * Builds the display strings of one own-offer row from either an on-sale or a sold answer. Both
 * constructors share fill, and each keeps its answer in model or soldModel. A sold row always
 * hides the withdraw button. The rows overloads turn a whole list answer into row models in the
 * answer's order.
 */
#include "BoundSellingTableViewCellViewModel.h"

#include "TransferWithdrawRule.h"
#include "core/NSString_FormatNumber.h"

BoundSellingTableViewCellViewModel::BoundSellingTableViewCellViewModel(const SellingBondModel &selling)
    : model(selling)
{
    fill(selling.name, selling.id, selling.amount, selling.addTime);
    hidButton = false;
}

BoundSellingTableViewCellViewModel::BoundSellingTableViewCellViewModel(const SoldBondModel &sold) : soldModel(sold)
{
    fill(sold.name, sold.id, sold.amount, sold.addTime);
    hidButton = true;
}

void BoundSellingTableViewCellViewModel::fill(const QString &name, const QString &offerId, double amount, qint64 addTime)
{
    bondName = name;
    id = offerId;
    // The amount is formatted once and used by both texts, so the plain and rich versions always
    // show the same figure.
    const QString number = FormatNumber::stringFormatNumberWithFloat(amount);
    moneyPlain = QStringLiteral("债权价值 %1元").arg(number);
    // The number is escaped because this text is shown as rich text; moneyPlain keeps it raw.
    money = QStringLiteral("债权价值 <span style=\"color:#808080;font-size:17px\">%1</span>元").arg(number.toHtmlEscaped());
    time = FormatNumber::stringWithTimeIntervalMilliseconds(addTime, QStringLiteral("yyyy-MM-dd"));
}

bool BoundSellingTableViewCellViewModel::showsWithdrawButton() const
{
    // A sold row has hidButton set and no model, so it fails both checks; for an on-sale row
    // TransferWithdrawRule decides.
    return !hidButton && model && TransferWithdrawRule::offersWithdrawal(*model);
}

std::vector<BoundSellingTableViewCellViewModel> BoundSellingTableViewCellViewModel::rows(const SellingBondListModel &list)
{
    std::vector<BoundSellingTableViewCellViewModel> out;
    // One row per list item, so reserving the list's size avoids growing the vector during the
    // loop.
    out.reserve(list.list.size());
    for (const SellingBondModel &item : list.list)
        out.emplace_back(item);
    return out;
}

std::vector<BoundSellingTableViewCellViewModel> BoundSellingTableViewCellViewModel::rows(const SoldBondListModel &list)
{
    std::vector<BoundSellingTableViewCellViewModel> out;
    out.reserve(list.list.size());
    for (const SoldBondModel &item : list.list)
        out.emplace_back(item);
    return out;
}
