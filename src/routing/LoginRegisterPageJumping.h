#pragma once

#include <QString>

class ViewController;

// Routes inside the login flow (all pushed on the flow's own stack).
class LoginRegisterPageJumping
{
public:
    static ViewController *jumpToRegisterVCFrom(ViewController *vc);
    static ViewController *jumpToForgetPasswordVCFrom(ViewController *vc);
    static ViewController *jumpToNextRegisterVCFrom(ViewController *vc);
    // tag: the account the code was sent for; sessionId: the reset's one-time token.
    static ViewController *jumpToResetPasswordVCFrom(ViewController *vc, const QString &tag, const QString &sessionId);
};
