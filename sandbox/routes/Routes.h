#pragma once

class SandboxServer;

// Each area of the API registers its paths in its own file here
// (routes/<Area>Routes.cpp). registerSandboxRoutes() is the one place that
// wires them all in; SandboxServer's constructor calls it.
void registerSandboxRoutes(SandboxServer &server);

void registerExtraRoutes(SandboxServer &server);   // /app/extra/...: server list, list downloads
void registerWebPageRoutes(SandboxServer &server); // signed web pages and the sandbox's own pages
void registerCoreRoutes(SandboxServer &server);    // the API client's probe GET, the invitation link
