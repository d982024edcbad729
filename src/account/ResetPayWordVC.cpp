/*
 * Builds the pay-password change screen on a shared PayPasswordForm. viewDidLoad describes three
 * fields (object name, image name, placeholder), then copies the form's fields, images, toggle and
 * submit button into members for the getters. The form handles revealing, the button's enabled
 * rule and submission. This class supplies the rule from ResetPayWordViewModel and, on submit, the
 * validation result and the request to send.
 */
#include "ResetPayWordVC.h"

#include "PayPasswordForm.h"
#include "PayPasswordFormModels.h"
#include "platform/Button.h"
#include "platform/TextField.h"

ResetPayWordVC::ResetPayWordVC(QObject *parent) : ViewController(parent) {}

void ResetPayWordVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    // Field and image indexes 0 to 2 below follow the order of this list.
    m_form = new PayPasswordForm(this,
                                 {{"oldTextFiled", "oldTextFiledImg", QStringLiteral("请输入旧支付密码")},
                                  {"newpayTextFiled", "newpayTextFiledImg", QStringLiteral("请输入新支付密码")},
                                  {"againNewtFiled", "againNewtFiledImg", QStringLiteral("请再次输入新支付密码")}},
                                 0, QStringLiteral("支付密码由8-16位数字及字母组成"), "resetBtn");
    m_oldTextFiled = m_form->field(0);
    m_newpayTextFiled = m_form->field(1);
    m_againNewtFiled = m_form->field(2);
    m_oldTextFiledImg = m_form->image(0);
    m_newpayTextFiledImg = m_form->image(1);
    m_againNewtFiledImg = m_form->image(2);
    m_signupBtn = m_form->toggle();
    m_resetBtn = m_form->submitButton();
    // The toggle shows or hides all three at once.
    m_form->setRevealedFields({m_oldTextFiled, m_newpayTextFiled, m_againNewtFiled});
    // The texts are read on every evaluation, so the rule always sees the current contents.
    m_form->setButtonRule([this] {
        return ResetPayWordViewModel::buttonActive(m_oldTextFiled->text(), m_newpayTextFiled->text(),
                                                   m_againNewtFiled->text());
    });
    setTitle(QStringLiteral("修改支付密码"));

    connect(m_signupBtn, &Button::touchUpInside, this, [this] { signUpClick(m_signupBtn); });
    connect(m_resetBtn, &Button::touchUpInside, this, [this] { submited(m_resetBtn); });
}

void ResetPayWordVC::signUpClick(Button *)
{
    m_form->toggleReveal();
}

void ResetPayWordVC::submited(Button *)
{
    // Captured by value, so the request lambda keeps the texts read at the tap.
    const QString oldPassword = m_oldTextFiled->text();
    const QString newPassword = m_newpayTextFiled->text();
    m_form->submit(ResetPayWordViewModel::validate(oldPassword, newPassword, m_againNewtFiled->text()),
                   [oldPassword, newPassword](const PayPasswordForm::Done &done) {
                       // modifyPaypwd takes the new password first, then the old one.
                       ResetPayWordViewModel::modifyPaypwd(newPassword, oldPassword, done);
                   });
}

// Both forward to the form, which owns the submit button's look.
void ResetPayWordVC::defaultSureBtn() { m_form->defaultSureBtn(); }

void ResetPayWordVC::activeSureBtn() { m_form->activeSureBtn(); }
