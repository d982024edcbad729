#pragma once

// What the password screens' tests share on top of the access fixture: a
// screen of the "userInfo" storyboard pushed on a navigation stack, as the
// account pages open it.

#include "AccountTestSupport.h"

namespace PasswordTest {

// Pushes the scene over a plain first screen; answers the pushed screen.
inline ViewController *openUserInfoScene(AccountTest::App &app, const QString &identifier)
{
    app.openNavigation(QStringLiteral("rootScreen"), false);
    ViewController *screen = Storyboard::instantiate(QStringLiteral("userInfo"), identifier);
    if (!screen)
        return nullptr;
    app.navigation->push(screen, false);
    AccountTest::flushEvents();
    return screen;
}

} // namespace PasswordTest
