/*
 * Runs the purchase screen. viewDidLoad builds the tender table and the busy indicator, and reads
 * the target id from the "detailBorrowId" scene context. Each time the screen is about to appear,
 * initTender sends the preparing call for a product or a claim. applyPrepared stores the session
 * id, builds or updates the view model, and for products asks for the up-rate profit. The tender
 * form's callbacks lead through the confirm card and the password view to sureToBuyMethodWithPwd,
 * which builds the signed purchase URL and opens the pay page. Alert OK presses are routed by tag.
 */
#include "PurchaseProductsVC.h"

#include "api/P2PFundsService.h"
#include "api/pay/MMMPay.h"
#include "core/NvAppService.h"
#include "core/NvSceneContext.h"
#include "platform/ActivityIndicator.h"
#include "platform/Hud.h"
#include "platform/Nib.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "routing/ProductPageJumpMethod.h"
#include "ui/EscrowAuthorization.h"


namespace {

// Alert tags. normalAlertViewOkClicked compares them to tell which prompt was confirmed.
const QString kSetPayPwdTag = QStringLiteral("设置交易密码");
const QString kRechargeTag = QStringLiteral("账户余额不足");

} // namespace

PurchaseProductsVC::PurchaseProductsVC(QObject *parent) : NVRootViewController(parent) {}

PurchaseProductsVC::~PurchaseProductsVC()
{
    // The QPointer is null if the password view is already gone, so it is deleted only when it
    // still exists.
    if (m_payPasswordView)
        m_payPasswordView->deleteLater();
}

void PurchaseProductsVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    m_tableView = new TenderTableView(view());
    m_tableView->setTenderDelegate(this);
    m_tableView->setProductType(m_moduleType);
    m_tableView->setGeometry(view()->rect());
    m_tableView->show();

    m_indicatorView = new ActivityIndicator(view());
    m_indicatorView->setObjectName(QStringLiteral("indicatorView"));
    m_indicatorView->setColor(Qt::gray);
    m_indicatorView->setHidesWhenStopped(true);

    m_tranferModel = std::make_shared<SelectCouponsTransferModel>();
    if (auto context = NvSceneContext::findContextWithId(QStringLiteral("detailBorrowId"))) {
        m_produlistId = context->stringForKey(QStringLiteral("detailBorrowId"));
        m_request.uuid = m_produlistId;
        // For a claim, detailBorrowId becomes the request's id and the uuid comes from "bonduuid".
        // For a product, detailBorrowId is the uuid and id is left unset.
        if (m_moduleType == 1) {
            m_request.id = m_produlistId;
            m_request.uuid = context->stringForKey(QStringLiteral("bonduuid"));
        }
        context->close();
    } else {
        qWarning("PurchaseProductsVC: opened without the product to buy");
    }
}

void PurchaseProductsVC::viewDidLayoutSubviews()
{
    NVRootViewController::viewDidLayoutSubviews();
    if (!m_tableView)
        return;
    m_tableView->setGeometry(view()->rect());
    // A 20 by 20 indicator centred in the view.
    m_indicatorView->setGeometry(view()->width() / 2 - 10, view()->height() / 2 - 10, 20, 20);
}

void PurchaseProductsVC::viewWillAppear(bool animated)
{
    NVRootViewController::viewWillAppear(animated);
    // The purchase is prepared again on every appearance, so each visit gets a fresh sessionId and
    // fresh form data.
    initTender();
}

void PurchaseProductsVC::initTender()
{
    if (m_produlistId.isEmpty()) {
        Hud::showError(QStringLiteral("产品不存在"));
        return;
    }
    m_indicatorView->startAnimating();
    m_indicatorView->raise();
    // Each call takes a new serial. If two calls are in flight, only the answer whose serial still
    // equals m_prepareSerial is applied. The QPointer also drops answers that arrive after the
    // screen is destroyed.
    const quint64 serial = ++m_prepareSerial;
    QPointer<PurchaseProductsVC> self(this);
    auto fresh = [self, serial] { return self && serial == self->m_prepareSerial; };
    if (m_moduleType == 0) {
        P2PFundsService::initTenderWithID(m_produlistId, [self, fresh](const std::optional<InitTenderModel> &model, const NvAppError &error) {
            if (fresh())
                self->applyPrepared(model, std::nullopt, error);
        });
    } else {
        P2PFundsService::initInitCreditAssignmentWithID(m_produlistId, [self, fresh](const std::optional<InitCreditAssignmentModel> &model, const NvAppError &error) {
            if (fresh())
                self->applyPrepared(std::nullopt, model, error);
        });
    }
}

void PurchaseProductsVC::applyPrepared(const std::optional<InitTenderModel> &product,
                                       const std::optional<InitCreditAssignmentModel> &claim, const NvAppError &error)
{
    // Stopped before the checks, so the indicator also stops on a failed or unmapped answer.
    m_indicatorView->stopAnimating();
    // A failure has been shown already; data that did not map leave the form
    // as it is.
    if (error.errCode() != 1 || (!product && !claim))
        return;
    m_request.sessionId = product ? product->sessionId : claim->sessionId;
    // Built once from the first answer. Later answers update the same object in place, and
    // loadViewModel is handed that object's address.
    if (!m_viewModel)
        m_viewModel = product ? TenderTableViewModel::initViewModel(*product) : TenderTableViewModel::initViewWithBondModel(*claim);
    else if (product)
        m_viewModel->setModel(*product);
    else
        m_viewModel->setBondModel(*claim);
    // The up-rate profit is only asked for a product whose selected up-rate is above zero.
    if (product && m_viewModel->selectUpRate() > 0)
        uploadUpRate();
    m_tableView->loadViewModel(&*m_viewModel);
}

void PurchaseProductsVC::uploadUpRate()
{
    if (!m_viewModel || !m_viewModel->model())
        return;
    const InitTenderModel &m = *m_viewModel->model();
    // A separate serial, so only the latest profit request updates the label. Older answers are
    // ignored.
    const quint64 serial = ++m_upRateSerial;
    QPointer<PurchaseProductsVC> self(this);
    P2PFundsService::upRateInterestJsonWithApr(
        m.apr, m_viewModel->selectUpRate(), m.timeLimit, double(m_viewModel->inputWholeYuan()), m.repayType.value_or(QString()),
        m.timeType, [self, serial](const std::optional<QJsonObject> &data, const NvAppError &error) {
            // Drops the answer if the screen is gone, a newer request was sent, the call failed,
            // there is no data, or there is no view model.
            if (!self || serial != self->m_upRateSerial || error.errCode() != 1 || !data || !self->m_viewModel)
                return;
            const QJsonValue value = data->value(QStringLiteral("upinterest"));
            self->m_viewModel->setUpRateProfit(TenderTableViewModel::upRateProfitText(value));
            self->m_tableView->loadUpsuProfitMoney();
        });
}

void PurchaseProductsVC::tenderSelectCoupons(const CouponRowList &coupons, qint64 couponsType, qint64 enableSelectCents,
                                             qint64 canSelectMaxCents)
{
    const auto context = CouponsListVC::contextFor(couponsType);
    // If the coupon type has no scene context, or nothing is prepared yet, nothing is opened.
    if (!context || !m_viewModel)
        return;
    m_tranferModel->type = 0;
    m_tranferModel->couponsType = couponsType;
    m_tranferModel->selectedArray = coupons;
    m_tranferModel->enableSelectCents = enableSelectCents;
    m_tranferModel->selectRedCouponsMaxCents = canSelectMaxCents;
    // The QVariant holds a copy of the shared pointer, so the coupon list and this screen refer to
    // the same transfer object.
    NvSceneContext::contextWithId(context->first)->setObject(QVariant::fromValue(m_tranferModel), context->second);
    ProductPageJumpMethod::jumpToCouponsListFromVC(this, couponsType, m_viewModel->inputWholeYuan());
}

void PurchaseProductsVC::tenderProductMoney(const QString &money, const std::optional<QString> &directionPwd)
{
    TextField::resignAllIn(view());
    m_request.money = money;
    m_request.pwd = directionPwd;
    // Claims, and products without a prepared view model, skip the confirm card and go straight to
    // the purchase page with no password.
    if (m_moduleType == 1 || !m_viewModel) {
        sureToBuyMethodWithPwd(std::nullopt);
        return;
    }
    auto *card = new ConfirmToInvestView;
    card->title = QStringLiteral("支付确认");
    card->needShowExtraInfo = true;
    card->redCents = m_viewModel->selectCouponsCents();
    card->experienceCents = m_viewModel->selectExperienceCouponsCents();
    card->uprateAmount = m_viewModel->selectUpRate();
    card->payCents = m_viewModel->inputCents();
    // The confirmed amount is the input minus the red coupons. For example, 100000 cents input
    // with 5000 cents of coupons gives inputCents 95000, while payCents stays 100000.
    card->inputCents = m_viewModel->inputCents() - m_viewModel->selectCouponsCents();
    card->showConfirmViewWithController(this);
}

void PurchaseProductsVC::sureToInputPayPwd(const std::optional<QString> &payPassword)
{
    if (payPassword) {
        sureToBuyMethodWithPwd(payPassword);
        return;
    }
    // Without a password from the card, the password view is asked for one instead.
    askPayPassword();
}

void PurchaseProductsVC::askPayPassword()
{
    if (!m_payPasswordView) {
        const QList<QObject *> objects = Nib::load(PayPasswordView::nibName(), this);
        // The password view is loaded from its nib once, taken as the nib's last object, and
        // reused afterwards.
        m_payPasswordView = objects.isEmpty() ? nullptr : qobject_cast<PayPasswordView *>(objects.last());
    }
    if (!m_payPasswordView) {
        // If the nib yields no PayPasswordView, the purchase goes on without a password.
        sureToBuyMethodWithPwd(std::nullopt);
        return;
    }
    m_payPasswordView->setDelegate(this);
    m_payPasswordView->initPayPasswordViewNeedShowExtraInfo(false, true);
}

void PurchaseProductsVC::payPasswordViewFinish(const QString &password)
{
    sureToBuyMethodWithPwd(password);
}

void PurchaseProductsVC::forgetPayPwdButton()
{
    MyAccountPageJumpMethod::jumpToForgetPayPasswordVCFromVC(this);
}

void PurchaseProductsVC::forgetPayPwd()
{
    MyAccountPageJumpMethod::jumpToForgetPayPasswordVCFromVC(this);
}

void PurchaseProductsVC::sureToBuyMethodWithPwd(const std::optional<QString> &payPassword)
{
    // An empty password is sent as none.
    m_request.paypwd = payPassword && !payPassword->isEmpty() ? payPassword : std::nullopt;
    if (m_viewModel) {
        m_request.red_ids = m_viewModel->useRedCouponsString();
        m_request.up_rate_id = m_viewModel->useUpRateCouponsString();
        m_request.experience_ids = m_viewModel->useExperienceCouponsString();
    }
    // Products use the invest page and claims use the bond page. The URL is signed over the
    // request's doInvestPost parameters.
    const QString path = m_moduleType == 0 ? QStringLiteral("/app/invest/doInvest.html") : QStringLiteral("/app/bond/doBond.html");
    const QString pageUrl = NvAppService::sharedInstance().urlForWebView(path, m_request.doInvestPost());
    // The password goes to the page's request only: the screen does not keep it.
    m_request.paypwd.reset();
    ProductPageJumpMethod::jumpToPayWebviewVC(this, pageUrl, QStringLiteral("支付"), QStringLiteral("投资记录"));
}

void PurchaseProductsVC::needSetPayPwd()
{
    NormalAlertView::show(true, kSetPayPwdTag, QStringLiteral("温馨提示"), QStringLiteral("您尚未设置交易密码"),
                          QStringLiteral("取消"), QStringLiteral("设置"), this);
}

void PurchaseProductsVC::needRechargeMoney()
{
    NormalAlertView::show(true, kRechargeTag, QStringLiteral("温馨提示"), QStringLiteral("您的账户余额不足，请先充值"),
                          QStringLiteral("取消"), QStringLiteral("充值"), this);
}

void PurchaseProductsVC::needAuthorizated()
{
    EscrowAuthorization::prompt(this);
}

void PurchaseProductsVC::normalAlertViewOkClicked(NormalAlertView *alert)
{
    // The tag and the escrow check are read before the alert is dismissed.
    const QString tag = alert ? alert->tag() : QString();
    const bool authorise = EscrowAuthorization::isPrompt(alert);
    NormalAlertView::dismiss(true);
    TextField::resignAllIn(view());
    // The trading-password tag is tested first, then recharge. The escrow prompt is only acted on
    // when neither tag matches.
    if (tag == kSetPayPwdTag)
        MyAccountPageJumpMethod::jumpToManagePwdVCFromVC(this);
    else if (tag == kRechargeTag)
        MyAccountPageJumpMethod::jumpToRechargeTableViewControllerFromVC(this);
    else if (authorise)
        EscrowAuthorization::authorize(this, this);
}

void PurchaseProductsVC::normalAlertViewCancelClicked(NormalAlertView *)
{
    NormalAlertView::dismiss(true);
}

void PurchaseProductsVC::paysResult(const QVariantMap &result, qint32 remark)
{
    // A successful invest result shows "投资成功" and prepares the purchase again, which refreshes the
    // session and the form.
    EscrowAuthorization::handleResult(this, result, remark,
                                      {MMMEventInvest, QStringLiteral("投资成功"), [this] { initTender(); }});
}
