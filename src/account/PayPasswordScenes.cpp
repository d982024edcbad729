/*
 * Registers the three pay-password screens under the storyboard userInfo, each scene name paired
 * with a factory that creates a new controller on every call.
 */
#include "PayPasswordScenes.h"

#include "ForgetPayPwdVC.h"
#include "ResetPayWordVC.h"
#include "SetPayPasswordVC.h"
#include "platform/Storyboard.h"

void registerPayPasswordScenes()
{
    const QString board = QStringLiteral("userInfo");
    Storyboard::registerScene(board, QStringLiteral("ForgetPayPwdVC"), [] { return new ForgetPayPwdVC; });
    Storyboard::registerScene(board, QStringLiteral("SetPayPasswordVC"), [] { return new SetPayPasswordVC; });
    Storyboard::registerScene(board, QStringLiteral("ResetPayWordVC"), [] { return new ResetPayWordVC; });
}
