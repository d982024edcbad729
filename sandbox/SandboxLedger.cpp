#include "SandboxLedger.h"

#include "SandboxInvestor.h"

#include <QDateTime>
#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace {

QString yuanText(qint64 cents) { return centsText(cents); }

// Half a cent and more rounds up: numerator / denominator, both positive.
qint64 roundedQuotient(qint64 numerator, qint64 denominator)
{
    return (2 * numerator + denominator) / (2 * denominator);
}

void post(SandboxAccount &a, const SandboxLedgerEntry &entry)
{
    a.ledger.append(entry);
    a.asOf = qMax(a.asOf, entry.at);
    a.useCents += entry.cents;
    a.moneyRecords.prepend(QJsonObject{{"name", entry.name},
                                       {"money", yuanOf(entry.cents)},
                                       {"addTime", entry.at},
                                       {"remark", entry.remark}});
}

QString repayTypeName(int type)
{
    return sandboxRepayTypes().value(QString::number(type)).toString();
}

QString holdingStatus(const SandboxHolding &h, int *status)
{
    if (h.open()) {
        *status = 0;
        return QStringLiteral("投标中");
    }
    if (h.pending(false) == 0) {
        *status = 2;
        return QStringLiteral("已结清");
    }
    *status = 1;
    return QStringLiteral("回款中");
}

QJsonArray periodList(const SandboxHolding &h)
{
    QJsonArray periods;
    for (int k = 0; k < h.periods.size(); ++k) {
        const SandboxPeriod &p = h.periods.at(k);
        periods.append(QJsonObject{{"addTime", double(p.due)},
                                   {"amount", yuanOf(p.capital + p.interest)},
                                   {"status", p.received ? 1 : 0},
                                   {"period", k}});
    }
    return periods;
}

qint64 outstandingOf(const SandboxHolding &h)
{
    qint64 sum = 0;
    for (const SandboxPeriod &p : h.periods)
        sum += p.received ? 0 : p.capital;
    return sum;
}

SandboxHolding *loanHoldingOf(SandboxAccount &a, const QString &id)
{
    for (SandboxHolding &h : a.holdings) {
        if (!h.claim && h.id == id)
            return &h;
    }
    return nullptr;
}

SandboxListing *listingOf(SandboxAccount &a, const QString &id)
{
    for (SandboxListing &l : a.listings) {
        if (l.id == id)
            return &l;
    }
    return nullptr;
}

// A holding's periods for `principal` of its own: the loan's rate and the
// rate-up coupon's points on it and on the experience coupon's sum, whose
// principal goes back to the platform.
QList<SandboxPeriod> holdingSchedule(const SandboxHolding &h, qint64 principal, const QList<SandboxPeriod> &periods)
{
    const double apr = h.apr + h.upApr;
    QList<SandboxPeriod> own = sandboxSchedule(h.repayType, principal + h.experience, apr, periods);
    if (h.experience > 0) {
        const QList<SandboxPeriod> lent = sandboxSchedule(h.repayType, h.experience, apr, periods);
        for (qsizetype k = 0; k < own.size(); ++k)
            own[k].capital -= lent.at(k).capital;
    }
    return own;
}

// `part` of `whole`'s share `of`, half a cent up: part × of ÷ whole, in
// 128 bits (amounts of eleven digits multiply past 64).
qint64 shareOf(qint64 part, qint64 of, qint64 whole)
{
    const __int128 n = __int128(part) * of;
    return qint64((2 * n + whole) / (2 * __int128(whole)));
}

// Whether the period is still to come at `at`: not received and due after
// it. A period falling due at the very moment of a sale was owed before the
// buyer held anything: it stays whole with the seller.
bool toCome(const SandboxPeriod &p, qint64 at) { return !p.received && p.due > at; }

// Moves `capital` of the principal and `interest` of the interest of the
// holding's periods still to come after `at` out of them, and answers the
// moved amounts as periods of their own (the same dates and days). Neither
// may be more than those periods hold (the caller refuses such a sale). Each
// is spread in proportion to what the periods hold: the running total moved
// through a period is its share of the periods' running total, rounded,
// so the moved periods add up to `capital` and `interest` exactly, none
// takes more than its period held, and each period's amounts, moved and
// kept, add up to what it held before, to the cent.
QList<SandboxPeriod> splitPeriods(SandboxHolding &h, qint64 at, qint64 capital, qint64 interest)
{
    qint64 capitalToCome = 0, interestToCome = 0;
    for (const SandboxPeriod &p : std::as_const(h.periods)) {
        if (toCome(p, at)) {
            capitalToCome += p.capital;
            interestToCome += p.interest;
        }
    }
    Q_ASSERT(capital >= 0 && capital <= capitalToCome && interest >= 0 && interest <= interestToCome);
    QList<SandboxPeriod> moved;
    qint64 capitalBefore = 0, interestBefore = 0, capitalMoved = 0, interestMoved = 0;
    for (SandboxPeriod &p : h.periods) {
        if (!toCome(p, at))
            continue;
        capitalBefore += p.capital;
        interestBefore += p.interest;
        const qint64 capitalNow = capitalToCome > 0 ? shareOf(capital, capitalBefore, capitalToCome) : 0;
        const qint64 interestNow = interestToCome > 0 ? shareOf(interest, interestBefore, interestToCome) : 0;
        SandboxPeriod part = p;
        part.capital = capitalNow - capitalMoved;
        part.interest = interestNow - interestMoved;
        capitalMoved = capitalNow;
        interestMoved = interestNow;
        p.capital -= part.capital;
        p.interest -= part.interest;
        moved.append(part);
    }
    return moved;
}

// The principal of the holding's periods still to come after `at`.
qint64 capitalAfter(const SandboxHolding &h, qint64 at)
{
    qint64 sum = 0;
    for (const SandboxPeriod &p : h.periods)
        sum += toCome(p, at) ? p.capital : 0;
    return sum;
}

qint64 nextDueOf(const SandboxHolding &h)
{
    for (const SandboxPeriod &p : h.periods) {
        if (!p.received)
            return p.due;
    }
    return 0;
}

// The offer's price: the principal less the discount, half a cent up.
qint64 listingPrice(qint64 principal, int discountTenths)
{
    return roundedQuotient(principal * (1000 - discountTenths), 1000);
}

// In whole cents, half a cent up: the rate's product taken as a double can
// fall either side of a half cent.
qint64 listingFee(qint64 price)
{
    const qint64 permille = qRound64(kSandboxListingFeeRate * 1000);
    return (price * permille + 500) / 1000;
}

// Agreement pages are the sandbox's own: paths, which the answers put its address in front of.
QString offerProtocolUrl(const QString &id) { return QStringLiteral("/protocol/transfer.html?id=") + id; }

} // namespace

// The texts of the repayment types, the codes as the client knows them
// (its own texts and the automatic-investing form's buttons).
QJsonObject sandboxRepayTypes()
{
    return QJsonObject{
        {QStringLiteral("1"), QStringLiteral("等额本息")},
        {QStringLiteral("2"), QStringLiteral("一次性还本付息")},
        {QStringLiteral("3"), QStringLiteral("按月付息到期还本")},
        {QStringLiteral("4"), QStringLiteral("提前付息到期还本")},
        {QStringLiteral("5"), QStringLiteral("每月提前还息到期还本")},
        {QStringLiteral("10"), QStringLiteral("按季付息到期还本")},
    };
}

qint64 SandboxHolding::received(bool interestOnly) const
{
    qint64 sum = 0;
    for (const SandboxPeriod &p : periods)
        sum += p.received ? p.interest + (interestOnly ? 0 : p.capital) : 0;
    return sum;
}

qint64 SandboxHolding::pending(bool interestOnly) const
{
    qint64 sum = 0;
    for (const SandboxPeriod &p : periods)
        sum += p.received ? 0 : p.interest + (interestOnly ? 0 : p.capital);
    return sum;
}

// --- Schedules --------------------------------------------------------------------

qint64 sandboxAddMonths(qint64 at, int months)
{
    return QDateTime::fromMSecsSinceEpoch(at).addMonths(months).toMSecsSinceEpoch();
}

QList<SandboxPeriod> sandboxLoanPeriods(int repayType, int timeType, int timeLimit, qint64 start)
{
    auto period = [](qint64 due, qint64 days) {
        SandboxPeriod p;
        p.due = due;
        p.days = days;
        return p;
    };
    const bool inAdvance = repayType == 4 || repayType == 5;
    if (timeType == 1) { // a term in days
        const qint64 days = qMax(1, timeLimit);
        const qint64 end = start + days * kSandboxDay;
        if (inAdvance)
            return {period(start, days), period(end, 0)};
        return {period(end, days)};
    }
    const int months = qMax(1, timeLimit);
    const qint64 end = sandboxAddMonths(start, months);
    QList<SandboxPeriod> periods;
    switch (repayType) {
    case 2:
        periods = {period(end, 30LL * months)};
        break;
    case 4:
        periods = {period(start, 30LL * months), period(end, 0)};
        break;
    case 5:
        for (int k = 0; k < months; ++k)
            periods.append(period(sandboxAddMonths(start, k), 30));
        periods.append(period(end, 0));
        break;
    case 10:
        for (int k = 3; k < months; k += 3)
            periods.append(period(sandboxAddMonths(start, k), 90));
        periods.append(period(end, 30LL * (months - (months - 1) / 3 * 3)));
        break;
    default: // 1 equal instalments, 3 monthly interest
        for (int k = 1; k <= months; ++k)
            periods.append(period(sandboxAddMonths(start, k), 30));
        break;
    }
    return periods;
}

// --- Market claims -------------------------------------------------------------------

namespace {

// The loan a claim is a share of: its periods (dates and days), its start,
// repayment type and rate.
struct LoanTerms {
    QList<SandboxPeriod> periods;
    qint64 start = 0;
    int repayType = 0;
    double apr = 0;
};

LoanTerms loanOfClaim(const QJsonObject &claim)
{
    LoanTerms loan;
    loan.repayType = claim.value("borrowRepayType").toString().toInt();
    loan.apr = claim.value("borrowApr").toDouble();
    const int timeType = claim.value("borrowTimeType").toString().toInt();
    const int limit = claim.value("borrowTimeLimit").toInt();
    loan.start = claim.value("reviewedTime").toInteger();
    if (loan.start == 0) { // only its end known: the term before it
        const qint64 end = claim.value("lastRepaymentTime").toInteger();
        loan.start = timeType == 1 ? end - qint64(limit) * kSandboxDay : sandboxAddMonths(end, -limit);
    }
    loan.periods = sandboxLoanPeriods(loan.repayType, timeType, limit, loan.start);
    return loan;
}

// `principal` of the loan bought at `at`, by the rule alone: the periods
// after `at`, the running period's accrued interest, the rest earned.
SandboxClaimQuote quoteOn(const LoanTerms &loan, qint64 principal, qint64 at)
{
    SandboxClaimQuote quote;
    QList<SandboxPeriod> left;
    qint64 runningFrom = loan.start;
    for (const SandboxPeriod &p : loan.periods) {
        if (p.due > at)
            left.append(p);
        else
            runningFrom = p.due;
    }
    if (left.isEmpty())
        return quote;
    quote.remainDays = int((left.last().due - at + kSandboxDay - 1) / kSandboxDay);
    quote.periods = sandboxSchedule(loan.repayType, principal, loan.apr, left);
    // Interest paid in advance went to the seller: nothing accrues for the buyer to pay.
    const bool inAdvance = loan.repayType == 4 || loan.repayType == 5;
    const qint64 daysPassed = qMin((at - runningFrom) / kSandboxDay, left.first().days);
    quote.accrued = inAdvance ? 0 : sandboxInterest(principal, loan.apr, daysPassed);
    qint64 interest = 0;
    for (const SandboxPeriod &p : std::as_const(quote.periods))
        interest += p.interest;
    quote.earnings = interest - quote.accrued;
    return quote;
}

// The form's figure: `value` to two decimals, as "%.2f" writes it.
qint64 formCents(double value) { return qRound64(QString::number(value, 'f', 2).toDouble() * 100); }

} // namespace

SandboxClaimQuote sandboxClaimQuote(const QJsonObject &claim, qint64 principal, qint64 at)
{
    const LoanTerms loan = loanOfClaim(claim);
    SandboxClaimQuote quote = quoteOn(loan, principal, at);
    if (quote.periods.isEmpty())
        return quote;
    // What the purchase form quotes: the whole yuan's part of the whole
    // claim's earnings, and the accrued interest the price carries.
    const double amount = claim.value("amount").toDouble();
    const SandboxClaimQuote whole = quoteOn(loan, centsOf(amount), at);
    const qint64 earnings = amount > 0 ? formCents(double(principal / 100) * yuanOf(whole.earnings) / amount) : 0;
    const qint64 discount = qRound64(double(principal) * claim.value("apr").toDouble() / 100.0);
    const qint64 accrued = sandboxClaimPrice(claim, principal, at) - (principal - discount);
    qint64 interest = 0;
    for (const SandboxPeriod &p : std::as_const(quote.periods))
        interest += p.interest;
    quote.periods.last().interest += earnings + accrued - interest;
    quote.accrued = accrued;
    quote.earnings = earnings;
    return quote;
}

QJsonObject sandboxClaimAnswer(QJsonObject claim, qint64 at)
{
    const SandboxClaimQuote whole = quoteOn(loanOfClaim(claim), centsOf(claim.value("amount").toDouble()), at);
    claim.insert("remainDays", whole.remainDays);
    claim.insert("allNeePayInterest", yuanText(whole.accrued));
    claim.insert("allInterest", yuanText(whole.earnings));
    claim.insert("possibleEarnedAmount", yuanOf(whole.earnings));
    return claim;
}

qint64 sandboxClaimPrice(const QJsonObject &claim, qint64 money, qint64 at)
{
    const QJsonObject figures = sandboxClaimAnswer(claim, at);
    const double amount = figures.value("amount").toDouble();
    const double discount = figures.value("apr").toDouble();
    const double accrued = figures.value("allNeePayInterest").toString().toDouble();
    const double m = yuanOf(money);
    // In the form's order of operations and with its two decimals, so the quote and the charge agree.
    return formCents(m * (100.0 - discount) / 100.0 + (amount > 0 ? accrued / amount * m : 0.0));
}

// The listed share as the market's claims describe it, so that it is on the
// market as any claim is and a sale is priced by the market's own rule.
QJsonObject sandboxListingAsClaim(const SandboxHolding &h, const SandboxListing &l)
{
    const qint64 remain = l.principal - l.sold;
    return QJsonObject{{"id", l.id},
                       {"uuid", h.uuid},
                       {"borrowId", h.sourceId},
                       {"borrowName", h.name},
                       {"borrowType", "1"},
                       {"borrowRepayType", QString::number(h.repayType)},
                       {"borrowApr", h.apr},
                       {"borrowTimeType", QString::number(h.timeType)},
                       {"borrowTimeLimit", h.timeLimit},
                       {"reviewedTime", h.interestStart},
                       {"lastRepaymentTime", h.termEnd},
                       {"name", l.name},
                       {"amount", yuanOf(l.principal)},
                       {"remainAmount", yuanOf(remain)},
                       {"apr", l.discountTenths / 10.0},
                       {"progress", double(l.sold) * 100.0 / double(l.principal)},
                       {"status", remain > 0 ? "0" : "1"},
                       {"addTime", l.at},
                       {"minBondMoney", 100},
                       {"tenderTimes", 0}};
}

// --- Posting ------------------------------------------------------------------------

SandboxCard sandboxCardOf(const QJsonObject &card)
{
    return SandboxCard{card.value("bankName").toString(), card.value("hiddenCardNumber").toString(),
                       card.value("cardNumber").toString().right(4)};
}

void sandboxRecharge(SandboxAccount &a, qint64 cents, qint64 at, const QString &kind, const SandboxCard &card,
                     const QString &tradeNumber)
{
    a.rechargeLogs.prepend(QJsonObject{{"addTime", at}, {"money", yuanOf(cents)}, {"statusStr", "成功"},
                                       {"tradeNumber", tradeNumber}, {"payment", "乾多多"}, {"typeStr", kind},
                                       {"verifyRemark", ""}});
    // The payment channel's number of the transfer, for a person who asks
    // the bank about it: as long as the channel writes it.
    QString remark = tradeNumber.isEmpty() ? kind : QStringLiteral("%1，交易流水号%2").arg(kind, tradeNumber);
    if (!card.bankName.isEmpty())
        remark += QStringLiteral("<br/>%1 尾号%2").arg(card.bankName, card.tail);
    post(a, SandboxLedgerEntry{SandboxLedgerEntry::Recharge, at, cents, 0, QStringLiteral("充值"), remark});
}

qint64 sandboxWithdrawFee(qint64 cents)
{
    return cents <= 0 ? 0 : cents <= 5000000 ? 100 : cents <= 20000000 ? 300 : 500;
}

void sandboxWithdraw(SandboxAccount &a, qint64 cents, qint64 at, const SandboxCard &card, bool largeAmount,
                     const QString &status)
{
    const qint64 fee = sandboxWithdrawFee(cents);
    a.cashLogs.prepend(QJsonObject{{"addTime", at}, {"money", yuanOf(cents)}, {"fee", yuanOf(fee)},
                                   {"statusStr", status}, {"hiddenBankNumber", card.hiddenNumber},
                                   {"bankName", card.bankName}});
    const QString remark = QStringLiteral("提现至%1 尾号%2<br/>%3，到账%4元，手续费%5元")
                               .arg(card.bankName, card.tail,
                                    largeAmount ? QStringLiteral("大额提现") : QStringLiteral("实时提现"),
                                    yuanText(cents - fee), yuanText(fee));
    post(a, SandboxLedgerEntry{SandboxLedgerEntry::Withdrawal, at, -cents, fee, QStringLiteral("提现"), remark});
}

QString sandboxBid(SandboxAccount &a, const QJsonObject &product, qint64 money, qint64 redPacket, qint64 at,
                   qint64 experience, double upApr)
{
    qint64 next = 88001;
    for (const SandboxHolding &h : std::as_const(a.holdings))
        next = h.claim ? next : qMax(next, h.id.toLongLong() + 1);
    SandboxHolding h;
    h.id = QString::number(next);
    h.name = product.value("name").toString();
    h.uuid = product.value("uuid").toString();
    h.sourceId = product.value("id").toString();
    h.apr = product.value("apr").toDouble();
    h.repayType = product.value("repayType").toString().toInt();
    h.timeType = product.value("timeType").toString().toInt();
    h.timeLimit = product.value("timeLimit").toInt();
    h.principal = money;
    h.redPacket = redPacket;
    h.experience = experience;
    h.upApr = upApr;
    h.at = at;
    a.holdings.append(h);
    QString remark = QStringLiteral("投资%1<br/>投资金额%2元").arg(h.name, yuanText(money));
    if (redPacket > 0)
        remark += QStringLiteral("，红包抵扣%1元").arg(yuanText(redPacket));
    post(a, SandboxLedgerEntry{SandboxLedgerEntry::Bid, at, -(money - redPacket), 0, QStringLiteral("投资冻结"), remark});
    sandboxRefresh(a);
    return h.id;
}

void sandboxStartLoan(SandboxAccount &a, const QString &holdingId, const QJsonObject &product, qint64 at)
{
    for (SandboxHolding &h : a.holdings) {
        if (h.claim || h.id != holdingId || !h.open())
            continue;
        h.timeType = product.value("timeType").toString().toInt();
        h.timeLimit = product.value("timeLimit").toInt();
        h.periods = holdingSchedule(h, h.principal, sandboxLoanPeriods(h.repayType, h.timeType, h.timeLimit, at));
        h.interestStart = at;
        h.termEnd = h.periods.last().due;
        a.asOf = qMax(a.asOf, at);
    }
    sandboxRefresh(a);
    sandboxSettle(a, at);
}

QString sandboxBuyClaim(SandboxAccount &a, const QJsonObject &claim, qint64 money, qint64 at,
                        const QList<SandboxPeriod> &sharePeriods)
{
    qint64 tender = 99001;
    qint64 borrowTender = 77001;
    for (const SandboxHolding &h : std::as_const(a.holdings)) {
        if (h.claim) {
            tender = qMax(tender, h.id.toLongLong() + 1);
            borrowTender = qMax(borrowTender, h.borrowTenderId.toLongLong() + 1);
        }
    }
    const SandboxClaimQuote quote = sandboxClaimQuote(claim, money, at);
    SandboxHolding h;
    h.id = QString::number(tender);
    h.claim = true;
    h.borrowTenderId = QString::number(borrowTender);
    h.name = claim.value("name").toString();
    h.uuid = claim.value("uuid").toString();
    h.sourceId = claim.value("id").toString();
    h.apr = claim.value("borrowApr").toDouble();
    h.repayType = claim.value("borrowRepayType").toString().toInt();
    h.timeType = claim.value("borrowTimeType").toString().toInt();
    h.timeLimit = claim.value("borrowTimeLimit").toInt();
    h.principal = money;
    h.discount = qRound64(double(money) * claim.value("apr").toDouble() / 100.0);
    h.accrued = quote.accrued;
    const qint64 price = money - h.discount + h.accrued;
    h.at = at;
    h.interestStart = at;
    h.periods = sharePeriods.isEmpty() ? quote.periods : sharePeriods;
    h.termEnd = h.periods.isEmpty() ? at : h.periods.last().due;
    a.holdings.append(h);
    post(a, SandboxLedgerEntry{SandboxLedgerEntry::ClaimPurchase, at, -price, 0, QStringLiteral("购买债权"),
                               QStringLiteral("购买%1<br/>本金%2元，折让%3元，应付利息%4元")
                                   .arg(h.name, yuanText(money), yuanText(h.discount), yuanText(h.accrued))});
    sandboxRefresh(a);
    return h.id;
}

void sandboxSettle(SandboxAccount &a, qint64 now)
{
    struct Due {
        qint64 at;
        int holding;
        int period;
    };
    QList<Due> due;
    for (int i = 0; i < a.holdings.size(); ++i) {
        const SandboxHolding &h = a.holdings.at(i);
        for (int k = 0; k < h.periods.size(); ++k) {
            if (!h.open() && !h.periods.at(k).received && h.periods.at(k).due <= now)
                due.append(Due{h.periods.at(k).due, i, k});
        }
    }
    if (due.isEmpty())
        return;
    std::stable_sort(due.begin(), due.end(), [](const Due &l, const Due &r) { return l.at < r.at; });
    for (const Due &d : std::as_const(due)) {
        SandboxHolding &h = a.holdings[d.holding];
        SandboxPeriod &p = h.periods[d.period];
        p.received = true;
        post(a, SandboxLedgerEntry{SandboxLedgerEntry::Repayment, p.due, p.capital + p.interest, 0, QStringLiteral("回款"),
                                   QStringLiteral("%1 第%2期<br/>本金%3元，利息%4元")
                                       .arg(h.name)
                                       .arg(d.period + 1)
                                       .arg(yuanText(p.capital), yuanText(p.interest))});
    }
    sandboxRefresh(a);
}

void sandboxExchangeRedPacket(SandboxAccount &a, qint64 cents, const QString &name, qint64 at)
{
    post(a, SandboxLedgerEntry{SandboxLedgerEntry::RedPacketExchange, at, cents, 0, QStringLiteral("红包兑换"),
                               QStringLiteral("兑换%1").arg(name)});
}

// --- Selling claims ---------------------------------------------------------------

qint64 sandboxTransferable(const SandboxAccount &a, const QString &holdingId)
{
    const SandboxHolding *h = sandboxHolding(a, holdingId, false);
    if (!h || h->open())
        return 0;
    qint64 left = outstandingOf(*h);
    for (const SandboxListing &l : a.listings)
        left -= l.holdingId == holdingId ? l.principal - l.sold : 0;
    return qMax<qint64>(0, left);
}

QString sandboxListClaim(SandboxAccount &a, const QString &holdingId, qint64 cents, int discountTenths,
                         const QString &name, qint64 at, qint64 lowestId)
{
    qint64 next = qMax<qint64>(6001, lowestId);
    for (const SandboxListing &l : std::as_const(a.listings))
        next = qMax(next, l.id.toLongLong() + 1);
    SandboxListing l;
    l.id = QString::number(next);
    l.holdingId = holdingId;
    l.name = name;
    l.principal = cents;
    l.discountTenths = discountTenths;
    l.at = at;
    l.endTime = at + kSandboxListingDays * kSandboxDay;
    a.listings.append(l);
    a.asOf = qMax(a.asOf, at);
    sandboxRefresh(a);
    return l.id;
}

QJsonObject sandboxListingClaim(const SandboxAccount &a, const SandboxListing &l)
{
    const SandboxHolding *h = sandboxHolding(a, l.holdingId, false);
    return h ? sandboxListingAsClaim(*h, l) : QJsonObject();
}

bool sandboxWithdrawListing(SandboxAccount &a, const QString &listingId)
{
    for (qsizetype i = 0; i < a.listings.size(); ++i) {
        if (a.listings.at(i).id != listingId)
            continue;
        if (a.listings.at(i).sold > 0)
            return false;
        a.listings.removeAt(i);
        sandboxRefresh(a);
        return true;
    }
    return false;
}

bool sandboxSellListing(SandboxAccount &a, const QString &listingId, qint64 cents, qint64 at,
                        QList<SandboxPeriod> *sharePeriods, QString *refusal)
{
    auto refuse = [refusal](const QString &why) {
        if (refusal)
            *refusal = why;
        return false;
    };
    SandboxListing *l = listingOf(a, listingId);
    SandboxHolding *h = l ? loanHoldingOf(a, l->holdingId) : nullptr;
    if (!h || cents <= 0 || cents > l->principal - l->sold)
        return refuse(QStringLiteral("该债权可购金额不足"));
    // What the buyer pays for must still be to come: principal repaid (or due)
    // since the offer was made is no longer the seller's to sell.
    if (cents > capitalAfter(*h, at))
        return refuse(QStringLiteral("购买金额超过该债权待收本金"));
    const qint64 price = sandboxClaimPrice(sandboxListingAsClaim(*h, *l), cents, at);
    const qint64 discounted = listingPrice(cents, l->discountTenths);
    const qint64 interest = price - discounted;
    const qint64 fee = listingFee(discounted);
    // The buyer's periods are carved out of the seller's: each period the
    // loan pays is paid to its holders together exactly as before the sale,
    // to the cent, however many sales came before. Together they hold the
    // share's principal and the interest its quote holds (what the form
    // said it earns and the accrued interest the price carries). A rate-up
    // or experience coupon's interest stays with the investor whose bid it
    // raised, however little it is: the seller keeps whatever the quote
    // leaves. Only when the whole of what is to come is sold and no coupon
    // raised it is what separates the quote from the periods rounding alone,
    // and goes with the sale: the seller keeps no interest without the
    // principal that earns it.
    qint64 quoted = 0;
    for (const SandboxPeriod &p : sandboxClaimQuote(sandboxListingAsClaim(*h, *l), cents, at).periods)
        quoted += p.interest;
    qint64 interestToCome = 0;
    qint64 periodsToCome = 0;
    for (const SandboxPeriod &p : std::as_const(h->periods)) {
        if (toCome(p, at)) {
            interestToCome += p.interest;
            ++periodsToCome;
        }
    }
    const bool coupon = h->upApr > 0 || h->experience > 0;
    if (!coupon && cents == capitalAfter(*h, at) && qAbs(interestToCome - quoted) <= periodsToCome)
        quoted = interestToCome;
    // A quote the periods cannot pay is no sale: the buyer would pay for
    // interest nobody owes it.
    if (quoted > interestToCome)
        return refuse(QStringLiteral("该债权待收利息不足，无法按报价购买"));
    const QList<SandboxPeriod> share = splitPeriods(*h, at, cents, quoted);
    if (sharePeriods)
        *sharePeriods = share;
    // The record is what the seller still holds: its amount and its periods
    // tell the same story.
    h->principal -= cents;
    h->transferred += cents;
    l->sold += cents;
    l->soldPrice += discounted;
    l->soldInterest += interest;
    l->soldFee += fee;
    l->soldAt = at;
    post(a, SandboxLedgerEntry{SandboxLedgerEntry::ClaimSale, at, price - fee, fee, QStringLiteral("债权转让"),
                               QStringLiteral("转让%1<br/>本金%2元，折让%3元，利息%4元，手续费%5元")
                                   .arg(l->name, yuanText(cents), yuanText(cents - discounted), yuanText(interest),
                                        yuanText(fee))});
    sandboxRefresh(a);
    return true;
}

// --- What follows from the holdings ------------------------------------------------------

void sandboxRefresh(SandboxAccount &a)
{
    QList<const SandboxHolding *> newestFirst;
    for (const SandboxHolding &h : std::as_const(a.holdings))
        newestFirst.append(&h);
    std::stable_sort(newestFirst.begin(), newestFirst.end(),
                     [](const SandboxHolding *l, const SandboxHolding *r) { return l->at > r->at; });

    qint64 frozen = 0, toCollect = 0, earned = 0;
    QJsonArray invest, bought;
    struct PlanRow {
        qint64 due;
        bool received;
        QJsonObject row;
    };
    QList<PlanRow> plan;
    for (const SandboxHolding *h : std::as_const(newestFirst)) {
        int status = 0;
        const QString statusStr = holdingStatus(*h, &status);
        if (h->open())
            frozen += h->principal;
        toCollect += h->pending(false);
        earned += h->received(true);
        if (h->claim) {
            bought.append(QJsonObject{{"borrowTenderId", h->borrowTenderId}, {"tenderId", h->id}, {"name", h->name},
                                      {"amount", yuanOf(h->principal)}, {"startTime", h->at}, {"status", status},
                                      {"statusStr", statusStr}});
        } else {
            invest.append(QJsonObject{{"name", h->name}, {"money", yuanOf(h->principal)}, {"starTime", h->at},
                                      {"status", status}, {"statusStr", statusStr}, {"id", h->id}});
        }
        for (int k = 0; k < h->periods.size(); ++k) {
            const SandboxPeriod &p = h->periods.at(k);
            plan.append(PlanRow{p.due, p.received,
                                QJsonObject{{"uuid", h->uuid}, {"name", h->name}, {"apr", h->apr}, {"startDate", h->at},
                                            {"totalCapital", yuanOf(p.capital + p.interest)}, {"repaymentTime", p.due},
                                            {"capital", yuanOf(p.capital)}, {"interest", yuanOf(p.interest)},
                                            {"period", QString::number(k + 1)},
                                            {"allPeriod", QString::number(h->periods.size())},
                                            {"state", p.received ? 1 : 0}}});
        }
    }
    // Periods to come: the next one first; periods received: the latest first.
    std::stable_sort(plan.begin(), plan.end(), [](const PlanRow &l, const PlanRow &r) {
        if (l.received != r.received)
            return !l.received;
        return l.received ? l.due > r.due : l.due < r.due;
    });
    QJsonArray planRows;
    for (const PlanRow &p : std::as_const(plan))
        planRows.append(p.row);

    // The seller's side: loans with principal to come that is not on sale,
    // the offers on sale and the sold-out offers, newest first.
    QJsonArray saleable;
    for (const SandboxHolding *h : std::as_const(newestFirst)) {
        const qint64 transferable = h->claim ? 0 : sandboxTransferable(a, h->id);
        if (transferable <= 0)
            continue;
        qint64 lastRepay = h->interestStart;
        for (const SandboxPeriod &p : h->periods)
            lastRepay = p.received ? p.due : lastRepay;
        saleable.append(QJsonObject{{"borrowName", h->name}, {"uuid", h->uuid}, {"apr", h->apr},
                                    {"remainMoney", yuanOf(transferable)},
                                    {"holdDays", qMax<qint64>(0, (a.asOf - h->interestStart) / kSandboxDay)},
                                    {"reviewedTime", h->interestStart}, {"lastRepayTime", lastRepay},
                                    {"nextRepayTime", nextDueOf(*h)}, {"kfid", "kf" + h->id}, {"borrowId", h->sourceId},
                                    {"borrowTenderId", h->id}, {"type", "1"},
                                    {"remainDays", qMax<qint64>(0, (h->termEnd - a.asOf + kSandboxDay - 1) / kSandboxDay)}});
    }
    QList<const SandboxListing *> listings;
    for (const SandboxListing &l : std::as_const(a.listings))
        listings.append(&l);
    std::stable_sort(listings.begin(), listings.end(),
                     [](const SandboxListing *l, const SandboxListing *r) { return l->at > r->at; });
    QJsonArray selling, sold;
    for (const SandboxListing *l : std::as_const(listings)) {
        const SandboxHolding *h = sandboxHolding(a, l->holdingId, false);
        const QString uuid = h ? h->uuid : QString();
        if (!l->soldOut()) {
            const qint64 price = listingPrice(l->principal, l->discountTenths);
            selling.append(QJsonObject{{"id", l->id}, {"uuid", uuid}, {"name", l->name}, {"amount", yuanOf(l->principal)},
                                       {"apr", l->discountTenths / 10.0}, {"transfer", yuanOf(price)},
                                       {"manageFee", yuanOf(listingFee(price))}, {"addTime", l->at},
                                       {"endTime", l->endTime}, {"progress", double(l->sold) * 100.0 / double(l->principal)},
                                       {"nextRepayTime", h ? nextDueOf(*h) : 0}, {"protrcolUrl", offerProtocolUrl(l->id)},
                                       // Once others hold part of it, the offer stays.
                                       {"cancelSellingBondFlag", l->sold > 0 ? "0" : "1"}});
        } else {
            sold.append(QJsonObject{{"name", l->name}, {"borrowName", h ? h->name : QString()}, {"uuid", uuid},
                                    {"id", l->id}, {"amount", yuanOf(l->principal)}, {"apr", l->discountTenths / 10.0},
                                    {"transfer", yuanOf(l->soldPrice)}, {"soldCapital", yuanOf(l->sold)},
                                    {"payInterest", yuanOf(l->soldInterest)}, {"manageFee", yuanOf(l->soldFee)},
                                    {"addTime", l->at},
                                    {"redemption", yuanOf(l->soldPrice + l->soldInterest - l->soldFee)},
                                    {"protrcolUrl", offerProtocolUrl(l->id)}});
        }
    }

    a.noUseCents = frozen;
    a.saleable = saleable;
    a.selling = selling;
    a.sold = sold;
    a.toCollectCents = toCollect;
    a.earnCents = earned;
    a.investRecords = invest;
    a.boughtBonds = bought;
    a.repayPlan = planRows;
}

const SandboxHolding *sandboxHolding(const SandboxAccount &a, const QString &id, bool claim)
{
    for (const SandboxHolding &h : a.holdings) {
        if (h.claim == claim && h.id == id)
            return &h;
    }
    return nullptr;
}

QJsonObject sandboxInvestDetail(const SandboxHolding &h)
{
    int status = 0;
    const QString statusStr = holdingStatus(h, &status);
    // A bid still raising has no periods yet: what they will pay, coupons
    // included, by the rule they will be drawn up by.
    qint64 toCome = h.pending(true);
    if (h.open()) {
        for (const SandboxPeriod &p : holdingSchedule(h, h.principal, sandboxLoanPeriods(h.repayType, h.timeType, h.timeLimit, 0)))
            toCome += p.interest;
    }
    return QJsonObject{
        {"id", h.id},
        {"uuid", h.uuid},
        {"name", h.name},
        {"money", yuanOf(h.principal)},
        {"starTime", h.at},
        {"interestTime", h.interestStart},
        {"dueDateTime", h.open() ? 0 : h.termEnd},
        {"status", status},
        {"statusStr", statusStr},
        {"apr", h.apr},
        {"repaymentType", h.repayType},
        {"repayTypeStr", repayTypeName(h.repayType)},
        {"discount", yuanOf(h.redPacket)},
        {"totalProfit", yuanOf(h.received(true) + toCome)},
        {"profitYet", yuanOf(h.received(true))},
        {"collectProfit", yuanOf(toCome)},
        {"protrcolUrl", "/protocol/invest.html?id=" + h.id},
        {"collections", periodList(h)},
    };
}

QJsonObject sandboxBoughtDetail(const SandboxHolding &h)
{
    int status = 0;
    const QString statusStr = holdingStatus(h, &status);
    // "id" is the claim's own id: the product detail opens the claim with it.
    return QJsonObject{
        {"id", h.sourceId},
        {"name", h.name},
        {"uuid", h.uuid},
        {"status", status},
        {"statusStr", statusStr},
        {"bondMoney", yuanOf(h.principal)},
        {"offPrice", yuanOf(h.discount)},
        {"borrowApr", h.apr},
        {"earnedMoney", yuanOf(h.received(true))},
        {"toCollectMoney", yuanOf(h.pending(true))},
        {"repayType", h.repayType},
        {"repayTypeStr", repayTypeName(h.repayType)},
        {"addTime", h.at},
        {"protocolUrl", "/protocol/bond.html?id=" + h.id},
        {"logList", periodList(h)},
    };
}
