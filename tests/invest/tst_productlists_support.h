#pragma once

// What the product-list and home-page tests share on top of the screen-test
// fixture: the product scenes registered, a stand-in for the detail screen,
// a recorder for the login gate, and the list answers the tests play.

#include "invest/InvestScenes.h"
#include "support/ScreenTestApp.h"

#include <QJsonArray>
#include <QJsonObject>

namespace ProductTest {

using namespace ScreenTest;

class App : public TestApp
{
public:
    App()
    {
        registerProductListScenes();
        // The detail screen as the routers open it (its "moduleType" arrives
        // as a dynamic property).
        registerStubScenes(QStringLiteral("product"), {QStringLiteral("ProductDetailVC")});
        NvAppService::setLoginPresenter([this](ViewController *from) { loginRequests.append(from); });
    }

    // The pages asked of `path`, in order.
    QList<int> pagesAsked(const QString &path)
    {
        QList<int> pages;
        for (const SandboxRequest &request : server().requestsTo(path))
            pages.append(request.params.value(QStringLiteral("page")).toInt());
        return pages;
    }

    QList<ViewController *> loginRequests;
};

inline SandboxReply failure(qint64 code = 500, const QString &message = QStringLiteral("系统繁忙"))
{
    return SandboxReply{200, SandboxServer::envelope(code, message)};
}

inline SandboxReply emptyPage(int page)
{
    return SandboxReply{200, SandboxServer::envelope(1, QStringLiteral("成功"),
                                                     QJsonObject{{"pageNumber", page}, {"pageCount", 3},
                                                                 {"list", QJsonArray{}}})};
}

} // namespace ProductTest
