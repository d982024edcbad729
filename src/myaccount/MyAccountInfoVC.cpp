/*
 * Builds the table in viewDidLoad and registers itself as delegate for both the header and the
 * menu. Each appearance chains two requests: the account summary fills the view model, then the
 * security information replaces its user name and redraws the header. Every callback holds a
 * QPointer, so a controller that is gone is skipped. Menu taps are matched by title, and automatic
 * investing first checks the user's state behind a spinner.
 */
#include "MyAccountInfoVC.h"

#include "AccountMoneyGates.h"
#include "MyAccountResources.h"
#include "api/UserService.h"
#include "core/NvAppUserProfile.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "routing/MyAccountPageJumpMethod.h"

MyAccountInfoVC::MyAccountInfoVC(QObject *parent) : NVRootViewController(parent)
{
    MyAccountResources::init();
    setObjectName(QStringLiteral("MyAccountInfoVC"));
}

void MyAccountInfoVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    // The table view must exist before viewWillAppear; later requests reach it only through the
    // QPointer.
    m_tableView = new MyAccountInfoTableView(view());
    m_tableView->setMyAccountInfoTableViewDelegate(this);
    m_tableView->headerView()->setDelegate(this);
    m_tableView->setGeometry(view()->rect());
    m_tableView->show();
    m_tableView->reloadData();
}

void MyAccountInfoVC::viewDidLayoutSubviews()
{
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

// The base step is left out on purpose: it would show the navigation bar.
void MyAccountInfoVC::viewWillAppear(bool animated)
{
    if (NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true, animated);
    // Runs on every appearance, so returning to the tab refreshes the figures.
    setrequest();
}

void MyAccountInfoVC::viewWillDisappear(bool) {}

void MyAccountInfoVC::setrequest()
{
    // With nobody logged on, nothing is requested and the header keeps what it showed.
    if (!NvAppUserProfile::sharedInstance().isLogon())
        return;
    QPointer<MyAccountInfoVC> self(this);
    UserService::getUserInfoCallBack([self](const std::optional<AccountModel> &model, const NvAppError &error) {
        if (!self || !error.isSuccess() || !model)
            return;
        // Stored but not shown yet: the header is redrawn only after the second request succeeds.
        self->m_viewModel = MyAccountHeaderViewModel::initViewModel(*model);
        self->getDataFromSever();
    });
}

void MyAccountInfoVC::getDataFromSever()
{
    QPointer<MyAccountInfoVC> self(this);
    UserService::getUserSecurityInfoBack([self](const std::optional<SecurityInfoModel> &model, const NvAppError &error) {
        if (!self || !error.isSuccess() || !model)
            return;
        // The server's username replaces the masked name set by initViewModel.
        self->m_viewModel.userName = model->username;
        if (self->m_tableView)
            self->m_tableView->UpdateSectionHeaderViewModel(self->m_viewModel);
    });
}

void MyAccountInfoVC::myAccountHeaderViewClickAvatarButton() { MyAccountPageJumpMethod::jumpToAccountSafeVCFromVC(this); }

void MyAccountInfoVC::myAccountHeaderViewClickMsgCenterButton()
{
    MyAccountPageJumpMethod::jumpToPersonalMessageVCFromVC(this);
}

void MyAccountInfoVC::myAccountHeaderViewClickRechargeButton()
{
    // Passes the header's recharge button, or null once the table is gone.
    AccountMoneyGates::runRechargeGate(this, m_tableView ? m_tableView->headerView()->rechargeButton() : nullptr);
}

void MyAccountInfoVC::myAccountHeaderViewClickCashButton()
{
    AccountMoneyGates::runWithdrawGate(this, m_tableView ? m_tableView->headerView()->cashButton() : nullptr);
}

void MyAccountInfoVC::myAccountBottomViewClickItemAtIndexPath(const IndexPath &, const QVariantMap &item)
{
    const QString title = item.value(QStringLiteral("title")).toString();
    // These literals must match the titles built in NVMyAccountBottomView; an unmatched title does
    // nothing.
    if (title == QStringLiteral("资产统计"))
        MyAccountPageJumpMethod::jumpToAssetStatisticsFromVC(this);
    else if (title == QStringLiteral("投资记录"))
        MyAccountPageJumpMethod::jumpToInvestmentManagementSegementVCFromVC(this);
    else if (title == QStringLiteral("资金记录"))
        MyAccountPageJumpMethod::jumpToMoneyRecordVCFromVC(this);
    else if (title == QStringLiteral("回款计划"))
        MyAccountPageJumpMethod::jumpToPaybackSegementFromVC(this);
    else if (title == QStringLiteral("我要转让"))
        MyAccountPageJumpMethod::jumpToTransferSegementFromVC(this);
    else if (title == QStringLiteral("我的红包"))
        MyAccountPageJumpMethod::jumpToCouponsSegementFromVC(this);
    else if (title == QStringLiteral("自动投标"))
        autoTenderGate();
    else if (title == QStringLiteral("充提记录"))
        MyAccountPageJumpMethod::jumpToRechargeRecordSegementVCFromVC(this);
}

void MyAccountInfoVC::autoTenderGate()
{
    // The table is disabled to block further taps until the answer comes back.
    Hud::showSpinner();
    if (m_tableView)
        m_tableView->setEnabled(false);
    QPointer<MyAccountInfoVC> self(this);
    UserService::getUserTypeWithRequest(
        [self](const std::optional<SecurityInfoModel> &security, qint64 userState, const NvAppError &error) {
            // Runs before the self check, so it still happens after the controller is gone.
            if (error.isSuccess())
                Hud::hide();
            if (!self)
                return;
            if (self->m_tableView)
                self->m_tableView->setEnabled(true);
            // Opens the page only for user state 1 with a successful answer that carries security
            // data.
            if (userState == 1 && error.isSuccess() && security)
                MyAccountPageJumpMethod::jumpToAutoTenderHomepageFromVC(self, security->authorizated);
        });
}
