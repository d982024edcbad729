#pragma once

// The purchase form's steps to paying, as a person takes them.

#include "invest/ConfirmToInvestView.h"
#include "invest/TenderTableView.h"
#include "platform/Window.h"
#include "support/ScreenTest.h"
#include "ui/PayPasswordView.h"

#include <QString>

namespace ScreenTest {

// Taps the form's confirm button, then the confirmation card's, and types
// the trading password into the pop-up that asks for it: the pop-up, its
// sure button not yet tapped; nullptr where the card or the pop-up does not
// come.
inline PayPasswordView *confirmAndTypePayPassword(TenderTableView *form, const QString &payPassword)
{
    tap(form->confirmView()->confirm());
    auto *card = Window::instance()->findChild<ConfirmToInvestView *>(QStringLiteral("confirmToInvestView"));
    if (!card)
        return nullptr;
    tap(card->confirmButton());
    auto *pay = Window::instance()->findChild<PayPasswordView *>();
    if (!pay || !pay->isVisible())
        return nullptr;
    type(pay->passwordTextField(), payPassword);
    return pay;
}

} // namespace ScreenTest
