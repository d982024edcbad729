#pragma once

#include "NormalAlertView.h"

#include <QString>
#include <QVariantMap>

class NVPaysDelegate;
class ViewController;

// The escrow authorisation that the purchase, recharge, withdraw and
// auto-tender screens carry: the prompt, the server's authorisation
// parameters handed to the payment channel, and how its result reads.
//
//   EscrowAuthorization::prompt(this);                 // alert "您尚未授权给三方支付"
//   void normalAlertViewOkClicked(NormalAlertView *alert) override {
//       if (EscrowAuthorization::isPrompt(alert)) EscrowAuthorization::authorize(this, this);
//   }
//   void paysResult(const QVariantMap &result, qint32 remark) override {
//       if (EscrowAuthorization::succeeded(result, remark)) reload();
//       else EscrowAuthorization::showFailure(result, remark);
//   }
namespace EscrowAuthorization {

// The prompt's alert tag.
inline constexpr char kPromptTag[] = "认证";

// The shared alert: tag "认证", title "温馨提示", content "您尚未授权给三方支付",
// buttons "取消" and "授权"; `delegate` hears the taps.
void prompt(NormalAlertViewDelegate *delegate);
bool isPrompt(const NormalAlertView *alert);

// Spinner, the authorisation call ("1,2,3", "true"), then the payment channel
// with its answer; the outcome reaches `delegate` (also the screen, usually)
// through paysResult(). A failed call ends here: its message is shown already.
void authorize(ViewController *screen, NVPaysDelegate *delegate);

// An authorisation result (event 5) whose "ResultCode" is 88.
bool succeeded(const QVariantMap &result, qint32 remark);
// Shows the result's "Message" in the HUD's error style (nothing when empty).
void showFailure(const QVariantMap &result);

} // namespace EscrowAuthorization
