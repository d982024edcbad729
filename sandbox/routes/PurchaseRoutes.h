#pragma once

class SandboxServer;

// The purchase pages "/app/invest/doInvest.html" and "/app/bond/doBond.html".
void registerPurchasePaymentRoutes(SandboxServer &server);
