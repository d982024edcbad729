#pragma once

#include "account/AccountScenes.h"
#include "autotender/AutoTenderScenes.h"
#include "funds/FundsScenes.h"
#include "invest/InvestScenes.h"
#include "myaccount/MyAccountScenes.h"
#include "shell/ShellScenes.h"
#include "ui/BaseViewNibs.h"

// Every screen of the app as main() registers them, with the shell's hooks,
// for tests that walk the whole app (the UI nibs come with TestApp). The
// features come first: the shell fills in placeholders only for scenes
// nobody registered.
inline void registerEveryScene()
{
    registerBaseViewNibs();
    registerAccountScenes();
    registerInvestScenes();
    registerFundsScenes();
    registerMyAccountScenes();
    registerAutoTenderScenes();
    registerShellScenes();
    installShellHooks();
}
