/*
 * Declares the new-password step of password recovery. The view controller acts as its field's
 * delegate and holds a ResetPasswordViewModel by value, whose phone_or_email and sessionId members
 * the accessors read and write directly.
 */
#pragma once

#include "ForgetPasswordViewModel.h"
#include "platform/TextFieldDelegate.h"
#include "platform/ViewController.h"

class Button;
class TextField;
namespace AccessLook {
class FieldUnderline;
}

// The forgotten login password, step 2: the new password. Success returns
// to the login screen.
class ResetPasswordViewController : public ViewController, public TextFieldDelegate
{
    Q_OBJECT
public:
    explicit ResetPasswordViewController(QObject *parent = nullptr);

    // Set by the opener before the screen shows.
    void setPhone_or_email(const QString &phone) { m_model.phone_or_email = phone; }
    QString phone_or_email() const { return m_model.phone_or_email; }
    void setSessionId(const QString &sessionId) { m_model.sessionId = sessionId; }
    QString sessionId() const { return m_model.sessionId; }

    void eyeButton();
    void resetPasswordAction();
    void dismissKeyboard();

    bool shouldChangeCharactersInRange(TextField *field, int location, int length, const QString &replacement) override;
    bool shouldClear(TextField *field) override;

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;

private:
    void initNavigationController();
    void initButton();
    void initTextField();

    // The type comes from ForgetPasswordViewModel.h; it holds the form's state and the request.
    ResetPasswordViewModel m_model;
    QWidget *m_inputView = nullptr;
    TextField *m_resetPassword = nullptr;
    // Set in initTextField from the field styling.
    AccessLook::FieldUnderline *m_resetPasswordBordLayer = nullptr;
    Button *m_finishButton = nullptr;
    Button *m_eyeButton = nullptr;
    // True from the tap on 完成 until the answer arrives; while it is set the delegate never enables
    // the button.
    bool m_sending = false;
};
