/*
 * Declares the first-step controller of the forgotten-password flow. Its widget pointers do not
 * own their widgets and stay null until viewDidLoad fills them from the shared form. The model and
 * the in-flight flag together decide the buttons' state.
 */
#pragma once

#include "ForgetPasswordViewModel.h"
#include "platform/TextFieldDelegate.h"
#include "platform/ViewController.h"

class Button;
class NVCountDownButton;
class TextField;
namespace AccessLook {
class FieldUnderline;
}

// The forgotten login password, step 1: number and SMS code. An accepted
// code opens the reset screen with the answer's one-time session id.
class ForgetPasswordViewController : public ViewController, public TextFieldDelegate
{
    Q_OBJECT
public:
    explicit ForgetPasswordViewController(QObject *parent = nullptr);

    void getPhoneCode();
    void countDownMethod();
    void toResetPassword();
    void dismissKeyboard();

    bool shouldChangeCharactersInRange(TextField *field, int location, int length, const QString &replacement) override;

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;

private:
    void initNavigationController();
    void initButton();
    void initTextField();
    void applyButtons();

    // Holds the enabling rules that applyButtons and the edit checks read.
    ForgetPasswordViewModel m_model;
    QWidget *m_inputView = nullptr;
    TextField *m_phoneTextField = nullptr;
    // The underlines returned by AccessLook::styleField, one per field.
    AccessLook::FieldUnderline *m_phoneTextFieldBordLayer = nullptr;
    TextField *m_codeTextField = nullptr;
    AccessLook::FieldUnderline *m_codeTextFieldBordLayer = nullptr;
    NVCountDownButton *m_getCodeButton = nullptr;
    Button *m_nextStep = nullptr;
    // True from an SMS request until its answer, keeping the get-code button disabled.
    bool m_requestingCode = false;
};
