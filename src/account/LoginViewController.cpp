/*
 * Runs the login screen. It builds a gradient view with a logo, two input fields and three
 * buttons, and forwards every edit to the LoginViewModel member, which decides whether the login
 * button is enabled. The logo is animated through two members, its offset below the bar and its
 * height, which applyLayout writes into the fixed heights of a spacer and the logo label. The logo
 * slides up and fades in once the screen appears, collapses while a field is edited and returns on
 * a touch outside the fields. Login goes through the view model and dismisses the screen once the
 * answer is stored.
 */
#include "LoginViewController.h"

#include "AccessScreenLook.h"
#include "AccountRouting.h"
#include "platform/Animation.h"
#include "platform/BarButtonItem.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/TextField.h"
#include "platform/TouchOutsideFields.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

LoginViewController::LoginViewController(QObject *parent) : ViewController(parent) {}

QWidget *LoginViewController::loadView()
{
    return new AccessLook::GradientView;
}

void LoginViewController::viewDidLoad()
{
    AccessLook::setEmptyBackItem(this);
    navigationItem()->setLeftItem(new BarButtonItem(QStringLiteral("取消"), [this] { cancelLogin(); }));

    QWidget *root = view();
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // This empty spacer is as tall as the bar plus the logo's entrance offset (see applyLayout),
    // so shrinking it moves everything below it upward.
    m_topSpace = new QWidget(root);
    layout->addWidget(m_topSpace);

    m_logoImage = new QLabel(root);
    m_logoImage->setObjectName(QStringLiteral("logoImage"));
    m_logoImage->setAlignment(Qt::AlignCenter);
    m_logoImage->setPixmap(AccessLook::logoPixmap(120));
    // The logo starts fully transparent and fades in from viewDidAppear.
    AccessLook::setAlpha(m_logoImage, 0);
    layout->addWidget(m_logoImage);

    m_inputView = new QWidget(root);
    m_inputView->setObjectName(QStringLiteral("inputView"));
    auto *input = new QVBoxLayout(m_inputView);
    input->setContentsMargins(30, 10, 30, 0);
    input->setSpacing(8);
    m_account = new TextField(m_inputView);
    m_account->setObjectName(QStringLiteral("account"));
    m_password = new TextField(m_inputView);
    m_password->setObjectName(QStringLiteral("password"));
    m_loginButton = new Button(QStringLiteral("登录"), m_inputView);
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    m_forgetPassword = new Button(QStringLiteral("忘记密码?"), m_inputView);
    m_forgetPassword->setObjectName(QStringLiteral("forgetPassword"));
    input->addWidget(m_account);
    input->addWidget(m_password);
    input->addSpacing(22);
    input->addWidget(m_loginButton);
    auto *forgetRow = new QHBoxLayout;
    forgetRow->addStretch();
    forgetRow->addWidget(m_forgetPassword);
    input->addLayout(forgetRow);
    layout->addWidget(m_inputView);
    layout->addStretch();

    m_registerButton = new Button(QStringLiteral("没有账号? 立即注册"), root);
    m_registerButton->setObjectName(QStringLiteral("registerButton"));
    layout->addWidget(m_registerButton);

    initNavigationController();
    initTextField();
    initButton();
    applyLayout();
    // A touch outside the fields brings the logo back and ends editing in every field.
    TouchOutsideFields::install(root, [this] { touchesBegan(); });
}

void LoginViewController::initNavigationController()
{
    setTitle(QStringLiteral("登录"));
    AccessLook::showClearBG(navigationController());
}

void LoginViewController::initTextField()
{
    m_accountBordLayer = AccessLook::styleField(m_account, QStringLiteral("手机号/用户名/邮箱"), this);
    m_passwordBordLayer = AccessLook::styleField(m_password, QStringLiteral("登录密码"), this);
    m_password->setSecureTextEntry(true);
}

void LoginViewController::initButton()
{
    AccessLook::styleActionButton(m_loginButton);
    // The button stays disabled until shouldChangeCharactersInRange sees a valid account and a
    // non-empty password.
    m_loginButton->setEnabled(false);
    connect(m_loginButton, &Button::touchUpInside, this, &LoginViewController::login);
    AccessLook::styleTextButton(m_forgetPassword);
    connect(m_forgetPassword, &Button::touchUpInside, this, &LoginViewController::toForgetPassword);
    AccessLook::styleLinkButton(m_registerButton);
    connect(m_registerButton, &Button::touchUpInside, this, &LoginViewController::toRegister);
}

void LoginViewController::applyLayout()
{
    // Both heights are read from the animated members, so each animation step calls this method to
    // show its new values.
    m_topSpace->setFixedHeight(NavigationBar::kHeight + m_imageTopNavBottom);
    m_logoImage->setFixedHeight(m_logoHeight);
}

void LoginViewController::viewWillAppear(bool)
{
    // The bar may have been made opaque by a screen pushed from here.
    AccessLook::showClearBG(navigationController());
}

void LoginViewController::viewDidAppear(bool)
{
    // Zero means the entrance has already finished, so returning to this screen does not replay
    // it.
    if (m_imageTopNavBottom == 0)
        return;
    const int from = m_imageTopNavBottom;
    const double fromAlpha = AccessLook::alpha(m_logoImage);
    // Each step p from 0 to 1 shrinks the offset and blends the alpha toward 1. For example, with
    // from 60 and a start alpha of 0, p = 0.5 gives an offset of 30 and an alpha of 0.5.
    Animation::run(this, 1.0, [this, from, fromAlpha](double p) {
        m_imageTopNavBottom = int(from * (1 - p));
        AccessLook::setAlpha(m_logoImage, fromAlpha + (1 - fromAlpha) * p);
        applyLayout();
    });
}

void LoginViewController::hideLogoImage()
{
    // Zero means the logo is already collapsed, so moving focus from one field to the other does
    // not restart the animation.
    if (m_logoHeight == 0)
        return;
    const int from = m_logoHeight;
    const double fromAlpha = AccessLook::alpha(m_logoImage);
    // Height and alpha both fall linearly to 0 over half a second. Starting from 156, p = 0.5
    // gives a height of 78.
    Animation::run(this, 0.5, [this, from, fromAlpha](double p) {
        m_logoHeight = int(from * (1 - p));
        AccessLook::setAlpha(m_logoImage, fromAlpha * (1 - p));
        applyLayout();
    });
}

void LoginViewController::showLogoImage()
{
    // This runs only when the logo is fully collapsed. A touch during a collapse that has not
    // reached 0 leaves the logo as it is.
    if (m_logoHeight != 0)
        return;
    const double fromAlpha = AccessLook::alpha(m_logoImage);
    Animation::run(
        this, 0.3,
        [this, fromAlpha](double p) {
            // The logo grows to the full kLogoHeight, not to the height it had before hiding. At p
            // = 0.5 the height is 78.
            m_logoHeight = int(kLogoHeight * p);
            AccessLook::setAlpha(m_logoImage, fromAlpha + (1 - fromAlpha) * p);
            applyLayout();
        },
        [this] {
            // Once the logo is back, both underlines return to the normal colour, dropping the
            // focus colour set in didBeginEditing.
            m_accountBordLayer->setColor(AccessLook::textFeildColor());
            m_passwordBordLayer->setColor(AccessLook::textFeildColor());
        });
}

void LoginViewController::didBeginEditing(TextField *field)
{
    hideLogoImage();
    // Only the field being edited gets the focus colour and the other one is reset, so switching
    // fields moves the highlight.
    m_accountBordLayer->setColor(field == m_account ? AccessLook::focusColor() : AccessLook::textFeildColor());
    m_passwordBordLayer->setColor(field == m_password ? AccessLook::focusColor() : AccessLook::textFeildColor());
}

bool LoginViewController::shouldChangeCharactersInRange(TextField *field, int location, int length,
                                                        const QString &replacement)
{
    // The model judges the text as it would be after the edit, together with the other field's
    // current text.
    const QString proposed = field->text().replace(location, length, replacement);
    const bool isAccount = field == m_account;
    const bool allowed = m_model.shouldChange(isAccount ? LoginViewModel::Field::Account : LoginViewModel::Field::Password,
                                              proposed, isAccount ? m_password->text() : m_account->text());
    // A refused edit (longer than kMaxLength) leaves the button state as it was.
    if (allowed)
        m_loginButton->setEnabled(m_model.loginEnabled());
    return allowed;
}

bool LoginViewController::shouldClear(TextField *)
{
    // Clearing either field makes the input incomplete, so the button is disabled at once; the
    // next edit recomputes the flag.
    m_model.setLoginEnabled(false);
    m_loginButton->setEnabled(false);
    return true;
}

void LoginViewController::touchesBegan()
{
    showLogoImage();
    TextField::resignAllIn(view());
}

void LoginViewController::login()
{
    // The button is disabled during the request so a second tap cannot send a second login. Every
    // path except a stored login enables it again.
    m_loginButton->setEnabled(false);
    const QString account = m_account->text();
    const QString password = m_password->text();
    const QString problem = LoginViewModel::validationMessage(account, password);
    if (!problem.isEmpty()) {
        Hud::showError(problem);
        m_loginButton->setEnabled(true);
        return;
    }
    QPointer<LoginViewController> self(this);
    // If the screen is gone when the answer arrives, the outcome is dropped.
    LoginViewModel::login(account, password, [self](LoginViewModel::Outcome outcome) {
        if (self)
            self->loginFinished(outcome);
    });
}

void LoginViewController::loginFinished(LoginViewModel::Outcome outcome)
{
    switch (outcome) {
    case LoginViewModel::Outcome::Saved:
        // Only a saved login closes the screen; both failures keep it open.
        dismiss(true);
        break;
    case LoginViewModel::Outcome::Failed:
    case LoginViewModel::Outcome::SaveFailed:
        // The user may try again at once.
        m_loginButton->setEnabled(true);
        break;
    }
}

void LoginViewController::toRegister()
{
    m_registerButton->setEnabled(false);
    AccountRouting::pushScene(this, QStringLiteral("RegisterViewController"));
    m_registerButton->setEnabled(true);
}

void LoginViewController::toForgetPassword()
{
    m_forgetPassword->setEnabled(false);
    AccountRouting::pushScene(this, QStringLiteral("ForgetPasswordViewController"));
    m_forgetPassword->setEnabled(true);
}

void LoginViewController::cancelLogin()
{
    // Inside a navigation controller the whole presented stack is dismissed; otherwise the screen
    // dismisses itself.
    if (NavigationController *navigation = navigationController())
        navigation->dismiss(true);
    else
        dismiss(true);
}
