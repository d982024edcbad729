/*
 * Turns server models of three coupon kinds (red packets, experience money and rate-up coupons)
 * into the row view models of the coupon lists. Each constructor copies the fields its kind
 * carries and formats the amount. It then calls setLook with the given or current time, which
 * picks the expiry text, the tag picture and the state stamp. The list builders wrap each model of
 * a page in a shared row and keep the page number and count. Only red-packet rows keep their
 * source model, and only that model and the selected flag pass through encodeWithCoder and
 * initWithCoder.
 */
#include "CouponsTableViewCellViewModel.h"
#include "core/NvMoney.h"

#include "api/models/Models.h"
#include "core/NSString_FormatNumber.h"

#include "platform/MainQueue.h"

#include <cmath>

namespace {

// The grouped two-decimal text without trailing zeros ("1,200.5", "50").
QString trimmedMoney(qint64 cents)
{
    // With 120050 cents this gives "1,200.50", and the loop leaves "1,200.5"; 5000 cents gives
    // "50.00", which becomes "50".
    QString text = FormatNumber::stringFormatNumberWithFloat(double(cents) / 100.0);
    // Zeros are trimmed only after a decimal point, so the zeros of a whole number stay.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

qint64 presentMs(std::optional<qint64> nowMs)
{
    // A given time takes the clock's place, so the look can be computed for a fixed moment.
    return nowMs ? *nowMs : Clock::currentMSecsSinceEpoch();
}

} // namespace

void CouponsTableViewCellViewModel::setLook(qint64 nowMs, bool hasFrozenStamp)
{
    // expireTime is in milliseconds, so it is divided by 1000 for the seconds formatter.
    m_expiresString = QStringLiteral("有效期至%1")
                          .arg(FormatNumber::stringWithTimeInterval(m_expireTime / 1000, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // The tag is red only for status 0 with an expiry still ahead; every other row is grey.
    m_leftImage = (m_status == 0 && m_expireTime > nowMs) ? QStringLiteral("redCoupon") : QStringLiteral("grayCoupon");
    // The stamps are checked in order: status 1, then 2, then 3 (only when allowed), then -1 or a
    // past expiry. A status-0 coupon whose expiry equals now gets a grey tag and no stamp.
    if (m_status == 1)
        m_rightImage = QStringLiteral("used");
    else if (m_status == 2)
        m_rightImage = QStringLiteral("coupon_invalid");
    else if (m_status == 3 && hasFrozenStamp)
        m_rightImage = QStringLiteral("coupon_dongjie");
    else if (m_status == -1 || m_expireTime < nowMs)
        m_rightImage = QStringLiteral("expire");
    else
        m_rightImage.clear();
}

CouponsTableViewCellViewModel::CouponsTableViewCellViewModel(const CouponsModel &model, std::optional<qint64> nowMs)
{
    m_kind = RedPacket;
    m_model = model;
    m_couponsId = model.id;
    m_couponsTitle = model.name;
    m_moneyCents = NvMoney::cents(model.amount);
    m_moneyString = trimmedMoney(m_moneyCents);
    m_limitCents = NvMoney::cents(model.limitmoney);
    m_timetype = model.timetype;
    m_ifcontenttime = model.ifcontenttime;
    m_condition = model.condition;
    // Red-packet and rate-up rows always count as having terms, so a long press on empty terms
    // shows the placeholder. Experience rows do not set this.
    m_hasCondition = true;
    m_status = model.status;
    m_expireTime = model.expireTime;
    // A row is exchangeable only when both type and canExcharge are the text "1".
    m_canExchange = model.type == QLatin1String("1") && model.canExcharge == QLatin1String("1");
    setLook(presentMs(nowMs), true);
}

CouponsTableViewCellViewModel CouponsTableViewCellViewModel::initExperienceMoneyModel(const ExperienceMoneyModel &model,
                                                                                    std::optional<qint64> nowMs)
{
    CouponsTableViewCellViewModel row;
    row.m_kind = Experience;
    row.m_couponsId = model.id;
    row.m_couponsTitle = model.name;
    row.m_moneyCents = NvMoney::cents(model.amount);
    row.m_moneyString = trimmedMoney(row.m_moneyCents);
    // Experience status arrives as text. It is trimmed and parsed, and text that does not parse
    // gives 0.
    row.m_status = model.status.trimmed().toLongLong();
    row.m_expireTime = model.expireTime;
    row.setLook(presentMs(nowMs), true);
    return row;
}

CouponsTableViewCellViewModel CouponsTableViewCellViewModel::initUpRateModel(const UpRateModel &model,
                                                                           std::optional<qint64> nowMs)
{
    CouponsTableViewCellViewModel row;
    row.m_kind = UpRate;
    row.m_couponsId = model.id;
    row.m_couponsTitle = model.name;
    // A NaN or infinite rate becomes 0, so the text stays a number.
    row.m_upApr = std::isfinite(model.upApr) ? model.upApr : 0.0;
    row.m_moneyString = FormatNumber::stringDisposeAndFormatWithFloat(float(row.m_upApr)) + QLatin1Char('%');
    row.m_limitCents = NvMoney::cents(model.limitmoney);
    row.m_timetype = model.timetype;
    row.m_ifcontenttime = model.ifcontenttime;
    row.m_condition = model.condition;
    row.m_hasCondition = true;
    row.m_status = model.status;
    row.m_expireTime = model.expireTime;
    // Rate-up coupons never get the frozen stamp, so status 3 falls through to the expiry check.
    row.setLook(presentMs(nowMs), false);
    return row;
}

// Stores only the source model (red packets only) and the selected flag.
QVariantMap CouponsTableViewCellViewModel::encodeWithCoder() const
{
    QVariantMap coder;
    if (m_model)
        coder.insert(QStringLiteral("model"), NvJson::toJson(*m_model));
    coder.insert(QStringLiteral("status"), m_isSelected);
    return coder;
}

// A decoded row has only its model and flag: setLook does not run, and the display fields stay at
// their defaults.
CouponsTableViewCellViewModel CouponsTableViewCellViewModel::initWithCoder(const QVariantMap &coder)
{
    CouponsTableViewCellViewModel row;
    const QVariant model = coder.value(QStringLiteral("model"));
    if (model.isValid())
        row.m_model = NvJson::fromJson<CouponsModel>(model.toJsonObject());
    row.m_isSelected = coder.value(QStringLiteral("status")).toBool();
    return row;
}

CouponsTableViewViewModel CouponsTableViewViewModel::initWithModel(const CouponsListModel &list)
{
    // Keeps the page number and count, and adds rows in the order the server sent them.
    CouponsTableViewViewModel vm{list.pageNumber, list.pageCount, {}};
    for (const CouponsModel &m : list.list)
        vm.couponsList.push_back(std::make_shared<CouponsTableViewCellViewModel>(m));
    return vm;
}

CouponsTableViewViewModel CouponsTableViewViewModel::initWithExperiencesListModel(const ExperienceMoneyListModel &list)
{
    CouponsTableViewViewModel vm{list.pageNumber, list.pageCount, {}};
    for (const ExperienceMoneyModel &m : list.list)
        vm.couponsList.push_back(std::make_shared<CouponsTableViewCellViewModel>(
            CouponsTableViewCellViewModel::initExperienceMoneyModel(m)));
    return vm;
}

CouponsTableViewViewModel CouponsTableViewViewModel::initWithUpRateListModelModel(const UpRateListModel &list)
{
    CouponsTableViewViewModel vm{list.pageNumber, list.pageCount, {}};
    for (const UpRateModel &m : list.list)
        vm.couponsList.push_back(
            std::make_shared<CouponsTableViewCellViewModel>(CouponsTableViewCellViewModel::initUpRateModel(m)));
    return vm;
}
