/*
 * Implements the recharge and withdraw gates. Pure outcome functions decide from the server's user
 * state, error code and security info. The run functions wrap them with a spinner, a disabled
 * button and one user-type request. When the reply comes, the gate ends first; then the outcome
 * either pushes the screen or posts an error code under "ShowAlertViewWithErrorType".
 */
#include "AccountMoneyGates.h"

#include "api/UserService.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/NotificationCenter.h"
#include "platform/ViewController.h"
#include "routing/MyAccountPageJumpMethod.h"

#include <QPointer>

namespace AccountMoneyGates {

Outcome rechargeOutcome(qint64 userState, qint64 errCode)
{
    // Only user state 1 together with error code 1 opens recharge; for example, state 1 with code
    // 0 gives Nothing.
    return userState == 1 && errCode == 1 ? Outcome::Open : Outcome::Nothing;
}

Outcome withdrawOutcome(const std::optional<SecurityInfoModel> &security, qint64 userState, qint64 errCode)
{
    // Checked before the card and password, so a failed request never posts "101" or "103".
    if (userState != 1 || errCode != 1 || !security)
        return Outcome::Nothing;
    // The card is checked before the password: with bankNum 0 and hasSetPayPwd 0, only BindCard
    // comes out.
    if (security->bankNum == 0)
        return Outcome::BindCard;
    if (security->hasSetPayPwd == 0)
        return Outcome::SetPayPassword;
    return Outcome::Open;
}

namespace {

void startGate(Button *button)
{
    Hud::showSpinner();
    // A null button is allowed; then only the spinner shows.
    if (button)
        button->setEnabled(false);
}

// A failure has put its message into the HUD; hiding the HUD then would take
// the message away, so only a success ends the spinner here.
void endGate(Button *button, const NvAppError &error)
{
    if (error.isSuccess())
        Hud::hide();
    if (button)
        button->setEnabled(true);
}

void post(const char *code)
{
    NotificationCenter::defaultCenter().post(QStringLiteral("ShowAlertViewWithErrorType"), QString::fromLatin1(code));
}

} // namespace

void runRechargeGate(ViewController *from, Button *button)
{
    startGate(button);
    // Both pointers are guarded because the screen or the button may be destroyed while the
    // request is out. The button is then skipped and no screen is pushed.
    QPointer<ViewController> screen(from);
    QPointer<Button> guard(button);
    UserService::getUserTypeWithRequest(
        [screen, guard](const std::optional<SecurityInfoModel> &, qint64 userState, const NvAppError &error) {
            // The gate ends before the outcome is acted on, so the button is enabled again
            // whichever branch follows.
            endGate(guard, error);
            if (screen && rechargeOutcome(userState, error.errCode()) == Outcome::Open)
                MyAccountPageJumpMethod::jumpToRechargeTableViewControllerFromVC(screen);
        });
}

void runWithdrawGate(ViewController *from, Button *button)
{
    startGate(button);
    QPointer<ViewController> screen(from);
    QPointer<Button> guard(button);
    UserService::getUserTypeWithRequest(
        [screen, guard](const std::optional<SecurityInfoModel> &security, qint64 userState, const NvAppError &error) {
            endGate(guard, error);
            // BindCard and SetPayPassword post their code even when the screen is gone, since
            // posting does not use it.
            switch (withdrawOutcome(security, userState, error.errCode())) {
            case Outcome::BindCard:
                post("101");
                break;
            case Outcome::SetPayPassword:
                post("103");
                break;
            case Outcome::Open:
                if (screen)
                    MyAccountPageJumpMethod::jumpToCashTableViewControllerFromVC(screen);
                break;
            case Outcome::Nothing:
                break;
            }
        });
}

} // namespace AccountMoneyGates
