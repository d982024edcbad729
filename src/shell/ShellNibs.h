#pragma once

// The shell's nibs: "ShareView" (the invitation's share panel) and "FeedBack"
// (the feedback form). Registered by registerShellScenes(); the screens also
// register them on first use when nobody has.
void registerShellNibs();
