#include "Routes.h"

#include "SandboxServer.h"
#include "SandboxState.h"

#include <QJsonObject>

void registerCoreRoutes(SandboxServer &server)
{
    // The API client's probe GET ("..." joined to the API server). It lies
    // outside /app/, so the server's own signature check does not cover it:
    // check here. "resCode" 0 tells the client the server speaks HTTPS.
    server.addRoute(QStringLiteral("/..."), [](const SandboxRequest &request, SandboxState &) {
        if (!request.signatureValid)
            return SandboxServer::fail(401, QStringLiteral("签名错误"));
        return SandboxServer::fail(0, QStringLiteral("HTTPS"));
    });

    // The invitation link of the logged-in user, for the More tab's sharing.
    server.addRoute(QStringLiteral("/app/extra/userInvite.html"), [&server](const SandboxRequest &request, SandboxState &) {
        if (auto denied = SandboxServer::requireLogin(request))
            return *denied;
        return SandboxServer::ok(QJsonObject{
            {QStringLiteral("registerUrl"),
             server.baseUrl() + QStringLiteral("wx/register.html?inviter=") + request.userId},
        });
    });
}
