/*
 * Payback plan screens. PaybackSegementVC builds two PayBackVC pages, status 0 and status 1, from
 * the storyboard under a segmented control. The paged rows of each PayBackVC's table ask it for a
 * page through requestData. It fetches that page for its status from UserService and answers the
 * table with loadViewModel or loadFailed. The table then uses the server's page number to decide
 * whether to replace or extend its rows.
 */
#include "PaybackVC.h"

#include "RecordScenes.h"
#include "api/UserService.h"
#include "platform/NavigationItem.h"
#include "platform/Nib.h"
#include "platform/PagedContainer.h"
#include "platform/SegmentedControl.h"
#include "platform/Storyboard.h"
#include "ui/HeaderView.h"
#include "ui/NvTraditionLogTableViewCell.h"

#include <QLabel>
#include <QVBoxLayout>

PayBackTableViewViewModel::PayBackTableViewViewModel(const PaymentRecordListModel &model)
    : currentPage(model.pageNumber), totalPage(model.pageCount)
{
    paymentRecordList.reserve(model.list.size());
    for (const PaymentRecordModel &entry : model.list)
        paymentRecordList.emplace_back(entry);
}

PaybackTableView::PaybackTableView(NVRootViewController *screen, QWidget *parent) : NvTableView(parent)
{
    m_pages = new NvPagedRows<NvTraditionLogModel>(this, screen);
    // Without a delegate nothing can fetch the page, so the request is failed at once instead of
    // leaving the paged list waiting.
    m_pages->setRequestHandler([this](const NvPagedList::Request &request) {
        if (m_delegate)
            m_delegate->requestData(request);
        else
            m_pages->pageFailed(request);
    });
    setExtraCellLineHidden(this);
    registerCellFactory(kCellIdentifier, [] { return new NvTraditionLogTableViewCell(kCellIdentifier); });
    setDataSource(this);
    setDelegate(this);
}

void PaybackTableView::refreshData() { m_pages->refresh(); }

void PaybackTableView::requestMoreData() { m_pages->loadMore(); }

void PaybackTableView::startRefreshing() { m_pages->startRefreshing(); }

void PaybackTableView::loadViewModel(const NvPagedList::Request &request, const PayBackTableViewViewModel &viewModel)
{
    // The server's page number decides: its page 1 replaces the rows even
    // when a later page was asked for.
    if (viewModel.currentPage > 0) {
        // Example: the list asks for page 3 and the server answers with pageNumber 1, so
        // pageArrived sees page 1 and replaces every row with this answer.
        NvPagedList::Request answered = request;
        answered.page = viewModel.currentPage;
        // totalPage changes only when the paged list accepts the answer.
        if (m_pages->pageArrived(answered, viewModel.paymentRecordList))
            m_totalPage = viewModel.totalPage;
        return;
    }
    // An answer without a page number replaces nothing and adds nothing: the
    // rows on show stay (a table that holds none shows the empty state).
    std::vector<NvTraditionLogModel> kept = request.page <= 1 ? m_pages->rows() : std::vector<NvTraditionLogModel>();
    m_pages->pageArrived(request, std::move(kept));
}

void PaybackTableView::loadFailed(const NvPagedList::Request &request) { m_pages->pageFailed(request); }

int PaybackTableView::numberOfRowsInSection(TableView *, int) { return m_pages->count(); }

TableViewCell *PaybackTableView::cellForRow(TableView *table, const IndexPath &indexPath)
{
    auto *cell = static_cast<NvTraditionLogTableViewCell *>(table->dequeueReusableCell(kCellIdentifier));
    // A row outside the list gets the dequeued cell without its contents updated.
    if (cell && indexPath.row >= 0 && indexPath.row < m_pages->count())
        cell->updateWithViewModel(m_pages->rows().at(indexPath.row));
    return cell;
}

double PaybackTableView::heightForRow(TableView *, const IndexPath &) { return NvTraditionLogTableViewCell::cellHeight(); }

QWidget *PaybackTableView::viewForHeaderInSection(TableView *, int section)
{
    if (section != 0)
        return nullptr;
    // The header comes from the "HeaderView" nib when its first object is a HeaderView. Otherwise
    // a plain HeaderView is built, so section 0 always has a header.
    const QList<QObject *> objects = Nib::load(QStringLiteral("HeaderView"), this);
    auto *header = objects.isEmpty() ? nullptr : qobject_cast<HeaderView *>(objects.first());
    if (!header)
        header = new HeaderView;
    header->leftTitle()->setText(QStringLiteral("投资产品/回款期数"));
    header->right()->setText(QStringLiteral("本息金额(元)/回款日期"));
    return header;
}

double PaybackTableView::heightForHeaderInSection(TableView *, int) { return kHeaderHeight; }

void PaybackTableView::didSelectRow(TableView *, const IndexPath &indexPath)
{
    if (m_delegate)
        m_delegate->paybackTableView(indexPath.row);
}

PayBackVC::PayBackVC(QObject *parent) : NVRootViewController(parent) {}

void PayBackVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    m_tableView = new PaybackTableView(this, view());
    m_tableView->setObjectName(QStringLiteral("paybackTable"));
    layout->addWidget(m_tableView);
    m_tableView->setPaybackTableViewDelegate(this);
    m_tableView->setEmptyText(QStringLiteral("暂无回款记录"));
    m_tableView->setEmptyImg(QStringLiteral("empty_state_record"));
    // Comes after the delegate is set; a request made without a delegate would fail at once.
    m_tableView->startRefreshing();
}

void PayBackVC::requestData(const NvPagedList::Request &request)
{
    // The answer may arrive after the table is gone; the guarded pointer turns null then, and the
    // answer is dropped.
    QPointer<PaybackTableView> table(m_tableView);
    UserService::getInvestRepayPlanWithPageNumber(
        request.page, m_status, [table, request](const std::optional<PaymentRecordListModel> &model, const NvAppError &error) {
            if (!table)
                return;
            if (!error.isSuccess())
                return table->loadFailed(request);
            // A success with no model becomes an empty view model with page 0, which loadViewModel
            // treats as an answer without a page number.
            table->loadViewModel(request, model ? PayBackTableViewViewModel(*model) : PayBackTableViewViewModel());
        });
}

void PayBackVC::paybackTableView(int) {}

PaybackSegementVC::PaybackSegementVC(QObject *parent) : ViewController(parent) {}

void PaybackSegementVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    auto *control = RecordScenes::makeSegmentedControl({QStringLiteral("待回款"), QStringLiteral("已回款")});
    QList<ViewController *> pages;
    for (qint64 status : {0, 1}) {
        ViewController *page = Storyboard::instantiate(RecordScenes::kStoryboard, QStringLiteral("PayBackVC"));
        // The page is appended even when instantiation gives nothing, so the list keeps one entry
        // per segment title.
        if (page)
            page->setProperty("status", status);
        pages.append(page);
    }
    m_container = new PagedContainer(this, RecordScenes::segmentedHost(view(), control), control, pages);
    navigationItem()->setTitle(QStringLiteral("回款计划"));
}
