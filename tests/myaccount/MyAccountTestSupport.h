#pragma once

// What the account tab's screen tests share: a fresh app (home, profile,
// notifications, HUD, window, scenes) logged on as the sandbox's investor,
// the account tab's screens registered over the shell's placeholders.

#include "core/NvAppLogger.h"
#include "core/NvAppService.h"
#include "core/NvAppUserProfile.h"
#include "core/NvSceneContext.h"
#include "myaccount/MyAccountScenes.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/ImageDownloader.h"
#include "platform/MainQueue.h"
#include "platform/NavigationController.h"
#include "platform/Network.h"
#include "platform/NotificationCenter.h"
#include "platform/RecordingWebView.h"
#include "platform/Storyboard.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "shell/ShellScenes.h"
#include "support/SandboxFixture.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"
#include "ui/CustomNavigationVC.h"
#include "ui/NormalAlertView.h"
#include "ui/UiNibs.h"

#include "SandboxState.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest/QtTest>

#include <memory>

namespace MyAccountTest {

inline void flushEvents()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class App
{
public:
    App()
    {
        home = std::make_unique<TestAppHome>();
        sandbox = std::make_unique<SandboxFixture>();
        Animation::setInstant(true);
        NvAppLogger::resetSharedInstance();
        NvAppUserProfile::resetSharedInstance();
        NvSceneContextManager::sharedInstance().reset();
        NotificationCenter::defaultCenter().reset();
        UserDefaults::resetStandard();
        Window::reset();
        Hud::reset();
        Window::instance()->installHudPresenter();
        NvAppService::sharedInstance().resetForTests();
        NvAppService::sharedInstance().configureFromSettings();
        RecordingWebView::install();
        Storyboard::clear();
        registerUiNibs();
        registerMyAccountScenes();
        registerShellScenes();
        installShellHooks();
    }
    ~App()
    {
        waitForNetworkIdle();
        if (NormalAlertView::hasSharedView())
            NormalAlertView::dismiss(false);
        Window::reset();
        flushEvents();
        Clock::setManual(false);
        Storyboard::clear();
        RecordingWebView::uninstall();
        NvAppService::setLoginPresenter(nullptr);
        NotificationCenter::defaultCenter().reset();
        NvAppLogger::resetSharedInstance();
        NvAppUserProfile::resetSharedInstance();
        UserDefaults::resetStandard();
        sandbox.reset();
        home.reset();
    }

    // Lets answers still on their way arrive, so that no server worker is left
    // waiting in its read time-out when the sandbox stops.
    static void waitForNetworkIdle()
    {
        QTest::qWaitFor([] {
            for (QNetworkReply *reply : Network::manager()->findChildren<QNetworkReply *>()) {
                if (reply->isRunning())
                    return false;
            }
            return true;
        }, 3000);
    }

    SandboxServer &server() { return sandbox->server(); }
    SandboxState &state() { return server().state(); }
    SandboxAccount &account()
    {
        SandboxState &s = state();
        return s.account(s.demoUserId);
    }

    void logOn()
    {
        SandboxState &s = state();
        const SandboxTokens tokens = s.issueTokens(s.demoUserId);
        auto &profile = NvAppUserProfile::sharedInstance();
        profile.setOauthToken(tokens.oauthToken);
        profile.setRefresh_token(tokens.refreshToken);
        profile.setUserId(tokens.userId);
    }

    int requestCount(const QString &path) const { return int(sandbox->server().requestsTo(path).size()); }

    // Shows `screen` as the root of a navigation stack in the window.
    CustomNavigationVC *showInNavigation(ViewController *screen)
    {
        auto *nav = new CustomNavigationVC(screen);
        Window::instance()->setRootViewController(nav);
        Window::instance()->show();
        flushEvents();
        return nav;
    }

    ViewController *visible() const { return Window::instance()->visibleViewController(); }

    std::unique_ptr<TestAppHome> home;
    std::unique_ptr<SandboxFixture> sandbox;
};

inline void tap(Button *button)
{
    QVERIFY(button);
    QVERIFY2(button->isEnabled(), qPrintable(button->objectName() + QStringLiteral(" is disabled")));
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    flushEvents();
}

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

// Renders the window to <build>/screens/<name>.png for people to look at.
inline void screenshot(const QString &name)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../screens");
    QDir().mkpath(dir);
    flushEvents();
    Window::instance()->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace MyAccountTest
