#pragma once

// What the tests of the detail screens share: a fresh app pointed at an
// in-process sandbox, with the product scenes registered (the shell fills in
// what is not built here) and a navigation stack to open them on.

#include "core/NvAppLogger.h"
#include "core/NvAppService.h"
#include "core/NvAppUserProfile.h"
#include "core/NvSceneContext.h"
#include "invest/InvestScenes.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/MainQueue.h"
#include "platform/Network.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/RecordingWebView.h"
#include "platform/Storyboard.h"
#include "platform/Window.h"
#include "shell/ShellScenes.h"
#include "support/SandboxFixture.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"
#include "ui/CustomNavigationVC.h"
#include "ui/UiNibs.h"

#include "SandboxState.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest/QtTest>

#include <functional>
#include <memory>

namespace DetailTest {

inline void flushEvents()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs the event loop until the condition holds (answers from the sandbox
// arrive over real HTTPS), at most a few seconds.
inline bool waitUntil(const std::function<bool()> &condition, int ms = 5000)
{
    return QTest::qWaitFor(condition, ms);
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
        Window::reset();
        Hud::reset();
        Window::instance()->installHudPresenter();
        NvAppService::sharedInstance().resetForTests();
        NvAppService::sharedInstance().configureFromSettings();
        RecordingWebView::install();
        Storyboard::clear();
        registerUiNibs();
        registerInvestScenes();
        registerShellScenes();
        installShellHooks();
    }
    ~App()
    {
        Window::reset();
        flushEvents();
        Clock::setManual(false);
        RecordingWebView::uninstall();
        NvAppLogger::resetSharedInstance();
        NvAppUserProfile::resetSharedInstance();
        sandbox.reset();
        home.reset();
    }

    SandboxServer &server() { return sandbox->server(); }
    SandboxState &state() { return server().state(); }

    void logOn()
    {
        const SandboxTokens tokens = state().issueTokens(state().demoUserId);
        auto &profile = NvAppUserProfile::sharedInstance();
        profile.setOauthToken(tokens.oauthToken);
        profile.setRefresh_token(tokens.refreshToken);
        profile.setUserId(tokens.userId);
    }

    // A root screen in the app's navigation stack, on show.
    ViewController *showRoot()
    {
        root = new ViewController;
        root->setObjectName(QStringLiteral("listScreen"));
        navigation = new CustomNavigationVC(root);
        Window::instance()->setRootViewController(navigation);
        Window::instance()->show();
        return root;
    }

    ViewController *visible() const { return Window::instance()->visibleViewController(); }
    int requestsTo(const QString &path) { return int(server().requestsTo(path).size()); }

    std::unique_ptr<TestAppHome> home;
    std::unique_ptr<SandboxFixture> sandbox;
    ViewController *root = nullptr;
    CustomNavigationVC *navigation = nullptr;
};

inline int postedCount(const QString &name, const QVariant &object = {})
{
    int n = 0;
    for (const Notification &note : NotificationCenter::defaultCenter().postedLog())
        n += note.name == name && (!object.isValid() || note.object == object);
    return n;
}

inline bool hudShowed(Hud::Kind kind, const QString &text)
{
    for (const Hud::State &state : Hud::history()) {
        if (state.kind == kind && state.text == text)
            return true;
    }
    return false;
}

// Renders the window into <build>/screenshots/<name>.png (or $QUORVEL_SCREENSHOTS).
inline void screenshot(const QString &name)
{
    QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QDir().mkpath(dir);
    flushEvents();
    Window::instance()->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

struct Page {
    int status = 0;
    QByteArray body;
};

// Fetches a page the way the web view would: a GET of the whole URL.
inline Page fetch(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setSslConfiguration(Network::sslConfiguration());
    QNetworkReply *reply = Network::manager()->get(request);
    if (!reply->isFinished()) {
        QSignalSpy finished(reply, &QNetworkReply::finished);
        finished.wait(5000);
    }
    Page page{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    reply->deleteLater();
    return page;
}

} // namespace DetailTest
