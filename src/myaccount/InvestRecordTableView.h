#pragma once

#include "InvestRecordViewModels.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/NvPagedList.h"
#include "ui/NvTableView.h"

class QLabel;

// What the record table asks of its page.
class InvestRecordTableViewDelegate
{
public:
    virtual ~InvestRecordTableViewDelegate() = default;
    // Fetch the request's page and answer with loadViewModel() or loadFailed().
    virtual void requestData(const NvPagedList::Request &request) = 0;
    virtual void tableDidselectRow(int row, const InvestRecordTableViewCellViewModel &item) = 0;
};

// One record: product name over the amount on the left, status over the date
// on the right.
class InvestRecordTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("investRecordCell");
    explicit InvestRecordTableViewCell(QWidget *parent = nullptr);

    void updateWithModel(const InvestRecordTableViewCellViewModel &model);
    // Fills the labels from a dictionary ("title", "remark", "addTime",
    // "money"); the remark is red for "status" 2, light grey otherwise.
    // Nothing in the app calls it.
    void dataWithDict(const QVariantMap &dict);

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *moneyLabel() const { return m_moneyLabel; }
    QLabel *remarkLabel() const { return m_remarkLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }

protected:
    void layoutSubviews() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_titleLabel = nullptr;
    QLabel *m_moneyLabel = nullptr;
    QLabel *m_remarkLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
};

// The paged list of one kind of record, under a two-caption header. Paging
// follows the shared paged list: pull down for page 1, pull up for the next.
class InvestRecordTableView : public NvTableView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // `screen` shows the network-problem view when a first page fails.
    explicit InvestRecordTableView(NVRootViewController *screen, QWidget *parent = nullptr);

    InvestRecordTableViewDelegate *recordDelegate() const { return m_recordDelegate; }
    void setRecordDelegate(InvestRecordTableViewDelegate *delegate) { m_recordDelegate = delegate; }

    void refreshData();
    void requestMoreData();
    // The pull-down control's refreshing state at once; page 1 follows.
    void startRefreshing();

    // The answer to `request`: page 1 replaces the rows, later pages append.
    void loadViewModel(const NvPagedList::Request &request, const InvestRecordTableViewViewModel &viewModel);
    void loadFailed(const NvPagedList::Request &request);
    // Rows that come from no request (the bundled sample): shown as they are.
    void showRows(const InvestRecordTableViewViewModel &viewModel);

    NvPagedRows<InvestRecordTableViewCellViewModel> *pages() const { return m_pages; }
    const std::vector<InvestRecordTableViewCellViewModel> &list() const { return m_pages->rows(); }

    static constexpr int kRowHeight = 80;
    static constexpr int kHeaderHeight = 30;

    // The rows draw their own hairlines: the table never shows separators.
    bool emptyDataSetShouldDisplay() override;

    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForRow(TableView *table, const IndexPath &indexPath) override;
    QWidget *viewForHeaderInSection(TableView *table, int section) override;
    double heightForHeaderInSection(TableView *table, int section) override;
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;

private:
    NvPagedRows<InvestRecordTableViewCellViewModel> *m_pages = nullptr;
    InvestRecordTableViewDelegate *m_recordDelegate = nullptr;
};
