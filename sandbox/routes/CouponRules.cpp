// The coupon rules of a purchase: what its preparing answer offers, what the
// purchase refuses and what it spends, read from one set of terms.
#include "CouponRules.h"
#include "RouteSupport.h"

#include <QSet>

#include <algorithm>

using namespace SandboxRoutes;

namespace {

// The coupon ids a request names ("301,302"), as sent.
QStringList couponIds(const QString &ids)
{
    QStringList out;
    for (const QString &id : ids.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << id.trimmed();
    return out;
}

int statusOf(const QJsonObject &coupon)
{
    const QJsonValue status = coupon.value("status");
    return status.isString() ? status.toString().toInt() : status.toInt();
}

// Which coupons the terms take at all, and how much of experience coupons:
// what a preparing answer offers and what a purchase refuses both follow them.
bool takesRedPackets(const SandboxCouponTerms &terms)
{
    return terms.redShareBasisPoints > 0;
}

// A purchase whose preparing answer offers no red packet share offers no
// rate-up coupon either (a claim's).
bool takesUpRates(const SandboxCouponTerms &terms)
{
    return takesRedPackets(terms);
}

bool takesExperiences(const SandboxCouponTerms &terms)
{
    return terms.experience;
}

bool withinExperienceCap(const SandboxCouponTerms &terms, qint64 cents)
{
    return cents <= terms.experienceCapCents;
}

// A coupon a request names, looked up in the investor's list: its id, or
// why it cannot be spent at all (named before, unknown, or not usable and
// why: `state`, asked once).
struct NamedCoupon {
    enum Fault { None, NamedBefore, Unknown, Unusable };
    Fault fault = None;
    QString id;
    QJsonObject coupon;
    SandboxCouponState state = SandboxCouponState::Usable;
};

// Each coupon `ids` names, in the request's order, looked up: the one place
// that asks whether a named coupon is known, usable now and named once.
QList<NamedCoupon> namedCoupons(const QJsonArray &coupons, const QString &ids, qint64 now)
{
    QList<NamedCoupon> out;
    QSet<QString> seen;
    for (const QString &id : couponIds(ids)) {
        NamedCoupon c;
        const std::optional<QJsonObject> found = findIn(coupons, "id", id);
        if (found)
            c.state = sandboxCouponState(*found, now);
        if (seen.contains(id))
            c.fault = NamedCoupon::NamedBefore;
        else if (!found)
            c.fault = NamedCoupon::Unknown;
        else if (c.state != SandboxCouponState::Usable)
            c.fault = NamedCoupon::Unusable;
        seen.insert(id);
        c.id = id;
        c.coupon = found.value_or(QJsonObject());
        out << c;
    }
    return out;
}

bool anyFault(const QList<NamedCoupon> &named)
{
    return std::any_of(named.cbegin(), named.cend(), [](const NamedCoupon &c) { return c.fault != NamedCoupon::None; });
}

// A red packet's own reason why it cannot be spent: its stamp, or its time over.
std::optional<QString> redPacketFault(const NamedCoupon &packet)
{
    switch (packet.fault) {
    case NamedCoupon::None: return std::nullopt;
    case NamedCoupon::NamedBefore: return QStringLiteral("红包不可重复使用");
    case NamedCoupon::Unknown: return QStringLiteral("所选优惠券不可用");
    case NamedCoupon::Unusable: break;
    }
    switch (packet.state) {
    case SandboxCouponState::Used: return QStringLiteral("该红包已使用");
    case SandboxCouponState::Frozen: return QStringLiteral("该红包已冻结");
    case SandboxCouponState::Expired: return QStringLiteral("该红包已过期");
    case SandboxCouponState::Usable: // not a fault: Unusable says otherwise
    case SandboxCouponState::Void: break;
    }
    return QStringLiteral("该红包已失效");
}

// Below its least investment ("limitmoney") a red packet or rate-up coupon
// serves only while its time rule holds ("timetype" with "ifcontenttime"),
// as the app reads them when the investor picks it; `name` is its kind.
std::optional<QString> leastInvestmentRefusal(const QJsonObject &coupon, qint64 moneyCents, const QString &name)
{
    const qint64 limitCents = centsOf(coupon.value("limitmoney").toDouble());
    if (limitCents <= moneyCents)
        return std::nullopt;
    if (!coupon.value("timetype").toBool())
        return QStringLiteral("该%1需投资%2元,才可使用").arg(name, QString::number(yuanOf(limitCents), 'f', 2));
    if (!coupon.value("ifcontenttime").toBool())
        return QStringLiteral("%1不可用").arg(name);
    return std::nullopt;
}

// Each packet in the request's order: the first that cannot serve gives the
// refusal, then the share of them together.
std::optional<QString> redPacketRefusal(const QJsonArray &packets, const QString &ids, qint64 moneyCents,
                                        const SandboxCouponTerms &terms, qint64 now, SandboxAllowedCoupons &allowed)
{
    const QList<NamedCoupon> named = namedCoupons(packets, ids, now);
    if (named.isEmpty())
        return std::nullopt;
    if (!takesRedPackets(terms))
        return QStringLiteral("该项目不可使用红包");
    qint64 totalCents = 0;
    for (const NamedCoupon &packet : named) {
        if (auto refused = redPacketFault(packet))
            return refused;
        if (auto refused = leastInvestmentRefusal(packet.coupon, moneyCents, QStringLiteral("红包")))
            return refused;
        totalCents += centsOf(packet.coupon.value("amount").toDouble());
        allowed.redPackets << packet.id;
    }
    const qint64 capCents = moneyCents * terms.redShareBasisPoints / 10000;
    if (totalCents > capCents)
        return QStringLiteral("红包使用总额不得超过%1元").arg(QString::number(yuanOf(capCents), 'f', 2));
    allowed.sums.redCents = totalCents;
    return std::nullopt;
}

std::optional<QString> upRateRefusal(const QJsonArray &rates, const QString &ids, qint64 moneyCents,
                                     const SandboxCouponTerms &terms, qint64 now, SandboxAllowedCoupons &allowed)
{
    const QList<NamedCoupon> named = namedCoupons(rates, ids, now);
    if (named.isEmpty())
        return std::nullopt;
    if (!takesUpRates(terms))
        return QStringLiteral("该项目不可使用加息券");
    if (anyFault(named))
        return QStringLiteral("所选优惠券不可用");
    // The call names one coupon ("up_rate_id") and extra rates do not add
    // up: a list of several is not a choice the platform offers.
    if (named.size() > 1)
        return QStringLiteral("每次投资只能使用一张加息券");
    const NamedCoupon &rate = named.first();
    if (auto refused = leastInvestmentRefusal(rate.coupon, moneyCents, QStringLiteral("加息券")))
        return refused;
    allowed.upRates << rate.id;
    allowed.sums.upApr = rate.coupon.value("upApr").toDouble();
    return std::nullopt;
}

std::optional<QString> experienceRefusal(const QJsonArray &experiences, const QString &ids,
                                         const SandboxCouponTerms &terms, qint64 now, SandboxAllowedCoupons &allowed)
{
    const QList<NamedCoupon> named = namedCoupons(experiences, ids, now);
    if (named.isEmpty())
        return std::nullopt;
    if (!takesExperiences(terms))
        return QStringLiteral("不支持体验券投标");
    if (anyFault(named))
        return QStringLiteral("所选优惠券不可用");
    qint64 totalCents = 0;
    for (const NamedCoupon &experience : named) {
        totalCents += centsOf(experience.coupon.value("amount").toDouble());
        allowed.experiences << experience.id;
    }
    if (!withinExperienceCap(terms, totalCents))
        return QStringLiteral("体验券使用总额不得超过%1元").arg(QString::number(yuanOf(terms.experienceCapCents), 'f', 2));
    allowed.sums.experienceCents = totalCents;
    return std::nullopt;
}

// The coupons of a list usable at `now` that `serves` lets a purchase spend.
template<typename Serves>
QJsonArray offered(const QJsonArray &coupons, qint64 now, Serves serves)
{
    QJsonArray out;
    for (const QJsonValue v : coupons) {
        const QJsonObject coupon = v.toObject();
        if (sandboxCouponUsable(coupon, now) && serves(coupon))
            out.append(v);
    }
    return out;
}

} // namespace

SandboxCouponState sandboxCouponState(const QJsonObject &coupon, qint64 now)
{
    switch (statusOf(coupon)) {
    case 0: return coupon.value("expireTime").toInteger() > now ? SandboxCouponState::Usable : SandboxCouponState::Expired;
    case 1: return SandboxCouponState::Used;
    case 3: return SandboxCouponState::Frozen;
    case -1: return SandboxCouponState::Expired;
    default: return SandboxCouponState::Void;
    }
}

SandboxCouponTerms sandboxProductCouponTerms(const QJsonObject &product)
{
    // Unset on a product: experience coupons allowed, up to 10,000 yuan.
    return SandboxCouponTerms{kRedEnvelopeShareBasisPoints, product.value("canUseExperience").toInt(1) == 1,
                              centsOf(product.value("canUseMaxExperienceAmount").toDouble(10000))};
}

SandboxCouponDecision sandboxCouponDecision(const SandboxAccount &a, const SandboxCouponChoice &chosen, qint64 moneyCents,
                                            const SandboxCouponTerms &terms, qint64 now)
{
    SandboxCouponDecision d;
    d.refusal = redPacketRefusal(a.redEnvelopes, chosen.redPackets, moneyCents, terms, now, d.allowed);
    if (!d.refusal)
        d.refusal = upRateRefusal(a.upRates, chosen.upRates, moneyCents, terms, now, d.allowed);
    if (!d.refusal)
        d.refusal = experienceRefusal(a.experiences, chosen.experiences, terms, now, d.allowed);
    if (d.refusal)
        d.allowed = {};
    return d;
}

SandboxCouponOffer sandboxOfferedCoupons(const SandboxAccount &a, const SandboxCouponTerms &terms, qint64 now)
{
    SandboxCouponOffer offer;
    if (takesRedPackets(terms))
        offer.redPackets = offered(a.redEnvelopes, now, [](const QJsonObject &) { return true; });
    if (takesUpRates(terms))
        offer.upRates = offered(a.upRates, now, [](const QJsonObject &) { return true; });
    if (takesExperiences(terms)) {
        offer.experiences = offered(a.experiences, now, [&terms](const QJsonObject &experience) {
            return withinExperienceCap(terms, centsOf(experience.value("amount").toDouble()));
        });
    }
    return offer;
}

void sandboxSpendCoupons(SandboxAccount &a, const SandboxAllowedCoupons &allowed, qint64 now)
{
    const auto spend = [now](QJsonArray &coupons, const QStringList &ids) {
        for (const QString &id : ids) {
            int index = -1;
            if (findIn(coupons, "id", id, &index))
                sandboxMarkCouponUsed(coupons, index, now);
        }
    };
    spend(a.redEnvelopes, allowed.redPackets);
    spend(a.upRates, allowed.upRates);
    spend(a.experiences, allowed.experiences);
}

void sandboxMarkCouponUsed(QJsonArray &coupons, qsizetype index, qint64 at)
{
    QJsonObject c = coupons.at(index).toObject();
    c.insert("status", c.value("status").isString() ? QJsonValue("1") : QJsonValue(1));
    c.insert("usedTime", at);
    if (c.contains("canExcharge"))
        c.insert("canExcharge", "0");
    coupons.replace(index, c);
}
