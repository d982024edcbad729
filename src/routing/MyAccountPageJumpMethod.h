/*
 * Declares the account-area routes as static members of a class that holds no state, so each is
 * called as MyAccountPageJumpMethod::jumpTo…FromVC(this) with the calling screen as the first
 * argument. Every route takes and returns ViewController by pointer, which is why a forward
 * declaration of it is enough here. QString is included for the two routes that take text (the
 * investment-record detail's status and the protocol page's url). <functional> is included for the
 * gesture route's completion callback.
 */
#pragma once

#include <QString>

#include <functional>

// Declared only, never defined here: the header needs no ViewController members, just its pointer
// type.
class ViewController;

// Routes of the account tab, funds, auto-tender, transfer and security screens.
// Each answers the screen it showed (nullptr when nothing was shown).
class MyAccountPageJumpMethod
{
public:
    static ViewController *jumpToPersonalMessageVCFromVC(ViewController *vc);
    static ViewController *jumpToLoanManageFromVC(ViewController *vc);
    static ViewController *jumpToAssetStatisticsFromVC(ViewController *vc);
    static ViewController *jumpToTransferSegementFromVC(ViewController *vc);
    static ViewController *jumpToPaybackSegementFromVC(ViewController *vc);
    // The only route that takes a number along with the caller apart from the investment-record
    // detail and the gesture screen.
    static ViewController *jumpToAutoTenderHomepageFromVC(ViewController *vc, qint64 authorizateType);
    static ViewController *jumpToAutoTenderParamsSettingDetailFromVC(ViewController *vc);
    static ViewController *jumpToAutoTenderLogListFromVC(ViewController *vc);
    // editFlag and, below, sellingStatus are the two routes that take a plain boolean from the
    // caller.
    static ViewController *jumpToAutoTenderParamsSettingFromVC(ViewController *vc, bool editFlag);
    static ViewController *jumpToMyCouponsListFromVC(ViewController *vc);
    static ViewController *jumpToCouponsSegementFromVC(ViewController *vc);
    static ViewController *jumpToAssignedClaimVCFromVC(ViewController *vc);
    static ViewController *jumpToAccountSafeVCFromVC(ViewController *vc);
    static ViewController *jumpToManagePwdVCFromVC(ViewController *vc);
    static ViewController *jumpToAccountRealNameTableViewControllerFromVC(ViewController *vc);
    static ViewController *jumpToAddBankCardTableViewControllerFromVC(ViewController *vc);
    static ViewController *jumpToVTQAddBankCardTableViewControllerFromVC(ViewController *vc);
    static ViewController *jumpToRechargeTableViewControllerFromVC(ViewController *vc);
    static ViewController *jumpToCashTableViewControllerFromVC(ViewController *vc);
    static ViewController *jumpToRechargeRecordSegementVCFromVC(ViewController *vc);
    static ViewController *jumpToInvestmentManagementSegementVCFromVC(ViewController *vc);
    static ViewController *jumpToMoneyRecordVCFromVC(ViewController *vc);
    // status is taken by const reference, so the call itself makes no copy of the caller's string.
    static ViewController *jumpToInvestRecordDetailVCFromVC(ViewController *vc, qint64 productType, const QString &status);
    static ViewController *jumpToRepaymentViewControllerFromVC(ViewController *vc);
    static ViewController *jumpToBorrowDetailViewControllerFromVC(ViewController *vc);
    static ViewController *jumpToSetPayPasswordVCFromVC(ViewController *vc);
    static ViewController *jumpToResetPayPasswordVCFromVC(ViewController *vc);
    static ViewController *jumpToResetLoginPasswordVCFromVC(ViewController *vc);
    // The gesture screen, presented modally by the caller itself (also off any
    // navigation stack); completion runs once the presentation has finished.
    static ViewController *jumpToSetGesturePwdFromVC(ViewController *vc, qint64 gestureType,
                                                     std::function<void()> completion);
    static ViewController *jumpToTransferDetailVCFromVC(ViewController *vc, bool sellingStatus);
    static ViewController *jumpToForgetPayPasswordVCFromVC(ViewController *vc);
    static ViewController *jumpToMyBankListVCFromVC(ViewController *vc);
    // The web route of this group; the address comes from the caller as text rather than as a
    // QUrl.
    static ViewController *jumpToProtrcolWebVCFromVC(ViewController *vc, const QString &url);
};
