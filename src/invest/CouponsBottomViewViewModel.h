#pragma once

#include "CouponsTableViewCellViewModel.h"

#include <QMetaType>
#include <QString>

#include <functional>
#include <memory>

// What the purchase screen hands the coupon picker through a scene context:
// the offered coupons of one kind (the tender view model's own list), and the
// totals the form computed.
struct SelectCouponsTransferModel {
    CouponRowList selectedArray = std::make_shared<std::vector<CouponRow>>();
    qint64 type = 0;
    qint64 couponsType = 0;           // 0 red packet, 1 experience coupon, 2 rate-up coupon
    qint64 enableSelectCents = 0;     // all red packets offered
    qint64 selectRedCouponsMaxCents = 0; // the most the chosen red packets may come to
};
using SelectCouponsTransferModelPtr = std::shared_ptr<SelectCouponsTransferModel>;
Q_DECLARE_METATYPE(SelectCouponsTransferModelPtr)

// The picker's rules and its bottom bar's figures. The rules change only the
// working choice (temIsSelected) of the shared rows.
class CouponsBottomViewViewModel
{
public:
    using Callback = std::function<void(bool ok, const QString &message)>;

    CouponsBottomViewViewModel(qint64 enableSelectCents, qint64 selectMaxCents, qint64 type, CouponRowList couponsList);

    const CouponRowList &select() const { return m_select; }
    void setSelect(CouponRowList list) { m_select = std::move(list); updateHadSelectMoney(); }
    qint64 couponsType() const { return m_couponsType; }
    void setCouponsType(qint64 type) { m_couponsType = type; }
    qint64 type() const { return m_type; }
    qint64 enableSelectCents() const { return m_enableSelectCents; }
    qint64 enableSelectMaxCents() const { return m_enableSelectMaxCents; }
    qint64 hadSelectCents() const { return m_hadSelectCents; }
    bool isEnable() const { return true; }

    void updateHadSelectMoney();
    int returnSelectedCouponsCount() const;
    QString enableSelectString() const;
    QString hadSelectString() const;

    // The rules of ticking one coupon for an amount in whole yuan; the callback
    // runs at most once, synchronously. A red packet that would take the
    // chosen total past the cap handed over (the amount's share red packets
    // may pay) is refused, as one beyond the amount is.
    void addCoupons(const CouponRow &coupon, qint64 inputMoney, const Callback &callBack);
    void removeCoupons(const CouponRow &coupon, const Callback &callBack);

    // A row tap: unticks a ticked coupon, else tries to tick it; for red
    // packets and rate-up coupons every other coupon is unticked afterwards,
    // whatever the outcome (one of each at most). The refusal's message, or
    // an empty text.
    QString tapCoupon(const CouponRow &coupon, qint64 inputMoney);
    // The confirm button: the working choice becomes the committed one.
    void commitChoice();
    // Leaving the picker: the working choice goes back to the committed one.
    void dropWorkingChoice();

private:
    CouponRow find(const CouponRow &coupon) const;
    // The chosen total with `coupon` ticked as well.
    qint64 hadSelectCentsWith(const CouponRow &coupon) const;

    CouponRowList m_select;
    qint64 m_couponsType = 0;
    qint64 m_type = 0;
    qint64 m_enableSelectCents = 0;
    qint64 m_enableSelectMaxCents = 0;
    qint64 m_hadSelectCents = 0;
};
