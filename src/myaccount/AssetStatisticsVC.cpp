/*
 * Runs the asset statistics screen. It creates the overview list above a fixed-height bottom bar
 * and fetches the user's account on each appearance or pull-down. The answer goes to the list as a
 * view model, and the bar's two buttons go to the recharge and withdraw gates.
 */
#include "AssetStatisticsVC.h"

#include "AccountMoneyGates.h"
#include "api/UserService.h"

AssetStatisticsVC::AssetStatisticsVC(QObject *parent) : NVRootViewController(parent)
{
    setObjectName(QStringLiteral("AssetStatisticsVC"));
}

void AssetStatisticsVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    setNvRootViewControllerDelegate(this);
    m_tableView = new AccountOverviewTableView(view());
    m_tableView->setAccountOverviewTableViewDelegate(this);
    m_bottomView = new AccountOverviewBottom(view());
    m_bottomView->setBottomViewDelegate(this);
    // Called here once both views exist; layout passes that ran earlier returned early while
    // either pointer was still null.
    viewDidLayoutSubviews();
    m_tableView->show();
    m_bottomView->show();
}

void AssetStatisticsVC::viewDidLayoutSubviews()
{
    if (!m_tableView || !m_bottomView)
        return;
    const QRect bounds = view()->rect();
    // The bar keeps 58 px at the bottom and the list takes the rest, so a 600 px high view gives
    // the list 542.
    constexpr int kBottomHeight = 58;
    m_tableView->setGeometry(0, 0, bounds.width(), bounds.height() - kBottomHeight);
    m_bottomView->setGeometry(0, bounds.height() - kBottomHeight, bounds.width(), kBottomHeight);
}

void AssetStatisticsVC::viewWillAppear(bool animated)
{
    NVRootViewController::viewWillAppear(animated);
    getDataFromServer();
}

void AssetStatisticsVC::getDataFromServer()
{
    const ContentLoad load = beginContentLoad();
    UserService::getUserInfoCallBack(load.ifNewest([this](const std::optional<AccountModel> &model, const NvAppError &error) {
        // The list is held by a QPointer, so an answer that arrives after the list widget was
        // destroyed does nothing.
        if (!m_tableView)
            return;
        // Only a successful answer that also carries a model marks the content loaded and replaces
        // the figures.
        if (error.isSuccess() && model) {
            contentLoaded();
            m_tableView->loadViewModel(AccountOverviewViewModel::initWithModel(model));
            return;
        }
        // An answer whose data do not map gives no figure: like a failed one,
        // it leaves the figures on show; with none on show yet the screen
        // would say only "----".
        m_tableView->showIfTempViewModel();
        contentLoadFailed();
    }));
}

void AssetStatisticsVC::accountOverviewTableViewRequestNewData(AccountOverviewTableView *) { getDataFromServer(); }

void AssetStatisticsVC::leftButtonClick(Button *button)
{
    qInfo("充值按钮");
    AccountMoneyGates::runRechargeGate(this, button);
}

void AssetStatisticsVC::rightButtonClick(Button *button)
{
    qInfo("提现按钮");
    AccountMoneyGates::runWithdrawGate(this, button);
}
