/*
 * Applies the coupon picker's rules to a shared list of coupon rows and computes the bottom bar's
 * texts. tapCoupon handles a row tap. It unticks a ticked coupon; otherwise, for red packets and
 * rate-up coupons, it first clears the others and then checks the coupon through addCoupons. Only
 * the working flag (temIsSelected) changes until commitChoice copies it to isSelected;
 * dropWorkingChoice copies it back. m_hadSelectCents caches the ticked total and is refreshed
 * after these changes.
 */
#include "CouponsBottomViewViewModel.h"

#include "core/NSString_FormatNumber.h"

namespace {

QString money(qint64 cents)
{
    // For example, 12345 cents go to the formatter as 123.45.
    return FormatNumber::stringFormatNumberWithFloat(double(cents) / 100.0);
}

} // namespace

CouponsBottomViewViewModel::CouponsBottomViewViewModel(qint64 enableSelectCents, qint64 selectMaxCents, qint64 type,
                                                       CouponRowList couponsList)
    : m_select(couponsList ? std::move(couponsList) : std::make_shared<std::vector<CouponRow>>()),
      m_type(type),
      m_enableSelectCents(enableSelectCents),
      m_enableSelectMaxCents(selectMaxCents)
{
    updateHadSelectMoney();
}

void CouponsBottomViewViewModel::updateHadSelectMoney()
{
    qint64 sum = 0;
    for (const CouponRow &row : *m_select) {
        if (row->temIsSelected())
            sum += row->moneyCents();
    }
    m_hadSelectCents = sum;
}

int CouponsBottomViewViewModel::returnSelectedCouponsCount() const
{
    int n = 0;
    for (const CouponRow &row : *m_select)
        n += row->temIsSelected() ? 1 : 0;
    return n;
}

QString CouponsBottomViewViewModel::enableSelectString() const
{
    // Red packets show money totals; experience and rate-up coupons show counts of offered and
    // ticked rows.
    switch (m_couponsType) {
    case 0: return QStringLiteral("红包总额:%1元").arg(money(m_enableSelectCents));
    case 1: return QStringLiteral("可选体验券红包:%1个").arg(m_select->size());
    case 2: return QStringLiteral("可选加息券:%1个").arg(m_select->size());
    default: return QStringLiteral("--");
    }
}

QString CouponsBottomViewViewModel::hadSelectString() const
{
    switch (m_couponsType) {
    case 0: return QStringLiteral("已选红包:%1元").arg(money(m_hadSelectCents));
    case 1: return QStringLiteral("已选体验券红包:%1个").arg(returnSelectedCouponsCount());
    case 2: return QStringLiteral("已选加息券:%1个").arg(returnSelectedCouponsCount());
    default: return QStringLiteral("--");
    }
}

CouponRow CouponsBottomViewViewModel::find(const CouponRow &coupon) const
{
    if (!coupon)
        return {};
    for (const CouponRow &row : *m_select) {
        // Rows are matched by couponsId, and the row from m_select is returned, so a tick lands on
        // the shared row even when the argument is a different object.
        if (row->couponsId() == coupon->couponsId())
            return row;
    }
    return {};
}

qint64 CouponsBottomViewViewModel::hadSelectCentsWith(const CouponRow &coupon) const
{
    qint64 sum = 0;
    for (const CouponRow &row : *m_select) {
        // The || counts a row that is both ticked and the given coupon only once.
        if (row->temIsSelected() || row->couponsId() == coupon->couponsId())
            sum += row->moneyCents();
    }
    return sum;
}

void CouponsBottomViewViewModel::addCoupons(const CouponRow &coupon, qint64 inputMoney, const Callback &callBack)
{
    // The total is refreshed first, so the cap checks below start from the current working choice.
    updateHadSelectMoney();
    if (!coupon)
        return;
    const QString name = m_couponsType == 0 ? QStringLiteral("红包") : QStringLiteral("加息券");
    // For example, an amount of 500 yuan becomes 50000 cents.
    const qint64 amountCents = inputMoney * 100;
    // Experience coupons (type 1) skip every amount rule and go straight to ticking.
    if (m_couponsType != 1) {
        if (coupon->limitCents() > amountCents) {
            // For a coupon whose limit is above the amount, it is refused with the required amount
            // unless timetype is set, and refused as unavailable if ifcontenttime is not set. When
            // both flags are set, the red-packet caps below are not checked.
            if (!coupon->timetype()) {
                callBack(false, QStringLiteral("该%1需投资%2元,才可使用").arg(name, money(coupon->limitCents())));
                return;
            }
            if (!coupon->ifcontenttime()) {
                callBack(false, QStringLiteral("%1不可用").arg(name));
                return;
            }
        } else if (m_couponsType == 0 && coupon->moneyCents() > amountCents) {
            callBack(false, QStringLiteral("红包使用总额不得超过%1元").arg(money(amountCents)));
            return;
        } else if (m_couponsType == 0 && hadSelectCentsWith(coupon) > m_enableSelectMaxCents) {
            // The platform lets red packets pay only this share of the amount.
            callBack(false, QStringLiteral("红包使用总额不得超过%1元").arg(money(m_enableSelectMaxCents)));
            return;
        }
    }
    const CouponRow found = find(coupon);
    // A coupon that is not in the list is ignored, and the callback never runs.
    if (!found)
        return;
    if (found->temIsSelected()) {
        callBack(false, QStringLiteral("重复选中"));
        return;
    }
    found->setTemIsSelected(true);
    if (m_couponsType == 0 || m_couponsType == 1)
        updateHadSelectMoney();
    callBack(true, QString());
}

void CouponsBottomViewViewModel::removeCoupons(const CouponRow &coupon, const Callback &callBack)
{
    const CouponRow found = find(coupon);
    if (!found) {
        callBack(false, QStringLiteral("取消的红包不存在"));
        return;
    }
    found->setTemIsSelected(false);
    if (m_couponsType == 0)
        updateHadSelectMoney();
    callBack(true, QString());
}

// note keeps the refusal's message, so an empty return means the tap went through or did nothing.
QString CouponsBottomViewViewModel::tapCoupon(const CouponRow &coupon, qint64 inputMoney)
{
    QString failure;
    auto note = [&failure](bool ok, const QString &message) {
        if (!ok)
            failure = message;
    };
    if (!coupon)
        return failure;
    if (coupon->temIsSelected()) {
        removeCoupons(coupon, note);
        return failure;
    }
    // One red packet or rate-up coupon at most: the others go whatever the
    // outcome, and before the rules run, so that the cap weighs the choice
    // the tap would leave (another packet swapped for this one), not both.
    if (m_couponsType == 0 || m_couponsType == 2) {
        // The other rows are unticked through removeCoupons with a callback that ignores the
        // result, since each of them is found by its own id.
        for (const CouponRow &other : *m_select) {
            if (other->couponsId() != coupon->couponsId() && other->temIsSelected())
                removeCoupons(other, [](bool, const QString &) {});
        }
        updateHadSelectMoney();
    }
    addCoupons(coupon, inputMoney, note);
    return failure;
}

void CouponsBottomViewViewModel::commitChoice()
{
    // Makes the working choice the committed one; the callers' view of the choice changes only
    // here.
    for (const CouponRow &row : *m_select)
        row->setIsSelected(row->temIsSelected());
}

void CouponsBottomViewViewModel::dropWorkingChoice()
{
    // Each row goes back to its committed state, and the cached total follows.
    for (const CouponRow &row : *m_select)
        row->setTemIsSelected(row->isSelected());
    updateHadSelectMoney();
}
