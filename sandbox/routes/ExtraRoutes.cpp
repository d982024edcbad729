#include "Routes.h"

#include "SandboxServer.h"
#include "SandboxState.h"

#include <QJsonObject>

namespace {
const QString kRepayTypesDataPath = QStringLiteral("/app/extra/repayTypesData.html");
}

void registerExtraRoutes(SandboxServer &server)
{
    // The client joins API paths to "appServer" (adding a "/" when it lacks
    // one) but appends the upload path to "imageServer" as it is, so the image
    // server goes out without its final "/".
    server.addRoute(QStringLiteral("/app/extra/servers.html"), [&server](const SandboxRequest &, SandboxState &) {
        QString imageServer = server.baseUrl();
        imageServer.chop(1);
        return SandboxServer::ok(QJsonObject{
            {QStringLiteral("appServer"), server.baseUrl()},
            {QStringLiteral("imageServer"), imageServer},
        });
    });

    // Two-step download: the first answer names the path of the list itself.
    server.addRoute(QStringLiteral("/app/extra/repayTypes.html"), [](const SandboxRequest &, SandboxState &) {
        return SandboxServer::ok(QJsonObject{{QStringLiteral("json"), kRepayTypesDataPath}});
    });
    server.addRoute(kRepayTypesDataPath, [](const SandboxRequest &, SandboxState &state) {
        return SandboxServer::ok(QJsonObject{{QStringLiteral("repayTypes"), state.repayTypes}});
    });
}
