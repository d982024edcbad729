/*
 * Loads the module's Qt resources, then registers the four automatic-investing screens under the
 * storyboard name "userInfo". Each screen is registered with a factory that creates a new
 * controller on every request.
 */
#include "AutoTenderScenes.h"

#include "AutoTenderHomepageVC.h"
#include "AutoTenderLogVC.h"
#include "AutoTenderParamsSettingDetailVC.h"
#include "AutoTenderParamsSettingVC.h"
#include "platform/Storyboard.h"

// Q_INIT_RESOURCE has to run at global namespace scope, hence this free function.
static void initAutoTenderResources()
{
    Q_INIT_RESOURCE(autotender);
}

void registerAutoTenderScenes()
{
    initAutoTenderResources();
    const QString userInfo = QStringLiteral("userInfo");
    Storyboard::registerScene(userInfo, QStringLiteral("AutoTenderHomepageVC"), [] { return new AutoTenderHomepageVC; });
    Storyboard::registerScene(userInfo, QStringLiteral("AutoTenderParamsSettingVC"), [] { return new AutoTenderParamsSettingVC; });
    Storyboard::registerScene(userInfo, QStringLiteral("AutoTenderParamsSettingDetailVC"),
                              [] { return new AutoTenderParamsSettingDetailVC; });
    Storyboard::registerScene(userInfo, QStringLiteral("AutoTenderLogVC"), [] { return new AutoTenderLogVC; });
}
