/*
 * Declares the set-pay-password screen, a root view controller. Its fields, images and buttons
 * come from a PayPasswordForm made in viewDidLoad and are mirrored here for the getters.
 */
#pragma once

#include "ui/NVRootViewController.h"

class Button;
class ImageView;
class PayPasswordForm;
class TextField;

// Sets the first pay password: typed twice, the repetition is sent. Pops
// itself once the server has taken it.
class SetPayPasswordVC : public NVRootViewController
{
    Q_OBJECT
public:
    explicit SetPayPasswordVC(QObject *parent = nullptr);

    ImageView *secondPassFiledImg() const { return m_secondPassFiledImg; }
    ImageView *firstPassFiledImg() const { return m_firstPassFiledImg; }
    TextField *firstPassWordFiled() const { return m_firstPassWordFiled; }
    TextField *secondPassFiled() const { return m_secondPassFiled; }
    Button *setBtn() const { return m_setBtn; }
    Button *signupBtn() const { return m_signupBtn; }

    // Overloads the getter of the same name; the Button* argument tells the handler apart.
    void signupBtn(Button *sender);
    void setPayPwdBtn(Button *sender);
    void defaultSureBtn();
    void activeSureBtn();

protected:
    void viewDidLoad() override;

private:
    // Null until viewDidLoad, as is every member below.
    PayPasswordForm *m_form = nullptr;
    ImageView *m_secondPassFiledImg = nullptr;
    ImageView *m_firstPassFiledImg = nullptr;
    TextField *m_firstPassWordFiled = nullptr;
    TextField *m_secondPassFiled = nullptr;
    Button *m_setBtn = nullptr;
    Button *m_signupBtn = nullptr;
};
