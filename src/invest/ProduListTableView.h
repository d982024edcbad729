#pragma once

#include "ProdulistViewModel.h"
#include "ui/NvPagedList.h"
#include "ui/NvTableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QPointer>

class NVRootViewController;

// What the table asks of the screen that feeds it.
class ProduListTableBlockViewDelegate
{
public:
    virtual ~ProduListTableBlockViewDelegate() = default;
    // Load request.page (counted from 1) and hand the answer back through
    // ProduListTableView::refreshCell() with the same request.
    virtual void requestData(const NvPagedList::Request &request) = 0;
    // A row was tapped.
    virtual void tableDidselectRow(int row, const ProduListViewCellModel &item) = 0;
};
using ProduListTableViewDelegate = ProduListTableBlockViewDelegate;

// The product, transfer-market and saleable-holdings lists: 140-point
// ProductListCircleStyleCell rows, pull-down for page 1, pull-up for the next.
// The paging rules are NvPagedRows' (stale answers dropped, a failed page is
// asked again, the empty state only for an empty page 1, the screen's
// network-problem view when page 1 fails with nothing on show); the table
// sets its empty state itself.
//
// Setting the delegate asks for page 1 at once (the pull-down shows its
// spinner meanwhile).
class ProduListTableView : public NvTableView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 140;
    static QString cellIdentifier() { return QStringLiteral("ProductListCircleStyleCell"); }

    // `screen` (not owned) shows the network-problem view for a failed first
    // page and retries through it; may be nullptr.
    explicit ProduListTableView(NVRootViewController *screen = nullptr, QWidget *parent = nullptr);

    // Saleable-holdings mode: no ring and no progress text in any row.
    bool isTransferAbleModule() const { return m_transferAbleModule; }
    void setIsTransferAbleModule(bool transferAble);

    // Not owned. Setting it asks for page 1.
    void setProduListTableViewDelegate(ProduListTableBlockViewDelegate *delegate);
    ProduListTableBlockViewDelegate *produListTableViewDelegate() const { return m_delegate; }

    // Page 1 (pull-down).
    void refreshData();
    // The page after the last that arrived (pull-up).
    void requestMoreData();

    // The answer of `request`: the page's view model, or nullptr when the
    // request failed (its message is already shown). Stale answers are dropped
    // (false). The rows move into the table (a page may hold thousands): the
    // model keeps its page numbers and no rows.
    bool refreshCell(const NvPagedList::Request &request, ProdulistViewModel *model);

    // The page last asked for (1 at creation).
    int currentPage() const { return m_currentPage; }
    // The rows on show, in server order.
    const std::vector<ProduListViewCellModel> &dataArry() const { return m_pages->rows(); }
    NvPagedRows<ProduListViewCellModel> *pages() const { return m_pages; }

    // TableViewDataSource / TableViewDelegate
    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForRow(TableView *table, const IndexPath &indexPath) override;
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;

private:
    NvPagedRows<ProduListViewCellModel> *m_pages = nullptr;
    ProduListTableBlockViewDelegate *m_delegate = nullptr;
    int m_currentPage = 1;
    bool m_transferAbleModule = false;
};
