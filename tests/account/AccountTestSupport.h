#pragma once

// What the screen tests of the access screens share on top of the screen-test
// fixture: the access scenes registered, no web page opener set, and the
// "LoginAndRegister" flow presented as the app presents it.

#include "account/AccountRouting.h"
#include "account/AccountScenes.h"
#include "support/ScreenTestApp.h"

namespace AccountTest {

using namespace ScreenTest;

class App : public TestApp
{
public:
    App()
    {
        registerAccountScenes();
        AccountRouting::setWebPageOpener({});
    }
    ~App() override { AccountRouting::setWebPageOpener({}); }

    // Presents the "LoginAndRegister" flow over a plain root screen, as the
    // app does when a screen needs a logged-on user.
    ViewController *presentLogin()
    {
        root = new ViewController;
        root->setObjectName(QStringLiteral("rootScreen"));
        Window::instance()->setRootViewController(root);
        ViewController *flow = Storyboard::instantiateInitial(AccountRouting::kStoryboard);
        root->present(flow, false);
        flushEvents();
        return flow;
    }
};

} // namespace AccountTest
