#include "MyAccountHeaderViewModel.h"
#include "core/NSString_NvUtility.h"
#include "core/NvMoney.h"

#include "core/NvAppUserProfile.h"

MyAccountHeaderViewModel MyAccountHeaderViewModel::initViewModel(const AccountModel &model)
{
    return initViewModel(model, NvAppUserProfile::sharedInstance().userName());
}

MyAccountHeaderViewModel MyAccountHeaderViewModel::initViewModel(const AccountModel &model,
                                                                 const QString &profileUserName)
{
    MyAccountHeaderViewModel vm;
    vm.userName = displayName(profileUserName, model.hideMobilePhone);
    vm.total = model.totalMoney;
    vm.yestodayProfit = model.todayEarnAmount;
    vm.allProfit = model.earnAmount;
    vm.useMoney = model.useMoney;
    vm.hasNewMsg = model.unreadMessageCount > 0;
    vm.avatarUrl = model.avatarUrl;
    return vm;
}

QString MyAccountHeaderViewModel::displayName(const QString &profileUserName, const QString &hideMobilePhone)
{
    if (NvUtility::characterCount(profileUserName) == 11)
        return NvUtility::leftCharacters(profileUserName, 3) + QStringLiteral("****")
               + NvUtility::rightCharacters(profileUserName, 4);
    return hideMobilePhone;
}

QString MyAccountHeaderViewModel::figure(double value) { return NvMoney::plainText(NvMoney::cents(value)); }
