/*
 * Runs the quick-recharge screen. viewDidLoad builds the scrollable form and wires its buttons;
 * each viewWillAppear clears the fields and the RechargeFormViewModel and asks for a fresh
 * preparation one second later, and every answer is stored in m_viewModel and redrawn through
 * reloadData. The order the code requires is getCode (codeCheck, an SMS for the card from
 * takeCodeCard, then a countdown), then the recharge button, which fetches a new preparation
 * before rechargeCheck and doRecharge build the signed page's URL. Server callbacks hold a
 * QPointer and do nothing once the controller is gone, and a failed preparation shows its error
 * and pops the screen.
 */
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
    // Stays disabled until a preparation arrives; the success branch of requestData enables it.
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
    // The form is painted as well because the scroll area shows the form widget, not the root.
    FundsLook::paintBackground(m_form);
    scroll->setWidget(m_form);
    auto *rootLayout = new QVBoxLayout(root);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->addWidget(scroll);

    m_moneyTF->setPlaceholder(QStringLiteral("请输入充值金额(大于%1元)").arg(kRechargeMoneyMin));
    m_cashInfoLabel->setText(QStringLiteral("温馨提示:若需大额充值，请登录%1 \r\n 使用网银充值。").arg(QString()));
    // Routes every edit of the amount field through shouldChangeCharactersInRange.
    m_moneyTF->setDelegate(this);

    // Each connection uses this as its context object, so Qt disconnects it when the controller is
    // destroyed.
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
    // Every appearance starts clean: both fields and the code placeholder are reset and the view
    // model drops its session, card and code, so reloadData draws the empty state until the
    // delayed requestData answers.
    m_moneyTF->setText(QString());
    m_codeTF->setText(QString());
    m_codeTF->setPlaceholder(QStringLiteral("请输入验证码"));
    m_viewModel.reset();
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
    // Disabling m_form disables all of its child widgets, so nothing can be typed or tapped while
    // a preparation is in flight.
    m_form->setEnabled(enabled);
}

void RechargeTableViewController::reloadData()
{
    const RechargeViewModel &model = m_viewModel.model();
    // The balance text falls back to an unknown figure before a preparation; the mobile label
    // keeps its previous text when the model has no number.
    m_useMoneyLabel->setText(model.useMoneyText());
    if (const std::optional<QString> mobile = model.mobilephoneStr())
        m_mobileLabel->setText(*mobile);
    // Shows the first card of the preparation, the card a recharge charges, or the choose prompt
    // when there are no cards.
    m_bankCardButton->setTitle(model.bankList().empty() ? QStringLiteral("请选择银行卡")
                                                        : FundsMoney::cardTitle(model.bankList().front()));
}

void RechargeTableViewController::preparationFailed(const NvAppError &error)
{
    // The button is disabled and the error shown at once; one second later the navigation
    // controller is looked up again, and the screen pops only if it is still in one.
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
        // The spinner is hidden and the form re-enabled whatever the outcome; success needs
        // errCode 1 and a model, and then replaces the session and cards and enables the recharge
        // button.
        Hud::hide();
        self->setFormEnabled(true);
        if (error.errCode() != 1 || !model) {
            self->preparationFailed(error);
            return;
        }
        self->m_viewModel.setDataModel(*model);
        self->m_rechargeButton->setEnabled(true);
        self->reloadData();
    });
}

bool RechargeTableViewController::shouldChangeCharactersInRange(TextField *field, int location, int length,
                                                                const QString &replacement)
{
    // Only the amount field is filtered; every other field accepts any change.
    if (field != m_moneyTF)
        return true;
    return m_amountRule.accepts(field->text(), location, length, replacement);
}

void RechargeTableViewController::getCode()
{
    // The checks run before any request; a failed check shows its message and leaves the code
    // button enabled.
    const RechargeFormViewModel::Check check = m_viewModel.codeCheck(m_moneyTF->text());
    if (!check.passed()) {
        Hud::showError(check.message);
        return;
    }
    // Disabled while the SMS is in flight: a failed send re-enables it, while a successful one
    // hands it to the countdown, which keeps it disabled.
    m_getCodeBtn->setEnabled(false);
    // takeCodeCard also keeps this card as the one the recharge charges, even if the send then
    // fails.
    const MyBankCardListItemModel card = m_viewModel.takeCodeCard();
    QPointer<RechargeTableViewController> self(this);
    P2PFundsService::sendRechargeSmsWithCardId(card.cardNumber, [self](const std::optional<QJsonObject> &data,
                                                                       const NvAppError &error) {
        if (!self)
            return;
        if (error.errCode() != 1) {
            self->m_getCodeBtn->setEnabled(true);
            return;
        }
        // An answer without data is stored as an empty object.
        self->m_viewModel.codeSent(data.value_or(QJsonObject()));
        Hud::showSuccess(QStringLiteral("发送成功"));
        self->m_codeTF->setPlaceholder(self->m_viewModel.codePlaceholder());
        self->countDownMethodWith(self->m_getCodeBtn);
    });
}

void RechargeTableViewController::countDownMethodWith(NVCountDownButton *button)
{
    button->setEnabled(false);
    // The changing callback returns the button's text on each tick; the finished callback
    // re-enables the button and returns the retry title.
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
    // Each attempt fetches a new preparation, and the amount and code are checked against the
    // fields' text only when it arrives; the button is re-enabled as soon as the answer comes.
    P2PFundsService::initRecharge([self](const std::optional<InitRechargeModel> &model, const NvAppError &error) {
        if (!self)
            return;
        self->m_rechargeButton->setEnabled(true);
        if (error.errCode() != 1 || !model) {
            self->preparationFailed(error);
            return;
        }
        self->m_viewModel.setDataModel(*model);
        self->reloadData();
        const RechargeFormViewModel::Check check =
            RechargeFormViewModel::rechargeCheck(self->m_moneyTF->text(), self->m_codeTF->text());
        if (!check.passed()) {
            Hud::showError(check.message);
            return;
        }
        self->doRecharge();
    });
}

void RechargeTableViewController::doRecharge()
{
    const RechargeFormViewModel::Page page = m_viewModel.rechargeParameters(m_moneyTF->text(), m_codeTF->text());
    // A message is shown whenever one is present, and the page opens whenever parameters are
    // present, so both can happen for one tap.
    if (!page.message.isEmpty())
        Hud::showError(page.message);
    if (!page.parameters)
        return;
    // The fixed page path and the parameters are turned into the web view URL by NvAppService.
    const QString url =
        NvAppService::sharedInstance().urlForWebView(QStringLiteral("/app/account/doRecharge.html"), *page.parameters);
    ProductPageJumpMethod::jumpToPayWebviewVC(this, url, QStringLiteral("充值"), QStringLiteral("充值记录"));
}

void RechargeTableViewController::bankCardButtonClick()
{
    // Closes any keyboard first; no chooser opens, and with no cards the user only sees an error.
    TextField::resignAllIn(view());
    // Recharge always charges the first card of the preparation; the button only shows it.
    if (m_viewModel.model().bankList().empty())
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
    // Cancelling the alert dismisses it and leaves the recharge screen.
    NormalAlertView::dismiss(true);
    if (NavigationController *navigation = navigationController())
        navigation->pop(true);
}

void RechargeTableViewController::normalAlertViewOkClicked(NormalAlertView *alert)
{
    // The alert is classified before it is dismissed; only the authorization prompt leads on to
    // authorizing, while any other OK just dismisses and closes the keyboard.
    const bool prompt = EscrowAuthorization::isPrompt(alert);
    NormalAlertView::dismiss(true);
    TextField::resignAllIn(view());
    if (prompt)
        authorizatedNow();
}

void RechargeTableViewController::paysResult(const QVariantMap &result, qint32 remark)
{
    // On success the recharge message is shown and requestData fetches a new preparation,
    // refreshing the balance; a failure is shown as an alert, with this controller as the alert's
    // delegate.
    EscrowAuthorization::handleResult(this, result, remark,
                                      {MMMEventRecharge, QStringLiteral("充值成功"), [this] { requestData(); },
                                       EscrowAuthorization::ResultHandling::Failure::Alert, this});
}
