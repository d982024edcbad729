// The coupon rules of a purchase: what its preparing answer offers, what the
// purchase refuses and what it spends, read from one set of terms.
#include "CouponRules.h"
#include "RouteSupport.h"

#include <QSet>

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

// Adds `id` to `seen`; false when it was there already.
bool addNew(QSet<QString> &seen, const QString &id)
{
    const qsizetype before = seen.size();
    seen.insert(id);
    return seen.size() > before;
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

std::optional<QString> redPacketRefusal(const QJsonArray &packets, const QString &ids, qint64 moneyCents,
                                        const SandboxCouponTerms &terms, qint64 now)
{
    const QStringList named = couponIds(ids);
    if (named.isEmpty())
        return std::nullopt;
    if (!takesRedPackets(terms))
        return QStringLiteral("该项目不可使用红包");
    qint64 totalCents = 0;
    QSet<QString> seen;
    for (const QString &id : named) {
        if (!addNew(seen, id))
            return QStringLiteral("红包不可重复使用");
        const std::optional<QJsonObject> packet = findIn(packets, "id", id);
        if (!packet)
            return QStringLiteral("所选优惠券不可用");
        switch (statusOf(*packet)) {
        case 0: break;
        case 1: return QStringLiteral("该红包已使用");
        case 3: return QStringLiteral("该红包已冻结");
        case -1: return QStringLiteral("该红包已过期");
        default: return QStringLiteral("该红包已失效");
        }
        if (!sandboxCouponUsable(*packet, now))
            return QStringLiteral("该红包已过期");
        if (auto refused = leastInvestmentRefusal(*packet, moneyCents, QStringLiteral("红包")))
            return refused;
        totalCents += centsOf(packet->value("amount").toDouble());
    }
    const qint64 capCents = moneyCents * terms.redShareBasisPoints / 10000;
    if (totalCents > capCents)
        return QStringLiteral("红包使用总额不得超过%1元").arg(QString::number(yuanOf(capCents), 'f', 2));
    return std::nullopt;
}

// The coupons `ids` of a list, each known, usable now and named once;
// nothing when one is not.
std::optional<QList<QJsonObject>> spendable(const QJsonArray &coupons, const QString &ids, qint64 now)
{
    QList<QJsonObject> out;
    QSet<QString> seen;
    for (const QString &id : couponIds(ids)) {
        const std::optional<QJsonObject> c = findIn(coupons, "id", id);
        if (!c || !sandboxCouponUsable(*c, now) || !addNew(seen, id))
            return std::nullopt;
        out << *c;
    }
    return out;
}

std::optional<QString> upRateRefusal(const QJsonArray &rates, const QString &ids, qint64 moneyCents,
                                     const SandboxCouponTerms &terms, qint64 now)
{
    if (couponIds(ids).isEmpty())
        return std::nullopt;
    if (!takesUpRates(terms))
        return QStringLiteral("该项目不可使用加息券");
    const std::optional<QList<QJsonObject>> chosen = spendable(rates, ids, now);
    if (!chosen)
        return QStringLiteral("所选优惠券不可用");
    // The call names one coupon ("up_rate_id") and extra rates do not add
    // up: a list of several is not a choice the platform offers.
    if (chosen->size() > 1)
        return QStringLiteral("每次投资只能使用一张加息券");
    for (const QJsonObject &rate : *chosen) {
        if (auto refused = leastInvestmentRefusal(rate, moneyCents, QStringLiteral("加息券")))
            return refused;
    }
    return std::nullopt;
}

std::optional<QString> experienceRefusal(const QJsonArray &experiences, const QString &ids,
                                         const SandboxCouponTerms &terms, qint64 now)
{
    if (couponIds(ids).isEmpty())
        return std::nullopt;
    if (!takesExperiences(terms))
        return QStringLiteral("不支持体验券投标");
    const std::optional<QList<QJsonObject>> chosen = spendable(experiences, ids, now);
    if (!chosen)
        return QStringLiteral("所选优惠券不可用");
    qint64 totalCents = 0;
    for (const QJsonObject &experience : *chosen)
        totalCents += centsOf(experience.value("amount").toDouble());
    if (!withinExperienceCap(terms, totalCents))
        return QStringLiteral("体验券使用总额不得超过%1元").arg(QString::number(yuanOf(terms.experienceCapCents), 'f', 2));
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

bool sandboxCouponUsable(const QJsonObject &coupon, qint64 now)
{
    return statusOf(coupon) == 0 && coupon.value("expireTime").toInteger() > now;
}

SandboxCouponTerms sandboxProductCouponTerms(const QJsonObject &product)
{
    // Unset on a product: experience coupons allowed, up to 10,000 yuan.
    return SandboxCouponTerms{kRedEnvelopeShareBasisPoints, product.value("canUseExperience").toInt(1) == 1,
                              centsOf(product.value("canUseMaxExperienceAmount").toDouble(10000))};
}

std::optional<QString> sandboxCouponRefusal(const SandboxAccount &a, const SandboxCouponChoice &chosen, qint64 moneyCents,
                                            const SandboxCouponTerms &terms, qint64 now)
{
    if (auto refused = redPacketRefusal(a.redEnvelopes, chosen.redPackets, moneyCents, terms, now))
        return refused;
    if (auto refused = upRateRefusal(a.upRates, chosen.upRates, moneyCents, terms, now))
        return refused;
    return experienceRefusal(a.experiences, chosen.experiences, terms, now);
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

std::optional<double> sandboxSpendCoupons(QJsonArray &coupons, const QString &ids, qint64 now)
{
    double sum = 0;
    const QStringList named = couponIds(ids);
    QSet<QString> seen;
    for (const QString &id : named) {
        const std::optional<QJsonObject> c = findIn(coupons, "id", id);
        if (!c || !sandboxCouponUsable(*c, now) || !addNew(seen, id))
            return std::nullopt;
        sum += c->value(c->contains("upApr") ? "upApr" : "amount").toDouble();
    }
    for (const QString &id : named) {
        int index = -1;
        QJsonObject c = *findIn(coupons, "id", id, &index);
        c.insert("status", c.value("status").isString() ? QJsonValue("1") : QJsonValue(1));
        c.insert("usedTime", now);
        // A red packet spent is no longer one to exchange.
        if (c.contains("canExcharge"))
            c.insert("canExcharge", "0");
        coupons.replace(index, c);
    }
    return sum;
}
