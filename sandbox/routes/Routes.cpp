#include "Routes.h"

void registerSandboxRoutes(SandboxServer &server)
{
    registerExtraRoutes(server);
    registerWebPageRoutes(server);
    registerCoreRoutes(server);
    registerAccountRoutes(server);
    registerUserRoutes(server);
    registerUserRecordsRoutes(server);
    registerFundsRoutes(server);
    registerProductRoutes(server);
    registerNoticeRoutes(server);
}
