/*
 * Implements the shared escrow authorisation steps. An alert asks the user, a server call fetches
 * the authorisation parameters, and an MMMPay channel is started with them and reports to the
 * given delegate. handleResult() then sorts the channel's answer into the screen's own success, an
 * authorisation success or a failure.
 */
#include "EscrowAuthorization.h"

#include "api/P2PFundsService.h"
#include "api/pay/MMMPay.h"
#include "platform/Hud.h"
#include "platform/MainQueue.h"
#include "platform/NavigationController.h"
#include "platform/ViewController.h"

#include <QJsonObject>
#include <QPointer>

#include <memory>

namespace EscrowAuthorization {

void prompt(NormalAlertViewDelegate *delegate)
{
    NormalAlertView::show(true, QString::fromUtf8(kPromptTag), QStringLiteral("温馨提示"),
                          QStringLiteral("您尚未授权给三方支付"), QStringLiteral("取消"), QStringLiteral("授权"),
                          delegate);
}

bool isPrompt(const NormalAlertView *alert)
{
    // The tag alone tells this alert from the screen's other alerts; a null alert is never the
    // prompt.
    return alert && alert->tag() == QString::fromUtf8(kPromptTag);
}

void authorize(ViewController *screen, NVPaysDelegate *delegate)
{
    // The screen may close while the call runs; the guard turns null then and the channel is not
    // started.
    QPointer<ViewController> guard(screen);
    Hud::showSpinner();
    P2PFundsService::payAuthorizationWith(
        QStringLiteral("1,2,3"), QStringLiteral("true"),
        [guard, delegate](const std::optional<QJsonObject> &payload, const NvAppError &error) {
            // A failure has replaced the spinner with its message already.
            if (error.errCode() != 1)
                return;
            // Error code 1 is the success case here; only then is the spinner hidden.
            Hud::hide();
            if (!guard || !payload)
                return;
            auto pay = std::make_shared<MMMPay>();
            const QJsonValue production = payload->value(QStringLiteral("extraData")).toObject().value(QStringLiteral("production"));
            // The flag may arrive as a string or a number: 1 or "1" selects the live service, and
            // anything else selects the test service, including a missing value, which reads as 0.
            const QString productionText = production.isString() ? production.toString() : QString::number(production.toInt());
            pay->setIsTestService(productionText != QStringLiteral("1"));
            pay->setDelegate(delegate);
            pay->authorizationWithViewController(guard, *payload);
        });
}

bool succeeded(const QVariantMap &result, qint32 remark)
{
    return remark == MMMEventAuthorization && NVPays::succeeded(result);
}

void showFailure(const QVariantMap &result)
{
    const QString message = result.value(QStringLiteral("Message")).toString();
    if (!message.isEmpty())
        Hud::showError(message);
}

void handleResult(ViewController *screen, const QVariantMap &result, qint32 remark, const ResultHandling &handling)
{
    // The screen's own operation is tested before authorisation; an event of 0 skips this branch.
    if (handling.event != 0 && remark == handling.event && NVPays::succeeded(result)) {
        Hud::showSuccess(handling.successText);
        if (NavigationController *navigation = screen ? screen->navigationController() : nullptr)
            navigation->pop(true);
        return;
    }
    if (succeeded(result, remark)) {
        if (handling.authorized)
            handling.authorized();
        return;
    }
    if (handling.failure == ResultHandling::Failure::Hud) {
        showFailure(result);
        return;
    }
    const QString message = result.value(QStringLiteral("Message")).toString();
    NormalAlertViewDelegate *delegate = handling.alertDelegate;
    // The alert shows the message even when it is empty, unlike the HUD path.
    MainQueue::after(0.1, screen, [message, delegate] {
        NormalAlertView::show(true, QString(), QStringLiteral("温馨提示"), message, QString(), QStringLiteral("我知道了"),
                              delegate);
    });
}

} // namespace EscrowAuthorization
