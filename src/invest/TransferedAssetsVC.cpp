/*
 * Lists the investor's sold offers in a status table set to sold mode, fetching each page from the
 * user service. The table's paging helper builds the reply callback for the request and turns the
 * server's list into row view models. A tap stores the sold offer in the scene context and opens
 * the transfer detail.
 */
#include "TransferedAssetsVC.h"

#include "api/UserService.h"
#include "core/NvSceneContext.h"
#include "routing/MyAccountPageJumpMethod.h"

#include <QPointer>

TransferedAssetsVC::TransferedAssetsVC(QObject *parent) : NVRootViewController(parent) {}

void TransferedAssetsVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    m_tableView = new BoundStatusTableView(this, view());
    m_tableView->setBoundStatusTableViewDelegate(this);
    m_tableView->setEmptyText(QStringLiteral("没有记录"));
    m_tableView->setEmptyImg(QStringLiteral("empty_state_record"));
    m_tableView->setIsSold(true);
    m_tableView->setGeometry(view()->rect());
    m_tableView->show();
}

void TransferedAssetsVC::viewDidLayoutSubviews()
{
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

void TransferedAssetsVC::requestData(const NvPagedList::Request &request)
{
    UserService::createSoldBondListWithPageNumber(
        request.page, m_tableView->pages()->answer<SoldBondListModel>(request, [](const SoldBondListModel &list) {
            return BoundSellingTableViewCellViewModel::rows(list);
        }));
}

void TransferedAssetsVC::didSelectItem(int, const BoundSellingTableViewCellViewModel &item)
{
    // Rows without a sold model are ignored, so the detail never opens without data.
    if (!item.soldModel)
        return;
    NvSceneContext::contextWithId(QStringLiteral("soldModel"))
        ->setObject(QVariant::fromValue(*item.soldModel), QStringLiteral("soldModel"));
    // false here; the on-sale list passes true.
    MyAccountPageJumpMethod::jumpToTransferDetailVCFromVC(this, false);
}
