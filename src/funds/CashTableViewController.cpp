/*
 * Drives the withdraw screen: viewDidLoad builds the scrolling form once, and each viewWillAppear
 * clears it and, half a second later, asks the server for the withdraw preparation, whose answer
 * fills the cards, the branch chooser and the balance. Amount edits, route taps and the withdraw
 * tap go to the CashFormViewModel in m_viewModel, and the controller only applies the answers it
 * returns to the widgets. The withdraw tap ends in a signed web page built from the view model's
 * parameters. The branch chooser's city and branch lists go through listAnswer, which keeps the
 * form disabled behind a spinner until each request answers.
 */
#include "CashTableViewController.h"

#include "core/NSString_FormatNumber.h"
#include "FundsLook.h"

#include "api/P2PFundsService.h"
#include "api/pay/MMMPay.h"
#include "core/NvAppService.h"
#include "core/NvAppSkinColor.h"
#include "platform/Hud.h"
#include "platform/ImageView.h"
#include "platform/MainQueue.h"
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"
#include "platform/Nib.h"
#include "platform/PickerWheel.h"
#include "platform/TextField.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "routing/ProductPageJumpMethod.h"
#include "ui/EscrowAuthorization.h"
#include "ui/NVButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CashTableViewController::CashTableViewController(QObject *parent) : NVRootViewController(parent) {}

namespace {

// Builds one of the two route buttons. selectCashType tells them apart by the tag, and the
// Selected colours (main colour, white title) make showRoute's setSelected visible.
Button *routeButton(QWidget *parent, const char *name, const QString &title, int tag)
{
    const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();
    auto *button = new Button(title, parent);
    button->setObjectName(QLatin1String(name));
    button->setTag(tag);
    button->setFixedSize(96, 30);
    button->setCornerRadius(4);
    button->setTitleColor(skin.labelNormalColor());
    button->setTitleColor(Qt::white, Button::Selected);
    button->setBackgroundColor(skin.viewBackgroundColor());
    button->setBackgroundColor(skin.mainColor(), Button::Selected);
    return button;
}

} // namespace

void CashTableViewController::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    QWidget *root = view();
    FundsLook::paintBackground(root);
    const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();
    m_form = new QWidget(root);

    auto *cardBox = new QWidget(m_form);
    auto *cardLayout = new QHBoxLayout(cardBox);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    m_bankIconImg = new ImageView(cardBox);
    m_bankIconImg->setObjectName(QStringLiteral("bankIconImg"));
    m_bankIconImg->setFixedSize(24, 24);
    m_bankCardButton = new Button(QStringLiteral("请选择银行卡"), cardBox);
    m_bankCardButton->setObjectName(QStringLiteral("bankCardButton"));
    m_bankCardButton->setTitleColor(skin.labelImportantColor());
    m_bankCardButton->setContentAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A bank's long name and the card's tail share the row on the narrowest phone.
    m_bankCardButton->setMinimumFontPixelSize(12);
    cardLayout->addStretch();
    cardLayout->addWidget(m_bankIconImg);
    cardLayout->addWidget(m_bankCardButton, 1);

    m_useMoneyLabel = FundsLook::detailLabel(m_form, QStringLiteral("useMoneyLabel"));
    m_moneyTF = FundsLook::field(QStringLiteral("moneyTF"), QStringLiteral("请输入提现金额"));
    m_moneyTF->setKeyboardType(TextField::KeyboardType::DecimalPad);
    m_fee = FundsLook::detailLabel(m_form, QStringLiteral("fee"));
    // The fee shows the fee of zero cents until reloadData recomputes it from the field's text.
    m_fee->setText(uploadFee(0));

    auto *routeBox = new QWidget(m_form);
    auto *routeLayout = new QHBoxLayout(routeBox);
    routeLayout->setContentsMargins(0, 0, 0, 0);
    m_routFlagN = routeButton(routeBox, "routFlagN", QStringLiteral("实时提现"), kRealTimeTag);
    // The large-amount button only needs a tag other than kRealTimeTag, because selectCashType
    // treats every other tag as the large-amount route.
    m_routFlagY = routeButton(routeBox, "routFlagY", QStringLiteral("大额提现"), kRealTimeTag + 1);
    routeLayout->addStretch();
    routeLayout->addWidget(m_routFlagN);
    routeLayout->addWidget(m_routFlagY);

    m_cashBankView = new CashBankView(m_form);
    m_cashBankView->setSuperVC(this);
    m_cashBankView->setDelegate(this);
    m_branchSection = new QWidget(m_form);
    m_branchSection->setObjectName(QStringLiteral("branchSection"));
    auto *branchLayout = new QVBoxLayout(m_branchSection);
    branchLayout->setContentsMargins(0, 0, 0, 0);
    branchLayout->setSpacing(0);
    auto *branchTitle = FundsLook::noteLabel(m_branchSection, QStringLiteral("大额提现需选择开户支行，资金经人民银行大额系统划转。"));
    branchTitle->setContentsMargins(15, 10, 15, 8);
    branchLayout->addWidget(branchTitle);
    branchLayout->addWidget(m_cashBankView);
    m_branchSection->setFixedHeight(226 - 10);
    // Hidden until the large-amount route is chosen, because reloadData ties its visibility to
    // isOpenBranch.
    m_branchSection->setVisible(false);

    m_cashButton = new NVButton(QStringLiteral("提现"), m_form);
    m_cashButton->setObjectName(QStringLiteral("cashButton"));
    m_cashButton->setFixedHeight(44);
    m_recordButton = new Button(QStringLiteral("提现记录"), m_form);
    m_recordButton->setObjectName(QStringLiteral("recordButton"));
    m_recordButton->setTitleColor(skin.mainColor());
    m_recordButton->setFixedHeight(30);

    auto *layout = new QVBoxLayout(m_form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(10);
    auto *cardRow = FundsLook::row(m_form, QStringLiteral("银行卡"), cardBox);
    layout->addWidget(cardRow);
    layout->addSpacing(10);
    layout->addWidget(FundsLook::row(m_form, QStringLiteral("可用余额"), m_useMoneyLabel));
    layout->addSpacing(10);
    layout->addWidget(FundsLook::row(m_form, QStringLiteral("提现金额"), m_moneyTF));
    layout->addSpacing(10);
    layout->addWidget(FundsLook::row(m_form, QStringLiteral("手续费"), m_fee));
    layout->addSpacing(10);
    layout->addWidget(FundsLook::row(m_form, QStringLiteral("提现方式"), routeBox));
    layout->addSpacing(10);
    layout->addWidget(m_branchSection);
    auto *bottom = new QVBoxLayout;
    bottom->setContentsMargins(15, 10, 15, 0);
    bottom->setSpacing(8);
    bottom->addWidget(FundsLook::noteLabel(m_form, QStringLiteral("实时提现单笔不超过银行卡的实时限额，超出部分请使用大额提现。")));
    bottom->addWidget(m_cashButton);
    bottom->addWidget(m_recordButton, 0, Qt::AlignRight);
    layout->addLayout(bottom);
    layout->addStretch();
    // The form scrolls when it is taller than the screen (the branch chooser adds rows).
    auto *scroll = new ScrollView(root);
    scroll->setObjectName(QStringLiteral("formScroll"));
    // The form inside the scroll view is painted with the same background as the root.
    FundsLook::paintBackground(m_form);
    scroll->setWidget(m_form);
    auto *rootLayout = new QVBoxLayout(root);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->addWidget(scroll);

    // Every keystroke in the amount field is first filtered by shouldChangeCharactersInRange
    // through this delegate, and each edit then reaches textFieldDidChange.
    m_moneyTF->setDelegate(this);
    connect(m_moneyTF, &TextField::editingChanged, this, [this] { textFieldDidChange(); });
    connect(m_bankCardButton, &Button::touchUpInside, this, [this] { bankCardButtonClick(); });
    connect(m_routFlagN, &Button::touchUpInside, this, [this] { selectCashType(m_routFlagN); });
    connect(m_routFlagY, &Button::touchUpInside, this, [this] { selectCashType(m_routFlagY); });
    connect(m_recordButton, &Button::touchUpInside, this, [this] { recordButtonClick(); });
    connect(m_cashButton, &Button::touchUpInside, this, [this] { cashButtonClick(); });
}

void CashTableViewController::viewWillAppear(bool animated)
{
    NVRootViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    // Each appearance starts the form over (no card, the real-time route,
    // the branch chooser hidden): a picker opened on the form as it was
    // closes as its cancel.
    contentReplaced();
    m_moneyTF->setText(QString());
    m_selectIndex = 0;
    m_viewModel.reset();
    m_bankCardButton->setTitle(QStringLiteral("请选择银行卡"));
    // m_payView is a QPointer, so it turns null once the previous view is really deleted or
    // destroyed elsewhere.
    if (m_payView)
        m_payView->deleteLater();
    const QList<QObject *> objects = Nib::load(PayPasswordView::nibName(), this);
    // The nib's last object is taken as the password view. When the nib yields nothing, or its
    // last object is of another type, m_payView is null and the setup below is skipped.
    m_payView = objects.isEmpty() ? nullptr : qobject_cast<PayPasswordView *>(objects.last());
    if (m_payView) {
        m_payView->setDelegate(this);
        // Kept ready, never shown: owned by the screen's view.
        m_payView->setParent(view());
        m_payView->hide();
    }
    showRoute();
    // reloadData runs now, before the delayed request, so it shows the balance of the previous
    // preparation (kept by reset) or, on the first appearance, the unknown figure.
    MainQueue::after(0.5, this, [this] { requestData(); });
    reloadData();
}

// Refreshes what depends on state rather than on one event: the balance, the fee of the field's
// current text, and the branch section, which is shown only on the large-amount route.
void CashTableViewController::reloadData()
{
    m_useMoneyLabel->setText(model() ? model()->useMoneyText() : FormatNumber::unknownFigure());
    m_fee->setText(CashFormViewModel::feeText(m_moneyTF->text()));
    m_branchSection->setVisible(m_viewModel.isOpenBranch());
}

void CashTableViewController::showRoute()
{
    // Exactly one of the two buttons is selected, following isOpenBranch.
    m_routFlagN->setSelected(!m_viewModel.isOpenBranch());
    m_routFlagY->setSelected(m_viewModel.isOpenBranch());
}

void CashTableViewController::setFormEnabled(bool enabled)
{
    // Disabling m_form disables all of its child widgets, so taps and edits are ignored while a
    // request runs.
    m_form->setEnabled(enabled);
}

void CashTableViewController::requestData()
{
    Hud::showSpinner();
    setFormEnabled(false);
    // The answer may arrive after the screen is destroyed. self is then null and the answer is
    // dropped.
    QPointer<CashTableViewController> self(this);
    P2PFundsService::initCash([self](const std::optional<InitCashModel> &model, const NvAppError &error) {
        if (!self)
            return;
        Hud::hide();
        self->setFormEnabled(true);
        // Only errCode 1 with a model counts as success. Anything else shows the server's message
        // and pops the screen one second later.
        if (error.errCode() != 1 || !model) {
            Hud::showError(error.errMessage());
            MainQueue::after(1.0, self, [self] {
                if (NavigationController *navigation = self->navigationController())
                    navigation->pop(true);
            });
            return;
        }
        // The cards and the branch chooser's lists are replaced: a picker
        // still showing the old ones closes as its cancel first.
        self->contentReplaced();
        self->m_viewModel.setModel(*model);
        // The first card is chosen by default. With no cards, the button keeps its "请选择银行卡" title.
        if (!self->m_viewModel.model()->bankList.empty())
            self->setBankCardButtonTittle(0);
        self->m_cashBankView->setModel(*model);
        self->reloadData();
    });
}

void CashTableViewController::setBankCardButtonTittle(int row)
{
    // chooseCard refuses a row outside the card list, and the button and icon then stay as they
    // are.
    if (!m_viewModel.chooseCard(row))
        return;
    const MyBankCardListItemModel &card = *m_viewModel.selectBankCard();
    m_bankCardButton->setTitle(FundsMoney::cardTitle(card));
    m_bankIconImg->setImageUrl(QUrl(card.logoPicUrl));
}

void CashTableViewController::bankCardButtonClick()
{
    // Closes any open keyboard before the picker shows.
    TextField::resignAllIn(view());
    // Reset so that confirming without moving the wheel chooses the first row.
    m_selectIndex = 0;
    m_cardPicker = PickerView::initWithDelegate(this, {m_viewModel.cardTitles()});
    if (!m_cardPicker)
        return;
    // Each wheel move chooses the card at once and remembers the row for the confirm button.
    connect(m_cardPicker->pickerView(), &PickerWheel::didSelectRow, this, [this](int row, int) {
        m_selectIndex = row;
        setBankCardButtonTittle(row);
    });
    m_cardPicker->showInViewController(this);
}

void CashTableViewController::pickerViewClickAtIndex(PickerView *picker)
{
    // Confirm applies the remembered row again; without a preparation or with an empty card list
    // it does nothing.
    if (picker && picker->index() == PickerView::kConfirmTag && model() && !model()->bankList.empty())
        setBankCardButtonTittle(m_selectIndex);
}

bool CashTableViewController::shouldChangeCharactersInRange(TextField *field, int location, int length,
                                                            const QString &replacement)
{
    if (field != m_moneyTF)
        return true;
    // Only the amount field is filtered. m_amountRule decides from the current text, the replaced
    // range and the new characters.
    return m_amountRule.accepts(field->text(), location, length, replacement);
}

void CashTableViewController::textFieldDidChange()
{
    // The steps run in order: write the capped text, restart the branch picker, redraw on a route
    // switch, then set the fee, which the view model computed for the text now in the field.
    const CashFormViewModel::AmountChange change = m_viewModel.amountChanged(m_moneyTF->text());
    if (change.text)
        m_moneyTF->setText(*change.text);
    if (change.branchCleared)
        m_cashBankView->initData();
    if (change.routeChanged) {
        showRoute();
        reloadData();
        // The field takes focus again, so typing goes on after the form redraws on the new route.
        m_moneyTF->becomeFirstResponder();
    }
    m_fee->setText(change.fee);
}

void CashTableViewController::selectCashType(Button *sender)
{
    TextField::resignAllIn(view());
    const CashFormViewModel::RouteChange change = sender->tag() == kRealTimeTag
                                                      ? m_viewModel.selectRealTime(m_moneyTF->text())
                                                      : m_viewModel.selectLargeAmount();
    // A refusal only shows its error, and the route stays as it was.
    if (!change.message.isEmpty()) {
        Hud::showError(change.message);
        return;
    }
    // Tapping the route already chosen changes nothing and redraws nothing.
    if (!change.changed)
        return;
    showRoute();
    if (change.branchCleared)
        m_cashBankView->initData();
    reloadData();
}

void CashTableViewController::cashButtonClick()
{
    const CashFormViewModel::CashCheck check = m_viewModel.cashCheck(m_moneyTF->text());
    // The Nothing outcome (no preparation yet) makes the tap do nothing. Proceed goes on without a
    // password.
    if (check.outcome == CashFormViewModel::CashOutcome::Message)
        Hud::showError(check.message);
    else if (check.outcome == CashFormViewModel::CashOutcome::Proceed)
        DoCashActionWithPwd(std::nullopt);
}

void CashTableViewController::DoCashActionWithPwd(const std::optional<QString> &payPassword)
{
    std::optional<QVariantMap> parameters = m_viewModel.cashParameters(m_moneyTF->text(), payPassword);
    // No parameters (no card, or no positive amount) means the tap silently does nothing.
    if (!parameters)
        return;
    qDebug("branchNo=%s,,,,routFlag=%s", qPrintable(m_viewModel.branchNo().value_or(QString())),
           qPrintable(m_viewModel.routFlag()));
    const QString url = NvAppService::sharedInstance().urlForWebView(QStringLiteral("/app/account/doCash.html"), *parameters);
    ProductPageJumpMethod::jumpToPayWebviewVC(this, url, QStringLiteral("提现"), QStringLiteral("提现记录"));
}

void CashTableViewController::payPasswordViewFinish(const QString &password)
{
    // An empty password only shows an error and sends nothing.
    if (password.isEmpty()) {
        Hud::showError(QStringLiteral("请输入交易密码"));
        return;
    }
    DoCashActionWithPwd(password);
}

void CashTableViewController::forgetPayPwdButton()
{
    forgetPayPwd();
}

void CashTableViewController::forgetPayPwd()
{
    MyAccountPageJumpMethod::jumpToForgetPayPasswordVCFromVC(this);
}

void CashTableViewController::recordButtonClick()
{
    MyAccountPageJumpMethod::jumpToRechargeRecordSegementVCFromVC(this);
}

void CashTableViewController::needAuthorizated()
{
    EscrowAuthorization::prompt(this);
}

void CashTableViewController::authorizatedNow()
{
    EscrowAuthorization::authorize(this, this);
}

void CashTableViewController::normalAlertViewCancelClicked(NormalAlertView *)
{
    // Cancelling an alert also leaves the withdraw screen.
    NormalAlertView::dismiss(true);
    if (NavigationController *navigation = navigationController())
        navigation->pop(true);
}

void CashTableViewController::normalAlertViewOkClicked(NormalAlertView *alert)
{
    // Only the authorization prompt leads on to authorizing; any other alert is just closed.
    const bool prompt = EscrowAuthorization::isPrompt(alert);
    NormalAlertView::dismiss(true);
    TextField::resignAllIn(view());
    if (prompt)
        authorizatedNow();
}

void CashTableViewController::paysResult(const QVariantMap &result, qint32 remark)
{
    // The cash event entry carries the success text and a callback that fetches the preparation
    // again, so the balance and cards refresh when handleResult runs it.
    EscrowAuthorization::handleResult(this, result, remark,
                                      {MMMEventCash, QStringLiteral("提现成功"), [this] { requestData(); }});
}

void CashTableViewController::getBankCityWithProvince(const QString &provinceCode, ListCompletion completion)
{
    // An empty province sends no request, and the completion is never called.
    if (provinceCode.isEmpty())
        return;
    P2PFundsService::getCityListWithProvince(provinceCode, listAnswer(std::move(completion)));
}

void CashTableViewController::getBankListBranchListWithCity(const QString &cityCode, const QString &bankType,
                                                            ListCompletion completion)
{
    P2PFundsService::getBankListByCityAndBankTypeWithCity(cityCode, bankType, listAnswer(std::move(completion)));
}

// The picker's lists: the form waits behind the spinner; the answer's "list",
// or nothing when the request failed (its message is shown already).
Facade::PayloadCompletion CashTableViewController::listAnswer(ListCompletion completion)
{
    Hud::showSpinner();
    setFormEnabled(false);
    QPointer<CashTableViewController> self(this);
    return [self, completion](const std::optional<QJsonObject> &data, const NvAppError &error) {
        if (!self)
            return;
        Hud::hide();
        self->setFormEnabled(true);
        // Any errCode other than 1 gives the picker nothing.
        if (error.errCode() != 1) {
            completion(std::nullopt);
            return;
        }
        // A missing payload or a missing "list" key gives an empty array, not a failure.
        completion(data.value_or(QJsonObject()).value(QStringLiteral("list")).toArray());
    };
}
