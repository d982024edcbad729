/*
 * Declares the bid-log screen, its paged table and the card cell. The table owns the paging state
 * in NvPagedRows and asks for each page through AutoTenderLogListTableViewDelegate. The screen
 * implements that delegate and hands each result back to the table. The cell shows one
 * AutoTenderLogListCellViewModel.
 */
#pragma once

#include "AutoTenderLogListCellViewModel.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/NVRootViewController.h"
#include "ui/NvPagedList.h"
#include "ui/NvTableView.h"

#include <vector>

class QLabel;

// The table calls this from its paged list's request handler, once for each page it needs.
class AutoTenderLogListTableViewDelegate
{
public:
    virtual ~AutoTenderLogListTableViewDelegate() = default;
    // Answer through AutoTenderLogListTableView::pageArrived() / pageFailed().
    virtual void requestData(const NvPagedList::Request &request) = 0;
};

// One bid: project, outcome, amount and time.
class AutoTenderLogListTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    // This value is both the row height and the base of the card height in layoutSubviews, so
    // change them together.
    static constexpr int kHeight = 147;
    explicit AutoTenderLogListTableViewCell(QWidget *parent = nullptr);

    void updateWithViewModel(const AutoTenderLogListCellViewModel &viewModel);
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *statusLabel() const { return m_statusLabel; }
    QLabel *amountLabel() const { return m_amountLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }

protected:
    void layoutSubviews() override;

private:
    QWidget *m_card = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_statusLabel = nullptr;
    QLabel *m_amountCaption = nullptr;
    QLabel *m_amountLabel = nullptr;
    QLabel *m_timeCaption = nullptr;
    QLabel *m_timeLabel = nullptr;
};

// The bid log, page by page with the app's paged-list rules.
class AutoTenderLogListTableView : public NvTableView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit AutoTenderLogListTableView(QWidget *parent = nullptr);

    // Starts the first page at once; `screen` shows the network-problem view
    // when it fails with nothing on show.
    void start(AutoTenderLogListTableViewDelegate *recordDelegate, NVRootViewController *screen);
    // Rows are taken by value so the caller can move its vector in.
    void pageArrived(const NvPagedList::Request &request, std::vector<AutoTenderLogListCellViewModel> rows);
    void pageFailed(const NvPagedList::Request &request);
    // Returns nullptr until start has run.
    NvPagedRows<AutoTenderLogListCellViewModel> *pages() const { return m_pages; }

    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForRow(TableView *table, const IndexPath &indexPath) override;

private:
    // Not owned; start sets it, and start may replace it later.
    AutoTenderLogListTableViewDelegate *m_recordDelegate = nullptr;
    // Created only by the first start call; every method that forwards to it checks for nullptr
    // first.
    NvPagedRows<AutoTenderLogListCellViewModel> *m_pages = nullptr;
};

// The bids automatic investing has placed.
class AutoTenderLogVC : public NVRootViewController, public AutoTenderLogListTableViewDelegate
{
    Q_OBJECT
public:
    explicit AutoTenderLogVC(QObject *parent = nullptr);

    AutoTenderLogListTableView *tableView() const { return m_tableView; }
    void requestData(const NvPagedList::Request &request) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    // Stays nullptr until viewDidLoad; the layout code and the request callback both check it.
    AutoTenderLogListTableView *m_tableView = nullptr;
};
