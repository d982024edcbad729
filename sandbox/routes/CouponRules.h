#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

struct SandboxAccount;

// What a purchase may spend of coupons, in one place: what a preparing
// answer announces and offers, what the purchase then refuses, and what it
// spends. A product's preparing answer and its purchase both read its terms
// here, so that what is announced and offered is what holds.

// The share of a product purchase that red packets may pay, in
// ten-thousandths of the amount, so that the cap is whole cents cut down
// (1,234.56 at 1 %: 12.34). The product's preparing answer announces it as
// "tenderRedEnvelopeRate"; a claim's announces none, so a claim takes no
// red packet.
inline constexpr qint64 kRedEnvelopeShareBasisPoints = 100;

// What a purchase may spend of coupons, as its preparing answer announces it.
// A claim's answer announces no coupon at all: a claim takes none.
struct SandboxCouponTerms {
    qint64 redShareBasisPoints = 0; // "tenderRedEnvelopeRate", in ten-thousandths
    bool experience = false;        // "canUseExperience" 1
    qint64 experienceCapCents = 0;  // "canUseMaxExperienceAmount": the experience coupons of one purchase together
};

// A product's terms: the red packet share, and its own experience coupon
// rule ("canUseExperience", "canUseMaxExperienceAmount" on the product when
// it sets them; otherwise allowed, up to 10,000 yuan).
SandboxCouponTerms sandboxProductCouponTerms(const QJsonObject &product);

// The coupons a purchase names, comma-separated as the request carries them.
struct SandboxCouponChoice {
    QString redPackets;  // "red_ids"
    QString upRates;     // "up_rate_id"
    QString experiences; // "experience_ids"
};

// Whether a coupon can be spent at `now`: status 0 (as a number or a text)
// and its time not yet over.
bool sandboxCouponUsable(const QJsonObject &coupon, qint64 now);

// The coupons of the investor `a` that a purchase under `terms` can spend at
// `now`, as its preparing answer offers them: red packets and rate-up
// coupons where the terms give red packets a share, experience coupons where
// they allow them, each within their cap; every one usable. Whether a red
// packet or a rate-up coupon serves also depends on the amount, which the
// investor has yet to choose.
struct SandboxCouponOffer {
    QJsonArray redPackets;  // "availableRedEnvelopes"
    QJsonArray upRates;     // "availableUpRates"
    QJsonArray experiences; // "availableExperiences"
};
SandboxCouponOffer sandboxOfferedCoupons(const SandboxAccount &a, const SandboxCouponTerms &terms, qint64 now);

// Why the coupons `chosen` of the investor `a` cannot serve a purchase of
// `moneyCents` under `terms`; nothing when they can. Red packets: usable,
// each from its least investment on, together within the share. Rate-up
// coupons: usable, each from its least investment on. Experience coupons:
// usable, allowed at all, together within the cap. Every purchase asks this
// before it moves anything.
std::optional<QString> sandboxCouponRefusal(const SandboxAccount &a, const SandboxCouponChoice &chosen, qint64 moneyCents,
                                            const SandboxCouponTerms &terms, qint64 now);

// Marks the coupons `ids` of a list used at `now`; the sum of their "amount"
// (red packets, experience coupons) or "upApr" (rate-up coupons). A coupon
// that is unknown, not usable now, or named twice spends nothing: nothing
// is returned and the list is left as it was.
std::optional<double> sandboxSpendCoupons(QJsonArray &coupons, const QString &ids, qint64 now);
