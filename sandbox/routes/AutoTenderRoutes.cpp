// Automatic investing: the saved settings and their state, the bid log, and
// the two signed pages that change them. The app opens the pages in its web
// view (GET, the common parameters in the query); they apply the change and
// hand control back through a "mobile:" link that carries the outcome. A POST
// is the JSON form of the same call and answers the API envelope.
#include "Routes.h"
#include "RouteSupport.h"

#include <variant>


using namespace SandboxRoutes;

namespace {

bool pageMode(const SandboxRequest &r)
{
    return r.method == QLatin1String("GET");
}

// A handler that answers JSON to the API and a finished page to the web view.
template <class F>
SandboxServer::Handler jsonOrPage(const QString &title, F f)
{
    return loggedIn([title, f](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
        const SandboxReply reply = f(r, state, a);
        return pageMode(r) ? outcomePage(title, reply) : reply;
    });
}

std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// The repayment codes: 1, 2 or 3, each at most once.
bool validStyle(const QString &style)
{
    const QStringList codes = style.split(QLatin1Char(','));
    for (const QString &code : codes) {
        if (code != QLatin1String("1") && code != QLatin1String("2") && code != QLatin1String("3"))
            return false;
        if (codes.count(code) > 1)
            return false;
    }
    return true;
}

qint64 minUseMoney(const SandboxAccount &a)
{
    return a.autoTender.value("minUseMoney").toString().toLongLong();
}

SandboxReply saveSettings(const SandboxRequest &r, SandboxState &state, SandboxAccount &a)
{
    if (auto bad = requireFilled(r, {"tenderStyle", "aprDown", "timelimitDown", "timelimitUp", "style"}))
        return *bad;
    if (!a.authorized)
        return SandboxServer::fail(kRefused, QStringLiteral("请先完成自动投标授权"));
    const std::optional<qint64> tenderStyle = wholeNumber(param(r, "tenderStyle"));
    if (!tenderStyle || *tenderStyle < 1 || *tenderStyle > 3)
        return SandboxServer::fail(kBadParameter, QStringLiteral("请选择投资金额方式"));
    // The amounts the chosen way uses (a fixed amount, or a range) are read
    // as every money road reads them, in whole yuan; the others ("0") are
    // not read.
    const auto yuanField = [&r](const char *key, const QString &what) -> std::variant<qint64, QString> {
        const AmountField amount = readAmount(r, key, what);
        if (!amount)
            return amount.refusal;
        if (amount.cents % 100 != 0)
            return QStringLiteral("%1须为整数").arg(what);
        return amount.cents / 100;
    };
    qint64 money = 0, min = 0, max = 0;
    if (*tenderStyle == 2) {
        const auto fixed = yuanField("money", QStringLiteral("固定投资金额"));
        if (const QString *refused = std::get_if<QString>(&fixed))
            return SandboxServer::fail(kBadParameter, *refused);
        money = std::get<qint64>(fixed);
        if (money < 100)
            return SandboxServer::fail(kBadParameter, QStringLiteral("固定投资金额不能小于100"));
    }
    if (*tenderStyle == 3) {
        const auto low = yuanField("min", QStringLiteral("投资金额区间"));
        const auto high = yuanField("max", QStringLiteral("投资金额区间"));
        for (const auto *bound : {&low, &high}) {
            if (const QString *refused = std::get_if<QString>(bound))
                return SandboxServer::fail(kBadParameter, *refused);
        }
        min = std::get<qint64>(low);
        max = std::get<qint64>(high);
        if (min > max)
            return SandboxServer::fail(kBadParameter, QStringLiteral("投资金额区间无效"));
    }
    const std::optional<qint64> down = wholeNumber(param(r, "timelimitDown"));
    const std::optional<qint64> up = wholeNumber(param(r, "timelimitUp"));
    const bool noLimit = down == 0 && up == 0;
    if (!down || !up || (!noLimit && (*down < 0 || *up > 12 || *down > *up)))
        return SandboxServer::fail(kBadParameter, QStringLiteral("投资期限范围无效"));
    bool aprOk = false;
    const double apr = param(r, "aprDown").toDouble(&aprOk);
    if (!aprOk || apr < 0 || apr >= 100)
        return SandboxServer::fail(kBadParameter, QStringLiteral("年化收益无效"));
    if (!validStyle(param(r, "style")))
        return SandboxServer::fail(kBadParameter, QStringLiteral("还款方式无效"));
    const bool enable = param(r, "enable") == QLatin1String("true");
    if (enable && a.useCents < minUseMoney(a) * 100)
        return SandboxServer::fail(kRefused, QStringLiteral("可用余额小于%1元").arg(minUseMoney(a)));

    a.autoTender.insert("tenderStyle", *tenderStyle);
    a.autoTender.insert("money", double(money));
    a.autoTender.insert("min", double(min));
    a.autoTender.insert("max", double(max));
    a.autoTender.insert("timelimitDown", *down);
    a.autoTender.insert("timelimitUp", *up);
    a.autoTender.insert("aprDown", apr);
    a.autoTender.insert("style", param(r, "style"));
    a.autoTender.insert("updateTime", state.now());
    if (r.params.contains("enable"))
        a.autoTender.insert("enable", enable ? 1 : 0);
    return SandboxServer::ok(QJsonObject{}, QStringLiteral("设置成功"));
}

SandboxReply setStatus(const SandboxRequest &r, SandboxState &, SandboxAccount &a)
{
    if (auto bad = requireFilled(r, {"enable"}))
        return *bad;
    const QString enable = param(r, "enable");
    if (enable != QLatin1String("true") && enable != QLatin1String("false"))
        return SandboxServer::fail(kBadParameter, QStringLiteral("enable 无效"));
    if (!a.authorized)
        return SandboxServer::fail(kRefused, QStringLiteral("请先完成自动投标授权"));
    if (enable == QLatin1String("true") && a.useCents < minUseMoney(a) * 100)
        return SandboxServer::fail(kRefused, QStringLiteral("可用余额小于%1元").arg(minUseMoney(a)));
    a.autoTender.insert("enable", enable == QLatin1String("true") ? 1 : 0);
    return SandboxServer::ok(QJsonObject{}, enable == QLatin1String("true") ? QStringLiteral("自动投标已开启")
                                                                              : QStringLiteral("自动投标已关闭"));
}

} // namespace

void registerAutoTenderRoutes(SandboxServer &server)
{
    server.addRoute("/app/invest/autoTenderDetail.html", loggedIn([](const SandboxRequest &, SandboxState &, SandboxAccount &a) {
        QJsonObject detail = a.autoTender;
        detail.insert("userMoney", QString::number(yuanOf(a.useCents), 'f', 2));
        return SandboxServer::ok(detail);
    }));

    server.addRoute("/app/invest/autoTenderList.html", loggedIn([](const SandboxRequest &r, SandboxState &, SandboxAccount &a) {
        if (auto bad = require(r, {"page"}))
            return *bad;
        return SandboxServer::ok(SandboxState::page(a.autoTenderLog, pageOf(r)));
    }));

    server.addRoute("/app/invest/autoTender.html", jsonOrPage(QStringLiteral("自动投标"), &saveSettings));
    server.addRoute("/app/invest/autoStatus.html", jsonOrPage(QStringLiteral("自动投标"), &setStatus));
}
