#pragma once

#include <QJsonObject>

class SandboxServer;

// The purchase pages "/app/invest/doInvest.html" and "/app/bond/doBond.html".
void registerPurchasePaymentRoutes(SandboxServer &server);

// What a market claim is priced on. The preparing answer hands these very
// figures to the purchase form, which quotes the price from them, and the
// purchase charges from them, so the quote and the charge agree.
struct ClaimTerms {
    double amount = 0;      // the claim's whole amount, yuan
    double remain = 0;      // the part still on sale
    double discount = 0;    // percent off the principal
    double accrued = 0;     // interest accrued on the whole amount, paid on top
    double allInterest = 0; // interest the whole amount still earns
};
ClaimTerms claimTerms(const QJsonObject &claim);
// The price of `money` yuan of the claim, in cents: (money × (100 − discount)) ÷ 100
// + (accrued ÷ amount) × money, to two decimals.
qint64 claimPriceCents(const ClaimTerms &terms, double money);
// The interest `money` yuan of the claim earns: its share of all the interest to come.
qint64 claimInterestCents(const ClaimTerms &terms, double money);
