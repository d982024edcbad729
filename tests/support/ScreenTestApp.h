#pragma once

// The app as a screen test starts it: every shared instance fresh, a fresh
// app home, an in-process sandbox the app is pointed at, the shared views'
// nibs registered, animations instant. A test (or its area's fixture, derived
// from this one) registers its scenes after construction, then logs the demo
// investor on and opens a navigation stack as its screens need.
//
// Header-only: it reaches into the core and shared-view libraries, which the
// quorvel_testsupport library does not link.

#include "core/NvAppLogger.h"
#include "core/NvAppService.h"
#include "core/NvAppUserProfile.h"
#include "core/NvSceneContext.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/MainQueue.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/RecordingWebView.h"
#include "platform/Storyboard.h"
#include "platform/TextField.h"
#include "platform/Window.h"
#include "support/SandboxFixture.h"
#include "support/ScreenTest.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"
#include "ui/CustomNavigationVC.h"
#include "ui/NormalAlertView.h"
#include "ui/UiNibs.h"

#include "SandboxState.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace ScreenTest {

class TestApp
{
public:
    TestApp()
    {
        home = std::make_unique<TestAppHome>();
        sandbox = std::make_unique<SandboxFixture>();
        Animation::setInstant(true);
        NvAppLogger::resetSharedInstance();
        NvAppUserProfile::resetSharedInstance();
        NvSceneContextManager::sharedInstance().reset();
        NotificationCenter::defaultCenter().reset();
        Window::reset();
        Hud::reset();
        Window::instance()->installHudPresenter();
        NvAppService::sharedInstance().resetForTests();
        NvAppService::sharedInstance().configureFromSettings();
        Storyboard::clear();
        registerUiNibs();
    }
    virtual ~TestApp()
    {
        if (NormalAlertView::hasSharedView())
            NormalAlertView::dismiss(false);
        Window::reset();
        flushEvents();
        // Nothing a test installed outlives it (a login presenter may hold on
        // to the test's own fixture).
        NvAppService::setLoginPresenter(nullptr);
        NvSceneContextManager::sharedInstance().reset();
        Clock::setManual(false);
        if (m_recordingWebPages)
            RecordingWebView::uninstall();
        NvAppLogger::resetSharedInstance();
        NvAppUserProfile::resetSharedInstance();
        sandbox.reset();
        home.reset();
    }
    TestApp(const TestApp &) = delete;
    TestApp &operator=(const TestApp &) = delete;

    SandboxServer &server() { return sandbox->server(); }
    SandboxState &state() { return sandbox->server().state(); }
    // The demo investor's account; lock the state around changes.
    SandboxAccount &account() { return state().account(state().demoUserId); }
    int requestCount(const QString &path) { return int(server().requestsTo(path).size()); }
    SandboxRequest lastRequest(const QString &path) { return server().requestsTo(path).last(); }

    // The demo investor logged on, as a finished login leaves the profile.
    void logOn()
    {
        SandboxState &s = state();
        const auto guard = s.lock();
        const SandboxTokens tokens = s.issueTokens(s.demoUserId);
        auto &profile = NvAppUserProfile::sharedInstance();
        profile.setOauthToken(tokens.oauthToken);
        profile.setRefresh_token(tokens.refreshToken);
        profile.setUserId(tokens.userId);
    }

    // Every web view the app makes from now on is a RecordingWebView (see
    // openedPage()), until the app ends.
    void recordWebPages()
    {
        if (m_recordingWebPages)
            return;
        RecordingWebView::install();
        m_recordingWebPages = true;
    }

    // A plain root screen in the app's navigation stack as the window's
    // root (root and navigation), the window on show unless asked not to.
    CustomNavigationVC *openNavigation(const QString &rootName = QStringLiteral("rootScreen"), bool showWindow = true)
    {
        root = new ViewController;
        root->setObjectName(rootName);
        navigation = new CustomNavigationVC(root);
        Window::instance()->setRootViewController(navigation);
        if (showWindow)
            Window::instance()->show();
        return navigation;
    }

    // The screen the user looks at, and the top of the navigation stack.
    ViewController *visible() const { return Window::instance()->visibleViewController(); }
    ViewController *top() const { return navigation ? navigation->topViewController() : nullptr; }

    // A widget of the visible screen by object name (a warning when missing).
    template <class T>
    T *widget(const char *name) const
    {
        ViewController *screen = visible();
        T *found = screen ? screen->view()->findChild<T *>(QLatin1String(name)) : nullptr;
        if (!found)
            qWarning() << "no widget" << name << "on" << (screen ? screen->metaObject()->className() : "nothing");
        return found;
    }
    TextField *field(const char *name) const { return widget<TextField>(name); }
    Button *button(const char *name) const { return widget<Button>(name); }

    std::unique_ptr<TestAppHome> home;
    std::unique_ptr<SandboxFixture> sandbox;
    ViewController *root = nullptr;
    CustomNavigationVC *navigation = nullptr;

private:
    bool m_recordingWebPages = false;
};

} // namespace ScreenTest
