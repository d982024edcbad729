#pragma once

#include "platform/TextFieldDelegate.h"
#include "ui/NVRootViewController.h"

class Button;
class NVButton;
class NVCountDownButton;
class QLabel;
class TextField;

// Resets a forgotten pay password with the last six characters of the ID
// card number and an SMS code sent to the bound mobile number (shown masked).
// Pops itself after a successful reset.
class ForgetPayPwdVC : public NVRootViewController, public TextFieldDelegate
{
    Q_OBJECT
public:
    explicit ForgetPayPwdVC(QObject *parent = nullptr);

    TextField *idCardTextField() const { return m_idCardTextField; }
    QLabel *phoneNumLabel() const { return m_phoneNumLabel; }
    TextField *validateCodeTextField() const { return m_validateCodeTextField; }
    NVCountDownButton *validateCodeButton() const { return m_validateCodeButton; }
    TextField *payPwdTextField() const { return m_payPwdTextField; }
    TextField *payPwdAgainTextField() const { return m_payPwdAgainTextField; }
    NVButton *resetButton() const { return m_resetButton; }

    void validateCodeButton(Button *sender);
    void countDownMethod();
    void resetButton(Button *sender);

    bool shouldChangeCharactersInRange(TextField *field, int location, int length, const QString &replacement) override;

protected:
    void viewDidLoad() override;

private:
    void initView();
    void getDataFromSever();

    TextField *m_idCardTextField = nullptr;
    QLabel *m_phoneNumLabel = nullptr;
    TextField *m_validateCodeTextField = nullptr;
    NVCountDownButton *m_validateCodeButton = nullptr;
    TextField *m_payPwdTextField = nullptr;
    TextField *m_payPwdAgainTextField = nullptr;
    NVButton *m_resetButton = nullptr;
    QList<QWidget *> m_textFieldBGImgs;
};
