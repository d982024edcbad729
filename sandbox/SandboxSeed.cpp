// The sandbox's seed: a small market of loan products and claims, and one
// investor with holdings, coupons, records and messages. Times are
// milliseconds since 1970 relative to the server's start, so that terms and
// count-downs look current.
#include "SandboxInvestor.h"
#include "SandboxLedger.h"
#include "routes/CouponRules.h"

#include <QDateTime>

#include <algorithm>
#include <QUuid>

#include <vector>

namespace {

constexpr qint64 kDay = kSandboxDay;

// The instant the seed is laid out around: one for the whole seed, so that
// its times keep their order and distances.
thread_local qint64 t_seedNow = 0;
qint64 now() { return t_seedNow ? t_seedNow : QDateTime::currentMSecsSinceEpoch(); }

QString codeFor(const QString &name)
{
    static const QUuid ns(QStringLiteral("{6f1d2c3b-8a4e-4f5d-9c7b-2e1a0b9c8d7e}"));
    return QUuid::createUuidV5(ns, name).toString(QUuid::Id128);
}

struct ProductSeed {
    const char *name;
    double apr;
    double amount;
    int timeType; // 0 months, 1 days
    int timeLimit;
    double progress;
    int repayType;
    bool newbie;
    bool directional;
    const char *status = nullptr; // unset: "6" (repaying) when fully sold, else "11" (raising)
    int startsInHours = 0;        // sales open this many hours after the server starts
};

// Repayment types: 1 equal instalments, 2 everything at the end, 3 monthly
// interest and the principal at the end, 4 the interest in advance, 5 each
// month's interest in advance, 10 quarterly interest.
const ProductSeed kProducts[] = {
    {"稳盈宝QV2405001", 8.5, 200000, 0, 3, 62.5, 1, false, false},
    {"季季丰QV2405002", 9.0, 300000, 0, 6, 35.0, 3, false, false},
    {"月月盈QV2405003", 10.2, 150000, 0, 12, 80.0, 1, false, false},
    {"新手专享QV2405004", 13.0, 50000, 1, 30, 44.0, 2, true, false},
    {"安鑫计划QV2405005", 11.5, 500000, 0, 12, 100.0, 3, false, false},
    {"车贷通QV2405006", 12.0, 120000, 0, 6, 20.0, 3, false, false},
    {"房易贷QV2405007", 7.8, 400000, 0, 3, 90.0, 2, false, false},
    {"商融宝QV2405008", 9.6, 250000, 0, 9, 10.0, 1, false, true},
    {"汇利宝QV2405009", 10.8, 180000, 0, 6, 55.0, 10, false, false},
    {"鑫享计划QV2405010", 11.0, 220000, 0, 12, 100.0, 3, false, false},
    {"优选宝QV2405011", 9.9, 160000, 1, 90, 30.0, 4, false, false},
    {"惠农贷QV2405012", 8.8, 90000, 0, 3, 75.0, 1, false, false},
    // Enough for three pages of the product list (ten a page), in every state.
    {"稳盈宝QV2406013", 8.6, 200000, 0, 3, 0.0, 1, false, false, "11", 20},
    {"季季丰QV2406014", 9.2, 300000, 0, 6, 0.0, 3, false, false, "11", 48},
    {"新手专享QV2406015", 12.5, 30000, 1, 15, 66.6, 2, true, false},
    {"月月盈QV2406016", 10.0, 150000, 0, 12, 100.0, 1, false, false, "1"},
    {"车贷通QV2406017", 11.8, 100000, 0, 6, 99.99, 3, false, false},
    {"房易贷QV2406018", 7.5, 600000, 0, 24, 100.0, 2, false, false},
    {"商融宝QV2406019", 9.4, 250000, 0, 9, 48.2, 1, false, false},
    {"汇利宝QV2406020", 10.5, 180000, 1, 60, 12.0, 10, false, false},
    {"鑫享计划QV2406021", 11.2, 220000, 0, 12, 100.0, 3, false, false},
    {"优选宝QV2406022", 9.8, 1500000, 0, 18, 5.5, 5, false, false},
    {"惠农贷QV2406023", 8.9, 80000, 0, 3, 100.0, 1, false, false, "1"},
    {"小微企业经营周转贷款项目QV2406024", 10.6, 350000, 0, 12, 71.3, 1, false, false},
    {"安鑫计划QV2406025", 11.4, 500000, 0, 6, 100.0, 1, false, false},
    {"新手专享QV2406026", 13.2, 20000, 1, 7, 0.0, 2, true, false, "11", 6},
};

// The loans running (the products sold out and repaying): when each filled
// and its interest began, in days and hours before the seed's moment. The
// demo investor bid in the first two the day before.
struct LoanSeed {
    int product;
    int daysAgo;
    int hour;
};
const LoanSeed kLoans[] = {{4, 74, 0}, {9, 39, 1}, {17, 50, 3}, {20, 25, 5}, {24, 32, 6}};

qint64 loanStartOf(int product)
{
    for (const LoanSeed &l : kLoans) {
        if (l.product == product)
            return now() - l.daysAgo * kDay + l.hour * 3600 * 1000LL;
    }
    return 0;
}

const char *const kInvestors[] = {"138****8000", "139****2231", "186****5120", "151****7788", "177****0356"};

QJsonObject product(int index, const ProductSeed &p)
{
    const QString id = QString::number(1001 + index);
    const qint64 loanStart = loanStartOf(index);
    // Published some days before it filled.
    const qint64 added = loanStart ? qMin(now() - (26 - index) * kDay, loanStart - 3 * kDay) : now() - (26 - index) * kDay;
    const double tendered = p.amount * p.progress / 100.0;
    return QJsonObject{
        {"id", id},
        {"uuid", codeFor(QString::fromUtf8(p.name))},
        {"name", QString::fromUtf8(p.name)},
        {"apr", p.apr},
        {"amount", p.amount},
        {"timeType", QString::number(p.timeType)},
        {"timeLimit", p.timeLimit},
        {"progress", p.progress},
        {"status", p.status ? p.status : (p.progress >= 100.0 ? "6" : "11")},
        {"minAmount", 100},
        {"maxAmount", p.amount},
        {"remainAmount", p.amount - tendered},
        {"tenderedAmount", tendered},
        {"directional", p.directional ? 1 : 0},
        {"recommended", index < 3 ? 1 : 0},
        {"recommneded", index < 3 ? 1 : 0},
        {"type", 1},
        {"addTime", added},
        {"bidNumber", QStringLiteral("QVB%1").arg(20240500 + index + 1)},
        {"repayType", QString::number(p.repayType)},
        // The moment sales open (0: open already); answers count down to it.
        {"opensAt", p.startsInHours > 0 ? now() + p.startsInHours * 3600 * 1000LL : 0},
        {"praiseAccount", 0},
        {"content", QStringLiteral("借款人为小微企业主，借款用于经营周转，已提供足额抵押担保。")},
        {"newbieOnly", p.newbie ? 1 : 0},
        {"logonRequired", 0},
        {"canTender", p.progress >= 100.0 ? 0 : 1},
    };
}

} // namespace

SandboxMarket sandboxSeedMarket(qint64 seedNow)
{
    t_seedNow = seedNow;
    SandboxMarket m;
    // Banner pictures and the pages they link to are served by the sandbox
    // itself (paths: the banner route puts its own address in front), so they
    // open on a machine without internet too.
    m.banners = QJsonArray{
        QJsonObject{{"link", "/activity/newcomer.html"},
                    {"imageUrl", "/images/banner/newcomer.bmp"},
                    {"title", "新手专享 年化13%"}},
        QJsonObject{{"link", "/activity/invite.html"},
                    {"imageUrl", "/images/banner/invite.bmp"},
                    {"title", "邀请好友 共享红包"}},
        QJsonObject{{"link", "/about/escrow.html"},
                    {"imageUrl", "/images/banner/escrow.bmp"},
                    {"title", "资金由乾多多托管"}},
    };

    int index = 0;
    for (const ProductSeed &p : kProducts) {
        QJsonObject item = product(index, p);
        // Its investment records run up to the moment it filled (sandboxSeedProductRecords).
        if (const qint64 loanStart = loanStartOf(index))
            item.insert("soldOutAt", loanStart);
        m.products.append(item);
        // Its investment records come once the demo investor's bids are in
        // (sandboxSeedProductRecords).
        m.tenders.insert(item.value("id").toString(), QJsonArray());
        ++index;
    }

    // Claims on the market: holdings of repaying products put up by other
    // investors, their discounts within the listing form's bounds (0 to 5 %),
    // each a share of its loan: the loan's payback dates, its days left
    // counted to the loan's end. The first one is partly sold: to the demo
    // investor (see its history).
    struct ClaimSeed {
        int product;
        double amount;
        double sold;
        double discount;
    };
    std::vector<ClaimSeed> claims = {{4, 20000, 5000, 1.5}, {9, 8000, 0, 2.0}, {4, 15000, 15000, 1.0}, {9, 5000, 1000, 0.5}};
    // More offers from the repaying products, so the market has three pages:
    // untouched, partly sold and sold-out offers.
    const int repaying[] = {4, 9, 17, 20, 24};
    for (int i = 0; i < 22; ++i) {
        const double amount = 2000.0 * (i % 7 + 1);
        const double sold = i % 5 == 0 ? amount : (i % 3 == 0 ? 0.0 : amount * (i % 4 + 1) / 8.0);
        claims.push_back({repaying[i % 5], amount, sold, (i % 11) * 0.5});
    }
    int claimIndex = 0;
    for (const ClaimSeed &c : claims) {
        const QJsonObject p = m.products.at(c.product).toObject();
        const QString id = QString::number(5001 + claimIndex);
        const double progress = c.sold / c.amount * 100.0;
        const qint64 loanStart = loanStartOf(c.product);
        const QList<SandboxPeriod> loan = sandboxLoanPeriods(p.value("repayType").toString().toInt(),
                                                             p.value("timeType").toString().toInt(),
                                                             p.value("timeLimit").toInt(), loanStart);
        const QJsonObject claim{
            {"id", id},
            {"uuid", p.value("uuid")},
            {"borrowId", p.value("id")},
            {"borrowName", p.value("name")},
            {"borrowType", "1"},
            {"borrowApr", p.value("apr")},
            {"borrowRepayType", p.value("repayType")},
            {"borrowContent", p.value("content")},
            {"borrowTimeType", p.value("timeType")},
            {"borrowTimeLimit", p.value("timeLimit")},
            {"name", QStringLiteral("%1-转让%2").arg(p.value("name").toString()).arg(claimIndex + 1)},
            {"amount", c.amount},
            {"remainAmount", c.amount - c.sold},
            {"apr", c.discount},
            {"progress", progress},
            {"status", progress >= 100.0 ? "1" : "0"}, // 0 open, 1 transfer complete
            // Listed once its loan ran.
            {"addTime", qMax(now() - (claimIndex + 1) * kDay, loanStart + 3600 * 1000LL)},
            {"minBondMoney", 100},
            {"reviewedTime", loanStart},
            {"lastRepaymentTime", loan.last().due},
            {"tenderTimes", c.sold > 0 ? 1 : 0},
        };
        // The figures that move with time are worked out again for every answer.
        m.claims.append(sandboxClaimAnswer(claim, now()));
        QJsonArray logs;
        if (c.sold > 0 && claimIndex > 0)
            logs.append(QJsonObject{{"tenderTime", now() - 3600 * 1000LL}, {"money", c.sold}, {"userName", kInvestors[3]}});
        m.claimLogs.insert(id, logs);
        ++claimIndex;
    }

    m.notices = QJsonArray{
        QJsonObject{{"noticeName", "关于平台资金存管系统升级的公告"}, {"createTime", now() / 1000 - 2 * 86400}},
        QJsonObject{{"noticeName", "节假日期间提现到账时间调整通知"}, {"createTime", now() / 1000 - 9 * 86400}},
        QJsonObject{{"noticeName", "Quorvel 月度运营报告"}, {"createTime", now() / 1000 - 20 * 86400}},
    };

    m.banks = QJsonArray{
        QJsonObject{{"id", 1}, {"name", "中国工商银行"}, {"nid", "ICBC"}, {"code", "102"}},
        QJsonObject{{"id", 2}, {"name", "中国农业银行"}, {"nid", "ABC"}, {"code", "103"}},
        QJsonObject{{"id", 3}, {"name", "中国银行"}, {"nid", "BOC"}, {"code", "104"}},
        QJsonObject{{"id", 4}, {"name", "中国建设银行"}, {"nid", "CCB"}, {"code", "105"}},
        QJsonObject{{"id", 5}, {"name", "招商银行"}, {"nid", "CMB"}, {"code", "308"}},
        QJsonObject{{"id", 6}, {"name", "交通银行"}, {"nid", "BCOM"}, {"code", "301"}},
    };
    m.bankTypes = QJsonArray{
        QJsonObject{{"bankTypeCode", "102"}, {"bankTypeName", "中国工商银行"}, {"sort", 1}, {"stat", 1}},
        QJsonObject{{"bankTypeCode", "105"}, {"bankTypeName", "中国建设银行"}, {"sort", 2}, {"stat", 1}},
        QJsonObject{{"bankTypeCode", "308"}, {"bankTypeName", "招商银行"}, {"sort", 3}, {"stat", 1}},
    };
    m.provinces = QJsonArray{
        QJsonObject{{"provCode", "11"}, {"provName", "北京市"}, {"sort", "1"}},
        QJsonObject{{"provCode", "31"}, {"provName", "上海市"}, {"sort", "2"}},
        QJsonObject{{"provCode", "44"}, {"provName", "广东省"}, {"sort", "3"}},
    };
    m.cities.insert("11", QJsonArray{QJsonObject{{"cityCode", "1100"}, {"cityName", "北京市"}}});
    m.cities.insert("31", QJsonArray{QJsonObject{{"cityCode", "2900"}, {"cityName", "上海市"}}});
    m.cities.insert("44", QJsonArray{QJsonObject{{"cityCode", "5810"}, {"cityName", "广州市"}},
                                     QJsonObject{{"cityCode", "5840"}, {"cityName", "深圳市"}}});
    m.branches.insert("1100/102", QJsonArray{
        QJsonObject{{"bankCode", "102100000072"}, {"bankName", "中国工商银行北京西单支行"}},
        QJsonObject{{"bankCode", "102100000413"}, {"bankName", "中国工商银行北京中关村支行"}},
    });
    m.branches.insert("5840/308", QJsonArray{
        QJsonObject{{"bankCode", "308584000013"}, {"bankName", "招商银行深圳分行营业部"}},
    });
    // Funds: branches for large-amount withdrawals (city code + "/" + bank type);
    // Shanghai's 招商银行 has none, so the picker's empty answer can be seen.
    m.branches.insert("1100/105", QJsonArray{
        QJsonObject{{"bankNo", "105100000017"}, {"bankName", "中国建设银行北京复兴支行"}},
        QJsonObject{{"bankNo", "105100000025"}, {"bankName", "中国建设银行北京朝阳支行"}},
    });
    m.branches.insert("1100/308", QJsonArray{QJsonObject{{"bankNo", "308100005019"}, {"bankName", "招商银行北京分行营业部"}}});
    m.branches.insert("2900/102", QJsonArray{QJsonObject{{"bankNo", "102290000026"}, {"bankName", "中国工商银行上海市分行营业部"}}});
    m.branches.insert("2900/105", QJsonArray{QJsonObject{{"bankNo", "105290000014"}, {"bankName", "中国建设银行上海浦东分行"}}});
    m.branches.insert("5810/102", QJsonArray{QJsonObject{{"bankNo", "102581000013"}, {"bankName", "中国工商银行广州第一支行"}}});
    m.branches.insert("5810/105", QJsonArray{QJsonObject{{"bankNo", "105581000012"}, {"bankName", "中国建设银行广州天河支行"}}});
    m.branches.insert("5810/308", QJsonArray{QJsonObject{{"bankNo", "308581002015"}, {"bankName", "招商银行广州分行营业部"}}});
    m.branches.insert("5840/102", QJsonArray{QJsonObject{{"bankNo", "102584000002"}, {"bankName", "中国工商银行深圳市分行营业部"}}});
    m.branches.insert("5840/105", QJsonArray{QJsonObject{{"bankNo", "105584000005"}, {"bankName", "中国建设银行深圳分行营业部"}}});
    m.areas = QJsonObject{
        {"version", 3},
        {"province", QJsonArray{
            QJsonObject{{"id", "110000"}, {"name", "北京市"},
                        {"city", QJsonArray{QJsonObject{{"id", "110100"}, {"name", "北京市"}}}}},
            QJsonObject{{"id", "310000"}, {"name", "上海市"},
                        {"city", QJsonArray{QJsonObject{{"id", "310100"}, {"name", "上海市"}}}}},
            QJsonObject{{"id", "440000"}, {"name", "广东省"},
                        {"city", QJsonArray{QJsonObject{{"id", "440100"}, {"name", "广州市"}},
                                            QJsonObject{{"id", "440300"}, {"name", "深圳市"}}}}},
        }},
    };
    return m;
}

// --- The investor's history ------------------------------------------------------------
namespace {

// Records by a time of theirs, oldest or newest first; equal times keep their order.
void sortByTime(QJsonArray &records, const char *timeKey, bool newestFirst)
{
    QList<QJsonValue> ordered(records.cbegin(), records.cend());
    std::stable_sort(ordered.begin(), ordered.end(), [timeKey, newestFirst](const QJsonValue &l, const QJsonValue &r) {
        const qint64 a = l.toObject().value(QLatin1String(timeKey)).toInteger();
        const qint64 b = r.toObject().value(QLatin1String(timeKey)).toInteger();
        return newestFirst ? a > b : a < b;
    });
    records = QJsonArray();
    for (const QJsonValue &v : ordered)
        records.append(v);
}

// Marks the coupon `id` used at `at`.
void markUsed(QJsonArray &coupons, const QString &id, qint64 at)
{
    for (qsizetype i = 0; i < coupons.size(); ++i) {
        if (coupons.at(i).toObject().value("id").toString() == id)
            sandboxMarkCouponUsed(coupons, i, at);
    }
}

// The demo investor's money, replayed into the ledger in the order it
// happened: recharges, two loans that automatic investing bid in and that
// have paid on schedule since, a share of a market claim on the first, a
// withdrawal, a recharge and a bid by hand in a product still raising (a red
// packet, an experience coupon and a rate-up coupon with it), then a share
// of the first loan listed. The repayments due by each step come in before
// it, and those due by today at the end. The automatic bids go to `autoLog`.
void replayDemoHistory(SandboxAccount &a, SandboxMarket &market, QJsonArray &autoLog)
{
    const SandboxCard card = sandboxCardOf(a.bankCards.first().toObject());
    const qint64 hour = 3600 * 1000LL;
    auto at = [](int daysAgo, int hourOfDay) { return now() - daysAgo * kDay + hourOfDay * 3600 * 1000LL; };
    auto step = [&a](qint64 when) { sandboxSettle(a, when); };
    // A bid in a product; in a loan, it filled (and its interest began) at its seeded start.
    auto bid = [&](int product, qint64 cents, qint64 when, bool automatic, SandboxCouponSums spent = {}) -> QString {
        QJsonObject p = market.products.at(product).toObject();
        // Published before anyone bid on it.
        if (p.value("addTime").toInteger() > when - 3 * kDay)
            p.insert("addTime", when - 3 * kDay);
        market.products.replace(product, p);
        QJsonArray &records = market.tenders[p.value("id").toString()];
        records.append(QJsonObject{{"userName", kInvestors[0]}, {"tenderTime", when}, {"money", cents / 100.0},
                                   {"tenderType", automatic ? "自动" : "手动"}, {"usedRedMoney", spent.redCents / 100.0},
                                   {"usedExperienceMoney", spent.experienceCents / 100.0}, {"usedUpRate", spent.upApr}});
        const QString id = sandboxBid(a, p, cents, spent.redCents, when, spent.experienceCents, spent.upApr);
        if (automatic)
            autoLog.append(QJsonObject{{"uuid", p.value("uuid")}, {"borrowName", p.value("name")},
                                       {"tenderMoney", cents / 100.0}, {"status", 1}, {"remark", "自动投标成功"},
                                       {"addtime", when}});
        if (const qint64 start = loanStartOf(product))
            sandboxStartLoan(a, id, p, start);
        return id;
    };

    step(at(100, 9));
    sandboxRecharge(a, 3153314, at(100, 9), QStringLiteral("网银充值"), card, QStringLiteral("R202402150003"));
    step(at(90, 10));
    sandboxRecharge(a, 5000000, at(90, 10), QStringLiteral("网银充值"), card, QStringLiteral("R202402250001"));
    // Automatic investing bid in the two loans the day before each filled.
    const qint64 firstStart = loanStartOf(4);
    step(firstStart - kDay + 2 * hour);
    const QString firstLoan = bid(4, 3000000, firstStart - kDay + 2 * hour, true);
    const qint64 secondStart = loanStartOf(9);
    step(secondStart - kDay + 2 * hour);
    bid(9, 2000000, secondStart - kDay + 2 * hour, true);

    // 5,000 of claim 5001, a share of the first loan, bought 24 days after
    // the loan's first repayment (listed three days before).
    const qint64 bought = sandboxAddMonths(firstStart, 1) + 24 * kDay + 4 * hour;
    step(bought);
    QJsonObject claim = market.claims.at(0).toObject();
    claim.insert("addTime", bought - 3 * kDay);
    market.claims.replace(0, claim);
    sandboxBuyClaim(a, claim, 500000, bought);
    market.claimLogs[claim.value("id").toString()].prepend(
        QJsonObject{{"tenderTime", bought}, {"money", 5000.0}, {"userName", kInvestors[0]}});

    step(at(7, 5));
    sandboxWithdraw(a, 200000, at(7, 5), card, false, QStringLiteral("已到账"));
    step(at(3, 6));
    // Paid through the payment channel, whose numbers run long.
    sandboxRecharge(a, 500000, at(3, 6), QStringLiteral("快捷充值"), card,
                    QStringLiteral("MMM202701130600000017QP2SR8XHMEBJ7RTQ4CLMU32SW7LLNA4ZDEZPYWZJZYL3FCU8EZ74CTX29CHPW2NH36PTYCZGSEBC6K5NUXJVRTS6E5CFHZU4JB"));

    // By hand: the red packet "端午红包" paid 10 yuan of it, "注册体验金" lent
    // 1,000 more and "1.5%加息券" raises its rate, all from when the loan runs.
    const qint64 lastBid = at(2, 7);
    step(lastBid);
    bid(0, 1000000, lastBid, false, SandboxCouponSums{1000, 100000, 1.5});
    markUsed(a.redEnvelopes, QStringLiteral("303"), lastBid);
    markUsed(a.experiences, QStringLiteral("502"), lastBid);
    markUsed(a.upRates, QStringLiteral("403"), lastBid);

    // A share of the first loan put up on the transfer market, nothing sold yet.
    step(at(2, 9));
    sandboxListClaim(a, firstLoan, 1000000, 15,
                     market.products.at(4).toObject().value("name").toString() + QStringLiteral("-转让"), at(2, 9));
    step(now());
    a.asOf = now();
    sandboxRefresh(a);
}

// The notices the history sent, each on the moment of its event: every
// repayment received, the withdrawal, the newcomer's red packet granted.
// Newest first; those of the last week unread.
QJsonArray noticesOf(const SandboxAccount &a)
{
    QJsonArray notices;
    for (const SandboxHolding &h : a.holdings) {
        for (qsizetype k = 0; k < h.periods.size(); ++k) {
            if (h.periods.at(k).received)
                notices.append(QJsonObject{{"addTime", h.periods.at(k).due}, {"title", "回款通知"},
                                           {"content", QStringLiteral("您投资的%1第%2期回款已到账，请注意查收。").arg(h.name).arg(k + 1)}});
        }
    }
    for (const SandboxLedgerEntry &e : a.ledger) {
        if (e.kind == SandboxLedgerEntry::Withdrawal)
            notices.append(QJsonObject{{"addTime", e.at}, {"title", "提现通知"},
                                       {"content", "您的提现申请已处理，资金预计1个工作日内到账。"}});
    }
    for (const QJsonValue v : a.redEnvelopes) {
        const QJsonObject packet = v.toObject();
        if (packet.value("id").toString() != QLatin1String("301"))
            continue;
        const qint64 added = packet.value("addTime").toInteger();
        notices.append(QJsonObject{
            {"addTime", added}, {"title", "红包到账"},
            {"content", QStringLiteral("恭喜您获得%1%2元。<br/>投资满%3元即可使用，有效期%4天。")
                            .arg(packet.value("name").toString())
                            .arg(packet.value("amount").toDouble())
                            .arg(packet.value("limitmoney").toDouble())
                            .arg((packet.value("expireTime").toInteger() - added) / kDay)}});
    }
    sortByTime(notices, "addTime", true);
    for (qsizetype i = 0; i < notices.size(); ++i) {
        QJsonObject notice = notices.at(i).toObject();
        notice.insert("id", QString::number(701 + i));
        notice.insert("status", notice.value("addTime").toInteger() > now() - 7 * kDay ? 0 : 1);
        notices.replace(i, notice);
    }
    return notices;
}

} // namespace

SandboxAccount sandboxSeedDemoAccount(SandboxMarket &market, qint64 seedNow)
{
    t_seedNow = seedNow;
    SandboxAccount a;
    a.realName = QStringLiteral("张伟");
    a.idCard = QStringLiteral("110101199003074514");
    a.avatarUrl = QString();

    a.bankCards = QJsonArray{QJsonObject{
        {"logoPicUrl", "/images/bank/icbc.png"}, // the sandbox's own: the answers put its address in front
        {"cardNumber", "6222021234567890123"},
        {"bankName", "中国工商银行"},
        {"hiddenCardNumber", "6222 **** **** 0123"},
        {"bankId", 1},
        {"canBeDisabled", 1},
        {"realTimeLimit", 50000},
    }};

    auto redPacket = [](const char *id, const char *name, double amount, double limit, int status, const char *canExchange) {
        return QJsonObject{{"id", id}, {"name", name}, {"amount", amount}, {"limitmoney", limit}, {"timetype", false},
                           {"ifcontenttime", true}, {"addTime", now() - 10 * kDay}, {"usedTime", 0},
                           {"expireTime", now() + 20 * kDay}, {"status", status}, {"type", "1"},
                           {"canExcharge", canExchange}, {"condition", QStringLiteral("单笔投资满%1元可用").arg(limit)}};
    };
    // The newcomer's packet came five days ago, for thirty days.
    QJsonObject newcomer = redPacket("301", "新手红包", 50, 5000, 0, "0");
    newcomer.insert("addTime", now() - 5 * kDay);
    newcomer.insert("expireTime", now() + 25 * kDay);
    a.redEnvelopes = QJsonArray{newcomer, redPacket("302", "邀请奖励红包", 20, 2000, 0, "1"),
                                redPacket("303", "端午红包", 10, 1000, 0, "0")};
    // Coupons in every other state: expired, invalid and frozen ones show their stamps.
    auto stateOf = [](QJsonObject coupon, int status, qint64 expireTime) {
        coupon.insert("status", coupon.value("status").isString() ? QJsonValue(QString::number(status)) : QJsonValue(status));
        coupon.insert("expireTime", expireTime);
        return coupon;
    };
    a.redEnvelopes.append(stateOf(redPacket("304", "春节红包", 88, 8000, 0, "0"), -1, now() - 2 * kDay));
    a.redEnvelopes.append(stateOf(redPacket("305", "活动红包", 30, 3000, 0, "0"), 2, now() + 5 * kDay));
    a.redEnvelopes.append(stateOf(redPacket("306", "周年红包", 15, 1500, 0, "0"), 3, now() + 9 * kDay));
    auto upRate = [](const char *id, const char *name, double upApr, double limit) {
        return QJsonObject{{"id", id}, {"name", name}, {"upApr", upApr}, {"limitmoney", limit}, {"timetype", false},
                           {"ifcontenttime", true}, {"addTime", now() - 5 * kDay}, {"usedTime", 0},
                           {"expireTime", now() + 25 * kDay}, {"status", 0},
                           {"condition", QStringLiteral("单笔投资满%1元可用").arg(limit)}};
    };
    a.upRates = QJsonArray{upRate("401", "0.5%加息券", 0.5, 1000), upRate("402", "1%加息券", 1.0, 10000),
                           upRate("403", "1.5%加息券", 1.5, 5000)};
    a.upRates.append(stateOf(upRate("404", "2%加息券", 2.0, 20000), -1, now() - kDay));
    a.experiences = QJsonArray{QJsonObject{{"id", "501"}, {"amount", 5888}, {"name", "新手体验金"},
                                           {"addTime", now() - 3 * kDay}, {"usedTime", 0},
                                           {"expireTime", now() + 27 * kDay}, {"status", "0"}}};
    a.experiences.append(QJsonObject{{"id", "502"}, {"amount", 1000}, {"name", "注册体验金"}, {"addTime", now() - 40 * kDay},
                                     {"usedTime", 0}, {"expireTime", now() + 20 * kDay}, {"status", "0"}});
    a.experiences.append(QJsonObject{{"id", "503"}, {"amount", 2000}, {"name", "活动体验金"}, {"addTime", now() - 60 * kDay},
                                     {"usedTime", 0}, {"expireTime", now() - 20 * kDay}, {"status", "-1"}});

    // Balance, records, fund flow, holdings, payback plan, the coupons spent,
    // the automatic bids and the notices: all from the history.
    QJsonArray autoLog;
    replayDemoHistory(a, market, autoLog);
    a.messages = noticesOf(a);

    // Automatic investing was set up before its first bid and switched off ten days ago.
    a.autoTender = QJsonObject{{"id", 12}, {"enable", 0}, {"money", 0}, {"min", 100}, {"max", 30000},
                               {"aprDown", 8.0}, {"timelimitUp", 12}, {"timelimitDown", 1}, {"style", "1,3"},
                               {"tenderStyle", 3}, {"updateTime", now() - 10 * kDay}, {"addTime", now() - 80 * kDay}};
    // Besides its bids, the loans it came to after they had filled.
    for (const int product : {20, 24}) {
        const QJsonObject p = market.products.at(product).toObject();
        autoLog.append(QJsonObject{{"uuid", p.value("uuid")}, {"borrowName", p.value("name")}, {"tenderMoney", 0.0},
                                   {"status", 2}, {"remark", "项目已满标"}, {"addtime", loanStartOf(product) + 2 * 3600 * 1000LL}});
    }
    // Lists come newest first, as the server lists them (and as new items
    // arrive); the ledger's lists are so already.
    sortByTime(autoLog, "addtime", true);
    for (qsizetype i = 0; i < autoLog.size(); ++i) {
        QJsonObject entry = autoLog.at(i).toObject();
        entry.insert("id", QString::number(801 + i));
        autoLog.replace(i, entry);
    }
    a.autoTenderLog = autoLog;
    return a;
}

QJsonObject sandboxUnsetAutoTender()
{
    return QJsonObject{{"enable", 0}, {"money", 0}, {"min", 100}, {"max", 0}, {"aprDown", 0.0},
                       {"timelimitUp", 0}, {"timelimitDown", 0}, {"style", ""}, {"tenderStyle", 1}};
}

SandboxAccount sandboxSeedNewcomerAccount(qint64 seedNow)
{
    t_seedNow = seedNow;
    SandboxAccount a;
    a.realName = QStringLiteral("王芳");
    a.idCard = QStringLiteral("310104199506183022");
    a.bankCards = QJsonArray{QJsonObject{
        {"logoPicUrl", "/images/bank/ccb.png"},
        {"cardNumber", "6217001234567890456"},
        {"bankName", "中国建设银行"},
        {"hiddenCardNumber", "6217 **** **** 0456"},
        {"bankId", 4},
        {"canBeDisabled", 1},
        {"realTimeLimit", 50000},
    }};
    // Registered two days ago; one recharge since, nothing lent.
    sandboxRecharge(a, 2000000, now() - kDay, QStringLiteral("快捷充值"), sandboxCardOf(a.bankCards.first().toObject()),
                    QStringLiteral("R202405300021"));
    a.autoTender = sandboxUnsetAutoTender();
    a.asOf = now();
    sandboxRefresh(a);
    return a;
}

// --- Investment records of the products -------------------------------------

// Every product's records add up to what it has sold: the demo investor's
// bids (already in), then other investors' bids in whole hundreds for the
// rest, spread between its publication and the moment it sold out (or now),
// newest first as the server lists them. One record for every 2.5 % sold, so
// that a nearly or fully subscribed product's records run to several pages
// (ten a page).
void sandboxSeedProductRecords(SandboxMarket &m, qint64 seedNow)
{
    t_seedNow = seedNow;
    static const int kWeights[] = {5, 10, 20, 50, 8, 30, 15, 100, 6, 25};
    for (qsizetype index = 0; index < m.products.size(); ++index) {
        QJsonObject p = m.products.at(index).toObject();
        const QString id = p.value("id").toString();
        QJsonArray records = m.tenders.value(id);
        const qint64 soldCents = qRound64(p.value("tenderedAmount").toDouble() * 100);
        qint64 othersCents = soldCents;
        for (const QJsonValue r : std::as_const(records))
            othersCents -= qRound64(r.toObject().value("money").toDouble() * 100);
        const int count = othersCents > 0 ? qMax(1, int(p.value("progress").toDouble() / 2.5) - int(records.size())) : 0;
        const qint64 from = p.value("addTime").toInteger() + 3600 * 1000LL;
        const qint64 to = p.contains("soldOutAt") ? p.value("soldOutAt").toInteger() : now() - 600 * 1000LL;
        p.remove("soldOutAt");
        m.products.replace(index, p);
        int weightSum = 0;
        for (int i = 0; i < count; ++i)
            weightSum += kWeights[i % 10];
        qint64 left = othersCents;
        for (int i = 0; i < count && left > 0; ++i) {
            // Whole hundreds, none under 100 yuan; the last bid takes what is left.
            qint64 cents = left;
            if (i + 1 < count) {
                const qint64 share = qMax<qint64>(10000, othersCents * kWeights[i % 10] / weightSum / 10000 * 10000);
                if (left - share >= 10000)
                    cents = share;
            }
            left -= cents;
            records.append(QJsonObject{
                {"userName", kInvestors[1 + i % 4]},
                {"tenderTime", from + (to - from) * (2 * i + 1) / (2 * count)},
                {"money", cents / 100.0},
                {"tenderType", i % 4 == 0 ? "自动" : "手动"},
                {"usedRedMoney", i % 3 == 0 ? 20.0 : 0.0},
                {"usedExperienceMoney", 0.0},
                {"usedUpRate", i % 5 == 0 ? 0.5 : 0.0},
            });
        }
        // Newest first, as the server lists them (and as new investments arrive).
        sortByTime(records, "tenderTime", true);
        m.tenders.insert(id, records);
    }
}
