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

const QString kSwitchName = QStringLiteral("自动投标开关");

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

// The investor's settings as saved, over those of an investor who has saved
// none (a new investor's account starts without any).
QJsonObject settingsOf(const SandboxAccount &a)
{
    QJsonObject settings = sandboxUnsetAutoTender();
    for (auto it = a.autoTender.constBegin(); it != a.autoTender.constEnd(); ++it)
        settings.insert(it.key(), it.value());
    return settings;
}

// Why automatic investing may not be switched on: too little to invest.
std::optional<SandboxReply> switchOnRefusal(const SandboxAccount &a)
{
    if (a.useCents >= kSandboxAutoTenderMinUseYuan * 100)
        return std::nullopt;
    return SandboxServer::fail(kRefused, QStringLiteral("可用余额小于%1元").arg(kSandboxAutoTenderMinUseYuan));
}

SandboxReply saveSettings(const SandboxRequest &r, SandboxState &state, SandboxAccount &a)
{
    if (auto bad = requireFilled(r, {"tenderStyle", "aprDown", "timelimitDown", "timelimitUp", "style"}))
        return *bad;
    if (!a.authorized)
        return SandboxServer::fail(kRefused, QStringLiteral("请先完成自动投标授权"));
    const NumberField tenderStyle = readNumber(r, "tenderStyle", NumberKind{QStringLiteral("投资金额方式"), 0, 1, 3});
    if (auto bad = refusalOf(tenderStyle))
        return *bad;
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
    if (tenderStyle.value == 2) {
        const auto fixed = yuanField("money", QStringLiteral("固定投资金额"));
        if (const QString *refused = std::get_if<QString>(&fixed))
            return SandboxServer::fail(kBadParameter, *refused);
        money = std::get<qint64>(fixed);
        if (money < 100)
            return SandboxServer::fail(kBadParameter, QStringLiteral("固定投资金额不能小于100"));
    }
    if (tenderStyle.value == 3) {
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
    // Months, 0 to 12 each, the shortest not above the longest (both 0: no limit).
    const NumberKind term{QStringLiteral("投资期限范围"), 0, 0, 12};
    const NumberField down = readNumber(r, "timelimitDown", term);
    const NumberField up = readNumber(r, "timelimitUp", term);
    for (const NumberField *bound : {&down, &up}) {
        if (auto bad = refusalOf(*bound))
            return *bad;
    }
    if (down.value > up.value)
        return SandboxServer::fail(kBadParameter, QStringLiteral("投资期限范围无效"));
    // The lowest rate in percent, as the form writes it ("8.50"; "0.00": no limit).
    const NumberField apr = readNumber(r, "aprDown", ratePercent(QStringLiteral("年化收益")));
    if (auto bad = refusalOf(apr))
        return *bad;
    if (!validStyle(param(r, "style")))
        return SandboxServer::fail(kBadParameter, QStringLiteral("还款方式无效"));
    // Sent by the form as "true" or "false"; not sent: the switch stays as it is.
    const bool switching = r.params.contains(QStringLiteral("enable"));
    const NumberField enable = switching ? readSwitch(r, "enable", kSwitchName) : NumberField{};
    if (auto bad = refusalOf(enable))
        return *bad;
    if (enable.value == 1) {
        if (auto refused = switchOnRefusal(a))
            return *refused;
    }

    a.autoTender = settingsOf(a);
    a.autoTender.insert("tenderStyle", tenderStyle.value);
    a.autoTender.insert("money", double(money));
    a.autoTender.insert("min", double(min));
    a.autoTender.insert("max", double(max));
    a.autoTender.insert("timelimitDown", down.value);
    a.autoTender.insert("timelimitUp", up.value);
    a.autoTender.insert("aprDown", double(apr.value) / 100.0);
    a.autoTender.insert("style", param(r, "style"));
    a.autoTender.insert("updateTime", state.now());
    if (switching)
        a.autoTender.insert("enable", int(enable.value));
    return SandboxServer::ok(QJsonObject{}, QStringLiteral("设置成功"));
}

SandboxReply setStatus(const SandboxRequest &r, SandboxState &, SandboxAccount &a)
{
    if (auto bad = requireFilled(r, {"enable"}))
        return *bad;
    const NumberField enable = readSwitch(r, "enable", kSwitchName);
    if (auto bad = refusalOf(enable))
        return *bad;
    if (!a.authorized)
        return SandboxServer::fail(kRefused, QStringLiteral("请先完成自动投标授权"));
    if (enable.value == 1) {
        if (auto refused = switchOnRefusal(a))
            return *refused;
    }
    a.autoTender = settingsOf(a);
    a.autoTender.insert("enable", int(enable.value));
    return SandboxServer::ok(QJsonObject{}, enable.value == 1 ? QStringLiteral("自动投标已开启")
                                                              : QStringLiteral("自动投标已关闭"));
}

} // namespace

void registerAutoTenderRoutes(SandboxServer &server)
{
    server.addRoute("/app/invest/autoTenderDetail.html", loggedIn([](const SandboxRequest &, SandboxState &, SandboxAccount &a) {
        QJsonObject detail = settingsOf(a);
        detail.insert("minUseMoney", QString::number(kSandboxAutoTenderMinUseYuan));
        detail.insert("userMoney", QString::number(yuanOf(a.useCents), 'f', 2));
        return SandboxServer::ok(detail);
    }));

    server.addRoute("/app/invest/autoTenderList.html", loggedIn([](const SandboxRequest &r, SandboxState &, SandboxAccount &a) {
        if (auto bad = require(r, {"page"}))
            return *bad;
        const NumberField page = readPage(r);
        if (auto bad = refusalOf(page))
            return *bad;
        return SandboxServer::ok(SandboxState::page(a.autoTenderLog, int(page.value)));
    }));

    server.addRoute("/app/invest/autoTender.html", jsonOrPage(QStringLiteral("自动投标"), &saveSettings));
    server.addRoute("/app/invest/autoStatus.html", jsonOrPage(QStringLiteral("自动投标"), &setStatus));
}
