#pragma once

// What the account tab's screen tests share on top of the screen-test
// fixture: the demo investor logged on, the account tab's screens registered
// over the shell's placeholders with the shell's hooks, fresh user defaults,
// web views that record what they open, and no answer left on its way when a
// test ends; account summaries that fail (an error code, a cut connection).

#include "myaccount/MyAccountScenes.h"
#include "platform/Network.h"
#include "platform/UserDefaults.h"
#include "shell/ShellScenes.h"
#include "support/CuttingProxy.h"
#include "support/ScreenTestApp.h"

#include <QJsonObject>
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

// The ways the account summary ("/app/account/basic.html") fails in the
// figure tests, and whether the screen had shown figures before.
struct AccountFailure {
    // An error code; the connection cut after the sandbox took the request;
    // a success whose data lack the figures (they do not map).
    enum Kind { ErrorCode, CutConnection, NoFigures } kind;
    bool afterFiguresShown;
};

inline void addAccountFailureRows(const QList<QPair<const char *, QString>> &figures)
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("afterFiguresShown");
    QTest::addColumn<int>("figure");
    QTest::addColumn<QString>("shownBefore");
    const QList<QPair<const char *, AccountFailure>> failures = {
        {"error code", {AccountFailure::ErrorCode, false}},
        {"cut connection", {AccountFailure::CutConnection, false}},
        {"no figures", {AccountFailure::NoFigures, false}},
        {"error code after figures shown", {AccountFailure::ErrorCode, true}},
        {"cut after figures shown", {AccountFailure::CutConnection, true}},
        {"no figures after figures shown", {AccountFailure::NoFigures, true}},
    };
    for (const auto &[failure, f] : failures) {
        for (int i = 0; i < figures.size(); ++i)
            QTest::addRow("%s, %s", failure, figures[i].first)
                << int(f.kind) << f.afterFiguresShown << i << figures[i].second;
    }
}

// Every later account summary fails as `kind` says: the sandbox answers with
// an error code or with a success without the figures, or the proxy the app
// goes through closes the connection after the sandbox took the request.
inline void failAccountSummaries(App &app, CuttingProxy &proxy, int kind)
{
    const QString path = QStringLiteral("/app/account/basic.html");
    switch (kind) {
    case AccountFailure::ErrorCode:
        app.server().setOverride(path, SandboxServer::fail(500, QStringLiteral("服务器繁忙")));
        break;
    case AccountFailure::CutConnection:
        proxy.cut(path, 0);
        break;
    default:
        app.server().setOverride(path, SandboxServer::ok(QJsonObject{{QStringLiteral("hideMobilePhone"), QStringLiteral("138****8000")}}));
        break;
    }
}

// The app's calls go through a proxy in front of the sandbox.
inline std::unique_ptr<CuttingProxy> routeThroughProxy(App &app)
{
    auto proxy = std::make_unique<CuttingProxy>(app.server());
    if (!proxy->isRunning())
        return {};
    proxy->routeAppThrough();
    NvAppService::sharedInstance().configureFromSettings();
    return proxy;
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

} // namespace MyAccountTest
