#pragma once

#include "NormalAlertView.h"

#include <QString>
#include <QVariantMap>

#include <functional>

class NVPaysDelegate;
class ViewController;

// The escrow authorisation that the purchase, recharge, withdraw and
// auto-tender screens carry: the prompt, the server's authorisation
// parameters handed to the payment channel, and how those screens answer the
// channel's result.
//
//   EscrowAuthorization::prompt(this);                 // alert "您尚未授权给三方支付"
//   void normalAlertViewOkClicked(NormalAlertView *alert) override {
//       if (EscrowAuthorization::isPrompt(alert)) EscrowAuthorization::authorize(this, this);
//   }
//   void paysResult(const QVariantMap &result, qint32 remark) override {
//       EscrowAuthorization::handleResult(this, result, remark,
//           {MMMEventCash, QStringLiteral("提现成功"), [this] { requestData(); }});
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

// An authorisation result (event 5) that reports success.
bool succeeded(const QVariantMap &result, qint32 remark);
// Shows the result's "Message" in the HUD's error style (nothing when empty).
void showFailure(const QVariantMap &result);

// How a screen answers the payment channel's result.
struct ResultHandling {
    enum class Failure {
        Hud,   // the result's "Message" in the HUD's error style, at once
        Alert, // 0.1 s later an alert "温馨提示" with the "Message" and "我知道了"
    };
    qint32 event = 0;                  // the screen's own operation (MMMEventType); 0: none
    QString successText;               // its success: shown in the HUD, then the screen pops
    std::function<void()> authorized;  // after a successful authorisation
    Failure failure = Failure::Hud;
    NormalAlertViewDelegate *alertDelegate = nullptr; // hears the failure alert's OK
};
// The screen's own operation succeeded: its text and the pop; an authorisation
// succeeded: `authorized`; anything else: the failure, as the screen shows it.
void handleResult(ViewController *screen, const QVariantMap &result, qint32 remark, const ResultHandling &handling);

} // namespace EscrowAuthorization
