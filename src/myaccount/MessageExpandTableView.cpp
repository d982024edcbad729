/*
 * Shows the message centre's rows in a table that is its own data source and delegate. The rows
 * live in an NvPagedRows, which asks the screen's delegate for pages and gets the answers back
 * through pageArrived() and pageFailed(). markRead() and removeMessage() find a row by message ID,
 * change the stored view model and reload. A tap flips a row's isExpended flag and reloads it so
 * its height is measured again, then turns the cell's arrow. A confirmed swipe-delete is reported
 * to the delegate with that row, which stays until removeMessage() is called.
 */
#include "MessageExpandTableView.h"

#include "MessageExpandTableViewCell.h"

#include <QPointer>

namespace {
// The same identifier the cell hands to TableViewCell in its constructor, so dequeueReusableCell()
// in cellForRow() finds the factory registered under it.
const QString kCell = QStringLiteral("kMessageExpandTableViewCellIdentity");
}

MessageExpandTableView::MessageExpandTableView(NVRootViewController *screen, QWidget *parent) : NvTableView(parent)
{
    setObjectName(QStringLiteral("tableView"));
    setExtraCellLineHidden(this);
    registerCellFactory(kCell, [] { return new MessageExpandTableViewCell; });
    m_pages = new NvPagedRows<MessageExpandTableViewCellViewModel>(this, screen);
    // m_delegate is read at each request, so a delegate set after construction still gets every
    // page request; with none set, a request goes nowhere.
    m_pages->setRequestHandler([this](const NvPagedList::Request &request) {
        if (m_delegate)
            m_delegate->requestDataWithPage(request);
    });
    // Last: a data source is asked for its rows at once.
    setDataSource(this);
    setDelegate(this);
}

void MessageExpandTableView::startLoading() { m_pages->startRefreshing(); }

void MessageExpandTableView::pageArrived(const NvPagedList::Request &request,
                                         std::vector<MessageExpandTableViewCellViewModel> rows)
{
    m_pages->pageArrived(request, std::move(rows));
}

void MessageExpandTableView::pageFailed(const NvPagedList::Request &request) { m_pages->pageFailed(request); }

// Linear scan that returns the first matching index, or -1 when no row has that ID, which both
// callers take as nothing to do.
int MessageExpandTableView::rowOf(const QString &messageID) const
{
    const auto &rows = m_pages->rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].messageID == messageID)
            return int(i);
    }
    return -1;
}

void MessageExpandTableView::markRead(const QString &messageID)
{
    const int row = rowOf(messageID);
    if (row < 0)
        return;
    m_pages->mutableRows()[size_t(row)].setHadRead();
    reloadRows({IndexPath(0, row)});
}

void MessageExpandTableView::removeMessage(const QString &messageID)
{
    const int row = rowOf(messageID);
    if (row < 0)
        return;
    auto &rows = m_pages->mutableRows();
    rows.erase(rows.begin() + row);
    reloadData();
}

void MessageExpandTableView::commitDelete(int row)
{
    if (row < 0 || row >= m_pages->count() || !m_delegate)
        return;
    m_delegate->messageExpandTableViewDeleteMessage(this, {m_pages->rows()[size_t(row)]});
}

int MessageExpandTableView::numberOfRowsInSection(TableView *, int) { return m_pages->count(); }

// An index outside the rows falls back to the folded height instead of reading past the vector.
double MessageExpandTableView::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_pages->count())
        return MessageExpandTableViewCellViewModel::kFoldedHeight;
    return m_pages->rows()[size_t(indexPath.row)].cellHeight(viewport()->width());
}

TableViewCell *MessageExpandTableView::cellForRow(TableView *table, const IndexPath &indexPath)
{
    auto *cell = static_cast<MessageExpandTableViewCell *>(table->dequeueReusableCell(kCell));
    cell->updateUIWithViewModel(m_pages->rows()[size_t(indexPath.row)], viewport()->width());
    // Only the last row gets the wide right inset, which takes its separator down to 8 pixels.
    if (indexPath.row == m_pages->count() - 1)
        cell->hidenSeparatorInset();
    else
        cell->noHidenSeparatorInset();
    // The cell knows its row only while it shows it; ask again at the tap.
    disconnect(cell, &MessageExpandTableViewCell::deleteConfirmed, this, nullptr);
    QPointer<MessageExpandTableViewCell> guard(cell);
    // The guard turns a signal from a destroyed cell into a no-op; the row is looked up at the
    // tap, and commitDelete() rejects the -1 of a cell no longer shown.
    connect(cell, &MessageExpandTableViewCell::deleteConfirmed, this, [this, guard] {
        if (guard)
            commitDelete(indexPathForCell(guard).row);
    });
    return cell;
}

void MessageExpandTableView::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_pages->count())
        return;
    MessageExpandTableViewCellViewModel &row = m_pages->mutableRows()[size_t(indexPath.row)];
    row.isExpended = !row.isExpended;
    // A copy taken after the toggle, so the delegate's argument does not depend on the stored
    // vector after reloadRows().
    const MessageExpandTableViewCellViewModel tapped = row;
    reloadRows({indexPath});
    auto *cell = qobject_cast<MessageExpandTableViewCell *>(cellForRowAt(indexPath));
    if (tapped.isExpended) {
        // Unfolded (and sized) first, so that the middle is the unfolded row's.
        scrollToRow(indexPath, ScrollPosition::Middle, true);
        if (cell)
            cell->expendCell();
    } else if (cell) {
        cell->collapseCell();
    }
    if (m_delegate)
        m_delegate->messageExpandTableViewSelectAtIndexViewModel(this, tapped);
}
