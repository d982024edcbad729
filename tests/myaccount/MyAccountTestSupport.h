#pragma once

// What the account tab's screen tests share on top of the screen-test
// fixture: the demo investor logged on, the account tab's screens registered
// over the shell's placeholders with the shell's hooks, fresh user defaults,
// web views that record what they open, and no answer left on its way when a
// test ends.

#include "myaccount/MyAccountScenes.h"
#include "platform/Network.h"
#include "platform/UserDefaults.h"
#include "shell/ShellScenes.h"
#include "support/ScreenTestApp.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace MyAccountTest {

using namespace ScreenTest;

class App : public TestApp
{
public:
    App()
    {
        UserDefaults::resetStandard();
        recordWebPages();
        registerMyAccountScenes();
        registerShellScenes();
        installShellHooks();
        logOn();
    }
    ~App() override
    {
        waitForNetworkIdle();
        Storyboard::clear();
        NotificationCenter::defaultCenter().reset();
        UserDefaults::resetStandard();
    }

    // Lets answers still on their way arrive, so that no server worker is left
    // waiting in its read time-out when the sandbox stops.
    static void waitForNetworkIdle()
    {
        waitUntil(ScreenTest::networkIdle, 3000);
    }

    // Shows `screen` as the root of a navigation stack in the window.
    CustomNavigationVC *showInNavigation(ViewController *screen)
    {
        root = screen;
        navigation = new CustomNavigationVC(screen);
        Window::instance()->setRootViewController(navigation);
        Window::instance()->show();
        flushEvents();
        return navigation;
    }
};

// The alert codes posted under "ShowAlertViewWithErrorType", in order.
inline QStringList postedAlertCodes()
{
    QStringList codes;
    for (const Notification &note : NotificationCenter::defaultCenter().postedLog()) {
        if (note.name == QStringLiteral("ShowAlertViewWithErrorType"))
            codes << note.object.toString();
    }
    return codes;
}

} // namespace MyAccountTest
