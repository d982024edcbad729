#pragma once

#include "api/models/FundsModels.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/NVRootViewController.h"
#include "ui/NvPagedList.h"
#include "ui/NvTableView.h"

class Button;
class QLabel;

// One movement of the balance; its remark opens below the row.
class MoneyRecordTableViewCellViewModel
{
public:
    static constexpr double kCollapsedHeight = 75;

    explicit MoneyRecordTableViewCellViewModel(const MoneyRecordModel &record);
    static std::vector<MoneyRecordTableViewCellViewModel> modelArrayToViewModelArray(const std::vector<MoneyRecordModel> &list);

    QString title;
    QString money;   // "1234.50元": two decimals, no grouping, no sign
    QString addTime;
    QString rawContent;
    QString content; // the remark with its "<br/>" as line breaks
    bool isExpended = false;

    // 75 collapsed; expanded, the remark's height at 13 points within the
    // given width plus the row and the content area's margins.
    double cellHeight(int screenWidth) const;
};

class MoneyRecordTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit MoneyRecordTableViewCell(QWidget *parent = nullptr);
    void updateUIWithViewModel(const MoneyRecordTableViewCellViewModel &viewModel);
    void hidenSeparatorInset();
    void noHidenSeparatorInset();

    QLabel *title() const { return m_title; }
    QLabel *money() const { return m_money; }
    QLabel *time() const { return m_time; }
    QWidget *contentV() const { return m_contentV; }
    QLabel *contentLabel() const { return m_contentLabel; }
    Button *arrow() const { return m_arrow; }

protected:
    void layoutSubviews() override;

private:
    QLabel *m_title = nullptr;
    QLabel *m_money = nullptr;
    QLabel *m_time = nullptr;
    QWidget *m_contentV = nullptr;
    QLabel *m_contentLabel = nullptr;
    Button *m_arrow = nullptr;
};

// The fund-flow list, through the shared paged list. Page 1 loads once, when
// the screen first shows; a pull-down loads it again.
class MoneyRecordTableView : public NvTableView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit MoneyRecordTableView(QWidget *parent = nullptr);

    NvPagedRows<MoneyRecordTableViewCellViewModel> *pages() const { return m_pages; }
    void setPages(NvPagedRows<MoneyRecordTableViewCellViewModel> *pages) { m_pages = pages; }
    // The arrow of a row.
    void isExpendedCell(int row);

    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForRow(TableView *table, const IndexPath &indexPath) override;
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;

private:
    NvPagedRows<MoneyRecordTableViewCellViewModel> *m_pages = nullptr;
};

class MoneyRecordVC : public NVRootViewController
{
    Q_OBJECT
public:
    explicit MoneyRecordVC(QObject *parent = nullptr);
    MoneyRecordTableView *tableView() const { return m_tableView; }

    void requestData(const NvPagedList::Request &request);

protected:
    void viewDidLoad() override;

private:
    MoneyRecordTableView *m_tableView = nullptr;
    NvPagedRows<MoneyRecordTableViewCellViewModel> *m_pages = nullptr;
};
