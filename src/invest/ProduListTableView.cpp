/*
 * Shows a paged list of product rows in a table. NvPagedRows holds the rows and decides when a
 * page is needed. Its request handler records the page number and passes the request to the
 * delegate, whose answer comes back through refreshCell. The table is its own data source and
 * delegate, so the row count, the cells and the taps all read m_pages->rows(). Setting a delegate
 * starts the first load.
 */
#include "ProduListTableView.h"

#include "ProductListCircleStyleCell.h"
#include "ui/NVRootViewController.h"

#include <utility>

ProduListTableView::ProduListTableView(NVRootViewController *screen, QWidget *parent)
    : NvTableView(parent)
{
    setObjectName(QStringLiteral("ProduListTableView"));
    setRowHeight(kRowHeight);
    setSeparatorStyle(SeparatorStyle::SingleLine);
    registerCellFactory(cellIdentifier(), [] { return new ProductListCircleStyleCell(cellIdentifier()); });

    m_pages = new NvPagedRows<ProduListViewCellModel>(this, screen);
    m_pages->setRequestHandler([this](const NvPagedList::Request &request) {
        // Recorded even when no delegate is set, so currentPage always names the last page asked
        // for.
        m_currentPage = request.page;
        if (m_delegate)
            m_delegate->requestData(request);
    });
    // Last: the table asks its data source at once, and the rows live in m_pages.
    setDataSource(this);
    setDelegate(this);
}

void ProduListTableView::setIsTransferAbleModule(bool transferAble)
{
    // An unchanged flag skips the reload. A change reloads the table because cellForRow applies
    // the flag to each row it builds.
    if (m_transferAbleModule == transferAble)
        return;
    m_transferAbleModule = transferAble;
    reloadData();
}

void ProduListTableView::setProduListTableViewDelegate(ProduListTableBlockViewDelegate *delegate)
{
    m_delegate = delegate;
    if (!m_delegate)
        return;
    // The spinner starts before the request, so the pull-down shows it while page 1 loads.
    m_pages->startRefreshing();
    refreshData();
}

void ProduListTableView::refreshData()
{
    m_pages->refresh();
}

void ProduListTableView::requestMoreData()
{
    m_pages->loadMore();
}

bool ProduListTableView::refreshCell(const NvPagedList::Request &request, ProdulistViewModel *model)
{
    // std::exchange empties model->tenderList and hands its old contents to pageArrived, so the
    // caller's model keeps no rows. A null model reports the request as failed.
    if (model)
        return m_pages->pageArrived(request, std::exchange(model->tenderList, {}));
    return m_pages->pageFailed(request);
}

int ProduListTableView::numberOfRowsInSection(TableView *, int)
{
    // Asked already while the constructor sets the data source.
    return m_pages ? m_pages->count() : 0;
}

TableViewCell *ProduListTableView::cellForRow(TableView *table, const IndexPath &indexPath)
{
    auto *cell = static_cast<ProductListCircleStyleCell *>(table->dequeueReusableCell(cellIdentifier()));
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    // The flag is only switched on here. It is never set back to false for a reused cell.
    if (m_transferAbleModule)
        cell->setNeedHideProgressView(true);
    const auto &rows = m_pages->rows();
    // Rows outside the current list get no data model, so the cell keeps whatever it showed
    // before.
    if (indexPath.row >= 0 && indexPath.row < int(rows.size()))
        cell->setCellDataModel(rows[size_t(indexPath.row)]);
    return cell;
}

double ProduListTableView::heightForRow(TableView *, const IndexPath &)
{
    return kRowHeight;
}

void ProduListTableView::didSelectRow(TableView *, const IndexPath &indexPath)
{
    const auto &rows = m_pages->rows();
    if (!m_delegate || indexPath.row < 0 || indexPath.row >= int(rows.size()))
        return;
    // A copy: the delegate may reload the table while it handles the tap.
    const ProduListViewCellModel item = rows[size_t(indexPath.row)];
    m_delegate->tableDidselectRow(indexPath.row, item);
}
