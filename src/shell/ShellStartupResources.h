#pragma once

// The images of the tab bar and the introduction pages (":/images/..."),
// loaded into the resource system on first call.
void initShellStartupResources();
