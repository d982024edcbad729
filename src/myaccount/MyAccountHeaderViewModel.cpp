/*
 * Builds the header's view model from an account summary and formats its name and figures. The
 * name comes from the logged-in profile, or from a caller-given string, and is masked when it has
 * eleven characters. Each figure is converted to double; a figure left empty reads as the
 * unknown-figure text.
 */
#include "MyAccountHeaderViewModel.h"
#include "core/NSString_FormatNumber.h"
#include "core/NSString_NvUtility.h"
#include "core/NvMoney.h"

#include "core/NvAppUserProfile.h"

// Reads the name from the shared user profile at call time, so the result depends on who is logged
// in.
MyAccountHeaderViewModel MyAccountHeaderViewModel::initViewModel(const AccountModel &model)
{
    return initViewModel(model, NvAppUserProfile::sharedInstance().userName());
}

MyAccountHeaderViewModel MyAccountHeaderViewModel::initViewModel(const AccountModel &model,
                                                                 const QString &profileUserName)
{
    // todayProfit is never set here, so it stays empty.
    MyAccountHeaderViewModel vm;
    vm.userName = displayName(profileUserName, model.hideMobilePhone);
    vm.total = double(model.totalMoney);
    vm.yestodayProfit = double(model.todayEarnAmount);
    vm.allProfit = double(model.earnAmount);
    vm.useMoney = double(model.useMoney);
    vm.hasNewMsg = model.unreadMessageCount > 0;
    vm.avatarUrl = model.avatarUrl;
    return vm;
}

QString MyAccountHeaderViewModel::displayName(const QString &profileUserName, const QString &hideMobilePhone)
{
    // For example, "abcdefghijk" becomes "abc****hijk"; a 10- or 12-character name falls through
    // to the masked phone.
    if (NvUtility::characterCount(profileUserName) == 11)
        return NvUtility::leftCharacters(profileUserName, 3) + QStringLiteral("****")
               + NvUtility::rightCharacters(profileUserName, 4);
    return hideMobilePhone;
}

QString MyAccountHeaderViewModel::figure(const std::optional<double> &value)
{
    // Goes through cents before formatting, so the text comes from NvMoney's rounding, not from
    // the raw double.
    return value ? NvMoney::plainText(NvMoney::cents(*value)) : FormatNumber::unknownFigure();
}
