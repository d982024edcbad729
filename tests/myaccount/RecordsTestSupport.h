#pragma once

// What the record and borrower screen tests share: a fresh app pointed at an
// in-process sandbox with the demo investor logged on, the account tab's
// scenes registered, a navigation stack to push on, and small helpers.

#include "core/NvAppLogger.h"
#include "core/NvAppService.h"
#include "core/NvAppUserProfile.h"
#include "core/NvSceneContext.h"
#include "myaccount/MyAccountScenes.h"
#include "platform/Animation.h"
#include "platform/Hud.h"
#include "platform/MainQueue.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Storyboard.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/Window.h"
#include "support/SandboxFixture.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"
#include "ui/CustomNavigationVC.h"
#include "ui/UiNibs.h"

#include "SandboxState.h"

#include <QLabel>
#include <QtTest/QtTest>

#include <memory>

namespace RecordsTest {

inline void flushEvents()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A stand-in for a screen of another feature that these screens open; the
// router's arguments land on it as dynamic properties.
class StubScene : public ViewController
{
};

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
        Storyboard::clear();
        registerUiNibs();
        registerMyAccountScenes();
        Storyboard::registerScene(QStringLiteral("product"), QStringLiteral("ProductDetailVC"), [] { return new StubScene; });
    }
    ~App()
    {
        Window::reset();
        flushEvents();
        Clock::setManual(false);
        NvAppLogger::resetSharedInstance();
        NvAppUserProfile::resetSharedInstance();
        sandbox.reset();
        home.reset();
    }

    SandboxServer &server() { return sandbox->server(); }
    SandboxState &state() { return server().state(); }
    SandboxAccount &account() { return state().account(state().demoUserId); }

    void logOn()
    {
        const SandboxTokens tokens = state().issueTokens(state().demoUserId);
        auto &profile = NvAppUserProfile::sharedInstance();
        profile.setOauthToken(tokens.oauthToken);
        profile.setRefresh_token(tokens.refreshToken);
        profile.setUserId(tokens.userId);
    }

    // The account tab's root in a navigation stack on screen.
    ViewController *showRoot()
    {
        root = new ViewController;
        root->setObjectName(QStringLiteral("accountTab"));
        navigation = new CustomNavigationVC(root);
        Window::instance()->setRootViewController(navigation);
        Window::instance()->show();
        flushEvents();
        return root;
    }

    ViewController *top() const { return navigation ? navigation->topViewController() : nullptr; }

    int requestCount(const QString &path) const { return int(sandbox->server().requestsTo(path).size()); }

    std::unique_ptr<TestAppHome> home;
    std::unique_ptr<SandboxFixture> sandbox;
    ViewController *root = nullptr;
    CustomNavigationVC *navigation = nullptr;
};

inline QString labelText(QWidget *parent, const char *name)
{
    auto *label = parent ? parent->findChild<QLabel *>(QLatin1String(name)) : nullptr;
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// Renders the window into $QUORVEL_SCREENSHOTS/<name>.png when that is set.
inline void screenshot(const QString &name)
{
    const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    flushEvents();
    QCoreApplication::processEvents();
    Window::instance()->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Scrolls the table so that the row is on screen and answers its cell.
inline TableViewCell *cellAt(TableView *table, int section, int row)
{
    if (!table)
        return nullptr;
    table->scrollToRow(IndexPath(section, row), TableView::ScrollPosition::None);
    return table->cellForRowAt(IndexPath(section, row));
}

} // namespace RecordsTest
