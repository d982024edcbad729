/*
 * Binds the two password scene names of the "userInfo" storyboard to factories that create a fresh
 * controller on each request.
 */
#include "PasswordScenes.h"

#include "ManagePwdVC.h"
#include "ResetLoginPassVC.h"
#include "platform/Storyboard.h"

void registerPasswordScenes()
{
    const QString board = QStringLiteral("userInfo");
    Storyboard::registerScene(board, QStringLiteral("ManagePwdVC"), [] { return new ManagePwdVC; });
    Storyboard::registerScene(board, QStringLiteral("ResetLoginPassVC"), [] { return new ResetLoginPassVC; });
}
