// The purchase pages. The app opens them as signed pages (GET, the common
// parameters and the purchase in the query); they ask for the trading
// password when the app did not send one, pay, record the investment and hand
// control back through a "mobile:" link. The password form posts back with the
// page's marker ("viaPage"); a plain POST is the JSON form of the same call
// and answers the API envelope.
#include "PurchaseRoutes.h"
#include "CouponRules.h"
#include "RouteSupport.h"

using namespace SandboxRoutes;

namespace {

// --- Pages -------------------------------------------------------------------------

QString escaped(const QString &text) { return text.toHtmlEscaped(); }

// The trading-password form: the query's fields go back as hidden fields
// (never a password); a refused password asks again, the field marked.
SandboxReply passwordForm(const SandboxRequest &r, const QString &path, const QString &summary, const QString &problem = {})
{
    const QString marked = problem.isEmpty() ? QString() : refusedFieldAttributes();
    const QString body = QStringLiteral(
        "<p id=\"summary\">%1</p>\n%2<form id=\"pay\" method=\"post\" action=\"%3\">\n%4"
        "<input type=\"hidden\" name=\"viaPage\" value=\"1\">\n"
        "<p>交易密码</p><input id=\"tradepwd\" name=\"tradepwd\" type=\"password\" autocomplete=\"off\"%5>\n"
        "<button id=\"submit\" type=\"submit\">确认支付</button>\n</form>\n")
                             .arg(escaped(summary),
                                  problem.isEmpty() ? QString() : QStringLiteral("<p id=\"error\">%1</p>\n").arg(escaped(problem)),
                                  escaped(path), hiddenInputs(r, {QStringLiteral("viaPage")}), marked);
    return SandboxServer::page(200, QStringLiteral("支付"), body);
}

// The fields a purchase request names its coupons in.
struct CouponField {
    const char *name;
    QString SandboxCouponChoice::*ids;
};
const CouponField kCouponFields[] = {{"red_ids", &SandboxCouponChoice::redPackets},
                                     {"up_rate_id", &SandboxCouponChoice::upRates},
                                     {"experience_ids", &SandboxCouponChoice::experiences}};

SandboxCouponChoice chosenCoupons(const SandboxRequest &r)
{
    SandboxCouponChoice chosen;
    for (const CouponField &field : kCouponFields)
        chosen.*field.ids = param(r, field.name);
    return chosen;
}

// The trading password of the request: Base64 "paypwd" from the app, or
// "tradepwd" typed on the page. Nothing when neither came.
std::optional<QString> payPasswordOf(const SandboxRequest &r)
{
    if (r.params.contains(QStringLiteral("tradepwd")) && !param(r, "tradepwd").isEmpty())
        return param(r, "tradepwd");
    if (!param(r, "paypwd").isEmpty())
        return fromBase64(param(r, "paypwd")).value_or(QStringLiteral("\x01"));
    return std::nullopt;
}

// The page's own requests: opened by GET, or its password form posted back.
bool isPageRequest(const SandboxRequest &r)
{
    return r.method == QLatin1String("GET") || param(r, "viaPage") == QLatin1String("1");
}

// --- Investing in a product ----------------------------------------------------------------

// The product is full: every investor's open bids in it become loans.
void startLoans(SandboxState &state, const QJsonObject &product, qint64 now)
{
    for (SandboxAccount &account : state.accounts) {
        QStringList open;
        for (const SandboxHolding &h : std::as_const(account.holdings)) {
            if (h.open() && h.sourceId == product.value("id").toString())
                open << h.id;
        }
        for (const QString &id : std::as_const(open))
            sandboxStartLoan(account, id, product, now);
    }
}

SandboxReply invest(const SandboxRequest &r, SandboxState &state, SandboxAccount &a, const QString &payPassword)
{
    if (auto bad = requireFilled(r, {"money", "session_id", "uuid"}))
        return *bad;
    const AmountField money = readAmount(r, "money", QStringLiteral("投资金额"));
    if (!money)
        return SandboxServer::fail(kBadParameter, money.refusal);
    int index = -1;
    const std::optional<QJsonObject> found = findIn(state.market.products, "uuid", param(r, "uuid"), &index);
    if (!found)
        return notFound(QStringLiteral("产品"));
    if (auto denied = payPasswordRefusal(a, payPassword))
        return *denied;
    if (!state.consumeSessionId(param(r, "session_id"), "invest/" + r.userId))
        return SandboxServer::fail(kBadSession, QStringLiteral("页面已过期，请重新进入"));
    const qint64 now = state.now();
    QJsonObject p = *found;
    if (secondsToStart(p, now) > 0)
        return SandboxServer::fail(kRefused, QStringLiteral("该产品尚未开始募集"));
    if (p.value("directional").toInt() == 1 && param(r, "pwd").isEmpty())
        return SandboxServer::fail(kWrongPassword, QStringLiteral("请输入定向密码"));
    const qint64 remainCents = centsOf(p.value("remainAmount").toDouble());
    const qint64 moneyCents = money.cents;
    if (p.value("canTender").toInt() != 1)
        return SandboxServer::fail(kRefused, QStringLiteral("该产品已售罄"));
    // What the product's answers said of this investor ("canTender" 0 on a
    // newcomers' product) holds for the purchase too.
    if (!canTender(p, a))
        return SandboxServer::fail(kRefused, QStringLiteral("只有新手可投"));
    if (moneyCents < qMin(remainCents, centsOf(p.value("minAmount").toDouble())) || moneyCents > remainCents)
        return SandboxServer::fail(kBadParameter, QStringLiteral("投资金额无效"));
    if (const auto refused = tenderMultipleRefusal(p, moneyCents))
        return SandboxServer::fail(kBadParameter, *refused);

    const SandboxCouponDecision coupons = sandboxCouponDecision(a, chosenCoupons(r), moneyCents, sandboxProductCouponTerms(p), now);
    if (coupons.refusal)
        return SandboxServer::fail(kRefused, *coupons.refusal);
    const SandboxCouponSums &spent = coupons.allowed.sums;
    const qint64 payCents = moneyCents - spent.redCents;
    if (payCents > a.useCents)
        return SandboxServer::fail(kRefused, QStringLiteral("账户余额不足"));

    sandboxSpendCoupons(a, coupons.allowed, now);
    const qint64 tenderedCents = centsOf(p.value("tenderedAmount").toDouble()) + moneyCents;
    const bool full = remainCents - moneyCents <= 0;
    p.insert("tenderedAmount", yuanOf(tenderedCents));
    p.insert("remainAmount", yuanOf(remainCents - moneyCents));
    p.insert("progress", yuanOf(tenderedCents) / p.value("amount").toDouble() * 100.0);
    p.insert("tenderTimes", p.value("tenderTimes").toInt() + 1);
    if (full) {
        p.insert("canTender", 0);
        p.insert("status", "6");
    }
    state.market.products.replace(index, p);
    const SandboxUser user = state.users.value(r.userId);
    QJsonArray tenders = state.market.tenders.value(p.value("id").toString());
    tenders.prepend(QJsonObject{{"userName", hidePhone(user.phone)}, {"tenderTime", now},
                                {"money", yuanOf(moneyCents)}, {"tenderType", "手动"}, {"usedRedMoney", yuanOf(spent.redCents)},
                                {"usedExperienceMoney", yuanOf(spent.experienceCents)}, {"usedUpRate", spent.upApr}});
    state.market.tenders.insert(p.value("id").toString(), tenders);
    // The red packets pay their part: the whole amount is frozen until the product is full.
    const QString tenderId = sandboxBid(a, p, moneyCents, spent.redCents, now, spent.experienceCents, spent.upApr);
    if (full)
        startLoans(state, p, now);
    return SandboxServer::ok(QJsonObject{{"tenderId", tenderId}, {"money", yuanOf(moneyCents)}, {"pay", yuanOf(payCents)}},
                             QStringLiteral("投资成功"));
}

// --- Buying a claim ------------------------------------------------------------------------

SandboxReply buyClaim(const SandboxRequest &r, SandboxState &state, SandboxAccount &a, const QString &payPassword)
{
    if (auto bad = requireFilled(r, {"session_id", "money", "id"}))
        return *bad;
    const AmountField money = readAmount(r, "money", QStringLiteral("购买金额"));
    if (!money)
        return SandboxServer::fail(kBadParameter, money.refusal);
    const std::optional<MarketClaim> found = findMarketClaim(state, param(r, "id"));
    if (!found)
        return notFound(QStringLiteral("债权"));
    if (found->sellerId == r.userId)
        return ownOfferRefusal();
    if (auto denied = payPasswordRefusal(a, payPassword))
        return *denied;
    // The session was opened on one offer (its form showed that one's
    // terms): it buys that offer or nothing.
    const QString sessionId = param(r, "session_id");
    const QString openedOn = state.sessionSubject(sessionId);
    if (state.sessionIdUsable(sessionId, "bond/" + r.userId) && !openedOn.isEmpty() && openedOn != param(r, "id"))
        return SandboxServer::fail(kRefused, QStringLiteral("转让信息已变更，请重新进入"));
    if (!state.consumeSessionId(sessionId, "bond/" + r.userId))
        return SandboxServer::fail(kBadSession, QStringLiteral("页面已过期，请重新进入"));
    QJsonObject c = found->claim;
    const qint64 now = state.now();
    const qint64 moneyCents = money.cents;
    const qint64 remainCents = centsOf(c.value("remainAmount").toDouble());
    if (moneyCents < qMin(remainCents, centsOf(c.value("minBondMoney").toDouble())) || moneyCents > remainCents)
        return SandboxServer::fail(kBadParameter, QStringLiteral("购买金额无效"));
    // A claim repaid in equal instalments is bought whole: its form takes
    // the whole remainder and no other amount.
    if (c.value("borrowRepayType").toString() == QLatin1String("1") && moneyCents != remainCents)
        return SandboxServer::fail(kBadParameter, QStringLiteral("该债权需一次性购买剩余金额%1元").arg(centsText(remainCents)));
    // A claim takes no coupon: the decision refuses any named, so nothing is
    // left to spend.
    if (auto refused = sandboxCouponDecision(a, chosenCoupons(r), moneyCents, SandboxCouponTerms{}, now).refusal)
        return SandboxServer::fail(kRefused, *refused);
    const qint64 priceCents = sandboxClaimPrice(c, moneyCents, now);
    if (priceCents > a.useCents)
        return SandboxServer::fail(kRefused, QStringLiteral("账户余额不足"));

    // A seeded claim keeps its figures in the market; an investor's offer
    // follows from its listing, whose seller is paid (and holds that much
    // less) as the buyer pays.
    QList<SandboxPeriod> share;
    QString refusal;
    if (found->sellerId.isEmpty()) {
        const double amount = c.value("amount").toDouble();
        QJsonObject sold = c;
        sold.insert("remainAmount", yuanOf(remainCents - moneyCents));
        sold.insert("progress", (amount - yuanOf(remainCents - moneyCents)) / amount * 100.0);
        sold.insert("tenderTimes", sold.value("tenderTimes").toInt() + 1);
        if (remainCents - moneyCents <= 0)
            sold.insert("status", "1");
        state.market.claims.replace(found->index, sold);
    } else if (!sandboxSellListing(state.account(found->sellerId), c.value("id").toString(), moneyCents, now, &share,
                                   &refusal)) {
        return SandboxServer::fail(kRefused, refusal);
    }
    QJsonArray logs = state.market.claimLogs.value(c.value("id").toString());
    logs.prepend(QJsonObject{{"tenderTime", now}, {"money", yuanOf(moneyCents)},
                             {"userName", hidePhone(state.users.value(r.userId).phone)}});
    state.market.claimLogs.insert(c.value("id").toString(), logs);

    // The buyer now holds the share: its periods follow the loan's repayment
    // type until the claim ends, by the same rule as every share of a claim;
    // a share of an investor's holding has the part of the seller's periods
    // the sale cut out.
    const QString tenderId = sandboxBuyClaim(a, c, moneyCents, now, share);
    return SandboxServer::ok(QJsonObject{{"tenderId", tenderId}, {"money", yuanOf(moneyCents)}, {"pay", yuanOf(priceCents)}},
                             QStringLiteral("购买成功"));
}

using Purchase = SandboxReply (*)(const SandboxRequest &, SandboxState &, SandboxAccount &, const QString &);

SandboxServer::Handler purchaseCall(Purchase purchase)
{
    return loggedIn([purchase](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
        return purchase(r, state, a, payPasswordOf(r).value_or(QString()));
    });
}

// What the password form says is being bought, of `cents` as requested.
using Summary = QString (*)(const SandboxRequest &, const SandboxState &, qint64 cents);

// The product by name, and the amount.
QString investSummary(const SandboxRequest &r, const SandboxState &state, qint64 cents)
{
    const QString amount = QStringLiteral("投资金额 %1 元").arg(centsText(cents));
    const std::optional<QJsonObject> product = findIn(state.market.products, "uuid", param(r, "uuid"));
    return product ? product->value("name").toString() + QStringLiteral("，") + amount : amount;
}

// The claim's principal and the price charged for it: less the discount,
// plus the interest accrued, as the purchase will charge it.
QString claimSummary(const SandboxRequest &r, const SandboxState &state, qint64 cents)
{
    const QString bought = QStringLiteral("购买债权 %1 元").arg(centsText(cents));
    const std::optional<MarketClaim> claim = findMarketClaim(state, param(r, "id"));
    if (!claim)
        return bought;
    const qint64 price = sandboxClaimPrice(claim->claim, cents, state.now());
    const QString name = claim->claim.value("name").toString();
    return (name.isEmpty() ? QString() : name + QStringLiteral("，")) + bought
           + QStringLiteral("，实付 %1 元").arg(centsText(price));
}

// The terms of a purchase the app's request fixes: the amount, the product
// or claim, the coupons and the product's own password.
const QStringList kPurchaseTerms = [] {
    QStringList terms{QStringLiteral("money"), QStringLiteral("uuid"), QStringLiteral("id"), QStringLiteral("pwd")};
    for (const CouponField &field : kCouponFields)
        terms << QString::fromLatin1(field.name);
    return terms;
}();

// The page: wrong parameters end it at once; without a trading password it
// asks for one. It buys what the app's request fixed on the flow's one-time
// session (`flow`: "invest", "bond"), whatever its form posts back.
SandboxServer::Handler purchasePage(const QString &path, const QString &flow, Purchase purchase, Summary summary)
{
    return loggedInPage(QStringLiteral("支付"),
                        [path, flow, purchase, summary](const SandboxRequest &request, SandboxState &state, SandboxAccount &a) {
        const SandboxRequest r = withFixedTerms(request, state, flow + QLatin1Char('/') + request.userId, kPurchaseTerms);
        if (param(r, "session_id").isEmpty())
            return outcomePage(QStringLiteral("支付"), kBadParameter, QStringLiteral("支付参数错误"));
        const AmountField money = readAmount(r, "money", flow == QLatin1String("bond") ? QStringLiteral("购买金额")
                                                                                       : QStringLiteral("投资金额"));
        if (!money)
            return outcomePage(QStringLiteral("支付"), kBadParameter, money.refusal);
        const SandboxRequest form = withoutKeys(r, kPurchaseTerms);
        const std::optional<QString> password = payPasswordOf(r);
        if (!password) {
            const bool sentEmpty = param(r, "viaPage") == QLatin1String("1");
            return passwordForm(form, path, summary(r, state, money.cents), sentEmpty ? QStringLiteral("请输入交易密码") : QString());
        }
        const SandboxReply paid = purchase(r, state, a, *password);
        // A wrong password pays nothing and leaves the session: ask again.
        const auto refusal = payPasswordRefusal(a, *password);
        if (refusal && resCodeOf(paid) == kWrongPassword && resCodeOf(*refusal) == kWrongPassword)
            return passwordForm(form, path, summary(r, state, money.cents), QStringLiteral("交易密码错误"));
        return outcomePage(QStringLiteral("支付"), paid);
    });
}

} // namespace

void registerPurchasePaymentRoutes(SandboxServer &server)
{
    const QString investPath = QStringLiteral("/app/invest/doInvest.html");
    const QString bondPath = QStringLiteral("/app/bond/doBond.html");
    server.addRoute(investPath, purchaseCall(&invest));
    server.addRoute(bondPath, purchaseCall(&buyClaim));
    const QString investFlow = QStringLiteral("invest");
    const QString bondFlow = QStringLiteral("bond");
    server.addPageRoute(investPath, purchasePage(investPath, investFlow, &invest, &investSummary), true, isPageRequest,
                        investFlow);
    server.addPageRoute(bondPath, purchasePage(bondPath, bondFlow, &buyClaim, &claimSummary), true, isPageRequest, bondFlow);
}
