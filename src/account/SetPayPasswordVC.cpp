/*
 * Builds the first pay-password screen on the shared PayPasswordForm with two fields and mirrors
 * the form's parts into members. The form receives the button rule and, on submit,
 * SetPayPasswordViewModel's validation and request.
 */
#include "SetPayPasswordVC.h"

#include "PayPasswordForm.h"
#include "PayPasswordFormModels.h"
#include "platform/Button.h"
#include "platform/TextField.h"

SetPayPasswordVC::SetPayPasswordVC(QObject *parent) : NVRootViewController(parent) {}

void SetPayPasswordVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    m_form = new PayPasswordForm(this,
                                 {{"firstPassWordFiled", "firstPassFiledImg", QStringLiteral("请输入交易密码")},
                                  {"secondPassFiled", "secondPassFiledImg", QStringLiteral("请再次输入交易密码")}},
                                 1, QStringLiteral("交易密码由8-16位数字及字母组成"), "setBtn");
    m_firstPassWordFiled = m_form->field(0);
    m_secondPassFiled = m_form->field(1);
    m_firstPassFiledImg = m_form->image(0);
    m_secondPassFiledImg = m_form->image(1);
    m_signupBtn = m_form->toggle();
    m_setBtn = m_form->submitButton();
    // The toggle shows the repetition only.
    m_form->setRevealedFields({m_secondPassFiled});
    // Both fields' current texts are read on every evaluation.
    m_form->setButtonRule([this] {
        return SetPayPasswordViewModel::buttonActive(m_firstPassWordFiled->text(), m_secondPassFiled->text());
    });

    connect(m_signupBtn, &Button::touchUpInside, this, [this] { signupBtn(m_signupBtn); });
    connect(m_setBtn, &Button::touchUpInside, this, [this] { setPayPwdBtn(m_setBtn); });
}

void SetPayPasswordVC::signupBtn(Button *)
{
    m_form->toggleReveal();
}

void SetPayPasswordVC::setPayPwdBtn(Button *)
{
    // Only the second field's text is captured for the request; the first is read just for
    // validate.
    const QString second = m_secondPassFiled->text();
    m_form->submit(SetPayPasswordViewModel::validate(m_firstPassWordFiled->text(), second),
                   [second](const PayPasswordForm::Done &done) { SetPayPasswordViewModel::setPayPassword(second, done); });
}

// Both forward to the form, which owns the button's look.
void SetPayPasswordVC::defaultSureBtn() { m_form->defaultSureBtn(); }

void SetPayPasswordVC::activeSureBtn() { m_form->activeSureBtn(); }
