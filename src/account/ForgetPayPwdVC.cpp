/*
 * Builds and drives the forgotten-pay-password form. viewDidLoad creates the widgets, frames four
 * inputs in styled background rows, wires the two buttons and asks the server for the masked bound
 * number. Typing passes through shouldChangeCharactersInRange because this screen is every field's
 * delegate. The code button requests an SMS and, on success, starts a countdown that later
 * re-enables it. The reset button checks all four inputs locally, sends one reset request and pops
 * the screen on success. Each asynchronous answer is guarded by a QPointer, so callbacks skip the
 * widgets once the screen is gone.
 */
#include "ForgetPayPwdVC.h"

#include "PayPasswordFormLook.h"

#include "PayPasswordFormModels.h"
#include "core/NvAppSkinColor.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"
#include "ui/NVButton.h"
#include "ui/NVCountDownButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// A framed input row of the shared look, its field without a frame.
QWidget *framedRow(QWidget *parent, QWidget *background, TextField *field, QWidget *trailing = nullptr)
{
    // The field's own border is removed because the background widget passed in draws the frame
    // (styled in initView), and the fixed height keeps the rows aligned.
    field->setBorderStyle(TextField::BorderStyle::None);
    field->setFixedHeight(40);
    return PayPasswordFormLook::row(parent, background, field, trailing);
}

} // namespace

ForgetPayPwdVC::ForgetPayPwdVC(QObject *parent) : NVRootViewController(parent) {}

void ForgetPayPwdVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    QWidget *root = view();
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, NvAppSkinColor::sharedInstance().backgroundColor());
    root->setPalette(palette);

    // Sets the object name and returns the same pointer with its own type, so each widget is
    // created, named and stored in one expression.
    auto named = [](auto *object, const QString &name) {
        object->setObjectName(name);
        return object;
    };
    m_phoneNumLabel = named(new QLabel(root), QStringLiteral("phoneNumLabel"));
    m_idCardTextField = named(new TextField, QStringLiteral("idCardTextField"));
    m_idCardTextField->setPlaceholder(QStringLiteral("请输入身份证尾号后6位"));
    m_validateCodeTextField = named(new TextField, QStringLiteral("validateCodeTextField"));
    m_validateCodeTextField->setPlaceholder(QStringLiteral("请输入验证码"));
    m_validateCodeTextField->setKeyboardType(TextField::KeyboardType::NumberPad);
    m_validateCodeButton = named(new NVCountDownButton, QStringLiteral("validateCodeButton"));
    m_validateCodeButton->setTitle(QStringLiteral("获取验证码"));
    m_validateCodeButton->setTitleColor(Qt::white);
    m_validateCodeButton->setTitleColor(Qt::white, Button::Disabled);
    m_validateCodeButton->setFixedSize(96, 34);
    m_payPwdTextField = named(new TextField, QStringLiteral("payPwdTextField"));
    m_payPwdTextField->setPlaceholder(QStringLiteral("请输入新支付密码"));
    m_payPwdTextField->setSecureTextEntry(true);
    m_payPwdAgainTextField = named(new TextField, QStringLiteral("payPwdAgainTextField"));
    m_payPwdAgainTextField->setPlaceholder(QStringLiteral("请再次输入新支付密码"));
    m_payPwdAgainTextField->setSecureTextEntry(true);
    m_resetButton = named(new NVButton(QStringLiteral("确定"), root), QStringLiteral("resetButton"));
    m_resetButton->setFixedHeight(44);
    // Creates one frame widget per input row, named textFieldBGImg1 to textFieldBGImg4. initView
    // styles each frame by that name, and indices 0 to 3 below are used in row order.
    for (int i = 1; i <= 4; ++i) {
        auto *background = new QWidget;
        background->setObjectName(QStringLiteral("textFieldBGImg%1").arg(i));
        m_textFieldBGImgs.append(background);
    }

    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(15, 16, 15, 0);
    layout->setSpacing(12);
    layout->addWidget(framedRow(root, m_textFieldBGImgs[0], m_idCardTextField));
    layout->addWidget(m_phoneNumLabel);
    layout->addWidget(framedRow(root, m_textFieldBGImgs[1], m_validateCodeTextField, m_validateCodeButton));
    layout->addWidget(framedRow(root, m_textFieldBGImgs[2], m_payPwdTextField));
    layout->addWidget(framedRow(root, m_textFieldBGImgs[3], m_payPwdAgainTextField));
    layout->addSpacing(10);
    layout->addWidget(m_resetButton);
    layout->addStretch();

    // initView needs the frames and fields to exist already. The label shows the text for an empty
    // number until the server's masked number arrives.
    initView();
    m_phoneNumLabel->setText(ForgetPayPwdViewModel::phoneText({}));
    getDataFromSever();

    connect(m_validateCodeButton, &Button::touchUpInside, this, [this] { validateCodeButton(m_validateCodeButton); });
    connect(m_resetButton, &Button::touchUpInside, this, [this] { resetButton(m_resetButton); });
}

void ForgetPayPwdVC::initView()
{
    for (QWidget *background : m_textFieldBGImgs) {
        background->setAttribute(Qt::WA_StyledBackground);
        // The selector uses the object name, so the white rounded frame applies to this widget
        // only and not to the field inside it. WA_StyledBackground lets a plain QWidget paint a
        // stylesheet background.
        background->setStyleSheet(QStringLiteral("#%1 { background: white; border: 1px solid lightgray; border-radius: 5px; }")
                                      .arg(background->objectName()));
    }
    // All four fields report their edits here, so shouldChangeCharactersInRange sees each of them.
    for (TextField *field : {m_idCardTextField, m_payPwdTextField, m_payPwdAgainTextField, m_validateCodeTextField})
        field->setDelegate(this);
    const QColor &colour = NvAppSkinColor::sharedInstance().buttongroundColor();
    m_validateCodeButton->setBackgroundColor(colour);
    m_validateCodeButton->setBackgroundColor(NvAppSkinColor::sharedInstance().buttonDisableGrayColor(), Button::Disabled);
    m_validateCodeButton->setCornerRadius(5);
}

void ForgetPayPwdVC::getDataFromSever()
{
    QPointer<ForgetPayPwdVC> self(this);
    // A failed answer leaves the empty-number text in the label.
    ForgetPayPwdViewModel::getSecurityInfo([self](bool ok, const QString &hidePhone) {
        if (self && ok)
            self->m_phoneNumLabel->setText(ForgetPayPwdViewModel::phoneText(hidePhone));
    });
}

bool ForgetPayPwdVC::shouldChangeCharactersInRange(TextField *field, int location, int length,
                                                   const QString &replacement)
{
    // The edit is applied to a copy of the text, so the filter judges the whole text as it would
    // be after the change.
    const QString proposed = field->text().replace(location, length, replacement);
    // The ID field is limited to kIdCardTailLength characters and both password fields use the
    // filter's default rule. Any other field, here the code field, refuses only an edit that is a
    // single space.
    if (field == m_idCardTextField)
        return PayPasswordInput::accepts(proposed, replacement, PayPasswordInput::kIdCardTailLength);
    if (field == m_payPwdTextField || field == m_payPwdAgainTextField)
        return PayPasswordInput::accepts(proposed, replacement);
    return replacement != QLatin1String(" ");
}

void ForgetPayPwdVC::validateCodeButton(Button *)
{
    // One request at a time: every tap would send another SMS.
    m_validateCodeButton->setEnabled(false);
    Hud::showSpinner();
    QPointer<ForgetPayPwdVC> self(this);
    // A failed request re-enables the button at once. A sent code keeps the button disabled and
    // hands it to the countdown.
    ForgetPayPwdViewModel::getResetPaypwdCode([self](bool ok) {
        if (!self)
            return;
        if (!ok) {
            self->m_validateCodeButton->setEnabled(true);
            return;
        }
        Hud::showSuccess(ForgetPayPwdViewModel::sentMessage());
        self->countDownMethod();
    });
}

void ForgetPayPwdVC::countDownMethod()
{
    // Disabling again keeps the button inactive for the whole countdown; only the finished
    // callback enables it.
    m_validateCodeButton->setEnabled(false);
    m_validateCodeButton->startCountDownWithSecond(ForgetPayPwdViewModel::kCountDownSeconds);
    // Each tick's title comes from tickTitle(second) and the final title from endTitle, so the
    // countdown text is defined in the view model.
    m_validateCodeButton->countDownChanging(
        [](NVCountDownButton *, int second) { return ForgetPayPwdViewModel::tickTitle(second); });
    m_validateCodeButton->countDownFinished([](NVCountDownButton *button, int) {
        button->setEnabled(true);
        return ForgetPayPwdViewModel::endTitle();
    });
}

void ForgetPayPwdVC::resetButton(Button *)
{
    // All four inputs are checked before anything is sent. Any non-empty message is shown as an
    // error and stops the reset.
    const QString problem =
        ForgetPayPwdViewModel::validate(m_idCardTextField->text(), m_validateCodeTextField->text(),
                                        m_payPwdTextField->text(), m_payPwdAgainTextField->text());
    if (!problem.isEmpty()) {
        Hud::showError(problem);
        return;
    }
    // One reset at a time: a second one would only fail on the used code.
    m_resetButton->setEnabled(false);
    Hud::showSpinner();
    QPointer<ForgetPayPwdVC> self(this);
    // The repeated password entry is the value that is sent.
    ForgetPayPwdViewModel::resetPaypwd(m_idCardTextField->text(), m_validateCodeTextField->text(),
                                       m_payPwdAgainTextField->text(), [self](bool ok) {
                                           if (!self)
                                               return;
                                           // The button is enabled again on both outcomes, so a
                                           // failed reset can be retried.
                                           self->m_resetButton->setEnabled(true);
                                           if (!ok)
                                               return;
                                           Hud::showSuccess(ForgetPayPwdViewModel::successMessage());
                                           // The screen is popped only when it sits in a
                                           // navigation controller; otherwise it stays after the
                                           // success message.
                                           if (NavigationController *navigation = self->navigationController())
                                               navigation->pop(true);
                                       });
}
