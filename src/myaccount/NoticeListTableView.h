/*
 * Declares the notice table and the delegate it reports to. The delegate supplies each new list on
 * request and hears which row was tapped. The table serves as its own data source and table
 * delegate.
 */
#pragma once

#include "NoticeListViewModels.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <optional>

class NoticeListTableView;

class NoticeListTableViewDelegate
{
public:
    virtual ~NoticeListTableViewDelegate() = default;
    // Called from each pull-to-refresh; answer by calling loadViewModel on the same table.
    virtual void noticeListTableViewRequestNewViewModel(NoticeListTableView *table) = 0;
    virtual void noticeListTableViewDidSelectViewModel(NoticeListTableView *table, const NoticeListCellViewModel &row) = 0;
};

// The notice list: name and day per row; pulling down asks for the list again.
class NoticeListTableView : public TableView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit NoticeListTableView(QWidget *parent = nullptr);

    void setNoticeTableViewDelegate(NoticeListTableViewDelegate *delegate) { m_delegate = delegate; }
    const std::optional<NoticeListTableViewViewModel> &viewModel() const { return m_viewModel; }

    void refreshData();
    void loadViewModel(const NoticeListTableViewViewModel &viewModel);
    // Stops the refresh indicator and leaves the rows already shown as they are.
    void showIfTempViewModel() { endRefreshing(); }

    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForRow(TableView *table, const IndexPath &indexPath) override;
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;

private:
    NoticeListTableViewDelegate *m_delegate = nullptr;
    // Empty until the first loadViewModel; while it is empty the table has 0 rows.
    std::optional<NoticeListTableViewViewModel> m_viewModel;
};
