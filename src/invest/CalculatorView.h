#pragma once

#include "platform/TextFieldDelegate.h"
#include "ui/ModalView.h"

#include <QPointer>

class Button;
class QLabel;
class TextField;
class ViewController;

// The interest calculator: a card over the detail screen where the investor
// types an amount and sees at once the interest it would earn, in proportion
// to the interest the whole product or claim earns. The term is shown only.
class CalculatorView : public ModalView, public TextFieldDelegate
{
    Q_OBJECT
public:
    // The backdrop covers `frame`; the card comes from the nib "CalculatorView".
    explicit CalculatorView(const QRect &frame, QWidget *parent = nullptr);

    // Outlets (set by the nib).
    QPointer<TextField> investAmountTextField;
    QPointer<TextField> investTimeTextField;
    QPointer<QLabel> typeTimeLab;
    QPointer<QLabel> incomeLabel;
    QPointer<QLabel> money;
    QPointer<Button> closeButton;

    double amount = 0;
    double possibleEarnedAmount = 0;
    qint64 BorrowType = 0;
    qint64 LimitedType = 0;
    QString timelimted;
    double apr = 0;
    QString retutype;

    // The focus goes to the amount field, so that the keyboard comes up.
    bool becomeFirstResponder();
    void onCloseTapped();

    bool shouldChangeCharactersInRange(TextField *field, int location, int length, const QString &replacement) override;

    // The income text for a typed amount: its whole part × possibleEarnedAmount
    // ÷ amount, as money; "0.00" when the whole amount is 0.
    static QString incomeText(const QString &typed, double amount, double possibleEarnedAmount);
    // Whether the amount field takes the change (the card's input rules).
    static bool acceptsChange(const QString &current, int location, int length, const QString &replacement);

    // The nib's content (registered under "CalculatorView").
    static QWidget *buildContent(CalculatorView *owner);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Closed from outside (its screen changed under it): as its close button.
    void closeEvent(QCloseEvent *event) override;
};

namespace UtilityView {
// Shows the prepared calculator over the controller's view, animated, and
// focuses its amount field.
CalculatorView *showCalculatorViewWithCau(ViewController *controller, CalculatorView *calculator);
} // namespace UtilityView
