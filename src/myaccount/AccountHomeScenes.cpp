/*
 * Registers the account home scenes after loading the account resources. Three controllers go
 * under the "userInfo" storyboard and the notice list goes under "more". Only MyAccountInfoVC
 * passes true as the fourth argument.
 */
#include "MyAccountScenes.h"

#include "AssetStatisticsVC.h"
#include "MyAccountInfoVC.h"
#include "MyAccountResources.h"
#include "NoticeListVC.h"
#include "PersonalMessageVC.h"
#include "platform/Storyboard.h"

void registerAccountHomeScenes()
{
    MyAccountResources::init();
    const QString userInfo = QStringLiteral("userInfo");
    Storyboard::registerScene(userInfo, QStringLiteral("MyAccountInfoVC"), [] { return new MyAccountInfoVC; }, true);
    Storyboard::registerScene(userInfo, QStringLiteral("AssetStatisticsVC"), [] { return new AssetStatisticsVC; });
    Storyboard::registerScene(userInfo, QStringLiteral("PersonalMessageVC"), [] { return new PersonalMessageVC; });
    Storyboard::registerScene(QStringLiteral("more"), QStringLiteral("NoticeListVC"), [] { return new NoticeListVC; });
}
