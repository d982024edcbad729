/*
 * Builds and runs the second registration screen: a password field with a show/hide button, an
 * invitation field that slides open, the register button, and a terms caption that opens the terms
 * page. Every edit of the password field goes through the view model's filter, which also decides
 * whether the register button is enabled. The phone number and code of step 1 are taken from the
 * scene context during viewDidLoad. Registration is sent through the model, and a guarded pointer
 * brings the outcome back, so the screen closes only once the login was stored.
 */
#include "NextRegisterViewController.h"

#include "AccessScreenLook.h"
#include "AccountRouting.h"
#include "platform/Animation.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/Label.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"
#include "platform/TouchOutsideFields.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

NextRegisterViewController::NextRegisterViewController(QObject *parent) : ViewController(parent) {}

QWidget *NextRegisterViewController::loadView()
{
    return new AccessLook::GradientView;
}

void NextRegisterViewController::viewDidLoad()
{
    QWidget *root = view();
    auto *layout = new QVBoxLayout(root);
    // The top margin equals the navigation bar height, so the logo starts below the transparent
    // bar.
    layout->setContentsMargins(0, NavigationBar::kHeight, 0, 0);
    layout->setSpacing(0);
    m_logoImg = new QLabel(root);
    m_logoImg->setObjectName(QStringLiteral("logoImg"));
    m_logoImg->setAlignment(Qt::AlignCenter);
    m_logoImg->setPixmap(AccessLook::logoPixmap(100));
    m_logoImg->setFixedHeight(130);
    layout->addWidget(m_logoImg);

    m_inputView = new QWidget(root);
    m_inputView->setObjectName(QStringLiteral("inputView"));
    auto *input = new QVBoxLayout(m_inputView);
    input->setContentsMargins(30, 10, 30, 0);
    input->setSpacing(8);
    m_passwordTextField = new TextField(m_inputView);
    m_passwordTextField->setObjectName(QStringLiteral("passwordTextField"));
    m_signUpBtn = new Button(QStringLiteral("显示"), m_inputView);
    m_signUpBtn->setObjectName(QStringLiteral("signUpBtn"));
    // The normal title "显示" offers to show the password, and the selected title "隐藏" offers to
    // hide it; selected therefore means the password is visible.
    m_signUpBtn->setTitle(QStringLiteral("隐藏"), Button::Selected);
    m_signUpBtn->setFixedWidth(44);
    auto *passwordRow = new QHBoxLayout;
    passwordRow->addWidget(m_passwordTextField);
    passwordRow->addWidget(m_signUpBtn);
    input->addLayout(passwordRow);
    m_inviterTextField = new TextField(m_inputView);
    m_inviterTextField->setObjectName(QStringLiteral("inviterTextField"));
    input->addWidget(m_inviterTextField);
    m_inviterBtn = new Button(QStringLiteral("邀请码(选填)"), m_inputView);
    m_inviterBtn->setObjectName(QStringLiteral("inviterBtn"));
    auto *inviterRow = new QHBoxLayout;
    inviterRow->addWidget(m_inviterBtn);
    inviterRow->addStretch();
    input->addLayout(inviterRow);
    input->addSpacing(12);
    m_toRegisterButton = new Button(QStringLiteral("注册"), m_inputView);
    m_toRegisterButton->setObjectName(QStringLiteral("toRegisterButton"));
    input->addWidget(m_toRegisterButton);
    m_registProtrocolBtn = new Button(m_inputView);
    m_registProtrocolBtn->setObjectName(QStringLiteral("registProtrocolBtn"));
    m_registProtrocolBtn->setFixedHeight(30);
    m_termsLabel = new QLabel(m_registProtrocolBtn);
    m_termsLabel->setObjectName(QStringLiteral("registProtrocolCaption"));
    // The caption lets taps through so that the button beneath it receives touchUpInside.
    m_termsLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_termsLabel->setAlignment(Qt::AlignCenter);
    auto *termsLayout = new QHBoxLayout(m_registProtrocolBtn);
    termsLayout->setContentsMargins(0, 0, 0, 0);
    termsLayout->addWidget(m_termsLabel);
    input->addWidget(m_registProtrocolBtn);
    layout->addWidget(m_inputView);
    layout->addStretch();

    // The widgets exist before they are styled and connected. The phone and code must be read
    // here, before any registration can be sent.
    m_isInvestTextFieldOpen = false;
    initButton();
    initNavigationController();
    initTextField();
    m_model.initDataFromSceneContext();
    // A tap outside the fields ends editing of the password field only.
    TouchOutsideFields::install(root, [this] {
        if (m_passwordTextField->isEditing())
            m_passwordTextField->resignFirstResponder();
    });
}

void NextRegisterViewController::initButton()
{
    AccessLook::styleActionButton(m_toRegisterButton);
    // The button starts disabled; only an accepted edit of the password field can enable it.
    m_toRegisterButton->setEnabled(false);
    connect(m_toRegisterButton, &Button::touchUpInside, this, &NextRegisterViewController::toSendRegister);
    AccessLook::styleTextButton(m_signUpBtn);
    connect(m_signUpBtn, &Button::touchUpInside, this, &NextRegisterViewController::signUpBtn);
    AccessLook::styleTextButton(m_inviterBtn);
    connect(m_inviterBtn, &Button::touchUpInside, this, &NextRegisterViewController::inviterBtn);
    connect(m_registProtrocolBtn, &Button::touchUpInside, this, &NextRegisterViewController::registProtrcolBtn);
}

void NextRegisterViewController::initNavigationController()
{
    setTitle(QStringLiteral("密码设置"));
    const QString displayName = Bundle::displayName();
    Label::useRichText(m_termsLabel);
    m_termsLabel->setText(NextRegisterViewModel::termsCaptionHtml(displayName));
    m_registProtrocolBtn->setAccessibleName(NextRegisterViewModel::termsCaption(displayName));
    QFont font = m_termsLabel->font();
    font.setPixelSize(12);
    m_termsLabel->setFont(font);
}

void NextRegisterViewController::initTextField()
{
    // This controller is passed as the password field's delegate, so shouldChangeCharactersInRange
    // and shouldClear run for it.
    m_passwordTextFieldBordLayer =
        AccessLook::styleField(m_passwordTextField, QStringLiteral("登录密码由8-16数字及字母组成"), this);
    m_passwordTextField->setSecureTextEntry(true);
    // The invitation is free text: no delegate, no filter.
    m_investTextFieldBordLayer =
        AccessLook::styleField(m_inviterTextField, QStringLiteral("请输入邀请码或邀请人手机号"), nullptr);
    // The invitation field starts invisible with zero height; inviterBtn animates both values.
    AccessLook::setAlpha(m_inviterTextField, 0);
    m_inviterTextField->setFixedHeight(0);
}

void NextRegisterViewController::viewWillAppear(bool)
{
    // Transparent again after the terms page.
    AccessLook::showClearBG(navigationController());
}

void NextRegisterViewController::signUpBtn()
{
    m_signUpBtn->setSelected(!m_signUpBtn->isSelected());
    // Selecting the button turns secure entry off, so the password shows in plain text while the
    // title reads "隐藏".
    m_passwordTextField->setSecureTextEntry(!m_signUpBtn->isSelected());
}

bool NextRegisterViewController::shouldChangeCharactersInRange(TextField *field, int location, int length,
                                                               const QString &replacement)
{
    if (field != m_passwordTextField)
        return true;
    // Applies the edit to a copy of the text. For example, "abc" with location 3, length 0 and
    // replacement "d" becomes "abcd".
    const QString proposed = field->text().replace(location, length, replacement);
    const bool allowed = m_model.shouldChange(proposed, replacement);
    // The button state changes only when the edit is accepted; a rejected edit leaves the previous
    // state.
    if (allowed)
        m_toRegisterButton->setEnabled(m_model.buttonEnabled());
    return allowed;
}

bool NextRegisterViewController::shouldClear(TextField *field)
{
    if (field == m_passwordTextField) {
        // Clearing resets both the model's flag and the button, so they cannot disagree.
        m_model.setButtonEnabled(false);
        m_toRegisterButton->setEnabled(false);
    }
    return true;
}

void NextRegisterViewController::inviterBtn()
{
    // The direction is fixed when the animation starts; the open flag flips only in the completion
    // callback.
    const bool opening = !m_isInvestTextFieldOpen;
    Animation::run(
        this, 0.5,
        [this, opening](double p) {
            // Progress runs toward 1. While opening at p 0.5, the height is int(44 × 0.5) = 22 and
            // the alpha is 0.5; while closing, the same p gives the same values.
            const double shown = opening ? p : 1 - p;
            m_inviterTextField->setFixedHeight(int(kInviterFieldHeight * shown));
            AccessLook::setAlpha(m_inviterTextField, shown);
        },
        [this, opening] { m_isInvestTextFieldOpen = opening; });
}

void NextRegisterViewController::registProtrcolBtn()
{
    // The normal bar is set before the terms page is pushed; viewWillAppear makes it clear again
    // on return.
    AccessLook::setNormalNavBg(navigationController());
    AccountRouting::openWebPage(this, NextRegisterViewModel::termsUrl(), NextRegisterViewModel::termsTitle());
}

void NextRegisterViewController::toSendRegister()
{
    // Ends editing before the text is read.
    if (m_passwordTextField->isEditing())
        m_passwordTextField->resignFirstResponder();
    const QString password = m_passwordTextField->text();
    const QString problem = NextRegisterViewModel::registerMessage(password);
    // Only emptiness is checked here; the character rules were already applied while typing.
    if (!problem.isEmpty()) {
        Hud::showError(problem);
        return;
    }
    // The button is disabled while the request runs and is enabled again in registerFinished.
    m_toRegisterButton->setEnabled(false);
    // The guarded pointer makes the callback do nothing if the controller was destroyed meanwhile.
    QPointer<NextRegisterViewController> self(this);
    m_model.registerAccount(m_inviterTextField->text(), password, [self](LoginViewModel::Outcome outcome) {
        if (self)
            self->registerFinished(outcome);
    });
}

void NextRegisterViewController::registerFinished(LoginViewModel::Outcome outcome)
{
    // The button comes back for every outcome; only Saved closes the flow.
    m_toRegisterButton->setEnabled(true);
    if (outcome == LoginViewModel::Outcome::Saved)
        dismiss(true);
}
