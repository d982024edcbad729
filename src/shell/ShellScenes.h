#pragma once

#include <QString>

// Registers the shell's scenes (storyboard "more": MoreViewController as its
// initial scene, FeedBackVC) and nibs ("ShareView", "FeedBack"), and, for
// every scene the routers reach that nobody has registered, a placeholder
// screen showing the scene's name. Call after the features registered theirs.
void registerShellScenes();

// Installs what the core and the features leave to the shell: the login
// presenter behind NvAppService::toLoginVC().
void installShellHooks();

// The shell's images (":/images/..."), loaded into the resource system.
void initShellResources();

// The customer-service hotline: a deployment value (QUORVEL_HOTLINE).
namespace ShellSettings {
QString hotline();
}
