/*
 * Shows the investor's own offers in a paged table. NvPagedRows holds the row models and forwards
 * page requests to the delegate. The table asks this object, as data source and delegate, for
 * counts and cells. Row taps and withdraw-button taps come back as row indices that are checked
 * against the loaded rows before the delegate hears of them.
 */
#include "BoundStatusTableView.h"

#include "BoundSellingTableViewCell.h"
#include "platform/Button.h"
#include "ui/NVRootViewController.h"

BoundStatusTableView::BoundStatusTableView(NVRootViewController *screen, QWidget *parent) : NvTableView(parent)
{
    setObjectName(QStringLiteral("boundStatusTableView"));
    setRowHeight(70);
    registerCellFactory(BoundSellingTableViewCell::kReuseIdentifier, [this] {
        auto *cell = new BoundSellingTableViewCell;
        // The tag is read when the tap happens, not when the cell is made, so a reused cell
        // reports the row cellForRow last gave it.
        connect(cell->statusBnt(), &Button::touchUpInside, this, [this, cell] { statusBntClicked(cell->statusBnt()->tag()); });
        return cell;
    });
    m_pages = new Pages(this, screen);
    // The delegate is looked up on every request, so a delegate set after construction still
    // receives the requests.
    m_pages->setRequestHandler([this](const NvPagedList::Request &request) {
        if (m_delegate)
            m_delegate->requestData(request);
    });
    m_pages->startRefreshing();
    // Last: the table asks for its rows as soon as it has a data source.
    setDataSource(this);
    setDelegate(this);
}

void BoundStatusTableView::statusBntClicked(int row)
{
    // A stale tag or a list reloaded with fewer rows can give an index past the end; such taps,
    // and taps with no delegate, are dropped.
    if (row < 0 || row >= m_pages->count() || !m_delegate)
        return;
    m_delegate->cancelBondWithButton(row, m_pages->rows().at(size_t(row)));
}

int BoundStatusTableView::numberOfRowsInSection(TableView *, int) { return m_pages->count(); }

TableViewCell *BoundStatusTableView::cellForRow(TableView *table, const IndexPath &indexPath)
{
    // The cast holds because the only factory registered under this identifier makes
    // BoundSellingTableViewCell.
    auto *cell = static_cast<BoundSellingTableViewCell *>(table->dequeueReusableCell(BoundSellingTableViewCell::kReuseIdentifier));
    cell->updateWithModel(m_pages->rows().at(size_t(indexPath.row)));
    // The tag is refreshed on every reuse, so statusBntClicked always gets this row's index.
    cell->statusBnt()->setTag(indexPath.row);
    if (m_isSold)
        cell->statusBnt()->hide();
    return cell;
}

// Matches the setRowHeight(70) given in the constructor.
double BoundStatusTableView::heightForRow(TableView *, const IndexPath &) { return 70; }

void BoundStatusTableView::didSelectRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_pages->count() || !m_delegate)
        return;
    m_delegate->didSelectItem(indexPath.row, m_pages->rows().at(size_t(indexPath.row)));
}
