#pragma once

#include "RegisterViewModel.h"
#include "platform/TextFieldDelegate.h"
#include "platform/ViewController.h"

class Button;
class NVCountDownButton;
class QLabel;
class TextField;
namespace AccessLook {
class FieldUnderline;
}

// Registration, step 1: mobile number and SMS code. On an accepted code the
// number and the code go to step 2 through the scene context "phoneInfo".
class RegisterViewController : public ViewController, public TextFieldDelegate
{
    Q_OBJECT
public:
    explicit RegisterViewController(QObject *parent = nullptr);

    int imageTopNavBottom() const { return m_imageTopNavBottom; }

    void getPhoneCode();
    void countDownMethod();
    void nextStep();
    void toLogin();
    void dismissKeyboard();

    bool shouldChangeCharactersInRange(TextField *field, int location, int length, const QString &replacement) override;

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void initNavigationController();
    void initTextField();
    void initButton();
    void applyLayout();
    void applyButtons();
    QList<QWidget *> entranceWidgets() const;

    RegisterViewModel m_model;
    QWidget *m_topSpace = nullptr;
    QLabel *m_logoImage = nullptr;
    QWidget *m_inputView = nullptr;
    Button *m_loginButton = nullptr;
    TextField *m_phoneTextField = nullptr;
    AccessLook::FieldUnderline *m_phoneTextFieldBordLayer = nullptr;
    TextField *m_codeTextField = nullptr;
    AccessLook::FieldUnderline *m_codeTextFieldBordLayer = nullptr;
    NVCountDownButton *m_getCodeButton = nullptr;
    Button *m_nextButton = nullptr;
    int m_imageTopNavBottom = 0;
    // A code request is on its way: editing the number must not offer another.
    bool m_requestingCode = false;
};
