#pragma once

// A window test's app on a phone: the window's size set while it runs, the
// demo investor logged on and the tab bar as the window's root, shown.

#include "platform/MainQueue.h"
#include "platform/Window.h"
#include "shell/CustomTabBarVC.h"
#include "support/ScopedEnv.h"
#include "support/ScreenTestApp.h"

#include <QByteArray>
#include <QTest>

#include <functional>
#include <memory>

namespace ScreenTest {

struct PhoneApp {
    std::unique_ptr<ScopedEnv> size;
    std::unique_ptr<TestApp> app;
    CustomTabBarVC *tabs = nullptr;

    // Starts afresh on a phone of the window size ("320x568"), the app
    // before it ended first: a new TestApp with the app's clock manual;
    // `setUp` registers the scenes and sets up what the test needs before the
    // demo investor logs on; then the tab bar is the window's root, shown and
    // settled. Fails the test where the window does not come (CHECKED()).
    void start(const QByteArray &windowSize, const std::function<void(TestApp &)> &setUp)
    {
        end();
        size = std::make_unique<ScopedEnv>("QUORVEL_WINDOW_SIZE", windowSize);
        app = std::make_unique<TestApp>();
        QVERIFY(app->sandbox->isRunning());
        Clock::setManual(true);
        if (setUp)
            setUp(*app);
        app->logOn();
        tabs = new CustomTabBarVC;
        Window::instance()->setRootViewController(tabs);
        Window::instance()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window::instance()));
        settleWindow();
    }

    void end()
    {
        tabs = nullptr;
        app.reset();
        size.reset();
    }
};

} // namespace ScreenTest
