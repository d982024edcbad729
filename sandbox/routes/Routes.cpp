#include "Routes.h"

void registerSandboxRoutes(SandboxServer &server)
{
    registerExtraRoutes(server);
    registerWebPageRoutes(server);
    registerCoreRoutes(server);
}
