/*
 * Shows the paged investment or transfer records of one product. viewDidLoad() reads the product's
 * uuid and id from the scene context that the opener left under "borrowLogID". It then builds the
 * record table and hands that table's paged list a request handler. requestData() uses the product
 * type to pick the service call, and the list's answer<T>() turns each reply into record rows for
 * the page that asked for it.
 */
#include "InvestmentRecordVC.h"

#include "api/P2PProductService.h"
#include "core/NvSceneContext.h"

#include <QVBoxLayout>

namespace {
const QString kRecordBorrowLogKey = QStringLiteral("borrowLogID");
}

InvestmentRecordVC::InvestmentRecordVC(QObject *parent) : NVRootViewController(parent) {}

void InvestmentRecordVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    // Type 0 is the loan product, which gets the investment-record title. Every other type gets
    // the transfer-record title.
    setTitle(m_productType == 0 ? QStringLiteral("投资纪录") : QStringLiteral("转让纪录"));
    // The context holds a map with "uuid" and "id". Without a context both ids stay empty, and the
    // requests go out with empty ids.
    if (const auto context = NvSceneContext::findContextWithId(kRecordBorrowLogKey)) {
        const QVariantMap ids = context->objectForKey(kRecordBorrowLogKey).toMap();
        m_uuid = ids.value(QStringLiteral("uuid")).toString();
        m_temId = ids.value(QStringLiteral("id")).toString();
        // The context is closed once its ids have been copied.
        context->close();
    }

    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    m_tableView = new RepaymentPlanLogTableView(this, view());
    layout->addWidget(m_tableView);
    m_tableView->setEmptyText(QStringLiteral("暂无投资记录"));
    m_tableView->setEmptyImg(QStringLiteral("empty_state_record"));
    NvTableView::setExtraCellLineHidden(m_tableView);
    // The paged list calls requestData() for every page it needs, and startRefreshing() asks for
    // the first one.
    m_tableView->pages()->setRequestHandler([this](const NvPagedList::Request &request) { requestData(request); });
    m_tableView->pages()->startRefreshing();
}

void InvestmentRecordVC::requestData(const NvPagedList::Request &request)
{
    if (m_productType == 0)
        getBorrowTenderLogListWithPage(request);
    else
        getBondTenderLogListWithPage(request);
}

void InvestmentRecordVC::getBorrowTenderLogListWithPage(const NvPagedList::Request &request)
{
    // The loan log takes the id before the page number. The claim log below takes the page number
    // first, then the id and the uuid.
    P2PProductService::createProductLogListWithID(
        m_temId, request.page, m_tableView->pages()->answer<TenderLogListModel>(request, [](const TenderLogListModel &model) {
            return InvestmentRecordTableViewViewModel::initWithModel(model);
        }));
}

void InvestmentRecordVC::getBondTenderLogListWithPage(const NvPagedList::Request &request)
{
    P2PProductService::createCreditAssignmentLogListWithPageNumber(
        request.page, m_temId, m_uuid,
        m_tableView->pages()->answer<CreditLogListModel>(request, [](const CreditLogListModel &model) {
            return InvestmentRecordTableViewViewModel::initWithBondLogModel(model);
        }));
}
