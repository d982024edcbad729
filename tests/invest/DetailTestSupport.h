#pragma once

// What the tests of the detail screens share on top of the screen-test
// fixture: the product scenes registered (the shell fills in what is not
// built here, and its hooks are in) and a web view that records the pages it
// is asked to open.

#include "invest/InvestScenes.h"
#include "shell/ShellScenes.h"
#include "support/ScreenTestApp.h"

namespace DetailTest {

using namespace ScreenTest;

class App : public TestApp
{
public:
    App()
    {
        recordWebPages();
        registerInvestScenes();
        registerShellScenes();
        installShellHooks();
    }
};

} // namespace DetailTest
