/*
 * Declares the change-login-password screen. It is a root view controller and also the delegate of
 * its own text fields, so every edit and every clear of the three password fields reaches it
 * before it takes effect. Getters expose the fields, their images and the buttons. isSureBtnActive
 * reports the m_active flag.
 */
#pragma once

#include "platform/TextFieldDelegate.h"
#include "ui/NVRootViewController.h"

class Button;
class TextField;

// "修改登录密码": the current login password, the new one and the new one
// again. A change the server accepts pops the screen; the user stays logged on.
class ResetLoginPassVC : public NVRootViewController, public TextFieldDelegate
{
    Q_OBJECT
public:
    explicit ResetLoginPassVC(QObject *parent = nullptr);

    // The two looks of the submit button.
    void defaultSureBtn();
    void activeSureBtn();
    bool isSureBtnActive() const { return m_active; }

    void signupBtnClick();
    void secondSignupBtnClick();
    void submited();

    // Returns whether replacing length characters at location with replacement may take place.
    // Returning false leaves the field's text as it was.
    bool shouldChangeCharactersInRange(TextField *field, int location, int length, const QString &replacement) override;
    // Returns whether the field may be cleared.
    bool shouldClear(TextField *field) override;

    QWidget *secondPassFiledImg() const { return m_secondPassFiledImg; }
    QWidget *firstPassFiledImg() const { return m_firstPassFiledImg; }
    QWidget *oldPassFiledImg() const { return m_oldPassFiledImg; }
    TextField *oldPassFiled() const { return m_oldPassFiled; }
    TextField *firstPassWordFiled() const { return m_firstPassWordFiled; }
    TextField *secondPassFiled() const { return m_secondPassFiled; }
    Button *resetBtn() const { return m_resetBtn; }
    Button *signupBtn() const { return m_signupBtn; }
    Button *secondSignupBtn() const { return m_secondSignupBtn; }

protected:
    void viewDidLoad() override;

private:
    void scheduleButtonUpdate();
    void updateButton();

    QWidget *m_secondPassFiledImg = nullptr;
    QWidget *m_firstPassFiledImg = nullptr;
    QWidget *m_oldPassFiledImg = nullptr;
    TextField *m_oldPassFiled = nullptr;
    TextField *m_firstPassWordFiled = nullptr;
    TextField *m_secondPassFiled = nullptr;
    Button *m_resetBtn = nullptr;
    Button *m_signupBtn = nullptr;
    Button *m_secondSignupBtn = nullptr;
    // Starts false and is read back only through isSureBtnActive.
    bool m_active = false;
};
