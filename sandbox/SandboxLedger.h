#pragma once

// The investor's ledger: every movement of money is one entry (a recharge, a
// withdrawal with its fee, a bid, a claim bought, a repayment received, a red
// packet exchanged), and every holding keeps its payback periods. Everything
// the investor's screens show follows from these two: the balance moves with
// each entry as it is posted, and the frozen amount, the amount to collect,
// the earnings, the record lists and the payback plan are rebuilt from the
// holdings (sandboxRefresh). Money in cents, times in milliseconds since 1970.

#include <QJsonObject>
#include <QList>
#include <QString>

struct SandboxAccount;

inline constexpr qint64 kSandboxDay = 24LL * 3600 * 1000;

struct SandboxPeriod {
    qint64 due = 0;
    qint64 days = 0;   // the days of interest it pays (30 a month); 0: principal alone
    qint64 capital = 0;
    qint64 interest = 0;
    bool received = false;
};

// Principal lent to a product, or a share of a market claim.
struct SandboxHolding {
    QString id;             // investment record id, or the bought claim's tender id
    bool claim = false;     // bought on the transfer market
    QString name;
    QString uuid;
    QString sourceId;       // the product's id, or the claim's id
    QString borrowTenderId; // claims: the row's second id
    double apr = 0;         // the loan's rate in percent
    double upApr = 0;       // bids: a rate-up coupon's percentage points on top of it
    int repayType = 0;
    int timeType = 0;       // the loan's term: 1 in days, else in months
    int timeLimit = 0;
    qint64 principal = 0;   // what the investor holds: what others bought of a loan has left it
    qint64 transferred = 0; // loans: the principal sold to others on the market
    qint64 redPacket = 0;   // bids: what a red packet paid of the principal
    qint64 experience = 0;  // bids: an experience coupon's sum, lent by the platform: it earns the
                            // investor interest, its principal goes back to the platform
    qint64 discount = 0;    // claims: what the buyer was let off the principal
    qint64 accrued = 0;     // claims: interest already accrued, paid on top of the price
    qint64 at = 0;          // when bid or bought
    qint64 interestStart = 0; // bids: 0 while the product is still raising (the money frozen)
    qint64 termEnd = 0;     // when the last period falls due
    QList<SandboxPeriod> periods;

    bool open() const { return !claim && interestStart == 0; }
    qint64 received(bool interestOnly) const;
    qint64 pending(bool interestOnly) const;
};

// A share of a loan holding offered on the transfer market. While on sale it
// is no longer transferable; what others buy of it leaves the holding (its
// principal and the periods still to come shrink to what the seller keeps)
// and pays the seller.
struct SandboxListing {
    QString id;            // the offer's id
    QString holdingId;     // the loan holding it was listed from
    QString name;
    qint64 principal = 0;  // listed
    int discountTenths = 0; // the discount in tenths of a percent (15: 1.5 %)
    qint64 at = 0;         // listed
    qint64 endTime = 0;    // the offer closes
    qint64 sold = 0;       // principal bought by others so far
    qint64 soldPrice = 0;  // what they paid for that principal, the discount taken off
    qint64 soldInterest = 0; // the accrued interest they paid on top
    qint64 soldFee = 0;    // the platform's fee on what they paid
    qint64 soldAt = 0;     // the last purchase

    bool soldOut() const { return sold >= principal; }
};

// The platform's fee on the price of what is sold of a listing.
inline constexpr double kSandboxListingFeeRate = 0.003;
// How long an offer stays on the market.
inline constexpr qint64 kSandboxListingDays = 7;

struct SandboxLedgerEntry {
    enum Kind { Recharge, Withdrawal, Bid, ClaimPurchase, Repayment, RedPacketExchange, ClaimSale };
    Kind kind = Recharge;
    qint64 at = 0;
    qint64 cents = 0;  // signed: what the entry moved the available balance by
    qint64 fee = 0;    // withdrawals: the part of the amount kept as the fee
    QString name;      // the fund flow's title
    QString remark;    // the fund flow's remark ("<br/>" between lines)
};

// --- Schedules --------------------------------------------------------------------

// Interest of `principal` at `apr` percent a year over `days` days, by the
// sandbox's one convention: 30-day months, 360-day years, half a cent up.
qint64 sandboxInterest(qint64 principal, double apr, qint64 days);

// The longest terms the sandbox works interest out for.
inline constexpr int kSandboxMaxTermMonths = 120;
inline constexpr int kSandboxMaxTermDays = 3600;

// The interest `principal` earns over the whole of `periods` at `apr`
// percent, worked out exactly and rounded once, half a cent up: what a
// holding pays in all, and what every answer naming its interest says.
// Equal instalments (type 1) over n periods of d days each: n instalments of
// principal × r × p ÷ (p − 1), with r = apr × d ÷ 36000 (apr ÷ 1200 a month)
// and p = (1 + r)^n, less the principal. Every other type, interest paid in
// advance included: simple interest, principal × apr × days ÷ 36000 over the
// periods' days (30 a month). A term of one period (a term in days) comes to
// simple interest either way.
qint64 sandboxTermInterest(int repayType, qint64 principal, double apr, const QList<SandboxPeriod> &periods);
// The same over a loan's whole term (`timeType` 1: days, else months).
qint64 sandboxTermInterest(int repayType, int timeType, int timeLimit, qint64 principal, double apr);
// A product's whole interest on its whole amount ("possibleEarnedAmount"),
// worked out from its repayment type, term, rate and amount.
qint64 sandboxProductInterest(const QJsonObject &product);

// The moment `months` calendar months after `at` (before it when negative),
// in local time: the same day of the month, or the month's last day where
// the month is shorter.
qint64 sandboxAddMonths(qint64 at, int months);

// The payback dates of a loan whose interest runs from `start`, by its
// repayment type (the repayment-type table) and term (`timeType` 1: days,
// else months), amounts not filled in yet. Monthly dates fall on the start's
// day of each month (the last day of a shorter month), the last on the
// loan's end; each month pays 30 days of interest. A term in days pays at its
// end. 1 equal instalments and 3 monthly interest: one period a month; 2
// everything at the end: one period; 4 the whole interest at the start, the
// principal at the end; 5 each month's interest at the month's start, the
// principal at the end; 10 quarterly interest, the principal with the last.
QList<SandboxPeriod> sandboxLoanPeriods(int repayType, int timeType, int timeLimit, qint64 start);

// Fills in the capital and interest of the periods for `principal` at
// `apr`. Their interest adds up to sandboxTermInterest exactly: each
// period's running total of it is the exact running total rounded down, so
// the last takes what rounding left. Equal instalments (type 1): each
// period pays the interest on what is still lent and the rest of the
// instalment off the principal, to the cent (the last squares the
// principal); every other type: the interest by the period's days, the
// principal with the last period.
QList<SandboxPeriod> sandboxSchedule(int repayType, qint64 principal, double apr, QList<SandboxPeriod> periods);

// --- Market claims -------------------------------------------------------------------
// A claim is a share of a loan: it follows the loan's own payback dates
// ("reviewedTime" the loan's start, "borrowRepayType", "borrowTimeType",
// "borrowTimeLimit"; "lastRepaymentTime" its end).

// What `principal` of a market claim is worth to a buyer at `at`: the loan's
// periods still to come, the interest already accrued in the running period
// (the buyer pays it on top of the price and receives the whole period's
// interest; nothing for interest paid in advance) and what the share earns
// over the days left. A share's earnings are what the purchase form quotes
// (its whole yuan's part of the whole claim's), and its periods' interest
// adds up to them plus the accrued interest, the last period taking the
// rounding.
struct SandboxClaimQuote {
    QList<SandboxPeriod> periods;
    qint64 accrued = 0;
    qint64 earnings = 0; // the periods' interest less what was accrued
    int remainDays = 0;
};
SandboxClaimQuote sandboxClaimQuote(const QJsonObject &claim, qint64 principal, qint64 at);

// The claim's figures at `at` as the market answers carry them ("remainDays",
// "allNeePayInterest", "allInterest", "possibleEarnedAmount").
QJsonObject sandboxClaimAnswer(QJsonObject claim, qint64 at);

// The price of `money` cents of the claim at `at`: the principal less the
// discount ("apr", percent) plus the accrued interest's share, to two
// decimals, as the purchase form quotes it.
qint64 sandboxClaimPrice(const QJsonObject &claim, qint64 money, qint64 at);

// A share of a loan holding as the market's claims describe it: the offer's
// id, name and what is left of it unsold, with its loan's start, term, end,
// rate and repayment type, so that its quote follows the loan's own dates.
QJsonObject sandboxListingAsClaim(const SandboxHolding &h, const SandboxListing &l);

// --- Posting ------------------------------------------------------------------------
// Each call books one event: it moves the balance, adds the entry to the
// fund flow (and to the recharge or withdraw records), then refreshes the
// figures and lists that follow from the holdings.

struct SandboxCard {
    QString bankName;
    QString hiddenNumber;
    QString tail;
};
SandboxCard sandboxCardOf(const QJsonObject &card);

void sandboxRecharge(SandboxAccount &a, qint64 cents, qint64 at, const QString &kind, const SandboxCard &card,
                     const QString &tradeNumber);

// The fee of a withdrawal, by the tiers the withdraw form shows: 1 yuan up
// to 50,000, 3 up to 200,000, 5 above. It is taken out of the amount: the
// balance goes down by the amount, the card receives the amount less the fee.
qint64 sandboxWithdrawFee(qint64 cents);
void sandboxWithdraw(SandboxAccount &a, qint64 cents, qint64 at, const SandboxCard &card, bool largeAmount,
                     const QString &status);

// A bid of `money` cents in the product, `redPacket` of it paid by red
// packets: frozen until the product is full. An experience coupon's sum and a
// rate-up coupon's points earn with it once the loan runs. Answers the
// record's id.
QString sandboxBid(SandboxAccount &a, const QJsonObject &product, qint64 money, qint64 redPacket, qint64 at,
                   qint64 experience = 0, double upApr = 0);
// The product behind the open bid is full: interest runs from `at`, and the
// periods follow the product's term and repayment type (interest paid in
// advance comes in at once).
void sandboxStartLoan(SandboxAccount &a, const QString &holdingId, const QJsonObject &product, qint64 at);

// Buys `money` cents of the market claim at `at`: its periods are
// `sharePeriods`, the seller's part of a holding (sandboxSellListing), or
// when none are given the quote's. Answers the bought claim's tender id.
QString sandboxBuyClaim(SandboxAccount &a, const QJsonObject &claim, qint64 money, qint64 at,
                        const QList<SandboxPeriod> &sharePeriods = {});

// Receives every period due by `now` that has not come in yet, oldest first.
void sandboxSettle(SandboxAccount &a, qint64 now);

void sandboxExchangeRedPacket(SandboxAccount &a, qint64 cents, const QString &name, qint64 at);

// --- Selling claims ---------------------------------------------------------------

// The principal of the loan holding still to come back and not on sale: what
// may be listed. 0 for bids still raising, bought claims and unknown ids.
qint64 sandboxTransferable(const SandboxAccount &a, const QString &holdingId);

// Lists `cents` of the holding at a discount of `discountTenths` tenths of a
// percent. The caller checks the amount against sandboxTransferable. Answers
// the offer's id: the first free one of the account from `lowestId` on (the
// market passes the one after every investor's offers, so that ids are
// unique on it).
QString sandboxListClaim(SandboxAccount &a, const QString &holdingId, qint64 cents, int discountTenths,
                         const QString &name, qint64 at, qint64 lowestId = 6001);

// The offer as a claim on the transfer market (the keys of the market's
// claims; sandboxClaimAnswer adds the figures that move with time): what is
// left of it on sale, its loan's rate, repayment type and end. Empty when
// its holding is gone.
QJsonObject sandboxListingClaim(const SandboxAccount &a, const SandboxListing &l);

// Takes the offer off the market: what is unsold is transferable again.
// False for an unknown id or an offer of which something was sold already.
bool sandboxWithdrawListing(SandboxAccount &a, const QString &listingId);

// Another investor buys `cents` of the offer at `at`, at the market's claim
// price (the discount off the principal plus the interest accrued in the
// running period). The buyer's periods are cut out of the seller's periods
// still to come (into `sharePeriods`): every period pays its holders
// together what it paid the seller before, to the cent. The seller receives
// the price less the fee, one fund-flow entry; a sold-out offer moves to the
// sold offers. A period due at `at` itself stays the seller's. False, and
// nothing moves, when the offer is unknown or has less than `cents` left,
// when `cents` is more than the holding's principal still to come after
// `at`, or when the interest the share's quote holds is more than its
// periods still to come pay; `refusal` then tells the buyer why.
bool sandboxSellListing(SandboxAccount &a, const QString &listingId, qint64 cents, qint64 at,
                        QList<SandboxPeriod> *sharePeriods = nullptr, QString *refusal = nullptr);

// Rebuilds the frozen amount, the amount to collect, the earnings, the
// investment and bought-claim records, the payback plan and the transferable
// holdings, offers on sale and sold offers from the holdings and listings.
void sandboxRefresh(SandboxAccount &a);


// The investment record detail of a holding, and the bought claim's detail.
QJsonObject sandboxInvestDetail(const SandboxHolding &h);
QJsonObject sandboxBoughtDetail(const SandboxHolding &h);
const SandboxHolding *sandboxHolding(const SandboxAccount &a, const QString &id, bool claim);
