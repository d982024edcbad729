/*
 * Shows the saleable holdings in a product-list table and answers the table's page requests from
 * the user service. Each reply becomes a claim view model and goes back to the table with the same
 * request, or null on failure. A first-appearance flag keeps the load's own request from being
 * repeated when the page first shows; each later appearance refreshes.
 */
#include "TransferableAssetsVC.h"

#include "api/UserService.h"
#include "core/NvSceneContext.h"
#include "routing/MyAccountPageJumpMethod.h"

#include <QPointer>

TransferableAssetsVC::TransferableAssetsVC(QObject *parent) : NVRootViewController(parent) {}

void TransferableAssetsVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    // The table is created here, so it is null until the view has loaded.
    m_tableView = new ProduListTableView(this, view());
    m_tableView->setIsTransferAbleModule(true);
    m_tableView->setEmptyText(QStringLiteral("没有可转让产品"));
    m_tableView->setEmptyImg(QStringLiteral("empty_state_record"));
    // Sized now and again on every layout pass.
    m_tableView->setGeometry(view()->rect());
    m_tableView->show();
    // Asks for page 1.
    m_tableView->setProduListTableViewDelegate(this);
}

void TransferableAssetsVC::viewDidLayoutSubviews()
{
    // Guards a layout pass that comes before viewDidLoad has created the table.
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

void TransferableAssetsVC::viewWillAppear(bool animated)
{
    NVRootViewController::viewWillAppear(animated);
    // The first appearance follows the load, which has asked already.
    if (m_firstAppearance) {
        m_firstAppearance = false;
        return;
    }
    // Back from the listing form: a listed holding has left this list.
    m_tableView->refreshData();
}

void TransferableAssetsVC::requestData(const NvPagedList::Request &request)
{
    // If the table is destroyed before the reply arrives, the QPointer reads null and the page is
    // dropped without touching it.
    QPointer<ProduListTableView> table(m_tableView);
    UserService::createSaleableBondListWithPageNumber(
        request.page, [table, request](const std::optional<NvPagedData<SaleableBondModel>> &page, const NvAppError &error) {
            if (!table)
                return;
            // Only errCode 1 with a page counts as success. Any other code, or no page, still
            // answers the request, with null.
            if (error.errCode() == 1 && page) {
                ProdulistViewModel model = ProdulistViewModel::initWithData(*page, ProdulistViewModel::Claim, true);
                table->refreshCell(request, &model);
            } else {
                table->refreshCell(request, nullptr);
            }
        });
}

void TransferableAssetsVC::tableDidselectRow(int, const ProduListViewCellModel &item)
{
    // The listing form reads the holding from the scene context "bondInfo", so it is stored before
    // the jump.
    NvSceneContext::contextWithId(QStringLiteral("bondInfo"))->setObject(QVariant::fromValue(item), QStringLiteral("bondInfo"));
    MyAccountPageJumpMethod::jumpToAssignedClaimVCFromVC(this);
}
