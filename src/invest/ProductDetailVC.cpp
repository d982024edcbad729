/*
 * Runs the detail screen. viewDidLoad builds the detail table and the invest bar and reads the ids
 * from the detailBorrowId scene context. Each viewWillAppear requests the product or the claim,
 * chosen by module type. A good answer fills the table, the bar and the stored model; a failed one
 * disables the bar and shows the retry view. Table taps write the borrowLogID context before
 * moving on. The invest button checks login and the user's security info, then writes the
 * detailBorrowId context for the purchase screen.
 */
#include "ProductDetailVC.h"

#include "CalculatorView.h"
#include "api/P2PProductService.h"
#include "api/UserService.h"
#include "core/NSString_FormatNumber.h"
#include "core/NvAppService.h"
#include "core/NvAppUserProfile.h"
#include "core/NvSceneContext.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/NotificationCenter.h"
#include "platform/TextField.h"
#include "routing/ProductPageJumpMethod.h"
#include "ui/CustomNavigationVC.h"

#include <QLabel>
#include <QWidget>

namespace {

constexpr int kBarHeight = 50;
const QString kDetailContext = QStringLiteral("detailBorrowId");
const QString kBorrowLogContext = QStringLiteral("borrowLogID");

} // namespace

ProductDetailVC::ProductDetailVC(QObject *parent) : NVRootViewController(parent) {}

ProductDetailVC::~ProductDetailVC()
{
    // The root delegate is cleared only if it still points here, so a registration made by another
    // owner is left alone.
    if (nvRootViewControllerDelegate() == this)
        setNvRootViewControllerDelegate(nullptr);
}

void ProductDetailVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    m_tableView = new InvestTenderDetaiTableView(view());
    m_investStatusView = new InvestBtnStatusView(view());
    m_tableView->setModuleType(m_moduleType);
    m_investStatusView->setInvestBtnStatusViewDelegate(this);
    m_tableView->setInvestTenderDeleagte(this);
    // Registering as root delegate routes the network-problem view's retry to requestNow.
    setNvRootViewControllerDelegate(this);
    setExtraCellLineHidden(m_tableView);

    // The context is read once and closed. The ids then live in members and serve every later
    // reload.
    if (const auto context = NvSceneContext::findContextWithId(kDetailContext)) {
        m_produlistId = context->stringForKey(QStringLiteral("detailBorrowId"));
        m_bondId = context->stringForKey(QStringLiteral("bondId"));
        context->close();
    }
    // Called directly so the new table and bar get their geometry at once.
    viewDidLayoutSubviews();
}

void ProductDetailVC::setExtraCellLineHidden(TableView *table)
{
    // Only a footer: the table's header is the figure panel.
    auto *footer = new QWidget;
    footer->setFixedHeight(0);
    table->setTableFooterView(footer);
}

void ProductDetailVC::viewDidLayoutSubviews()
{
    // Layout can be called before viewDidLoad has created the widgets.
    if (!m_tableView)
        return;
    const QRect bounds = view()->rect();
    // The table takes everything above the 50-high bar. For a view 667 high, the table is 617 high
    // and the bar starts at y 617.
    m_tableView->setGeometry(0, 0, bounds.width(), bounds.height() - kBarHeight);
    m_investStatusView->setGeometry(0, bounds.height() - kBarHeight, bounds.width(), kBarHeight);
}

void ProductDetailVC::viewWillAppear(bool animated)
{
    NVRootViewController::viewWillAppear(animated);
    if (auto *navigation = qobject_cast<CustomNavigationVC *>(navigationController()))
        navigation->showClearBG();
    requestDetail();
}

void ProductDetailVC::viewWillDisappear(bool animated)
{
    NVRootViewController::viewWillDisappear(animated);
    if (auto *navigation = qobject_cast<CustomNavigationVC *>(navigationController()))
        navigation->setNormalNavBg();
}

void ProductDetailVC::requestDetail()
{
    const ContentLoad load = beginContentLoad();
    // Module type 0 loads a loan product by its uuid. Any other type loads a claim, which needs
    // both the uuid and the bond id.
    if (m_moduleType == 0) {
        P2PProductService::createProductWithUUID(
            m_produlistId, load.ifNewest([this](const std::optional<BorrowDetailModel> &model, const NvAppError &error) {
                productArrived(model, error);
            }));
    } else {
        P2PProductService::createCreditAssignmentWithUuid(
            m_produlistId, m_bondId,
            load.ifNewest([this](const std::optional<CreditAssignmentDetailModel> &model, const NvAppError &error) {
                bondArrived(model, error);
            }));
    }
}

void ProductDetailVC::loadFailed()
{
    // The error object has shown its message. Without a detail nothing may be
    // bought: the bar takes no taps and the retry view lies over the screen.
    m_investStatusView->setUnavailable();
    showNetworkProblemView();
}

void ProductDetailVC::productArrived(const std::optional<BorrowDetailModel> &model, const NvAppError &error)
{
    // A reported success without a model is treated as a failure too.
    if (!error.isSuccess() || !model) {
        loadFailed();
        return;
    }
    contentLoaded();
    m_tableView->updateModel(TenderDetailModel::initWithdata(model));
    // Only exactly 100 counts as full. The bar then shows the server's status and the calculator
    // is off. Any lower figure shows the start countdown and the user status.
    if (model->progress == 100.0) {
        m_investStatusView->setProductHasFullstatus(model->status.toLongLong());
        m_investStatusView->setCalculatorActive(false);
    } else {
        m_investStatusView->setRemainTime(model->timeToStart);
        m_investStatusView->setUserStatus(getUserStatus(*model));
        m_investStatusView->setCalculatorActive(true);
    }
    // A non-empty m_logId marks a loaded detail. Both table taps and investing check it.
    m_logId = model->id;
    m_dataModel = model;
    setTitle(model->name);
}

void ProductDetailVC::bondArrived(const std::optional<CreditAssignmentDetailModel> &model, const NvAppError &error)
{
    if (!error.isSuccess() || !model) {
        loadFailed();
        return;
    }
    contentLoaded();
    m_tableView->updateModel(TenderDetailModel::initWithBond(model));
    m_investStatusView->setBondStatus(model->status.toLongLong());
    m_logId = model->id;
    m_borrowID = model->borrowId;
    m_bondModel = model;
    setTitle(model->name);
    // The calculator stays active unless the claim is exactly 100 percent sold.
    m_investStatusView->setCalculatorActive(model->progress != 100.0);
}

void ProductDetailVC::writeBorrowLogContext(const QString &id)
{
    // The context carries the screen's uuid together with the id passed in, for the record and
    // project screens.
    NvSceneContext::contextWithId(kBorrowLogContext)
        ->setObject(QVariantMap{{QStringLiteral("uuid"), m_produlistId}, {QStringLiteral("id"), id}}, kBorrowLogContext);
}

void ProductDetailVC::tableViewDidSelectRow(const IndexPath &indexPath)
{
    // Nothing opens until a detail has arrived.
    if (m_logId.isEmpty())
        return;
    // Written before the section check, so the context holds the detail's id even for taps that
    // open nothing.
    writeBorrowLogContext(m_logId);
    if (indexPath.section != 1)
        return;
    if (indexPath.row == 0) {
        // A claim's project is the loan behind it.
        if (m_moduleType != 0)
            writeBorrowLogContext(m_borrowID);
        ProductPageJumpMethod::jumpToProjectDetailSegementVCFromVC(this, m_moduleType);
    } else if (indexPath.row == 1) {
        // Row 1 of section 1 opens the investment record list. Other rows do nothing.
        ProductPageJumpMethod::jumpToProductRecordListFromVC(this, m_moduleType);
    }
}

void ProductDetailVC::InvestViewBtnDidChooseStatus(qint64 userStatus)
{
    // The status passed in is ignored; the user's state is fetched fresh below.
    Q_UNUSED(userStatus);
    if (!NvAppUserProfile::sharedInstance().isLogon()) {
        NvAppService::toLoginVC(this);
        return;
    }
    Hud::showSpinner();
    // The button stays disabled until the answer arrives, so repeated taps cannot start parallel
    // checks. Every path through userTypeArrived enables it again.
    m_investStatusView->InvestBntStatus()->setEnabled(false);
    // The QPointer lets the callback notice that the screen is gone. In that case it only hides
    // the spinner after a success.
    QPointer<ProductDetailVC> self(this);
    UserService::getUserTypeWithRequest(
        [self](const std::optional<SecurityInfoModel> &model, qint64 userState, const NvAppError &error) {
            if (self)
                self->userTypeArrived(model, userState, error);
            else if (error.isSuccess())
                Hud::hide();
        });
}

void ProductDetailVC::userTypeArrived(const std::optional<SecurityInfoModel> &model, qint64 userState,
                                      const NvAppError &error)
{
    Button *invest = m_investStatusView->InvestBntStatus();
    // A failure has put its own message in place of the spinner.
    if (userState == 1 || error.isSuccess())
        Hud::hide();
    // Only state 1 with a success and a model goes on. Every other case re-enables the button and
    // stops.
    if (userState != 1 || !error.isSuccess() || !model) {
        // State 100: the facade has already asked to open the escrow account.
        invest->setEnabled(true);
        return;
    }
    NvAppUserProfile &profile = NvAppUserProfile::sharedInstance();
    // The phone number from the security info is stored in the profile and saved before any
    // further checks.
    profile.setPhoneNumber(model->phone);
    profile.save();
    if (m_logId.isEmpty()) {
        Hud::showError(QStringLiteral("该标不存在"));
        invest->setEnabled(true);
        return;
    }
    // A hasSetPayPwd of 0 posts the alert notification with type "103" instead of opening the
    // purchase.
    if (model->hasSetPayPwd == 0) {
        NotificationCenter::defaultCenter().post(QStringLiteral("ShowAlertViewWithErrorType"), QStringLiteral("103"));
        invest->setEnabled(true);
        return;
    }
    const auto context = NvSceneContext::contextWithId(kDetailContext);
    // A product passes its uuid as detailBorrowId. A claim passes its claim id as detailBorrowId
    // and its uuid as bonduuid.
    if (m_moduleType == 0) {
        context->setString(m_produlistId, QStringLiteral("detailBorrowId"));
    } else {
        context->setString(m_logId, QStringLiteral("detailBorrowId"));
        context->setString(m_produlistId, QStringLiteral("bonduuid"));
    }
    ProductPageJumpMethod::jumpToPurchaseProductVCFromVC(this, m_moduleType);
    invest->setEnabled(true);
}

void ProductDetailVC::InvestViewCalcuDidClick()
{
    // No calculator opens until the model for this module type has arrived. A claim with status 1
    // gets none either.
    if (m_moduleType == 0 && !m_dataModel)
        return;
    if (m_moduleType != 0 && (!m_bondModel || m_bondModel->status.toLongLong() == 1))
        return;
    auto *calculator = new CalculatorView(view()->rect());
    calculator->BorrowType = m_moduleType;
    if (m_moduleType == 0) {
        const BorrowDetailModel &m = *m_dataModel;
        const bool days = m.timeType.toInt() == 1;
        // The calculator's subviews may be absent, so each one is checked before it is written to.
        if (calculator->typeTimeLab)
            calculator->typeTimeLab->setText(days ? QStringLiteral("天") : QStringLiteral("月"));
        // LimitedType is 1 for a term in days and 0 for a term in months, matching the unit
        // caption above.
        calculator->LimitedType = days ? 1 : 0;
        if (calculator->investTimeTextField)
            calculator->investTimeTextField->setText(QString::number(m.timeLimit));
        calculator->timelimted = FormatNumber::stringDisposeWithFloat(m.timeLimit);
        calculator->apr = m.apr;
        calculator->retutype = m.repayType;
        calculator->possibleEarnedAmount = m.possibleEarnedAmount;
        calculator->amount = m.amount;
    } else {
        const CreditAssignmentDetailModel &m = *m_bondModel;
        if (calculator->investTimeTextField)
            calculator->investTimeTextField->setText(QString::number(m.remainDays));
        // A claim without allInterest gives 0 as the possible earnings.
        calculator->possibleEarnedAmount = m.allInterest.value_or(QString()).toDouble();
        calculator->amount = m.amount;
    }
    // m_calculator is a QPointer, so it turns null once the shown view is destroyed.
    m_calculator = UtilityView::showCalculatorViewWithCau(this, calculator);
}
