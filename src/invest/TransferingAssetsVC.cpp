/*
 * Lists the investor's offers on sale and lets a row's withdraw button take one off the market.
 * Pages come from the user service through the table's paging helper. A tap stores the offer in
 * "sellingModel" and opens the detail. Withdrawal takes three steps: the button stores the row and
 * shows a confirmation, OK sends the stop request, and a successful reply shows a message and
 * refreshes the list.
 */
#include "TransferingAssetsVC.h"

#include "api/P2PFundsService.h"
#include "api/UserService.h"
#include "core/NvSceneContext.h"
#include "platform/Hud.h"
#include "routing/MyAccountPageJumpMethod.h"

#include <QPointer>

TransferingAssetsVC::TransferingAssetsVC(QObject *parent) : NVRootViewController(parent) {}

void TransferingAssetsVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    m_tableView = new BoundStatusTableView(this, view());
    m_tableView->setBoundStatusTableViewDelegate(this);
    m_tableView->setEmptyText(QStringLiteral("没有记录"));
    m_tableView->setEmptyImg(QStringLiteral("empty_state_record"));
    m_tableView->setIsSold(false);
    m_tableView->setGeometry(view()->rect());
    m_tableView->show();
}

void TransferingAssetsVC::viewDidLayoutSubviews()
{
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

void TransferingAssetsVC::viewWillAppear(bool animated)
{
    NVRootViewController::viewWillAppear(animated);
    // Back from the detail or the listing form: what is on sale may have changed.
    m_tableView->pages()->startRefreshing();
}

void TransferingAssetsVC::requestData(const NvPagedList::Request &request)
{
    UserService::createSellingBondListWithPageNumber(
        request.page, m_tableView->pages()->answer<SellingBondListModel>(request, [](const SellingBondListModel &list) {
            return BoundSellingTableViewCellViewModel::rows(list);
        }));
}

void TransferingAssetsVC::didSelectItem(int, const BoundSellingTableViewCellViewModel &item)
{
    if (!item.model)
        return;
    NvSceneContext::contextWithId(QStringLiteral("sellingModel"))
        ->setObject(QVariant::fromValue(*item.model), QStringLiteral("sellingModel"));
    MyAccountPageJumpMethod::jumpToTransferDetailVCFromVC(this, true);
}

void TransferingAssetsVC::cancelBondWithButton(int, const BoundSellingTableViewCellViewModel &item)
{
    // Rows with no id, or whose offer does not allow withdrawal, do nothing, and no alert is
    // shown.
    if (item.id.isEmpty() || !item.showsWithdrawButton())
        return;
    // Kept until OK so the confirmation knows which offer to stop. Cancel leaves it in place, and
    // the next button press overwrites it.
    m_cellViewModel = item;
    NormalAlertView::show(true, QString(), QStringLiteral("温馨提示"), QStringLiteral("确认撤回该债权？"),
                          QStringLiteral("取消"), QStringLiteral("确定"), this);
}

void TransferingAssetsVC::normalAlertViewOkClicked(NormalAlertView *)
{
    // If no row was stored, the alert just closes.
    if (m_cellViewModel)
        stopBondRequest(m_cellViewModel->id);
    NormalAlertView::dismiss(true);
}

void TransferingAssetsVC::normalAlertViewCancelClicked(NormalAlertView *)
{
    NormalAlertView::dismiss(true);
}

void TransferingAssetsVC::stopBondRequest(const QString &bondId)
{
    // The reply may come after this controller is gone; the QPointer then reads null.
    QPointer<TransferingAssetsVC> self(this);
    P2PFundsService::stopBondWithBondId(bondId, [self](const NvAppError &error) {
        // Any code other than 1 returns silently, with no message and no refresh.
        if (!self || error.errCode() != 1)
            return;
        Hud::showSuccess(QStringLiteral("取消成功!"));
        self->m_tableView->refreshData();
    });
}
