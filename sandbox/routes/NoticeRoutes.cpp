// The platform's notices, one page at a time.
#include "Routes.h"
#include "RouteSupport.h"

#include <QJsonObject>

using namespace SandboxRoutes;

void registerNoticeRoutes(SandboxServer &server)
{
    // A missing "page" and an unreadable page number each end the call with their own refusal
    // before any notice is paged.
    server.addRoute("/app/extra/noticeList.html", [](const SandboxRequest &r, SandboxState &state) {
        if (auto bad = require(r, {"page"}))
            return *bad;
        const NumberField page = readPage(r);
        if (auto bad = refusalOf(page))
            return *bad;
        const QJsonObject notices = SandboxState::page(state.market.notices, int(page.value));
        // The pager's keys are carried over under the names this answer uses: pageNumber becomes
        // currentPage and list becomes noticeList.
        return SandboxServer::ok(QJsonObject{{"currentPage", notices.value("pageNumber")},
                                             {"pageCount", notices.value("pageCount")},
                                             {"noticeList", notices.value("list")}});
    });
}
