#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

class SandboxServer;

// The share of a product purchase that red packets may pay, in
// ten-thousandths of the amount, so that the cap is whole cents cut down
// (1,234.56 at 1 %: 12.34). The product's preparing answer announces it as
// "tenderRedEnvelopeRate"; a claim's announces none, so a claim takes no
// red packet.
inline constexpr qint64 kRedEnvelopeShareBasisPoints = 100;

// Whether a coupon can be spent at `now`: status 0 (as a number or a text)
// and its time not yet over.
bool sandboxCouponUsable(const QJsonObject &coupon, qint64 now);

// Why the investor's red packets `ids` (comma-separated, as "red_ids" carries
// them) cannot pay part of a purchase of `moneyCents`, of which they may pay
// at most `shareBasisPoints` ten-thousandths; nothing when they can. Every
// purchase asks this before it moves anything.
std::optional<QString> sandboxRedPacketRefusal(const QJsonArray &packets, const QString &ids, qint64 moneyCents,
                                               qint64 shareBasisPoints, qint64 now);

// The purchase pages "/app/invest/doInvest.html" and "/app/bond/doBond.html".
void registerPurchasePaymentRoutes(SandboxServer &server);

