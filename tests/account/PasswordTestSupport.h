#pragma once

// What the password screens' tests share on top of the access fixture: a
// logged-on demo investor and a screen of the "userInfo" storyboard pushed
// on a navigation stack, as the account pages open it.

#include "AccountTestSupport.h"

#include "ui/CustomNavigationVC.h"

namespace PasswordTest {

inline SandboxState &state(AccountTest::App &app) { return app.server().state(); }

inline void logOn(AccountTest::App &app)
{
    const SandboxTokens tokens = state(app).issueTokens(state(app).demoUserId);
    auto &profile = NvAppUserProfile::sharedInstance();
    profile.setOauthToken(tokens.oauthToken);
    profile.setRefresh_token(tokens.refreshToken);
    profile.setUserId(tokens.userId);
}

// Pushes the scene over a plain first screen; answers the pushed screen.
inline ViewController *openUserInfoScene(AccountTest::App &app, const QString &identifier)
{
    app.root = new ViewController;
    app.root->setObjectName(QStringLiteral("rootScreen"));
    auto *navigation = new CustomNavigationVC(app.root);
    Window::instance()->setRootViewController(navigation);
    ViewController *screen = Storyboard::instantiate(QStringLiteral("userInfo"), identifier);
    if (!screen)
        return nullptr;
    navigation->push(screen, false);
    AccountTest::flushEvents();
    return screen;
}

} // namespace PasswordTest
