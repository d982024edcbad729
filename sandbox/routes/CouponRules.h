#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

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

// The coupons a purchase names, each kind's ids comma-separated as its
// request carries them.
struct SandboxCouponChoice {
    QString redPackets;
    QString upRates;
    QString experiences;
};

// What stands between a coupon and a purchase at `now`: nothing (status 0,
// as a number or a text, and its time not yet over), its stamp (used,
// frozen, expired, void) or, for status 0, its time over.
enum class SandboxCouponState { Usable, Used, Frozen, Expired, Void };
SandboxCouponState sandboxCouponState(const QJsonObject &coupon, qint64 now);
inline bool sandboxCouponUsable(const QJsonObject &coupon, qint64 now)
{
    return sandboxCouponState(coupon, now) == SandboxCouponState::Usable;
}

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

// What the coupons of one purchase pay: the red packets' part of the amount,
// the experience coupons' sum lent beside it, the rate-up coupon's points on
// the rate.
struct SandboxCouponSums {
    qint64 redCents = 0;
    qint64 experienceCents = 0;
    double upApr = 0;
};

// The coupons a purchase may spend, by their ids in the investor's lists
// (SandboxAccount::redEnvelopes, upRates, experiences), and what they pay.
struct SandboxAllowedCoupons {
    QStringList redPackets;
    QStringList upRates;
    QStringList experiences;
    SandboxCouponSums sums;
};

// Whether the coupons `chosen` of the investor `a` may serve a purchase of
// `moneyCents` under `terms` at `now`: the refusal, or what the purchase
// spends. Each coupon named must be known, usable and named once. Red
// packets: each from its least investment on, together within the share.
// Rate-up coupons: one, from its least investment on. Experience coupons:
// allowed at all, together within the cap. Every purchase asks this before
// it moves anything, and spends what it allowed (sandboxSpendCoupons).
struct SandboxCouponDecision {
    std::optional<QString> refusal;
    SandboxAllowedCoupons allowed; // nothing when refused
};
SandboxCouponDecision sandboxCouponDecision(const SandboxAccount &a, const SandboxCouponChoice &chosen, qint64 moneyCents,
                                            const SandboxCouponTerms &terms, qint64 now);

// Marks the coupons a decision allowed used at `now`, each found by its id.
void sandboxSpendCoupons(SandboxAccount &a, const SandboxAllowedCoupons &allowed, qint64 now);

// Marks the coupon at `index` of a list used at `at`: status 1 (a number or
// a text, as its status was), "usedTime" `at`, and a red packet spent is no
// longer one to exchange.
void sandboxMarkCouponUsed(QJsonArray &coupons, qsizetype index, qint64 at);
