#pragma once

// What the product-list and home-page tests share: a fresh app talking to an
// in-process sandbox, the product scenes registered, a stand-in for the
// detail screen, and a recorder for the login gate.

#include "invest/InvestScenes.h"
#include "core/NvAppLogger.h"
#include "core/NvAppService.h"
#include "core/NvAppUserProfile.h"
#include "core/NvSceneContext.h"
#include "platform/Animation.h"
#include "platform/Hud.h"
#include "platform/MainQueue.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Storyboard.h"
#include "platform/Window.h"
#include "ui/UiNibs.h"
#include "support/SandboxFixture.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include "SandboxState.h"

#include <QtTest/QtTest>

#include <memory>

namespace ProductTest {

inline void flushEvents()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The detail screen as the routers open it (its "moduleType" arrives as a
// dynamic property).
class DetailStub : public ViewController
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
        registerProductListScenes();
        Storyboard::registerScene(QStringLiteral("product"), QStringLiteral("ProductDetailVC"), [] {
            auto *detail = new DetailStub;
            detail->setObjectName(QStringLiteral("ProductDetailVC"));
            return detail;
        });
        NvAppService::setLoginPresenter([this](ViewController *from) { loginRequests.append(from); });
    }
    ~App()
    {
        Window::reset();
        flushEvents();
        NvAppService::setLoginPresenter({});
        NvAppLogger::resetSharedInstance();
        NvAppUserProfile::resetSharedInstance();
        NvSceneContextManager::sharedInstance().reset();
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

    // The pages asked of `path`, in order.
    QList<int> pagesAsked(const QString &path) const
    {
        QList<int> pages;
        for (const SandboxRequest &request : sandbox->server().requestsTo(path))
            pages.append(request.params.value(QStringLiteral("page")).toInt());
        return pages;
    }

    // The screen the user looks at.
    ViewController *visible() const { return Window::instance()->visibleViewController(); }

    std::unique_ptr<TestAppHome> home;
    std::unique_ptr<SandboxFixture> sandbox;
    QList<ViewController *> loginRequests;
};

inline SandboxReply failure(qint64 code = 500, const QString &message = QStringLiteral("系统繁忙"))
{
    return SandboxReply{200, SandboxServer::envelope(code, message)};
}

inline SandboxReply emptyPage(int page)
{
    return SandboxReply{200, SandboxServer::envelope(1, QStringLiteral("成功"),
                                                     QJsonObject{{"pageNumber", page}, {"pageCount", 3},
                                                                 {"list", QJsonArray{}}})};
}

} // namespace ProductTest
