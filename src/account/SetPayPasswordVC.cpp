#include "SetPayPasswordVC.h"

#include "PayPasswordFormLook.h"
#include "PayPasswordFormModels.h"
#include "core/NvAppSkinColor.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"

#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QVBoxLayout>

SetPayPasswordVC::SetPayPasswordVC(QObject *parent) : NVRootViewController(parent) {}

void SetPayPasswordVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    QWidget *root = view();
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, NvAppSkinColor::sharedInstance().backgroundColor());
    root->setPalette(palette);

    m_firstPassFiledImg = new ImageView;
    m_firstPassFiledImg->setObjectName(QStringLiteral("firstPassFiledImg"));
    m_secondPassFiledImg = new ImageView;
    m_secondPassFiledImg->setObjectName(QStringLiteral("secondPassFiledImg"));
    m_firstPassWordFiled = new TextField;
    m_firstPassWordFiled->setObjectName(QStringLiteral("firstPassWordFiled"));
    m_secondPassFiled = new TextField;
    m_secondPassFiled->setObjectName(QStringLiteral("secondPassFiled"));
    m_signupBtn = PayPasswordFormLook::revealButton(root);
    m_signupBtn->setObjectName(QStringLiteral("signupBtn"));
    m_setBtn = new Button(QStringLiteral("确定"), root);
    m_setBtn->setObjectName(QStringLiteral("setBtn"));

    PayPasswordFormLook::stylePasswordField(m_firstPassWordFiled, QStringLiteral("请输入交易密码"));
    PayPasswordFormLook::stylePasswordField(m_secondPassFiled, QStringLiteral("请再次输入交易密码"));

    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(15, 20, 15, 0);
    layout->setSpacing(12);
    layout->addWidget(PayPasswordFormLook::row(root, m_firstPassFiledImg, m_firstPassWordFiled));
    layout->addWidget(PayPasswordFormLook::row(root, m_secondPassFiledImg, m_secondPassFiled, m_signupBtn));
    auto *hint = new QLabel(QStringLiteral("交易密码由8-16位数字及字母组成"), root);
    hint->setObjectName(QStringLiteral("hintLabel"));
    QPalette hintPalette = hint->palette();
    hintPalette.setColor(QPalette::WindowText, NvAppSkinColor::sharedInstance().tipFontColor());
    hint->setPalette(hintPalette);
    layout->addWidget(hint);
    layout->addSpacing(10);
    layout->addWidget(m_setBtn);
    layout->addStretch();

    for (ImageView *image : {m_firstPassFiledImg, m_secondPassFiledImg})
        image->setImage(PayPasswordFormLook::tintedRowImage());
    PayPasswordFormLook::styleSubmitButton(m_setBtn);
    defaultSureBtn();
    m_firstPassWordFiled->setDelegate(&m_fields);
    m_secondPassFiled->setDelegate(&m_fields);

    connect(m_signupBtn, &Button::touchUpInside, this, [this] { signupBtn(m_signupBtn); });
    connect(m_setBtn, &Button::touchUpInside, this, [this] { setPayPwdBtn(m_setBtn); });
}

void SetPayPasswordVC::updateButton()
{
    if (m_requesting)
        return;
    if (SetPayPasswordViewModel::buttonActive(m_firstPassWordFiled->text(), m_secondPassFiled->text()))
        activeSureBtn();
    else
        defaultSureBtn();
}

void SetPayPasswordVC::signupBtn(Button *)
{
    m_signupBtn->setSelected(!m_signupBtn->isSelected());
    m_secondPassFiled->setSecureTextEntry(!m_secondPassFiled->isSecureTextEntry());
}

void SetPayPasswordVC::setPayPwdBtn(Button *)
{
    const QString problem = SetPayPasswordViewModel::validate(m_firstPassWordFiled->text(), m_secondPassFiled->text());
    if (!problem.isEmpty()) {
        Hud::showError(problem);
        return;
    }
    m_requesting = true;
    m_setBtn->setEnabled(false);
    Hud::showSpinner(QStringLiteral("处理中"));
    QPointer<SetPayPasswordVC> self(this);
    SetPayPasswordViewModel::setPayPassword(m_secondPassFiled->text(), [self](bool ok, const QString &message) {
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

void SetPayPasswordVC::defaultSureBtn() { PayPasswordFormLook::defaultSureBtn(m_setBtn); }

void SetPayPasswordVC::activeSureBtn() { PayPasswordFormLook::activeSureBtn(m_setBtn); }
