/*
 * Runs step 1 of registration: it builds the logo, the phone-and-code form and the login link over
 * a gradient view, and the first time the screen appears it slides them up from mid-screen while
 * they fade in. Edits are judged by the RegisterViewModel, after which applyButtons recomputes
 * which buttons take taps. Asking for a code checks the number, allows one request at a time and
 * starts the countdown on success; the next step checks the code on the server, saves number and
 * code to the scene context and pushes step 2.
 */
#include "RegisterViewController.h"

#include "AccessScreenLook.h"
#include "AccountRouting.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"
#include "platform/TouchOutsideFields.h"
#include "platform/Window.h"
#include "ui/NVCountDownButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

RegisterViewController::RegisterViewController(QObject *parent) : ViewController(parent) {}

QWidget *RegisterViewController::loadView()
{
    return new AccessLook::GradientView;
}

void RegisterViewController::viewDidLoad()
{
    AccessLook::setEmptyBackItem(this);

    QWidget *root = view();
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_topSpace = new QWidget(root);
    layout->addWidget(m_topSpace);
    m_logoImage = new QLabel(root);
    m_logoImage->setObjectName(QStringLiteral("logoImage"));
    m_logoImage->setAlignment(Qt::AlignCenter);
    m_logoImage->setPixmap(AccessLook::logoPixmap(100));
    m_logoImage->setFixedHeight(130);
    layout->addWidget(m_logoImage);

    // The shared builder creates the form's widgets; the controller keeps pointers to them and
    // only adds the container to its own layout.
    const AccessLook::PhoneCodeForm form = AccessLook::buildPhoneCodeForm(root, QStringLiteral("nextButton"));
    m_inputView = form.inputView;
    m_phoneTextField = form.phone;
    m_codeTextField = form.code;
    m_getCodeButton = form.getCode;
    m_nextButton = form.next;
    layout->addWidget(m_inputView);
    layout->addStretch();
    m_loginButton = new Button(QStringLiteral("已有账号? 立即登录"), root);
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    layout->addWidget(m_loginButton);

    // The form rises from the middle of the screen when it first shows.
    const int height = Window::hasInstance() ? Window::instance()->height() : root->height();
    // The top spacer starts half a window below the navigation bar and viewDidAppear shrinks it to
    // zero; an 800-high window starts the logo 400 points lower.
    m_imageTopNavBottom = height / 2;
    // The entrance widgets start invisible and fade in during that same animation.
    for (QWidget *w : entranceWidgets())
        AccessLook::setAlpha(w, 0);

    // Styling and connections come after every widget exists, and applyLayout comes last so the
    // spacer takes the starting offset.
    initNavigationController();
    initTextField();
    initButton();
    applyLayout();
    TouchOutsideFields::install(root);
}

QList<QWidget *> RegisterViewController::entranceWidgets() const
{
    return {m_logoImage, m_getCodeButton, m_phoneTextField, m_codeTextField, m_nextButton};
}

void RegisterViewController::initNavigationController()
{
    setTitle(QStringLiteral("注册"));
}

void RegisterViewController::initTextField()
{
    m_phoneTextFieldBordLayer = AccessLook::styleField(m_phoneTextField, QStringLiteral("请输入您的手机号码"), this);
    m_codeTextFieldBordLayer = AccessLook::styleField(m_codeTextField, QStringLiteral("请输入验证码"), this);
}

void RegisterViewController::initButton()
{
    AccessLook::styleActionButton(m_nextButton);
    connect(m_nextButton, &Button::touchUpInside, this, &RegisterViewController::nextStep);
    AccessLook::styleTextButton(m_getCodeButton);
    connect(m_getCodeButton, &Button::touchUpInside, this, &RegisterViewController::getPhoneCode);
    AccessLook::styleLinkButton(m_loginButton);
    connect(m_loginButton, &Button::touchUpInside, this, &RegisterViewController::toLogin);
    applyButtons();
}

void RegisterViewController::applyButtons()
{
    m_nextButton->setEnabled(m_model.nextEnabled());
    // The code button also stays off while a request is in flight, whatever the model allows.
    m_getCodeButton->setEnabled(m_model.getCodeEnabled() && !m_requestingCode);
}

void RegisterViewController::applyLayout()
{
    // The spacer is the bar height plus the current animated offset, so once the entrance ends it
    // equals the bar height alone.
    m_topSpace->setFixedHeight(NavigationBar::kHeight + m_imageTopNavBottom);
}

void RegisterViewController::viewDidAppear(bool)
{
    // The entrance animation leaves the offset at 0, so it runs once; later appearances return
    // here.
    if (m_imageTopNavBottom == 0)
        return;
    const int from = m_imageTopNavBottom;
    Animation::run(this, 1.0, [this, from](double p) {
        // Each progress value p lowers the offset linearly and raises the opacity; with from 400,
        // p 0.25 gives offset 300 and alpha 0.25, and p 1 gives 0.
        m_imageTopNavBottom = int(from * (1 - p));
        for (QWidget *w : entranceWidgets())
            AccessLook::setAlpha(w, p);
        applyLayout();
    });
}

bool RegisterViewController::shouldChangeCharactersInRange(TextField *field, int location, int length,
                                                           const QString &replacement)
{
    // The field has not applied the edit yet, so the model judges the text as it would read
    // afterwards.
    const QString proposed = field->text().replace(location, length, replacement);
    bool allowed = true;
    // The number's rule also looks at the code field and at whether the countdown runs; edits to
    // any other field are always allowed.
    if (field == m_phoneTextField)
        allowed = m_model.shouldChangePhone(proposed, m_codeTextField->text(), m_getCodeButton->isCountingDown());
    else if (field == m_codeTextField)
        allowed = m_model.shouldChangeCode(proposed, m_phoneTextField->text());
    // Buttons are refreshed only for accepted edits.
    if (allowed)
        applyButtons();
    return allowed;
}

void RegisterViewController::getPhoneCode()
{
    const QString phone = m_phoneTextField->text();
    const QString problem = RegisterViewModel::getCodeMessage(phone);
    // The number is checked before the in-flight guard, so a bad number still gets its message
    // even while a request is pending.
    if (!problem.isEmpty()) {
        Hud::showError(problem);
        return;
    }
    // One request at a time: each tap would send another SMS.
    if (m_requestingCode)
        return;
    m_requestingCode = true;
    m_model.setGetCodeEnabled(false);
    applyButtons();
    // The QPointer makes the reply do nothing if the screen has been destroyed meanwhile.
    QPointer<RegisterViewController> self(this);
    RegisterViewModel::getRegisterCode(phone, [self](bool ok) {
        if (!self)
            return;
        self->m_requestingCode = false;
        // On failure the code button is offered again at once; on success it stays off through the
        // countdown.
        if (!ok) {
            self->m_model.setGetCodeEnabled(true);
            self->applyButtons();
            return;
        }
        Hud::showSuccess(QStringLiteral("验证码发送成功"));
        self->countDownMethod();
    });
}

void RegisterViewController::countDownMethod()
{
    // The code button stays off until the countdown's completion turns the model's flag back on.
    m_model.setGetCodeEnabled(false);
    applyButtons();
    PhoneCodeFilter::startCountDown(m_getCodeButton, this, [this] {
        m_model.setGetCodeEnabled(true);
        applyButtons();
    });
}

void RegisterViewController::nextStep()
{
    Hud::showSpinner();
    const QString phone = m_phoneTextField->text();
    const QString code = m_codeTextField->text();
    // One check at a time: a second tap would push step 2 twice.
    m_nextButton->setEnabled(false);
    QPointer<RegisterViewController> self(this);
    RegisterViewModel::checkRegisterCode(phone, code, [self](bool ok) {
        if (!self)
            return;
        // applyButtons re-enables the next button from the model's state, after a failure as well
        // as after a success.
        self->applyButtons();
        if (!ok)
            return;
        Hud::hide();
        // The fields' text is read when the reply arrives, not when the button was tapped, and
        // that is what step 2 receives through the scene context.
        RegisterViewModel::saveForNextStep(self->m_phoneTextField->text(), self->m_codeTextField->text());
        AccountRouting::pushScene(self, QStringLiteral("NextRegisterViewController"));
    });
}

void RegisterViewController::toLogin()
{
    // Disabled around the pop so that a repeated tap cannot start a second pop; it is enabled
    // again right after the pop has been started.
    m_loginButton->setEnabled(false);
    if (NavigationController *navigation = navigationController())
        navigation->pop(true);
    m_loginButton->setEnabled(true);
}

void RegisterViewController::dismissKeyboard()
{
    TextField::resignAllIn(view());
}
