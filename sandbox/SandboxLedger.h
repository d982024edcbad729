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
    int repayType = 0;
    qint64 principal = 0;
    qint64 redPacket = 0;   // bids: what a red packet paid of the principal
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

struct SandboxLedgerEntry {
    enum Kind { Recharge, Withdrawal, Bid, ClaimPurchase, Repayment, RedPacketExchange };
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

// The payback periods of `principal` at `apr`, due at `dues` (ascending), each
// period `stepDays` long, as the repayment type wants them (the repayment-type
// table: 1 equal instalments, 2 monthly interest and the principal at the end,
// 3 everything at the end, 4 equal principal, 5 daily interest paid with the
// principal at the end, 10 quarterly interest and the principal at the end).
QList<SandboxPeriod> sandboxSchedule(int repayType, qint64 principal, double apr, const QList<qint64> &dues, qint64 stepDays);

// --- Market claims -------------------------------------------------------------------

// What `principal` of a market claim is worth to a buyer at `at`: the
// periods left until the claim's end, the interest already accrued in the
// running period (the buyer pays it on top of the price and receives the
// whole period's interest) and what the share still earns over the days left.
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
// packets: frozen until the product is full. Answers the record's id.
QString sandboxBid(SandboxAccount &a, const QJsonObject &product, qint64 money, qint64 redPacket, qint64 at);
// The product behind the open bid is full: interest runs from `at`, and the
// periods follow the product's term and repayment type.
void sandboxStartLoan(SandboxAccount &a, const QString &holdingId, const QJsonObject &product, qint64 at);

// Buys `money` cents of the market claim at `at`. Answers the bought claim's tender id.
QString sandboxBuyClaim(SandboxAccount &a, const QJsonObject &claim, qint64 money, qint64 at);

// Receives every period due by `now` that has not come in yet, oldest first.
void sandboxSettle(SandboxAccount &a, qint64 now);

void sandboxExchangeRedPacket(SandboxAccount &a, qint64 cents, const QString &name, qint64 at);

// Rebuilds the frozen amount, the amount to collect, the earnings, the
// investment and bought-claim records and the payback plan from the holdings.
void sandboxRefresh(SandboxAccount &a);

// The balance the ledger's entries add up to.
qint64 sandboxLedgerBalance(const SandboxAccount &a);

// The investment record detail of a holding, and the bought claim's detail.
QJsonObject sandboxInvestDetail(const SandboxHolding &h);
QJsonObject sandboxBoughtDetail(const SandboxHolding &h);
const SandboxHolding *sandboxHolding(const SandboxAccount &a, const QString &id, bool claim);
