#pragma once

#include "api/models/CouponMessageModels.h"

#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

// One coupon as every coupon list shows it (my coupons, the purchase's coupon
// picker): red packet (kind 0), experience coupon (1) or rate-up coupon (2).
//
// The choice has two flags: isSelected is what the tender form counts,
// temIsSelected what the picker shows and changes while it is open. The
// tender view model and the picker share the very same objects
// (CouponRowList), so a confirmed choice is seen by the form without copying.
//
// Amounts are kept in cents so that sums never drift. A rate-up coupon's
// extra rate is kept exactly as the server sent it: it goes back to the server
// (the extra interest is asked for with it), where any rounding would change
// the answer.
class CouponsTableViewCellViewModel
{
public:
    enum Kind { RedPacket = 0, Experience = 1, UpRate = 2 };

    // `nowMs` decides the expired look; defaults to the present moment.
    explicit CouponsTableViewCellViewModel(const CouponsModel &model, std::optional<qint64> nowMs = {});
    static CouponsTableViewCellViewModel initExperienceMoneyModel(const ExperienceMoneyModel &model,
                                                                  std::optional<qint64> nowMs = {});
    static CouponsTableViewCellViewModel initUpRateModel(const UpRateModel &model, std::optional<qint64> nowMs = {});

    Kind kind() const { return m_kind; }
    // The red packet the row was made from (red packets only).
    const std::optional<CouponsModel> &model() const { return m_model; }
    QString couponsId() const { return m_couponsId; }
    QString couponsTitle() const { return m_couponsTitle; }
    // "50", "1,200.5", or "1.5%" for a rate-up coupon.
    QString moneyString() const { return m_moneyString; }
    // Yuan for red packets and experience coupons, percent points for rate-up coupons.
    double money() const { return m_kind == UpRate ? m_upApr : double(m_moneyCents) / 100.0; }
    // The amount in cents; 0 for a rate-up coupon, which carries a rate, not money.
    qint64 moneyCents() const { return m_moneyCents; }
    // A rate-up coupon's extra rate in percent points, as received; 0 for the other kinds.
    double upApr() const { return m_upApr; }
    double limitmoney() const { return double(m_limitCents) / 100.0; }
    qint64 limitCents() const { return m_limitCents; }
    bool timetype() const { return m_timetype; }
    bool ifcontenttime() const { return m_ifcontenttime; }
    QString condition() const { return m_condition; }
    // Red packets and rate-up coupons carry their terms; experience coupons none.
    bool hasCondition() const { return m_hasCondition; }
    QString expiresString() const { return m_expiresString; }
    qint64 status() const { return m_status; }
    qint64 expireTime() const { return m_expireTime; }
    // Image names: the coupon's background and its stamp (empty: no stamp).
    QString leftImage() const { return m_leftImage; }
    QString rightImage() const { return m_rightImage; }
    bool canExchange() const { return m_canExchange; }
    bool isEnable() const { return true; }

    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool on) { m_isSelected = on; }
    bool temIsSelected() const { return m_temIsSelected; }
    void setTemIsSelected(bool on) { m_temIsSelected = on; }

    // The keyed archive of a row: the red packet under "model" and the
    // confirmed choice under "status". Only these two come back; a row read
    // from an archive has nothing else.
    QVariantMap encodeWithCoder() const;
    static CouponsTableViewCellViewModel initWithCoder(const QVariantMap &coder);

private:
    CouponsTableViewCellViewModel() = default;
    void setLook(qint64 nowMs, bool hasFrozenStamp);

    Kind m_kind = RedPacket;
    std::optional<CouponsModel> m_model;
    QString m_couponsId;
    QString m_couponsTitle;
    QString m_moneyString;
    qint64 m_moneyCents = 0;
    double m_upApr = 0;
    qint64 m_limitCents = 0;
    bool m_timetype = false;
    bool m_ifcontenttime = false;
    QString m_condition;
    bool m_hasCondition = false;
    QString m_expiresString;
    qint64 m_status = 0;
    qint64 m_expireTime = 0;
    QString m_leftImage;
    QString m_rightImage;
    bool m_canExchange = false;
    bool m_isSelected = false;
    bool m_temIsSelected = false;
};

using CouponRow = std::shared_ptr<CouponsTableViewCellViewModel>;
using CouponRowList = std::shared_ptr<std::vector<CouponRow>>;

// One page of coupons for a CouponsTableView.
struct CouponsTableViewViewModel {
    qint64 currentPage = 0;
    qint64 totalPage = 0;
    std::vector<CouponRow> couponsList;

    static CouponsTableViewViewModel initWithModel(const CouponsListModel &list);
    static CouponsTableViewViewModel initWithExperiencesListModel(const ExperienceMoneyListModel &list);
    static CouponsTableViewViewModel initWithUpRateListModelModel(const UpRateListModel &list);
};
