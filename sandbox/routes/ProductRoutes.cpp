// The product facade's paths: banners, newest loans, the loan list with
// detail and investments, the transfer market with detail and purchases.
// Public: no login needed.
#include "Routes.h"
#include "RouteSupport.h"

#include <QJsonObject>

using namespace SandboxRoutes;

namespace {

// A product as the lists carry it: publication time in seconds, kind as a number.
QJsonObject listItem(const QJsonObject &p)
{
    QJsonObject item;
    for (const char *key : {"id", "uuid", "name", "apr", "amount", "timeType", "timeLimit", "progress", "status",
                            "minAmount", "remainAmount", "directional", "recommended", "type", "newbieOnly",
                            "logonRequired"})
        item.insert(QLatin1String(key), p.value(QLatin1String(key)));
    item.insert("addTime", p.value("addTime").toInteger() / 1000);
    item.insert("newbieOnly", p.value("newbieOnly").toInt() != 0);
    return item;
}

QJsonArray listItems(const QJsonArray &products)
{
    QJsonArray out;
    for (const QJsonValue v : products)
        out.append(listItem(v.toObject()));
    return out;
}

} // namespace

void registerProductRoutes(SandboxServer &server)
{
    server.addRoute("/app/index/banner.html", [](const SandboxRequest &, SandboxState &state) {
        return SandboxServer::ok(QJsonObject{{"banner_list", state.market.banners}});
    });

    server.addRoute("/app/index/newestBorrow.html", [](const SandboxRequest &, SandboxState &state) {
        QJsonArray recommended;
        for (const QJsonValue v : state.market.products) {
            if (v.toObject().value("recommended").toInt() == 1)
                recommended.append(listItem(v.toObject()));
        }
        return SandboxServer::ok(QJsonObject{{"recommendedBorrowList", recommended}});
    });

    server.addRoute("/app/invest/investList.html", [](const SandboxRequest &r, SandboxState &state) {
        if (auto bad = require(r, {"page"}))
            return *bad;
        return SandboxServer::ok(SandboxState::page(listItems(state.market.products), pageOf(r)));
    });

    server.addRoute("/app/invest/detail.html", [](const SandboxRequest &r, SandboxState &state) {
        if (auto bad = requireFilled(r, {"uuid"}))
            return *bad;
        std::optional<QJsonObject> p = findIn(state.market.products, "uuid", param(r, "uuid"));
        if (!p)
            return notFound(QStringLiteral("产品"));
        p->insert("tenderTimes", state.market.tenders.value(p->value("id").toString()).size());
        p->insert("type", QString::number(p->value("type").toInt()));
        return SandboxServer::ok(*p);
    });

    server.addRoute("/app/invest/tenderList.html", [](const SandboxRequest &r, SandboxState &state) {
        if (auto bad = require(r, {"page", "id"}))
            return *bad;
        if (!findIn(state.market.products, "id", param(r, "id")))
            return notFound(QStringLiteral("产品"));
        return SandboxServer::ok(SandboxState::page(state.market.tenders.value(param(r, "id")), pageOf(r)));
    });

    server.addRoute("/app/bond/bondList.html", [](const SandboxRequest &r, SandboxState &state) {
        if (auto bad = require(r, {"page"}))
            return *bad;
        return SandboxServer::ok(SandboxState::page(state.market.claims, pageOf(r)));
    });

    server.addRoute("/app/bond/detail.html", [](const SandboxRequest &r, SandboxState &state) {
        if (auto bad = requireFilled(r, {"uuid", "id"}))
            return *bad;
        const std::optional<QJsonObject> c = findIn(state.market.claims, "id", param(r, "id"));
        if (!c || c->value("uuid").toString() != param(r, "uuid"))
            return notFound(QStringLiteral("债权"));
        // The detail's status: 0 open, 1 transfer complete, whatever the list says.
        QJsonObject detail = *c;
        detail.insert("status", detail.value("remainAmount").toDouble() > 0 ? "0" : "1");
        detail.insert("tenderTimes", state.market.claimLogs.value(detail.value("id").toString()).size());
        return SandboxServer::ok(detail);
    });

    server.addRoute("/app/bond/tenderList.html", [](const SandboxRequest &r, SandboxState &state) {
        if (auto bad = require(r, {"page", "id", "uuid"}))
            return *bad;
        const std::optional<QJsonObject> c = findIn(state.market.claims, "id", param(r, "id"));
        if (!c || c->value("uuid").toString() != param(r, "uuid"))
            return notFound(QStringLiteral("债权"));
        return SandboxServer::ok(SandboxState::page(state.market.claimLogs.value(param(r, "id")), pageOf(r)));
    });
}
