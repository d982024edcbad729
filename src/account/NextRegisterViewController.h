/*
 * Declares the controller of the second registration step. It owns its view model by value and
 * keeps raw pointers to widgets that viewDidLoad creates, so those pointers stay null until the
 * view has loaded. The public button handlers are the slots that initButton connects.
 */
#pragma once

#include "NextRegisterViewModel.h"
#include "platform/TextFieldDelegate.h"
#include "platform/ViewController.h"

class Button;
class QLabel;
class TextField;
namespace AccessLook {
class FieldUnderline;
}

// Registration, step 2: the login password and an optional invitation code;
// a successful registration logs the user in and closes the login flow.
class NextRegisterViewController : public ViewController, public TextFieldDelegate
{
    Q_OBJECT
public:
    // The open height of the invitation field; the animation scales it by its progress.
    static constexpr int kInviterFieldHeight = 44;

    explicit NextRegisterViewController(QObject *parent = nullptr);

    const NextRegisterViewModel &model() const { return m_model; }
    bool isInvestTextFieldOpen() const { return m_isInvestTextFieldOpen; }

    void signUpBtn();
    void inviterBtn();
    void registProtrcolBtn();
    void toSendRegister();

    bool shouldChangeCharactersInRange(TextField *field, int location, int length, const QString &replacement) override;
    bool shouldClear(TextField *field) override;

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void initButton();
    void initNavigationController();
    void initTextField();
    void registerFinished(LoginViewModel::Outcome outcome);

    NextRegisterViewModel m_model;
    QWidget *m_inputView = nullptr;
    QLabel *m_logoImg = nullptr;
    TextField *m_passwordTextField = nullptr;
    // The underline handle returned by styling the password field.
    AccessLook::FieldUnderline *m_passwordTextFieldBordLayer = nullptr;
    TextField *m_inviterTextField = nullptr;
    AccessLook::FieldUnderline *m_investTextFieldBordLayer = nullptr;
    Button *m_toRegisterButton = nullptr;
    Button *m_signUpBtn = nullptr;
    Button *m_registProtrocolBtn = nullptr;
    QLabel *m_termsLabel = nullptr;
    Button *m_inviterBtn = nullptr;
    // Set only when an open or close animation completes.
    bool m_isInvestTextFieldOpen = false;
};
