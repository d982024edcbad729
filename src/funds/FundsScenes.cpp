/*
 * Registers each funds screen with the storyboard "userInfo" under an identifier equal to its
 * class name. Each entry stores a factory that builds a new instance on every call.
 */
#include "FundsScenes.h"

#include "AddBankCardVC.h"
#include "CashTableViewController.h"
#include "FundsSegementVC.h"
#include "MoneyRecordVC.h"
#include "MyBankListVC.h"
#include "RechargeRecordVC.h"
#include "RechargeTableViewController.h"
#include "TransferRechargeTableViewController.h"
#include "VTQAddBankCardVC.h"

#include "platform/Storyboard.h"

namespace {

// The factory creates a fresh Screen each time it runs and returns it as a ViewController.
template <class Screen>
void scene(const char *identifier)
{
    Storyboard::registerScene(QStringLiteral("userInfo"), QString::fromLatin1(identifier),
                              [] { return static_cast<ViewController *>(new Screen); });
}

} // namespace

// Storyboard::instantiate looks screens up by these identifiers, so renaming one here must also
// change every lookup of it.
void registerFundsScenes()
{
    scene<MyBankListVC>("MyBankListVC");
    scene<VTQAddBankCardVC>("VTQAddBankCardVC");
    scene<AddBankCardVC>("AddBankCardVC");
    scene<TransferRechargeSegementVC>("TransferRechargeSegementVC");
    scene<TransferRechargeTableViewController>("TransferRechargeTableViewController");
    scene<RechargeTableViewController>("RechargeTableViewController");
    scene<CashTableViewController>("CashTableViewController");
    scene<RechargeRecordSegementVC>("RechargeRecordSegementVC");
    scene<RechargeRecordVC>("RechargeRecordVC");
    scene<MoneyRecordVC>("MoneyRecordVC");
}
