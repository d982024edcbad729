/*
 * Registers two storyboard scenes whose factories build a new controller on each call, after
 * loading the safety resources.
 */
#include "SafetyScenes.h"

#include "AccountRealNameTableViewController.h"
#include "AccountRouting.h"
#include "AccountSafeViewController.h"
#include "platform/Storyboard.h"

static void initSafetyResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace; this static function keeps it at global
    // scope.
    Q_INIT_RESOURCE(safety);
}

void registerSafetyScenes()
{
    initSafetyResources();
    Storyboard::registerScene(AccountRouting::kUserInfoStoryboard, QStringLiteral("AccountSafeViewController"),
                              [] { return new AccountSafeViewController; });
    Storyboard::registerScene(AccountRouting::kUserInfoStoryboard, QStringLiteral("AccountRealNameTableViewController"),
                              [] { return new AccountRealNameTableViewController; });
}
