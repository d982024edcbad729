#pragma once

class SandboxServer;

// Each area of the API registers its paths in its own file here
// (routes/<Area>Routes.cpp). registerSandboxRoutes() is the one place that
// wires them all in; SandboxServer's constructor calls it.
void registerSandboxRoutes(SandboxServer &server);

void registerExtraRoutes(SandboxServer &server);   // /app/extra/...: server list, list downloads
void registerWebPageRoutes(SandboxServer &server); // signed web pages and the sandbox's own pages
void registerCoreRoutes(SandboxServer &server);    // the API client's probe GET, the invitation link
void registerAccountRoutes(SandboxServer &server); // login, registration, password reset, area list
void registerUserRoutes(SandboxServer &server);    // tokens, account and security, e-mail, bank cards, avatar
void registerUserRecordsRoutes(SandboxServer &server); // records, seller-side claims, coupons, messages, auto-tender
void registerFundsRoutes(SandboxServer &server);   // purchases, pay password, escrow authorisation, recharge, withdraw, listings
void registerProductRoutes(SandboxServer &server); // banners, loan products, transfer market
void registerNoticeRoutes(SandboxServer &server);  // notices
void registerProductPageRoutes(SandboxServer &server); // signed project pages of a product or claim
void registerAutoTenderRoutes(SandboxServer &server); // auto-tender settings, status pages, bid log
void registerBankLogoRoutes(SandboxServer &server); // the banks' logos the bank cards show
