// The platform's notices, one page at a time.
#include "Routes.h"
#include "RouteSupport.h"

#include <QJsonObject>

using namespace SandboxRoutes;

void registerNoticeRoutes(SandboxServer &server)
{
    server.addRoute("/app/extra/noticeList.html", [](const SandboxRequest &r, SandboxState &state) {
        if (auto bad = require(r, {"page"}))
            return *bad;
        const QJsonObject page = SandboxState::page(state.market.notices, pageOf(r));
        return SandboxServer::ok(QJsonObject{{"currentPage", page.value("pageNumber")},
                                             {"pageCount", page.value("pageCount")},
                                             {"noticeList", page.value("list")}});
    });
}
