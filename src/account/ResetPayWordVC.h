/*
 * Declares the pay-password change screen, a view controller whose widgets all come from a
 * PayPasswordForm built in viewDidLoad. The members only mirror the form's parts so that callers
 * can reach them through the getters. signUpClick and submited receive the sending button but do
 * not use it.
 */
#pragma once

#include "platform/ViewController.h"

class Button;
class ImageView;
class PayPasswordForm;
class TextField;

// Changes the pay password, given the current one; the new one is typed
// twice. Pops itself once the server has taken it.
class ResetPayWordVC : public ViewController
{
    Q_OBJECT
public:
    explicit ResetPayWordVC(QObject *parent = nullptr);

    TextField *oldTextFiled() const { return m_oldTextFiled; }
    TextField *newpayTextFiled() const { return m_newpayTextFiled; }
    TextField *againNewtFiled() const { return m_againNewtFiled; }
    ImageView *oldTextFiledImg() const { return m_oldTextFiledImg; }
    ImageView *againNewtFiledImg() const { return m_againNewtFiledImg; }
    ImageView *newpayTextFiledImg() const { return m_newpayTextFiledImg; }
    Button *signupBtn() const { return m_signupBtn; }
    Button *resetBtn() const { return m_resetBtn; }

    void signUpClick(Button *sender);
    void submited(Button *sender);
    void defaultSureBtn();
    void activeSureBtn();

protected:
    void viewDidLoad() override;

private:
    // Null until viewDidLoad, as is every member below.
    PayPasswordForm *m_form = nullptr;
    TextField *m_oldTextFiled = nullptr;
    TextField *m_newpayTextFiled = nullptr;
    TextField *m_againNewtFiled = nullptr;
    ImageView *m_oldTextFiledImg = nullptr;
    ImageView *m_againNewtFiledImg = nullptr;
    ImageView *m_newpayTextFiledImg = nullptr;
    Button *m_signupBtn = nullptr;
    Button *m_resetBtn = nullptr;
};
