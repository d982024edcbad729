/*
 * Pushes the login flow's four screens, each from the LoginAndRegister scene group with no title
 * and the tab bar shown, and returns whatever ShellRouting::pushScene returns for the caller to
 * keep or ignore.
 */
#include "LoginRegisterPageJumping.h"

#include "ShellRouting.h"

using ShellRouting::TabBar;

namespace {
// Scene group shared by every route in this file; changing it moves all four screens at once.
const QString kLogin = QStringLiteral("LoginAndRegister");
}

ViewController *LoginRegisterPageJumping::jumpToRegisterVCFrom(ViewController *vc)
{
    return ShellRouting::pushScene(vc, kLogin, QStringLiteral("RegisterViewController"), {}, {}, TabBar::Shown);
}

ViewController *LoginRegisterPageJumping::jumpToForgetPasswordVCFrom(ViewController *vc)
{
    return ShellRouting::pushScene(vc, kLogin, QStringLiteral("ForgetPasswordViewController"), {}, {}, TabBar::Shown);
}

ViewController *LoginRegisterPageJumping::jumpToNextRegisterVCFrom(ViewController *vc)
{
    return ShellRouting::pushScene(vc, kLogin, QStringLiteral("NextRegisterViewController"), {}, {}, TabBar::Shown);
}

ViewController *LoginRegisterPageJumping::jumpToResetPasswordVCFrom(ViewController *vc, const QString &tag,
                                                                    const QString &sessionId)
{
    // Only the reset screen gets properties: tag travels under the key "phone_or_email", sessionId
    // under "sessionId", both as strings.
    return ShellRouting::pushScene(vc, kLogin, QStringLiteral("ResetPasswordViewController"), {},
                                   {{"phone_or_email", QVariant(tag)}, {"sessionId", QVariant(sessionId)}},
                                   TabBar::Shown);
}
