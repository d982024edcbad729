/*
 * Declares the login screen controller, which is also the delegate of its two text fields, so
 * edit, focus and clear callbacks come back to it. The private widget pointers are filled in
 * viewDidLoad. The two animated layout values start at the entrance offset and at the full logo
 * height.
 */
#pragma once

#include "LoginViewModel.h"
#include "platform/TextFieldDelegate.h"
#include "platform/ViewController.h"

#include <QPointer>

class Button;
class QLabel;
class QWidget;
class TextField;
namespace AccessLook {
class FieldUnderline;
}

// The login screen: account name and login password. Root of the presented
// "LoginAndRegister" flow; registration and the forgotten-password screens
// are pushed from here.
class LoginViewController : public ViewController, public TextFieldDelegate
{
    Q_OBJECT
public:
    // The full logo height in pixels; showLogoImage always grows the logo back to this value.
    static constexpr int kLogoHeight = 156;
    // The initial gap between the bar and the logo, animated to 0 once the screen appears.
    static constexpr int kLogoEntranceOffset = 60;

    explicit LoginViewController(QObject *parent = nullptr);

    // Layout values the screen animates (the logo's offset below the bar and its height).
    int imageTopNavBottom() const { return m_imageTopNavBottom; }
    int logoHeight() const { return m_logoHeight; }

    void hideLogoImage();
    void showLogoImage();
    void login();
    void toRegister();
    void toForgetPassword();
    void cancelLogin();

    // TextFieldDelegate
    void didBeginEditing(TextField *field) override;
    bool shouldChangeCharactersInRange(TextField *field, int location, int length, const QString &replacement) override;
    bool shouldClear(TextField *field) override;

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    void initNavigationController();
    void initTextField();
    void initButton();
    void touchesBegan();
    void applyLayout();
    void loginFinished(LoginViewModel::Outcome outcome);

    // Keeps the login-enabled flag between edits; the texts themselves stay in the fields.
    LoginViewModel m_model;
    QWidget *m_topSpace = nullptr;
    QLabel *m_logoImage = nullptr;
    QWidget *m_inputView = nullptr;
    TextField *m_account = nullptr;
    TextField *m_password = nullptr;
    // These underlines come from styling the fields, and their colour marks which field has focus.
    AccessLook::FieldUnderline *m_accountBordLayer = nullptr;
    AccessLook::FieldUnderline *m_passwordBordLayer = nullptr;
    Button *m_loginButton = nullptr;
    Button *m_forgetPassword = nullptr;
    Button *m_registerButton = nullptr;
    int m_imageTopNavBottom = kLogoEntranceOffset;
    int m_logoHeight = kLogoHeight;
};
