#pragma once

#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/NVRootViewController.h"
#include "ui/NvPagedList.h"
#include "ui/NvTableView.h"
#include "ui/NvTraditionLogModel.h"

#include <QPointer>

#include <vector>

class PagedContainer;

// One page of the payback plan as the server numbered it.
class PayBackTableViewViewModel
{
public:
    PayBackTableViewViewModel() = default;
    explicit PayBackTableViewViewModel(const PaymentRecordListModel &model);

    int currentPage = 0; // the answer's "pageNumber"
    int totalPage = 0;   // the answer's "pageCount"
    qint64 totalNumber = 0;
    std::vector<NvTraditionLogModel> paymentRecordList;
};

class PaybackTableViewDelegate
{
public:
    virtual ~PaybackTableViewDelegate() = default;
    // Fetch the request's page and answer with loadViewModel() or loadFailed().
    virtual void requestData(const NvPagedList::Request &request) = 0;
    virtual void paybackTableView(int row) = 0;
};

// The plan entries of one status. Unlike the other lists, whether an answer
// replaces or extends the rows follows the page number the server answered
// with: a page 1 always replaces, whatever page was asked for.
class PaybackTableView : public NvTableView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    static inline const QString kCellIdentifier = QStringLiteral("kTraditionLogTableViewCellIdentify");
    static constexpr int kHeaderHeight = 30;

    explicit PaybackTableView(NVRootViewController *screen, QWidget *parent = nullptr);

    PaybackTableViewDelegate *paybackTableViewDelegate() const { return m_delegate; }
    void setPaybackTableViewDelegate(PaybackTableViewDelegate *delegate) { m_delegate = delegate; }

    void refreshData();
    void requestMoreData();
    void startRefreshing();

    void loadViewModel(const NvPagedList::Request &request, const PayBackTableViewViewModel &viewModel);
    void loadFailed(const NvPagedList::Request &request);

    NvPagedRows<NvTraditionLogModel> *pages() const { return m_pages; }
    const std::vector<NvTraditionLogModel> &paymentRecordList() const { return m_pages->rows(); }
    qint64 totalPage() const { return m_totalPage; }

    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForRow(TableView *table, const IndexPath &indexPath) override;
    QWidget *viewForHeaderInSection(TableView *table, int section) override;
    double heightForHeaderInSection(TableView *table, int section) override;
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;

private:
    NvPagedRows<NvTraditionLogModel> *m_pages = nullptr;
    PaybackTableViewDelegate *m_delegate = nullptr;
    qint64 m_totalPage = 0;
};

// One status of the payback plan: 0 the periods still to come back, 1 those
// already received. Rows open nothing.
class PayBackVC : public NVRootViewController, public PaybackTableViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(qint64 status READ status WRITE setStatus)
public:
    explicit PayBackVC(QObject *parent = nullptr);

    qint64 status() const { return m_status; }
    // Before the page loads.
    void setStatus(qint64 status) { m_status = status; }
    PaybackTableView *tableView() const { return m_tableView; }

    void requestData(const NvPagedList::Request &request) override;
    void paybackTableView(int row) override;

protected:
    void viewDidLoad() override;

private:
    qint64 m_status = 0;
    QPointer<PaybackTableView> m_tableView;
};

// "回款计划": the two plan pages under a segmented control.
class PaybackSegementVC : public ViewController
{
    Q_OBJECT
public:
    explicit PaybackSegementVC(QObject *parent = nullptr);
    PagedContainer *container() const { return m_container; }

protected:
    void viewDidLoad() override;

private:
    PagedContainer *m_container = nullptr;
};
