/*
 * Drives the first step of recovering a login password: a shared phone-and-code form, an SMS
 * request followed by a countdown, and a code check whose session id goes to the reset screen.
 * ForgetPasswordViewModel decides which edits are allowed and when each button is enabled.
 * applyButtons turns that state into the buttons and runs after each accepted edit, request and
 * countdown change. QPointer guards drop answers that arrive after the screen is gone.
 */
#include "ForgetPasswordViewController.h"

#include "AccessScreenLook.h"
#include "AccountRouting.h"
#include "ResetPasswordViewController.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/NavigationBar.h"
#include "platform/TextField.h"
#include "platform/TouchOutsideFields.h"
#include "ui/NVCountDownButton.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

ForgetPasswordViewController::ForgetPasswordViewController(QObject *parent) : ViewController(parent) {}

QWidget *ForgetPasswordViewController::loadView()
{
    return new AccessLook::GradientView;
}

void ForgetPasswordViewController::viewDidLoad()
{
    AccessLook::setEmptyBackItem(this);
    QWidget *root = view();
    auto *layout = new QVBoxLayout(root);
    // The top margin clears the navigation bar plus 30 points, so the form starts below it.
    layout->setContentsMargins(0, NavigationBar::kHeight + 30, 0, 0);
    layout->setSpacing(0);
    const AccessLook::PhoneCodeForm form = AccessLook::buildPhoneCodeForm(root, QStringLiteral("nextStep"));
    m_inputView = form.inputView;
    m_phoneTextField = form.phone;
    m_codeTextField = form.code;
    m_getCodeButton = form.getCode;
    m_nextStep = form.next;
    layout->addWidget(m_inputView);
    layout->addStretch();

    // The form must already exist here, because these calls style and connect its widgets.
    initNavigationController();
    initButton();
    initTextField();
    TouchOutsideFields::install(root);
}

void ForgetPasswordViewController::initNavigationController()
{
    setTitle(QStringLiteral("找回密码"));
}

void ForgetPasswordViewController::initButton()
{
    AccessLook::styleActionButton(m_nextStep);
    connect(m_nextStep, &Button::touchUpInside, this, &ForgetPasswordViewController::toResetPassword);
    AccessLook::styleTextButton(m_getCodeButton);
    connect(m_getCodeButton, &Button::touchUpInside, this, &ForgetPasswordViewController::getPhoneCode);
    // Sets the buttons' starting state from the model.
    applyButtons();
}

void ForgetPasswordViewController::initTextField()
{
    m_phoneTextFieldBordLayer = AccessLook::styleField(m_phoneTextField, QStringLiteral("请输入您注册的手机号码"), this);
    m_codeTextFieldBordLayer = AccessLook::styleField(m_codeTextField, QStringLiteral("请输入验证码"), this);
}

void ForgetPasswordViewController::applyButtons()
{
    m_nextStep->setEnabled(m_model.nextEnabled());
    m_getCodeButton->setEnabled(m_model.getCodeEnabled() && !m_requestingCode);
}

bool ForgetPasswordViewController::shouldChangeCharactersInRange(TextField *field, int location, int length,
                                                                 const QString &replacement)
{
    // The edit is first applied to a copy of the text, so the model judges the result. Example:
    // "138" with location 3, length 0 and "0" gives "1380".
    const QString proposed = field->text().replace(location, length, replacement);
    bool allowed = true;
    if (field == m_phoneTextField)
        allowed = m_model.shouldChangePhone(proposed, m_codeTextField->text(), m_getCodeButton->isCountingDown());
    else if (field == m_codeTextField)
        allowed = m_model.shouldChangeCode(proposed, m_phoneTextField->text());
    // A rejected edit leaves the text unchanged, so the buttons are left as they are.
    if (allowed)
        applyButtons();
    return allowed;
}

void ForgetPasswordViewController::getPhoneCode()
{
    dismissKeyboard();
    const QString phone = m_phoneTextField->text();
    const QString problem = ForgetPasswordViewModel::getCodeMessage(phone);
    // A non-empty message means the number failed validation, and no request is sent.
    if (!problem.isEmpty()) {
        Hud::showError(problem);
        return;
    }
    // One request at a time: each tap would send another SMS.
    m_requestingCode = true;
    applyButtons();
    QPointer<ForgetPasswordViewController> self(this);
    ForgetPasswordViewModel::getResetPwdCode(phone, [self](bool ok) {
        if (!self)
            return;
        self->m_requestingCode = false;
        // After a failed request, applyButtons re-enables the button so the user can try again.
        if (!ok) {
            self->applyButtons();
            return;
        }
        Hud::showSuccess(QStringLiteral("验证码发送成功"));
        self->countDownMethod();
    });
}

void ForgetPasswordViewController::countDownMethod()
{
    m_model.setGetCodeEnabled(false);
    applyButtons();
    // The model keeps the button disabled until the countdown's callback runs.
    PhoneCodeFilter::startCountDown(m_getCodeButton, this, [this] {
        m_model.setGetCodeEnabled(true);
        applyButtons();
    });
}

void ForgetPasswordViewController::toResetPassword()
{
    dismissKeyboard();
    const QString phone = m_phoneTextField->text();
    // One check at a time: a second tap would push the reset screen twice.
    m_nextStep->setEnabled(false);
    QPointer<ForgetPasswordViewController> self(this);
    ForgetPasswordViewModel::checkResetPwdCode(m_codeTextField->text(), phone,
                                               [self, phone](bool ok, const QString &sessionId) {
        if (!self)
            return;
        self->applyButtons();
        if (!ok)
            return;
        AccountRouting::pushScene(self, QStringLiteral("ResetPasswordViewController"),
                                  [&](ViewController *next) {
                                      if (auto *reset = qobject_cast<ResetPasswordViewController *>(next)) {
                                          reset->setPhone_or_email(phone);
                                          reset->setSessionId(sessionId);
                                      }
                                  });
    });
}

void ForgetPasswordViewController::dismissKeyboard()
{
    // Takes focus from every text field in the view, which closes the keyboard.
    TextField::resignAllIn(view());
}
