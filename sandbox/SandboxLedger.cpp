#include "SandboxLedger.h"

#include "SandboxInvestor.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace {

QString yuanText(qint64 cents) { return QString::number(yuanOf(cents), 'f', 2); }

// Half a cent and more rounds up: numerator / denominator, both positive.
qint64 roundedQuotient(qint64 numerator, qint64 denominator)
{
    return (2 * numerator + denominator) / (2 * denominator);
}

void post(SandboxAccount &a, const SandboxLedgerEntry &entry)
{
    a.ledger.append(entry);
    a.useMoney = yuanOf(centsOf(a.useMoney) + entry.cents);
    a.moneyRecords.prepend(QJsonObject{{"name", entry.name},
                                       {"money", yuanOf(entry.cents)},
                                       {"addTime", entry.at},
                                       {"remark", entry.remark}});
}

QString repayTypeName(int type)
{
    return sandboxRepayTypes().value(QString::number(type)).toString();
}

// Days in one period and the number of periods of a product's term.
struct Term {
    qint64 stepDays = 30;
    int count = 1;
};

Term termOf(int repayType, int timeType, int timeLimit)
{
    if (timeType == 1) // a term in days: one period at its end
        return Term{qMax(1, timeLimit), 1};
    const int months = qMax(1, timeLimit);
    if (repayType == 3 || repayType == 5)
        return Term{30LL * months, 1};
    if (repayType == 10)
        return Term{90, qMax(1, months / 3)};
    return Term{30, months};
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

} // namespace

QJsonObject sandboxRepayTypes()
{
    return QJsonObject{
        {QStringLiteral("1"), QStringLiteral("等额本息")},
        {QStringLiteral("2"), QStringLiteral("按月付息到期还本")},
        {QStringLiteral("3"), QStringLiteral("到期还本付息")},
        {QStringLiteral("4"), QStringLiteral("等额本金")},
        {QStringLiteral("5"), QStringLiteral("按天计息到期还本")},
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

qint64 sandboxInterest(qint64 principal, double apr, qint64 days)
{
    const qint64 basisPoints = qRound64(apr * 100); // 11.5 % -> 1150
    return principal <= 0 || days <= 0 ? 0 : roundedQuotient(principal * basisPoints * days, 360LL * 10000);
}

QList<SandboxPeriod> sandboxSchedule(int repayType, qint64 principal, double apr, const QList<qint64> &dues, qint64 stepDays)
{
    QList<SandboxPeriod> periods;
    if (dues.isEmpty())
        return periods;
    QList<qint64> at = dues;
    if (repayType == 3 || repayType == 5) { // everything at the end
        stepDays *= at.size();
        at = {dues.last()};
    }
    const int n = int(at.size());
    // Equal instalments: the same payment every period, the last one squares the principal.
    qint64 instalment = 0;
    if (repayType == 1) {
        const double rate = apr / 100.0 * double(stepDays) / 360.0;
        instalment = rate > 0 ? qRound64(double(principal) * rate / (1.0 - std::pow(1.0 + rate, -n)))
                              : (principal + n - 1) / n;
    }
    qint64 outstanding = principal;
    for (int k = 0; k < n; ++k) {
        const bool last = k == n - 1;
        SandboxPeriod p;
        p.due = at.at(k);
        p.interest = sandboxInterest(outstanding, apr, stepDays);
        if (last)
            p.capital = outstanding;
        else if (repayType == 4)
            p.capital = principal / n;
        else if (repayType == 1)
            p.capital = qBound<qint64>(0, instalment - p.interest, outstanding);
        outstanding -= p.capital;
        periods.append(p);
    }
    return periods;
}

// --- Market claims -------------------------------------------------------------------

SandboxClaimQuote sandboxClaimQuote(const QJsonObject &claim, qint64 principal, qint64 at)
{
    SandboxClaimQuote quote;
    const int type = claim.value("borrowRepayType").toString().toInt();
    const double apr = claim.value("borrowApr").toDouble();
    const qint64 end = claim.value("lastRepaymentTime").toInteger();
    quote.remainDays = int(qMax<qint64>(0, (end - at + kSandboxDay - 1) / kSandboxDay));
    QList<qint64> dues;
    qint64 stepDays = type == 10 ? 90 : 30;
    qint64 periodStart = 0;
    if (type == 3 || type == 5) {
        // One period for the whole loan: interest runs from the loan's start.
        const int limit = claim.value("borrowTimeLimit").toInt();
        stepDays = claim.value("borrowTimeType").toString() == QLatin1String("1") ? limit : 30LL * limit;
        dues = {end};
        periodStart = end - stepDays * kSandboxDay;
    } else {
        for (qint64 due = end; due > at; due -= stepDays * kSandboxDay)
            dues.prepend(due);
        if (dues.isEmpty())
            dues = {end};
        periodStart = dues.first() - stepDays * kSandboxDay;
    }
    quote.periods = sandboxSchedule(type, principal, apr, dues, stepDays);
    quote.accrued = sandboxInterest(principal, apr, qMax<qint64>(0, (at - periodStart) / kSandboxDay));
    qint64 interest = 0;
    for (const SandboxPeriod &p : std::as_const(quote.periods))
        interest += p.interest;
    quote.earnings = interest - quote.accrued;
    return quote;
}

QJsonObject sandboxClaimAnswer(QJsonObject claim, qint64 at)
{
    const SandboxClaimQuote whole = sandboxClaimQuote(claim, centsOf(claim.value("amount").toDouble()), at);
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
    const double price = m * (100.0 - discount) / 100.0 + (amount > 0 ? accrued / amount * m : 0.0);
    return qRound64(QString::number(price, 'f', 2).toDouble() * 100);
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
    QString remark = kind;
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

QString sandboxBid(SandboxAccount &a, const QJsonObject &product, qint64 money, qint64 redPacket, qint64 at)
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
    h.principal = money;
    h.redPacket = redPacket;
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
        const Term term = termOf(h.repayType, product.value("timeType").toString().toInt(),
                                 product.value("timeLimit").toInt());
        QList<qint64> dues;
        for (int k = 1; k <= term.count; ++k)
            dues.append(at + k * term.stepDays * kSandboxDay);
        h.interestStart = at;
        h.termEnd = dues.last();
        h.periods = sandboxSchedule(h.repayType, h.principal, h.apr, dues, term.stepDays);
    }
    sandboxRefresh(a);
}

QString sandboxBuyClaim(SandboxAccount &a, const QJsonObject &claim, qint64 money, qint64 at)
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
    const qint64 price = sandboxClaimPrice(claim, money, at);
    SandboxHolding h;
    h.id = QString::number(tender);
    h.claim = true;
    h.borrowTenderId = QString::number(borrowTender);
    h.name = claim.value("name").toString();
    h.uuid = claim.value("uuid").toString();
    h.sourceId = claim.value("id").toString();
    h.apr = claim.value("borrowApr").toDouble();
    h.repayType = claim.value("borrowRepayType").toString().toInt();
    h.principal = money;
    h.discount = qRound64(double(money) * claim.value("apr").toDouble() / 100.0);
    h.accrued = price - (money - h.discount);
    h.at = at;
    h.interestStart = at;
    h.periods = quote.periods;
    h.termEnd = quote.periods.isEmpty() ? at : quote.periods.last().due;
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

qint64 sandboxLedgerBalance(const SandboxAccount &a)
{
    qint64 sum = 0;
    for (const SandboxLedgerEntry &e : a.ledger)
        sum += e.cents;
    return sum;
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

    a.noUseMoney = yuanOf(frozen);
    a.toCollectMoney = yuanOf(toCollect);
    a.earnAmount = yuanOf(earned);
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
        {"totalProfit", yuanOf(h.received(true) + h.pending(true))},
        {"profitYet", yuanOf(h.received(true))},
        {"collectProfit", yuanOf(h.pending(true))},
        {"protrcolUrl", "https://www.quorvel.com/protocol/invest.html?id=" + h.id},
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
        {"protocolUrl", "https://www.quorvel.com/protocol/bond.html?id=" + h.id},
        {"logList", periodList(h)},
    };
}
