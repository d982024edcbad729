/*
 * Opens the account area's screens. Almost every route goes through the local userInfo helper,
 * which pushes a scene from the userInfo group with the tab bar hidden unless told otherwise, and
 * returns what ShellRouting::pushScene returns; some add a title, properties or a shown tab bar.
 * The gesture-password route instead builds and presents its controller directly, and the protocol
 * route pushes a web page.
 */
#include "MyAccountPageJumpMethod.h"

#include "ShellRouting.h"
#include "platform/ViewController.h"
#include "ui/SetpasswordViewController.h"

using ShellRouting::Properties;
using ShellRouting::TabBar;

namespace {

// Binds the group name and converts the Latin-1 scene name to a QString. Title and properties
// default to empty, so userInfo(vc, "MoneyRecordVC") pushes with no title, no properties and the
// tab bar hidden.
ViewController *userInfo(ViewController *vc, const char *scene, const QString &title = {},
                         const Properties &properties = {}, TabBar tabBar = TabBar::Hidden)
{
    return ShellRouting::pushScene(vc, QStringLiteral("userInfo"), QString::fromLatin1(scene), title, properties,
                                   tabBar);
}

} // namespace

ViewController *MyAccountPageJumpMethod::jumpToPersonalMessageVCFromVC(ViewController *vc)
{
    return userInfo(vc, "PersonalMessageVC");
}

ViewController *MyAccountPageJumpMethod::jumpToLoanManageFromVC(ViewController *vc) { return userInfo(vc, "LoanManageVC"); }

ViewController *MyAccountPageJumpMethod::jumpToAssetStatisticsFromVC(ViewController *vc)
{
    return userInfo(vc, "AssetStatisticsVC", QStringLiteral("资产统计"));
}

ViewController *MyAccountPageJumpMethod::jumpToTransferSegementFromVC(ViewController *vc)
{
    return userInfo(vc, "TransferAssetsSegementVC");
}

ViewController *MyAccountPageJumpMethod::jumpToPaybackSegementFromVC(ViewController *vc)
{
    return userInfo(vc, "PaybackSegementVC");
}

// The caller's authorizateType travels under the key "authorizated", as a qint64 QVariant.
ViewController *MyAccountPageJumpMethod::jumpToAutoTenderHomepageFromVC(ViewController *vc, qint64 authorizateType)
{
    return userInfo(vc, "AutoTenderHomepageVC", {}, {{"authorizated", QVariant(authorizateType)}});
}

ViewController *MyAccountPageJumpMethod::jumpToAutoTenderParamsSettingDetailFromVC(ViewController *vc)
{
    return userInfo(vc, "AutoTenderParamsSettingDetailVC", QStringLiteral("投标参数详情"));
}

ViewController *MyAccountPageJumpMethod::jumpToAutoTenderLogListFromVC(ViewController *vc)
{
    return userInfo(vc, "AutoTenderLogVC");
}

// editFlag reaches the scene as the bool property "isEdit".
ViewController *MyAccountPageJumpMethod::jumpToAutoTenderParamsSettingFromVC(ViewController *vc, bool editFlag)
{
    return userInfo(vc, "AutoTenderParamsSettingVC", {}, {{"isEdit", QVariant(editFlag)}});
}

ViewController *MyAccountPageJumpMethod::jumpToMyCouponsListFromVC(ViewController *vc)
{
    return userInfo(vc, "MyCouponsListVC", QStringLiteral("我的红包"));
}

ViewController *MyAccountPageJumpMethod::jumpToCouponsSegementFromVC(ViewController *vc)
{
    return userInfo(vc, "CouponsSegementVC");
}

ViewController *MyAccountPageJumpMethod::jumpToAssignedClaimVCFromVC(ViewController *vc)
{
    // One of the few userInfo routes that keeps the tab bar shown instead of the helper's Hidden
    // default.
    return userInfo(vc, "AssignedClaimVC", QStringLiteral("债权转让"), {}, TabBar::Shown);
}

// Same scene name as MoreModulePageJumpMethod::jumpToAccountSafeVCFromVC, pushed with a different
// title string.
ViewController *MyAccountPageJumpMethod::jumpToAccountSafeVCFromVC(ViewController *vc)
{
    return userInfo(vc, "AccountSafeViewController", QStringLiteral("账户与安全"));
}

ViewController *MyAccountPageJumpMethod::jumpToManagePwdVCFromVC(ViewController *vc)
{
    return userInfo(vc, "ManagePwdVC", QStringLiteral("密码管理"));
}

ViewController *MyAccountPageJumpMethod::jumpToAccountRealNameTableViewControllerFromVC(ViewController *vc)
{
    return userInfo(vc, "AccountRealNameTableViewController", QStringLiteral("支付账户"), {}, TabBar::Shown);
}

ViewController *MyAccountPageJumpMethod::jumpToAddBankCardTableViewControllerFromVC(ViewController *vc)
{
    return userInfo(vc, "AddBankCardVC", QStringLiteral("添加银行卡"));
}

// A separate scene from AddBankCardVC, but given the same title string.
ViewController *MyAccountPageJumpMethod::jumpToVTQAddBankCardTableViewControllerFromVC(ViewController *vc)
{
    return userInfo(vc, "VTQAddBankCardVC", QStringLiteral("添加银行卡"));
}

// The recharge route opens TransferRechargeSegementVC; the method name and the scene name differ.
ViewController *MyAccountPageJumpMethod::jumpToRechargeTableViewControllerFromVC(ViewController *vc)
{
    return userInfo(vc, "TransferRechargeSegementVC", QStringLiteral("充值"));
}

ViewController *MyAccountPageJumpMethod::jumpToCashTableViewControllerFromVC(ViewController *vc)
{
    return userInfo(vc, "CashTableViewController", QStringLiteral("提现"));
}

ViewController *MyAccountPageJumpMethod::jumpToRechargeRecordSegementVCFromVC(ViewController *vc)
{
    return userInfo(vc, "RechargeRecordSegementVC");
}

ViewController *MyAccountPageJumpMethod::jumpToInvestmentManagementSegementVCFromVC(ViewController *vc)
{
    return userInfo(vc, "InvestmentManagementSegementVC");
}

ViewController *MyAccountPageJumpMethod::jumpToMoneyRecordVCFromVC(ViewController *vc) { return userInfo(vc, "MoneyRecordVC"); }

// Both values become properties: productType as a qint64 and status as a string; neither is
// checked here.
ViewController *MyAccountPageJumpMethod::jumpToInvestRecordDetailVCFromVC(ViewController *vc, qint64 productType,
                                                                          const QString &status)
{
    return userInfo(vc, "InvestRecordDetailVC", QStringLiteral("详情"),
                    {{"productType", QVariant(productType)}, {"status", QVariant(status)}});
}

ViewController *MyAccountPageJumpMethod::jumpToRepaymentViewControllerFromVC(ViewController *vc)
{
    return userInfo(vc, "RepaymentViewController", QStringLiteral("还款"));
}

ViewController *MyAccountPageJumpMethod::jumpToBorrowDetailViewControllerFromVC(ViewController *vc)
{
    return userInfo(vc, "BorrowDetailViewController", QStringLiteral("借款详情"));
}

ViewController *MyAccountPageJumpMethod::jumpToSetPayPasswordVCFromVC(ViewController *vc)
{
    return userInfo(vc, "SetPayPasswordVC");
}

ViewController *MyAccountPageJumpMethod::jumpToResetPayPasswordVCFromVC(ViewController *vc)
{
    // The scene string is ResetPayWordVC as written, unlike the method name.
    return userInfo(vc, "ResetPayWordVC");
}

ViewController *MyAccountPageJumpMethod::jumpToResetLoginPasswordVCFromVC(ViewController *vc)
{
    return userInfo(vc, "ResetLoginPassVC", {}, {}, TabBar::Shown);
}

// Unlike the other routes, this one bypasses ShellRouting: it creates a SetpasswordViewController
// and presents it from vc.
ViewController *MyAccountPageJumpMethod::jumpToSetGesturePwdFromVC(ViewController *vc, qint64 gestureType,
                                                                   std::function<void()> completion)
{
    // With no controller to present from, nothing is created and null is returned, so callers must
    // handle nullptr.
    if (!vc)
        return nullptr;
    auto *gesture = new SetpasswordViewController;
    // gestureType is stored on the new controller before it is presented; its meaning is left to
    // SetpasswordViewController.
    gesture->setGestureType(gestureType);
    // The completion is moved into the lambda and checked before it is called, so an empty
    // std::function passed by the caller is skipped instead of throwing std::bad_function_call.
    vc->present(gesture, true, [completion = std::move(completion)] {
        if (completion)
            completion();
    });
    // Returns the new controller itself rather than a ShellRouting result, so the caller can reach
    // it after presenting.
    return gesture;
}

ViewController *MyAccountPageJumpMethod::jumpToTransferDetailVCFromVC(ViewController *vc, bool sellingStatus)
{
    // sellingStatus is handed over as the bool property "isSelling", with the tab bar shown.
    return userInfo(vc, "TransferDetailVC", QStringLiteral("详情"), {{"isSelling", QVariant(sellingStatus)}},
                    TabBar::Shown);
}

ViewController *MyAccountPageJumpMethod::jumpToForgetPayPasswordVCFromVC(ViewController *vc)
{
    return userInfo(vc, "ForgetPayPwdVC", QStringLiteral("忘记支付密码"), {}, TabBar::Shown);
}

ViewController *MyAccountPageJumpMethod::jumpToMyBankListVCFromVC(ViewController *vc)
{
    return userInfo(vc, "MyBankListVC", QStringLiteral("我的银行卡"), {}, TabBar::Shown);
}

// Skips the userInfo helper: the url goes to ShellRouting::pushWebPage with a fixed protocol
// title, false for its flag and the tab bar shown, unlike the More tab's web route, which hides
// it.
ViewController *MyAccountPageJumpMethod::jumpToProtrcolWebVCFromVC(ViewController *vc, const QString &url)
{
    return ShellRouting::pushWebPage(vc, url, QStringLiteral("协议"), false, TabBar::Shown);
}
