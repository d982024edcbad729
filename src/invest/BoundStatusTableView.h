#pragma once

#include "BoundSellingTableViewCellViewModel.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/NvPagedList.h"
#include "ui/NvTableView.h"

class NVRootViewController;

class BoundStatusTableViewDelegate
{
public:
    virtual ~BoundStatusTableViewDelegate() = default;
    // Load this page and hand it back through the table's pages().
    virtual void requestData(const NvPagedList::Request &request) = 0;
    virtual void didSelectItem(int index, const BoundSellingTableViewCellViewModel &item)
    {
        Q_UNUSED(index);
        Q_UNUSED(item);
    }
    virtual void cancelBondWithButton(int index, const BoundSellingTableViewCellViewModel &item)
    {
        Q_UNUSED(index);
        Q_UNUSED(item);
    }
};

// The paged list of the investor's own offers, on sale or sold. Pulling down
// reloads page 1, pulling up appends the next page (the app's paged list).
class BoundStatusTableView : public NvTableView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    using Pages = NvPagedRows<BoundSellingTableViewCellViewModel>;

    // `screen` shows the network-problem view when page 1 fails with nothing on show.
    explicit BoundStatusTableView(NVRootViewController *screen, QWidget *parent = nullptr);

    bool isSold() const { return m_isSold; }
    void setIsSold(bool sold) { m_isSold = sold; }
    void setBoundStatusTableViewDelegate(BoundStatusTableViewDelegate *delegate) { m_delegate = delegate; }

    Pages *pages() const { return m_pages; }
    void refreshData() { m_pages->refresh(); }
    void requestMoreData() { m_pages->loadMore(); }

    // The withdraw button of a row (tag = row index).
    void statusBntClicked(int row);

    // TableViewDataSource / TableViewDelegate
    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForRow(TableView *table, const IndexPath &indexPath) override;
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;

private:
    Pages *m_pages = nullptr;
    BoundStatusTableViewDelegate *m_delegate = nullptr;
    bool m_isSold = false;
};
