// The purchase pages. The app opens them as signed pages (GET, the common
// parameters and the purchase in the query); they ask for the trading
// password when the app did not send one, pay, record the investment and hand
// control back through a "mobile:" link. The password form posts back with the
// page's marker ("viaPage"); a plain POST is the JSON form of the same call
// and answers the API envelope.
#include "PurchaseRoutes.h"
#include "RouteSupport.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

using namespace SandboxRoutes;

namespace {

// --- Pages -------------------------------------------------------------------------

QString escaped(const QString &text) { return text.toHtmlEscaped(); }

// The "mobile:" link back to the app, with the outcome in its query.
QString returnLink(qint64 code, const QString &message)
{
    return QStringLiteral("mobile:finish?resCode=%1&resMsg=%2")
        .arg(code)
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(message)));
}

SandboxReply outcomePage(const QString &title, qint64 code, const QString &message)
{
    const QString body = QStringLiteral("<p id=\"message\">%1</p>\n<p><a id=\"done\" href=\"%2\">返回</a></p>\n")
                             .arg(escaped(message), escaped(returnLink(code, message)));
    return SandboxServer::page(200, title, body);
}

// The trading-password form: the query's fields go back as hidden fields.
SandboxReply passwordForm(const SandboxRequest &r, const QString &path, const QString &summary)
{
    QString hidden;
    for (auto it = r.params.begin(); it != r.params.end(); ++it) {
        if (it.key() == QLatin1String("paypwd") || it.key() == QLatin1String("tradepwd") || it.key() == QLatin1String("viaPage"))
            continue;
        hidden += QStringLiteral("<input type=\"hidden\" name=\"%1\" value=\"%2\">\n").arg(escaped(it.key()), escaped(it.value()));
    }
    const QString body = QStringLiteral(
        "<p id=\"summary\">%1</p>\n<form id=\"pay\" method=\"post\" action=\"%2\">\n%3"
        "<input type=\"hidden\" name=\"viaPage\" value=\"1\">\n"
        "<p>交易密码</p><input id=\"tradepwd\" name=\"tradepwd\" type=\"password\" autocomplete=\"off\">\n"
        "<button id=\"submit\" type=\"submit\">确认支付</button>\n</form>\n")
                             .arg(escaped(summary), escaped(path), hidden);
    return SandboxServer::page(200, QStringLiteral("支付"), body);
}

// An amount as the app sends it: digits, optionally two decimals; never grouped or signed.
std::optional<double> canonicalAmount(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]{1,11}(\\.[0-9]{1,2})?$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    const double value = text.toDouble();
    return value > 0 ? std::optional<double>(value) : std::nullopt;
}

std::optional<SandboxReply> checkPayPassword(const QString &given, const SandboxAccount &a)
{
    if (a.payPassword.isEmpty())
        return SandboxServer::fail(kRefused, QStringLiteral("请先设置交易密码"));
    if (a.payPasswordLocked)
        return SandboxServer::fail(kRefused, QStringLiteral("交易密码已锁定，请找回交易密码"));
    if (given != a.payPassword)
        return SandboxServer::fail(kWrongPassword, QStringLiteral("交易密码错误"));
    return std::nullopt;
}

QString nextId(const QJsonArray &items, qint64 floor)
{
    qint64 next = floor;
    for (const QJsonValue v : items) {
        const QJsonValue id = v.toObject().value("id");
        next = qMax(next, (id.isString() ? id.toString().toLongLong() : id.toInteger()) + 1);
    }
    return QString::number(next);
}

// Marks the chosen coupons of a list used; the sum of their "amount" (red packets).
std::optional<double> useCoupons(QJsonArray &coupons, const QString &ids, bool *unknown)
{
    double sum = 0;
    for (const QString &id : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        int index = -1;
        const std::optional<QJsonObject> c = findIn(coupons, "id", id.trimmed(), &index);
        const QJsonValue status = c ? c->value("status") : QJsonValue();
        if (!c || (status.isString() ? status.toString().toInt() : status.toInt()) != 0) {
            *unknown = true;
            return std::nullopt;
        }
        sum += c->value("amount").toDouble();
    }
    for (const QString &id : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        int index = -1;
        QJsonObject c = *findIn(coupons, "id", id.trimmed(), &index);
        c.insert("status", c.value("status").isString() ? QJsonValue("1") : QJsonValue(1));
        c.insert("usedTime", QDateTime::currentMSecsSinceEpoch());
        coupons.replace(index, c);
    }
    return sum;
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

// The envelope of a JSON reply, for the page's outcome.
std::pair<qint64, QString> outcomeOf(const SandboxReply &reply)
{
    const QJsonObject o = QJsonDocument::fromJson(reply.body).object();
    return {o.value("resCode").toInteger(), o.value("resMsg").toString()};
}

SandboxReply asPage(const SandboxReply &reply, const QString &title)
{
    const auto [code, message] = outcomeOf(reply);
    return outcomePage(title, code, message);
}

// --- Investing in a product ----------------------------------------------------------------

SandboxReply invest(const SandboxRequest &r, SandboxState &state, SandboxAccount &a, const QString &payPassword)
{
    if (auto bad = requireFilled(r, {"money", "session_id", "uuid"}))
        return *bad;
    const std::optional<double> money = canonicalAmount(param(r, "money"));
    if (!money)
        return SandboxServer::fail(kBadParameter, QStringLiteral("投资金额格式错误"));
    int index = -1;
    const std::optional<QJsonObject> found = findIn(state.market.products, "uuid", param(r, "uuid"), &index);
    if (!found)
        return notFound(QStringLiteral("产品"));
    if (auto denied = checkPayPassword(payPassword, a))
        return *denied;
    if (!state.consumeSessionId(param(r, "session_id"), "invest/" + r.userId))
        return SandboxServer::fail(kBadSession, QStringLiteral("页面已过期，请重新进入"));
    QJsonObject p = *found;
    if (p.value("directional").toInt() == 1 && param(r, "pwd").isEmpty())
        return SandboxServer::fail(kWrongPassword, QStringLiteral("请输入定向密码"));
    const double remain = p.value("remainAmount").toDouble();
    if (p.value("canTender").toInt() != 1)
        return SandboxServer::fail(kRefused, QStringLiteral("该产品已售罄"));
    if (*money < qMin(remain, p.value("minAmount").toDouble()) || *money > remain)
        return SandboxServer::fail(kBadParameter, QStringLiteral("投资金额无效"));

    QJsonArray reds = a.redEnvelopes;
    QJsonArray rates = a.upRates;
    QJsonArray experiences = a.experiences;
    bool unknown = false;
    const double red = useCoupons(reds, param(r, "red_ids"), &unknown).value_or(0);
    useCoupons(rates, param(r, "up_rate_id"), &unknown);
    const double experience = useCoupons(experiences, param(r, "experience_ids"), &unknown).value_or(0);
    if (unknown)
        return SandboxServer::fail(kRefused, QStringLiteral("所选优惠券不可用"));
    if (red > *money)
        return SandboxServer::fail(kRefused, QStringLiteral("红包金额超过投资金额"));
    const double pay = *money - red;
    if (pay > a.useMoney)
        return SandboxServer::fail(kRefused, QStringLiteral("账户余额不足"));

    a.redEnvelopes = reds;
    a.upRates = rates;
    a.experiences = experiences;
    const double tendered = p.value("tenderedAmount").toDouble() + *money;
    p.insert("tenderedAmount", tendered);
    p.insert("remainAmount", remain - *money);
    p.insert("progress", tendered / p.value("amount").toDouble() * 100.0);
    p.insert("tenderTimes", p.value("tenderTimes").toInt() + 1);
    if (remain - *money <= 0)
        p.insert("canTender", 0);
    state.market.products.replace(index, p);
    const SandboxUser user = state.users.value(r.userId);
    QJsonArray tenders = state.market.tenders.value(p.value("id").toString());
    tenders.prepend(QJsonObject{{"userName", hidePhone(user.phone)}, {"tenderTime", QDateTime::currentMSecsSinceEpoch()},
                                {"money", *money}, {"tenderType", "手动"}, {"usedRedMoney", red},
                                {"usedExperienceMoney", experience}, {"usedUpRate", 0.0}});
    state.market.tenders.insert(p.value("id").toString(), tenders);
    a.useMoney -= pay;
    a.noUseMoney += *money;
    const QString tenderId = nextId(a.investRecords, 88001);
    a.investRecords.prepend(QJsonObject{{"name", p.value("name")}, {"money", *money},
                                        {"starTime", QDateTime::currentMSecsSinceEpoch()}, {"status", 0},
                                        {"statusStr", "投标中"}, {"id", tenderId}});
    a.moneyRecords.prepend(QJsonObject{{"name", "投资冻结"}, {"money", pay}, {"addTime", QDateTime::currentMSecsSinceEpoch()},
                                       {"remark", QStringLiteral("投资%1").arg(p.value("name").toString())}});
    return SandboxServer::ok(QJsonObject{{"tenderId", tenderId}, {"money", *money}, {"pay", pay}}, QStringLiteral("投资成功"));
}

// --- Buying a claim ------------------------------------------------------------------------

SandboxReply buyClaim(const SandboxRequest &r, SandboxState &state, SandboxAccount &a, const QString &payPassword)
{
    if (auto bad = requireFilled(r, {"session_id", "money", "id"}))
        return *bad;
    const std::optional<double> money = canonicalAmount(param(r, "money"));
    if (!money)
        return SandboxServer::fail(kBadParameter, QStringLiteral("购买金额格式错误"));
    int index = -1;
    const std::optional<QJsonObject> found = findIn(state.market.claims, "id", param(r, "id"), &index);
    if (!found)
        return notFound(QStringLiteral("债权"));
    if (auto denied = checkPayPassword(payPassword, a))
        return *denied;
    if (!state.consumeSessionId(param(r, "session_id"), "bond/" + r.userId))
        return SandboxServer::fail(kBadSession, QStringLiteral("页面已过期，请重新进入"));
    QJsonObject c = *found;
    const double remain = c.value("remainAmount").toDouble();
    if (*money < qMin(remain, c.value("minBondMoney").toDouble()) || *money > remain)
        return SandboxServer::fail(kBadParameter, QStringLiteral("购买金额无效"));
    // The price: the discount off, the accrued interest of this share on top.
    const double amount = c.value("amount").toDouble();
    const double accrued = c.value("allNeePayInterest").toString().toDouble();
    const double price = qRound64((*money * (100.0 - c.value("apr").toDouble()) / 100.0
                                   + (amount > 0 ? accrued / amount * *money : 0.0)) * 100.0) / 100.0;
    if (price > a.useMoney)
        return SandboxServer::fail(kRefused, QStringLiteral("账户余额不足"));
    c.insert("remainAmount", remain - *money);
    c.insert("progress", (amount - remain + *money) / amount * 100.0);
    c.insert("tenderTimes", c.value("tenderTimes").toInt() + 1);
    if (remain - *money <= 0)
        c.insert("status", "1");
    state.market.claims.replace(index, c);
    QJsonArray logs = state.market.claimLogs.value(c.value("id").toString());
    logs.prepend(QJsonObject{{"tenderTime", QDateTime::currentMSecsSinceEpoch()}, {"money", *money},
                             {"userName", hidePhone(state.users.value(r.userId).phone)}});
    state.market.claimLogs.insert(c.value("id").toString(), logs);
    a.useMoney -= price;
    a.moneyRecords.prepend(QJsonObject{{"name", "购买债权"}, {"money", price}, {"addTime", QDateTime::currentMSecsSinceEpoch()},
                                       {"remark", QStringLiteral("购买%1").arg(c.value("name").toString())}});
    return SandboxServer::ok(QJsonObject{{"money", *money}, {"pay", price}}, QStringLiteral("购买成功"));
}

using Purchase = SandboxReply (*)(const SandboxRequest &, SandboxState &, SandboxAccount &, const QString &);

SandboxServer::Handler purchaseCall(Purchase purchase)
{
    return loggedIn([purchase](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
        return purchase(r, state, a, payPasswordOf(r).value_or(QString()));
    });
}

// The page: wrong parameters end it at once; without a trading password it asks for one.
SandboxServer::Handler purchasePage(const QString &path, Purchase purchase, const QString &summaryFormat)
{
    return loggedInPage(QStringLiteral("支付"),
                        [path, purchase, summaryFormat](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
        const std::optional<double> money = canonicalAmount(param(r, "money"));
        if (!money || param(r, "session_id").isEmpty())
            return outcomePage(QStringLiteral("支付"), kBadParameter, QStringLiteral("支付参数错误"));
        const std::optional<QString> password = payPasswordOf(r);
        if (!password)
            return passwordForm(r, path, summaryFormat.arg(QString::number(*money, 'f', 2)));
        return asPage(purchase(r, state, a, *password), QStringLiteral("支付"));
    });
}

} // namespace

void registerPurchasePaymentRoutes(SandboxServer &server)
{
    const QString investPath = QStringLiteral("/app/invest/doInvest.html");
    const QString bondPath = QStringLiteral("/app/bond/doBond.html");
    server.addRoute(investPath, purchaseCall(&invest));
    server.addRoute(bondPath, purchaseCall(&buyClaim));
    server.addPageRoute(investPath, purchasePage(investPath, &invest, QStringLiteral("投资金额 %1 元")), true, isPageRequest);
    server.addPageRoute(bondPath, purchasePage(bondPath, &buyClaim, QStringLiteral("购买债权 %1 元")), true, isPageRequest);
}
