#include "ResetPayWordVC.h"

#include "PayPasswordFormLook.h"
#include "PayPasswordFormModels.h"
#include "core/NvAppSkinColor.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"
#include "ui/NvHudView.h"

#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QVBoxLayout>

ResetPayWordVC::ResetPayWordVC(QObject *parent) : ViewController(parent) {}

void ResetPayWordVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget *root = view();
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, NvAppSkinColor::sharedInstance().backgroundColor());
    root->setPalette(palette);

    auto named = [](auto *object, const char *name) {
        object->setObjectName(QLatin1String(name));
        return object;
    };
    m_oldTextFiledImg = named(new ImageView, "oldTextFiledImg");
    m_newpayTextFiledImg = named(new ImageView, "newpayTextFiledImg");
    m_againNewtFiledImg = named(new ImageView, "againNewtFiledImg");
    m_oldTextFiled = named(new TextField, "oldTextFiled");
    m_newpayTextFiled = named(new TextField, "newpayTextFiled");
    m_againNewtFiled = named(new TextField, "againNewtFiled");
    m_signupBtn = named(PayPasswordFormLook::revealButton(root), "signupBtn");
    m_resetBtn = named(new Button(QStringLiteral("确定"), root), "resetBtn");

    PayPasswordFormLook::stylePasswordField(m_oldTextFiled, QStringLiteral("请输入旧支付密码"));
    PayPasswordFormLook::stylePasswordField(m_newpayTextFiled, QStringLiteral("请输入新支付密码"));
    PayPasswordFormLook::stylePasswordField(m_againNewtFiled, QStringLiteral("请再次输入新支付密码"));

    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(15, 20, 15, 0);
    layout->setSpacing(12);
    layout->addWidget(PayPasswordFormLook::row(root, m_oldTextFiledImg, m_oldTextFiled, m_signupBtn));
    layout->addWidget(PayPasswordFormLook::row(root, m_newpayTextFiledImg, m_newpayTextFiled));
    layout->addWidget(PayPasswordFormLook::row(root, m_againNewtFiledImg, m_againNewtFiled));
    auto *hint = named(new QLabel(QStringLiteral("支付密码由8-16位数字及字母组成"), root), "hintLabel");
    QPalette hintPalette = hint->palette();
    hintPalette.setColor(QPalette::WindowText, NvAppSkinColor::sharedInstance().tipFontColor());
    hint->setPalette(hintPalette);
    layout->addWidget(hint);
    layout->addSpacing(10);
    layout->addWidget(m_resetBtn);
    layout->addStretch();

    // The current password filters and updates the button like the other
    // two: otherwise typing it last would leave the button dead.
    m_oldTextFiled->setDelegate(&m_fields);
    m_againNewtFiled->setDelegate(&m_fields);
    m_newpayTextFiled->setDelegate(&m_fields);
    for (ImageView *image : {m_oldTextFiledImg, m_againNewtFiledImg, m_newpayTextFiledImg})
        image->setImage(PayPasswordFormLook::tintedRowImage());
    PayPasswordFormLook::styleSubmitButton(m_resetBtn);
    setTitle(QStringLiteral("修改支付密码"));
    defaultSureBtn();

    connect(m_signupBtn, &Button::touchUpInside, this, [this] { signUpClick(m_signupBtn); });
    connect(m_resetBtn, &Button::touchUpInside, this, [this] { submited(m_resetBtn); });
}

void ResetPayWordVC::updateButton()
{
    if (m_requesting)
        return;
    if (ResetPayWordViewModel::buttonActive(m_oldTextFiled->text(), m_newpayTextFiled->text(), m_againNewtFiled->text()))
        activeSureBtn();
    else
        defaultSureBtn();
}

void ResetPayWordVC::signUpClick(Button *)
{
    const bool secure = !m_oldTextFiled->isSecureTextEntry();
    for (TextField *field : {m_oldTextFiled, m_newpayTextFiled, m_againNewtFiled})
        field->setSecureTextEntry(secure);
    m_signupBtn->setSelected(!m_signupBtn->isSelected());
}

void ResetPayWordVC::submited(Button *)
{
    const QString problem = ResetPayWordViewModel::validate(m_oldTextFiled->text(), m_newpayTextFiled->text(),
                                                            m_againNewtFiled->text());
    if (!problem.isEmpty()) {
        NvHudView::showErrorWithText(problem);
        return;
    }
    m_requesting = true;
    m_resetBtn->setEnabled(false);
    Hud::showSpinner(QStringLiteral("处理中"));
    QPointer<ResetPayWordVC> self(this);
    ResetPayWordViewModel::modifyPaypwd(m_newpayTextFiled->text(), m_oldTextFiled->text(),
                                        [self](bool ok, const QString &message) {
                                            if (!self)
                                                return;
                                            self->m_requesting = false;
                                            self->updateButton();
                                            if (!ok)
                                                return;
                                            Hud::showSuccess(message);
                                            if (NavigationController *navigation = self->navigationController())
                                                navigation->pop(true);
                                        });
}

void ResetPayWordVC::defaultSureBtn() { PayPasswordFormLook::defaultSureBtn(m_resetBtn); }

void ResetPayWordVC::activeSureBtn() { PayPasswordFormLook::activeSureBtn(m_resetBtn); }
