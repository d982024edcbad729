#include "RechargeTableViewController.h"

#include "FundsLook.h"

#include "api/P2PFundsService.h"
#include "api/pay/MMMPay.h"
#include "core/NvAppService.h"
#include "core/NvAppSkinColor.h"
#include "platform/Hud.h"
#include "platform/MainQueue.h"
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"
#include "platform/TextField.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "routing/ProductPageJumpMethod.h"
#include "ui/EscrowAuthorization.h"
#include "ui/NVButton.h"
#include "ui/NVCountDownButton.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

RechargeTableViewController::RechargeTableViewController(QObject *parent) : NVRootViewController(parent) {}

void RechargeTableViewController::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    QWidget *root = view();
    FundsLook::paintBackground(root);
    m_form = new QWidget(root);

    m_bankCardButton = new Button(QStringLiteral("请选择银行卡"), m_form);
    m_bankCardButton->setObjectName(QStringLiteral("bankCardButton"));
    m_bankCardButton->setTitleColor(NvAppSkinColor::sharedInstance().labelImportantColor());
    m_bankCardButton->setContentAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_useMoneyLabel = FundsLook::detailLabel(m_form, QStringLiteral("useMoneyLabel"));
    m_mobileLabel = FundsLook::detailLabel(m_form, QStringLiteral("mobileLabel"));

    m_moneyTF = FundsLook::field(QStringLiteral("moneyTF"), {});
    m_moneyTF->setKeyboardType(TextField::KeyboardType::DecimalPad);
    m_codeTF = FundsLook::field(QStringLiteral("codeTF"), QStringLiteral("请输入验证码"));
    m_codeTF->setKeyboardType(TextField::KeyboardType::NumberPad);
    m_getCodeBtn = new NVCountDownButton(m_form);
    m_getCodeBtn->setObjectName(QStringLiteral("getCodeBtn"));
    m_getCodeBtn->setTitle(QStringLiteral("获取验证码"));
    m_getCodeBtn->setTitleColor(Qt::white);
    m_getCodeBtn->setTitleColor(Qt::white, Button::Disabled);
    m_getCodeBtn->setBackgroundColor(NvAppSkinColor::sharedInstance().buttongroundColor());
    m_getCodeBtn->setBackgroundColor(NvAppSkinColor::sharedInstance().buttonDisableGrayColor(), Button::Disabled);
    m_getCodeBtn->setCornerRadius(5);
    m_getCodeBtn->setFixedSize(100, 34);

    m_rechargeButton = new NVButton(QStringLiteral("充值"), m_form);
    m_rechargeButton->setObjectName(QStringLiteral("rechargeButton"));
    m_rechargeButton->setFixedHeight(44);
    m_rechargeButton->setBackgroundColor(NvAppSkinColor::sharedInstance().buttonDisableGrayColor(), Button::Disabled);
    m_rechargeButton->setEnabled(false);
    m_cashInfoLabel = FundsLook::noteLabel(m_form, {});
    m_cashInfoLabel->setObjectName(QStringLiteral("cashInfoLabel"));
    m_recordButton = new Button(QStringLiteral("充值记录"), m_form);
    m_recordButton->setObjectName(QStringLiteral("recordButton"));
    m_recordButton->setTitleColor(NvAppSkinColor::sharedInstance().mainColor());
    m_recordButton->setFixedHeight(30);

    auto *layout = new QVBoxLayout(m_form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(20);
    layout->addWidget(FundsLook::row(m_form, QStringLiteral("银行卡"), m_bankCardButton));
    layout->addSpacing(10);
    layout->addWidget(FundsLook::row(m_form, QStringLiteral("可用余额"), m_useMoneyLabel));
    layout->addSpacing(10);
    layout->addWidget(FundsLook::row(m_form, QStringLiteral("手机号"), m_mobileLabel));
    layout->addSpacing(10);
    layout->addWidget(FundsLook::row(m_form, QStringLiteral("充值金额"), m_moneyTF));
    layout->addSpacing(1);
    auto *codeBox = new QWidget(m_form);
    auto *codeLayout = new QHBoxLayout(codeBox);
    codeLayout->setContentsMargins(0, 0, 0, 0);
    codeLayout->addWidget(m_codeTF, 1);
    codeLayout->addWidget(m_getCodeBtn);
    layout->addWidget(FundsLook::row(m_form, QStringLiteral("验证码"), codeBox));
    layout->addSpacing(30);
    auto *bottom = new QVBoxLayout;
    bottom->setContentsMargins(15, 0, 15, 0);
    bottom->setSpacing(10);
    bottom->addWidget(m_rechargeButton);
    bottom->addWidget(m_cashInfoLabel);
    bottom->addWidget(m_recordButton, 0, Qt::AlignRight);
    layout->addLayout(bottom);
    layout->addStretch();
    // The form scrolls when it is taller than the screen (the branch chooser adds rows).
    auto *scroll = new ScrollView(root);
    scroll->setObjectName(QStringLiteral("formScroll"));
    FundsLook::paintBackground(m_form);
    scroll->setWidget(m_form);
    auto *rootLayout = new QVBoxLayout(root);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->addWidget(scroll);

    m_moneyTF->setPlaceholder(QStringLiteral("请输入充值金额(大于%1元)").arg(kRechargeMoneyMin));
    m_cashInfoLabel->setText(QStringLiteral("温馨提示:若需大额充值，请登录%1 \r\n 使用网银充值。").arg(QString()));
    m_moneyTF->setDelegate(this);

    connect(m_recordButton, &Button::touchUpInside, this, [this] { recordButtonClicked(); });
    connect(m_bankCardButton, &Button::touchUpInside, this, [this] { bankCardButtonClick(); });
    connect(m_getCodeBtn, &Button::touchUpInside, this, [this] { getCode(); });
    connect(m_rechargeButton, &Button::touchUpInside, this, [this] { rechargeButtonClick(); });
}

void RechargeTableViewController::viewWillAppear(bool animated)
{
    NVRootViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    m_moneyTF->setText(QString());
    m_codeTF->setText(QString());
    m_codeTF->setPlaceholder(QStringLiteral("请输入验证码"));
    m_model = RechargeViewModel();
    m_codeDate = QJsonObject();
    m_selectedBankCardModel.reset();
    reloadData();
    MainQueue::after(1.0, this, [this] { requestData(); });
}

void RechargeTableViewController::viewDidAppear(bool animated)
{
    NVRootViewController::viewDidAppear(animated);
    Hud::hide();
}

void RechargeTableViewController::setFormEnabled(bool enabled)
{
    m_form->setEnabled(enabled);
}

void RechargeTableViewController::reloadData()
{
    m_useMoneyLabel->setText(m_model.hasDataModel() ? QStringLiteral("%1元").arg(m_model.useMoneyStr()) : QString());
    if (const std::optional<QString> mobile = m_model.mobilephoneStr())
        m_mobileLabel->setText(*mobile);
    m_bankCardButton->setTitle(m_model.bankList().empty() ? QStringLiteral("请选择银行卡")
                                                          : FundsMoney::cardTitle(m_model.bankList().front()));
}

void RechargeTableViewController::preparationFailed(const NvAppError &error)
{
    m_rechargeButton->setEnabled(false);
    Hud::showError(error.errMessage());
    MainQueue::after(1.0, this, [this] {
        if (NavigationController *navigation = navigationController())
            navigation->pop(true);
    });
}

void RechargeTableViewController::requestData()
{
    Hud::showSpinner();
    setFormEnabled(false);
    QPointer<RechargeTableViewController> self(this);
    P2PFundsService::initRecharge([self](const std::optional<InitRechargeModel> &model, const NvAppError &error) {
        if (!self)
            return;
        Hud::hide();
        self->setFormEnabled(true);
        if (error.errCode() != 1 || !model) {
            self->preparationFailed(error);
            return;
        }
        self->m_model.setDataModel(*model);
        self->m_sessionId = model->sessionId;
        self->m_rechargeButton->setEnabled(true);
        self->reloadData();
    });
}

bool RechargeTableViewController::shouldChangeCharactersInRange(TextField *field, int location, int length,
                                                                const QString &replacement)
{
    if (field != m_moneyTF)
        return true;
    return m_amountRule.accepts(field->text(), location, length, replacement);
}

void RechargeTableViewController::getCode()
{
    if (m_moneyTF->text().isEmpty()) {
        Hud::showError(QStringLiteral("请先输入金额"));
        return;
    }
    // The code is sent for the card that will be charged; without one there is nothing to ask for.
    if (m_model.bankList().empty() || m_model.bankList().front().cardNumber.isEmpty()) {
        Hud::showError(QStringLiteral("没有可选的银行卡"));
        return;
    }
    m_getCodeBtn->setEnabled(false);
    const MyBankCardListItemModel card = m_model.bankList().front();
    m_selectedBankCardModel = card;
    QPointer<RechargeTableViewController> self(this);
    P2PFundsService::sendRechargeSmsWithCardId(card.cardNumber, [self](const std::optional<QJsonObject> &data,
                                                                       const NvAppError &error) {
        if (!self)
            return;
        if (error.errCode() != 1) {
            self->m_getCodeBtn->setEnabled(true);
            return;
        }
        self->m_codeDate = data.value_or(QJsonObject());
        Hud::showSuccess(QStringLiteral("发送成功"));
        const QJsonValue seq = self->m_codeDate.value(QStringLiteral("smsSeq"));
        self->m_codeTF->setPlaceholder(
            QStringLiteral("序号为%1").arg(seq.isDouble() ? QString::number(seq.toInteger()) : seq.toString()));
        self->countDownMethodWith(self->m_getCodeBtn);
    });
}

void RechargeTableViewController::countDownMethodWith(NVCountDownButton *button)
{
    button->setEnabled(false);
    button->countDownChanging([](NVCountDownButton *, int second) { return QStringLiteral("剩余%1秒").arg(second); });
    button->countDownFinished([](NVCountDownButton *b, int) {
        b->setEnabled(true);
        return QStringLiteral("重新获取");
    });
    button->startCountDownWithSecond(kSmsSeconds);
}

void RechargeTableViewController::rechargeButtonClick()
{
    valideUser();
}

void RechargeTableViewController::valideUser()
{
    // Every attempt carries a session made just before it.
    m_rechargeButton->setEnabled(false);
    QPointer<RechargeTableViewController> self(this);
    P2PFundsService::initRecharge([self](const std::optional<InitRechargeModel> &model, const NvAppError &error) {
        if (!self)
            return;
        self->m_rechargeButton->setEnabled(true);
        if (error.errCode() != 1 || !model) {
            self->preparationFailed(error);
            return;
        }
        self->m_model.setDataModel(*model);
        self->m_sessionId = model->sessionId;
        self->reloadData();
        const std::optional<qint64> cents = FundsMoney::centsFromText(self->m_moneyTF->text());
        if (!cents || *cents < kRechargeMoneyMin * 100) {
            Hud::showError(QStringLiteral("充值金额不能小于%1元").arg(kRechargeMoneyMin));
            return;
        }
        if (self->m_codeTF->text().isEmpty()) {
            Hud::showError(QStringLiteral("请输入验证码"));
            return;
        }
        self->doRecharge();
    });
}

void RechargeTableViewController::doRecharge()
{
    const QJsonValue seq = m_codeDate.value(QStringLiteral("smsSeq"));
    const QString smsSeq = seq.isDouble() ? QString::number(seq.toInteger()) : seq.toString();
    // The page needs the code's sequence and the card it was sent for: never open it without them.
    if (smsSeq.isEmpty() || !m_selectedBankCardModel || m_selectedBankCardModel->cardNumber.isEmpty()) {
        Hud::showError(QStringLiteral("请先获取验证码"));
        return;
    }
    const std::optional<qint64> cents = FundsMoney::centsFromText(m_moneyTF->text());
    if (!cents || m_sessionId.isEmpty())
        return;
    const QVariantMap parameters{
        {QStringLiteral("session_id"), m_sessionId},
        {QStringLiteral("money"), NvMoney::plainText(*cents)},
        {QStringLiteral("smsSeq"), smsSeq},
        {QStringLiteral("SmsCode"), m_codeTF->text()},
        {QStringLiteral("cardId"), m_selectedBankCardModel->cardNumber},
        {QStringLiteral("ifweb"), QStringLiteral("1")},
    };
    const QString url =
        NvAppService::sharedInstance().urlForWebView(QStringLiteral("/app/account/doRecharge.html"), parameters);
    ProductPageJumpMethod::jumpToPayWebviewVC(this, url, QStringLiteral("充值"));
}

void RechargeTableViewController::bankCardButtonClick()
{
    TextField::resignAllIn(view());
    // Recharge always charges the first card of the preparation; the button only shows it.
    if (m_model.bankList().empty())
        Hud::showError(QStringLiteral("没有可选的银行卡"));
}

void RechargeTableViewController::recordButtonClicked()
{
    MyAccountPageJumpMethod::jumpToRechargeRecordSegementVCFromVC(this);
}

void RechargeTableViewController::needAuthorizated()
{
    EscrowAuthorization::prompt(this);
}

void RechargeTableViewController::authorizatedNow()
{
    EscrowAuthorization::authorize(this, this);
}

void RechargeTableViewController::normalAlertViewCancelClicked(NormalAlertView *)
{
    NormalAlertView::dismiss(true);
    if (NavigationController *navigation = navigationController())
        navigation->pop(true);
}

void RechargeTableViewController::normalAlertViewOkClicked(NormalAlertView *alert)
{
    const bool prompt = EscrowAuthorization::isPrompt(alert);
    NormalAlertView::dismiss(true);
    TextField::resignAllIn(view());
    if (prompt)
        authorizatedNow();
}

void RechargeTableViewController::paysResult(const QVariantMap &result, qint32 remark)
{
    const bool success = result.value(QStringLiteral("ResultCode")).toInt() == 88;
    if (remark == MMMEventRecharge && success) {
        Hud::showSuccess(QStringLiteral("充值成功"));
        if (NavigationController *navigation = navigationController())
            navigation->pop(true);
        return;
    }
    if (EscrowAuthorization::succeeded(result, remark)) {
        requestData();
        return;
    }
    const QString message = result.value(QStringLiteral("Message")).toString();
    MainQueue::after(0.1, this, [this, message] {
        NormalAlertView::show(true, QString(), QStringLiteral("温馨提示"), message, QString(), QStringLiteral("我知道了"),
                              this);
    });
}
