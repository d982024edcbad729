/*
 * Loads one paged list into a ProduListTableView and opens a row's detail. The table asks for a
 * page through requestData, and the matching service call answers asynchronously. The answer
 * becomes a ProdulistViewModel that is handed back with refreshCell. The module type picks both
 * the service (loan products or claims) and the row builder.
 */
#include "ProductListVC.h"

#include "api/P2PProductService.h"
#include "core/NvAppService.h"
#include "core/NvAppUserProfile.h"
#include "core/NvSceneContext.h"
#include "routing/ProductPageJumpMethod.h"

#include <QPointer>
#include <QVBoxLayout>

ProductListVC::ProductListVC(QObject *parent)
    : NVRootViewController(parent)
{
}

void ProductListVC::viewDidLoad()
{
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    m_tableView = new ProduListTableView(this, view());
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    layout->addWidget(m_tableView);
    m_tableView->setProduListTableViewDelegate(this);
}

void ProductListVC::requestData(const NvPagedList::Request &request)
{
    // The answer can arrive after this controller is gone; the guarded pointer turns that callback
    // into a no-op instead of touching a deleted object.
    const QPointer<ProductListVC> self(this);
    if (m_moduleType == ProdulistViewModel::Product) {
        P2PProductService::createProductListWithPageNumber(
            request.page, [self, request](const std::optional<NvPagedData<BorrowListItemModel>> &page,
                                          const NvAppError &error) {
                if (!self || !self->m_tableView)
                    return;
                // Only error code 1 together with a page counts as success. Anything else,
                // including code 1 without data, reports a failed request to the table with a null
                // model.
                if (error.errCode() == 1 && page) {
                    auto model = ProdulistViewModel::initWithData(*page, ProdulistViewModel::Product, false);
                    // The model is kept only when the table accepted the page for this request.
                    if (self->m_tableView->refreshCell(request, &model))
                        self->m_model = std::move(model);
                } else {
                    self->m_tableView->refreshCell(request, nullptr);
                }
            });
    } else {
        P2PProductService::createCreditAssignmentListWithPageNumber(
            request.page, [self, request](const std::optional<NvPagedData<CreditAssignmentModel>> &page,
                                          const NvAppError &error) {
                if (!self || !self->m_tableView)
                    return;
                if (error.errCode() == 1 && page) {
                    auto model = ProdulistViewModel::initWithData(*page, ProdulistViewModel::Claim, false);
                    if (self->m_tableView->refreshCell(request, &model))
                        self->m_model = std::move(model);
                } else {
                    self->m_tableView->refreshCell(request, nullptr);
                }
            });
    }
}

void ProductListVC::tableDidselectRow(int row, const ProduListViewCellModel &item)
{
    Q_UNUSED(row);
    // A logged-out user is sent to login, and nothing else happens for this tap.
    if (!NvAppUserProfile::sharedInstance().isLogon()) {
        NvAppService::toLoginVC(this);
        return;
    }
    // The detail screen reads both ids from the shared context named detailBorrowId: the row's
    // uuid under that key and its id under bondId.
    const auto context = NvSceneContext::contextWithId(QStringLiteral("detailBorrowId"));
    context->setObject(item.uuid, QStringLiteral("detailBorrowId"));
    context->setObject(item.id, QStringLiteral("bondId"));
    ProductPageJumpMethod::jumpToProductDetailFromVC(this, m_moduleType, QStringLiteral("0"));
}
