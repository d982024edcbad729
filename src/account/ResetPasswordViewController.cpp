/*
 * Builds the second step of recovering a forgotten login password: one secure text field with a
 * show/hide toggle and a 完成 button, on a gradient view below the navigation bar. viewDidLoad
 * creates the widgets, then the three init steps style and wire them. The text-field delegate asks
 * the view model whether each edit is allowed and refreshes the button from the model's state.
 * Tapping 完成 sends the password through the model, m_sending holds the button off until the answer
 * arrives, and success pops back to the navigation root.
 */
#include "ResetPasswordViewController.h"

#include "AccessScreenLook.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"
#include "platform/TouchOutsideFields.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

ResetPasswordViewController::ResetPasswordViewController(QObject *parent) : ViewController(parent) {}

QWidget *ResetPasswordViewController::loadView()
{
    return new AccessLook::GradientView;
}

void ResetPasswordViewController::viewDidLoad()
{
    QWidget *root = view();
    auto *layout = new QVBoxLayout(root);
    // The top margin is the bar's height plus 30, so the form starts below the bar.
    layout->setContentsMargins(0, NavigationBar::kHeight + 30, 0, 0);
    layout->setSpacing(0);
    m_inputView = new QWidget(root);
    m_inputView->setObjectName(QStringLiteral("inputView"));
    auto *input = new QVBoxLayout(m_inputView);
    input->setContentsMargins(30, 10, 30, 0);
    input->setSpacing(8);
    m_resetPassword = new TextField(m_inputView);
    m_resetPassword->setObjectName(QStringLiteral("resetPassword"));
    m_eyeButton = new Button(QStringLiteral("显示"), m_inputView);
    m_eyeButton->setObjectName(QStringLiteral("eyeButton"));
    // The selected state carries the 隐藏 title; selected means the password is shown (see
    // eyeButton).
    m_eyeButton->setTitle(QStringLiteral("隐藏"), Button::Selected);
    m_eyeButton->setFixedWidth(44);
    auto *row = new QHBoxLayout;
    row->addWidget(m_resetPassword);
    row->addWidget(m_eyeButton);
    input->addLayout(row);
    input->addSpacing(22);
    m_finishButton = new Button(QStringLiteral("完成"), m_inputView);
    m_finishButton->setObjectName(QStringLiteral("finishButton"));
    input->addWidget(m_finishButton);
    layout->addWidget(m_inputView);
    layout->addStretch();

    // These steps must run after the widgets above exist, since they style and connect those
    // members.
    initNavigationController();
    initButton();
    initTextField();
    TouchOutsideFields::install(root);
}

void ResetPasswordViewController::initNavigationController()
{
    setTitle(QStringLiteral("找回密码"));
}

void ResetPasswordViewController::initButton()
{
    AccessLook::styleActionButton(m_finishButton);
    // Starts disabled; only an accepted edit or the end of a request turns it back on.
    m_finishButton->setEnabled(false);
    connect(m_finishButton, &Button::touchUpInside, this, &ResetPasswordViewController::resetPasswordAction);
    AccessLook::styleTextButton(m_eyeButton);
    connect(m_eyeButton, &Button::touchUpInside, this, &ResetPasswordViewController::eyeButton);
}

void ResetPasswordViewController::initTextField()
{
    m_resetPasswordBordLayer =
        AccessLook::styleField(m_resetPassword, QStringLiteral("登录密码由8-16位数字及字母组成"), this);
    m_resetPassword->setSecureTextEntry(true);
}

bool ResetPasswordViewController::shouldChangeCharactersInRange(TextField *field, int location, int length,
                                                                const QString &replacement)
{
    // Builds the text as it would be after the edit: "abc" with location 1, length 1 and
    // replacement "xy" gives "axyc".
    const QString proposed = field->text().replace(location, length, replacement);
    const bool allowed = m_model.shouldChange(proposed, replacement);
    // Refreshed only for accepted edits; while a request is pending the button stays off whatever
    // the model says.
    if (allowed)
        m_finishButton->setEnabled(m_model.buttonEnabled() && !m_sending);
    return allowed;
}

bool ResetPasswordViewController::shouldClear(TextField *)
{
    // Both the model's flag and the button go off; returning true lets the clear happen.
    m_model.setButtonEnabled(false);
    m_finishButton->setEnabled(false);
    return true;
}

void ResetPasswordViewController::eyeButton()
{
    m_eyeButton->setSelected(!m_eyeButton->isSelected());
    // Secure entry is the inverse of the selected state: the first tap selects the button and
    // shows the text.
    m_resetPassword->setSecureTextEntry(!m_eyeButton->isSelected());
}

void ResetPasswordViewController::resetPasswordAction()
{
    dismissKeyboard();
    const QString password = m_resetPassword->text();
    // An empty field sends nothing and leaves the button as it is.
    if (password.isEmpty())
        return;
    // The session id is good for one reset: a second tap would only fail.
    m_sending = true;
    m_finishButton->setEnabled(false);
    // The guard lets the callback notice that the controller was destroyed before the answer came.
    QPointer<ResetPasswordViewController> self(this);
    m_model.resetPassword(password, [self](bool ok) {
        if (!self)
            return;
        self->m_sending = false;
        // On success and on failure alike, the button returns to the model's state.
        self->m_finishButton->setEnabled(self->m_model.buttonEnabled());
        if (!ok)
            return;
        Hud::showSuccess(ResetPasswordViewModel::successMessage());
        // With no navigation controller, the screen stays where it is after the success message.
        if (NavigationController *navigation = self->navigationController())
            navigation->popToRoot(true);
    });
}

void ResetPasswordViewController::dismissKeyboard()
{
    TextField::resignAllIn(view());
}
