#pragma once

#include "api/models/AccountModels.h"

#include <optional>

class Button;
class ViewController;

// The checks before recharge and withdraw, shared by the account tab and the
// asset statistics. Both ask the server for the user's state first (the facade
// itself posts "ShowAlertViewWithErrorType" with "1" or "100"); withdraw then
// needs a bound bank card ("101") and a trading password ("103"). The tab bar
// turns those codes into its offers; nothing opens meanwhile.
namespace AccountMoneyGates {

enum class Outcome {
    Nothing,        // failed request or identity not verified: no screen, nothing posted here
    Open,           // open the screen
    BindCard,       // post "101"
    SetPayPassword, // post "103"
};

Outcome rechargeOutcome(qint64 userState, qint64 errCode);
Outcome withdrawOutcome(const std::optional<SecurityInfoModel> &security, qint64 userState, qint64 errCode);

// The whole gate: spinner, the button disabled until the answer, then the
// outcome (the recharge or withdraw screen pushed on `from`, or the post).
void runRechargeGate(ViewController *from, Button *button);
void runWithdrawGate(ViewController *from, Button *button);

} // namespace AccountMoneyGates
