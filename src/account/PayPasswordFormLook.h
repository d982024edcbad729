#pragma once

#include "platform/TextFieldDelegate.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

class Button;
class TextField;

// The look the pay-password forms share with the change-login-password form:
// rows on a framed background picture tinted with the theme's auxiliary
// colour, and a submit button whose look follows the fields.
namespace PayPasswordFormLook {

// The "login_rectangle" frame tinted with the auxiliary colour.
QImage tintedRowImage();

// A 44-point row: `background` fills it, the field and an optional trailing
// widget lie on top of it.
QWidget *row(QWidget *parent, QWidget *background, TextField *field, QWidget *trailing = nullptr);

// A secure password field without a frame.
void stylePasswordField(TextField *field, const QString &placeholder);

// The submit button: white title, corner radius 5.
void styleSubmitButton(Button *button);
// defaultSureBtn: no taps, the disabled grey. activeSureBtn: the button colour.
void defaultSureBtn(Button *button);
void activeSureBtn(Button *button);

// The show/hide-password toggle: its selected state means "shown".
Button *revealButton(QWidget *parent);

} // namespace PayPasswordFormLook

// The password fields of a pay-password form: each edit passes the input
// filter, and the form's button is brought up to date once the field holds
// the edit (the text changes only after the delegate has agreed).
class PayPasswordFields : public TextFieldDelegate
{
public:
    PayPasswordFields(QObject *owner, std::function<void()> update);
    bool shouldChangeCharactersInRange(TextField *field, int location, int length, const QString &replacement) override;
    bool shouldClear(TextField *field) override;

private:
    void scheduleUpdate();
    QPointer<QObject> m_owner;
    std::function<void()> m_update;
};
