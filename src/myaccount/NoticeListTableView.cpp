/*
 * The notice table gets its rows through its delegate. Its refresh handler asks the delegate for a
 * new view model, and the delegate answers with loadViewModel, which stores it, ends the refresh
 * and reloads. Until the first answer the optional model is empty and the table reports no rows.
 */
#include "NoticeListTableView.h"

#include "NoticeListCell.h"
#include "ui/NvTableView.h"

NoticeListTableView::NoticeListTableView(QWidget *parent) : TableView(Style::Plain, parent)
{
    setObjectName(QStringLiteral("tableView"));
    NvTableView::setExtraCellLineHidden(this);
    registerCellFactory(QStringLiteral("kNoticeListCellID"), [] { return new NoticeListCell; });
    setRefreshHandler([this] { refreshData(); });
    beginRefreshing();
    // Last: a data source is asked for its rows at once.
    setDataSource(this);
    setDelegate(this);
}

void NoticeListTableView::refreshData()
{
    if (m_delegate)
        m_delegate->noticeListTableViewRequestNewViewModel(this);
}

void NoticeListTableView::loadViewModel(const NoticeListTableViewViewModel &viewModel)
{
    m_viewModel = viewModel;
    endRefreshing();
    reloadData();
}

int NoticeListTableView::numberOfRowsInSection(TableView *, int)
{
    return m_viewModel ? int(m_viewModel->noticeList.size()) : 0;
}

double NoticeListTableView::heightForRow(TableView *, const IndexPath &) { return 44; }

TableViewCell *NoticeListTableView::cellForRow(TableView *table, const IndexPath &indexPath)
{
    // The cast holds because the only factory registered under this identifier makes a
    // NoticeListCell.
    auto *cell = static_cast<NoticeListCell *>(table->dequeueReusableCell(QStringLiteral("kNoticeListCellID")));
    cell->updateWithViewModel(m_viewModel->noticeList.at(size_t(indexPath.row)));
    return cell;
}

void NoticeListTableView::didSelectRow(TableView *, const IndexPath &indexPath)
{
    // A tap is dropped when no list has arrived yet, when its row lies outside the current list,
    // or when no delegate is set.
    if (m_delegate && m_viewModel && indexPath.row >= 0 && size_t(indexPath.row) < m_viewModel->noticeList.size())
        m_delegate->noticeListTableViewDidSelectViewModel(this, m_viewModel->noticeList.at(size_t(indexPath.row)));
}
