#pragma once

// What the funds screen tests share on top of the screen-test fixture: the
// funds scenes registered, the demo investor logged on, a navigation stack to
// push the screens on, the manual clock, and a web view that records the
// signed pages it is asked to open (fetchPage() plays the page's part).

#include "funds/FundsScenes.h"
#include "routing/NVWebViewVC.h"
#include "support/ScreenTestApp.h"

#include <QUrlQuery>

namespace FundsTest {

using namespace ScreenTest;

class App : public TestApp
{
public:
    App()
    {
        registerFundsScenes();
        recordWebPages();
        logOn();
        openNavigation();
        flushEvents();
        Clock::setManual(true);
    }
};

} // namespace FundsTest
