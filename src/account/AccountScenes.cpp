/*
 * Loads the module's Qt resources, then registers the account storyboard's scenes. Each scene is a
 * factory that builds a new controller whenever it is requested. The login navigation controller
 * wraps a fresh LoginViewController. The password, safety and pay-password scenes are registered
 * by their own functions at the end.
 */
#include "AccountScenes.h"

#include "AccountRouting.h"
#include "ForgetPasswordViewController.h"
#include "LoginViewController.h"
#include "NextRegisterViewController.h"
#include "PasswordScenes.h"
#include "PayPasswordScenes.h"
#include "RegisterViewController.h"
#include "ResetPasswordViewController.h"
#include "SafetyScenes.h"
#include "ui/CustomNavigationVC.h"
#include "platform/Storyboard.h"

static void initAccountResources()
{
    // Loads the compiled "account" resource, so the ":/account/..." paths used by these screens
    // resolve.
    Q_INIT_RESOURCE(account);
}

void registerAccountScenes()
{
    initAccountResources();
    const QString board = AccountRouting::kStoryboard;
    Storyboard::registerScene(
        board, QStringLiteral("LoginNavigationController"),
        [] {
            auto *navigation = new CustomNavigationVC(new LoginViewController);
            navigation->setObjectName(QStringLiteral("LoginNavigationController"));
            return navigation;
        },
        true);
    Storyboard::registerScene(board, QStringLiteral("LoginViewController"), [] { return new LoginViewController; });
    Storyboard::registerScene(board, QStringLiteral("RegisterViewController"), [] { return new RegisterViewController; });
    Storyboard::registerScene(board, QStringLiteral("NextRegisterViewController"),
                              [] { return new NextRegisterViewController; });
    Storyboard::registerScene(board, QStringLiteral("ForgetPasswordViewController"),
                              [] { return new ForgetPasswordViewController; });
    Storyboard::registerScene(board, QStringLiteral("ResetPasswordViewController"),
                              [] { return new ResetPasswordViewController; });
    registerPasswordScenes();
    registerSafetyScenes();
    registerPayPasswordScenes();
}
