/*
 * Builds the whole sandbox API on one server by calling each area's registration function in turn;
 * registerSafetyScreenRoutes is declared just above because Routes.h does not list it.
 */
#include "Routes.h"

void registerSafetyScreenRoutes(SandboxServer &server); // the real-name form's signed page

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
    registerSafetyScreenRoutes(server);
    registerProductPageRoutes(server);
    registerAutoTenderRoutes(server);
    registerBankLogoRoutes(server);
}
