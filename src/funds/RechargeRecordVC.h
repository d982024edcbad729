#pragma once

#include "api/FacadeCompletions.h"
#include "api/models/FundsModels.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/NVRootViewController.h"
#include "ui/NvPagedList.h"

#include <vector>

class NvTableView;
class QLabel;

// One record row: the server's status text, the signed amount ("+" a
// recharge, "-" a withdrawal) and the time to the second.
class RechargeRecordListCellModel
{
public:
    explicit RechargeRecordListCellModel(const RechargeRecordModel &record);
    explicit RechargeRecordListCellModel(const CashRecordModel &record);

    QString money;
    QString addTime;
    QString statusStr;
};

// The records of one answer, or of every page so far: recharges or withdrawals,
// in the server's order. A record that does not map is left out.
class RechargeRecordViewModel
{
public:
    static RechargeRecordViewModel initWithRechargeRecordListModel(const RechargeRecordListModel &model);
    static RechargeRecordViewModel initWithCashRecordListModel(const CashRecordListModel &model);
    void addDataWithRechargeRecordListModel(const RechargeRecordListModel &model);
    void addDataWithCashRecordListModel(const CashRecordListModel &model);

    std::vector<RechargeRecordModel> rechargeListArray;
    std::vector<CashRecordModel> cashListArray;
};

// The shared paging rules with the screen's view model as the rows, but an
// empty (or missing) later page steps the page back: the next pull-up asks for
// the same page again instead of the one after it.
class RechargeRecordPages : public NvPagedList
{
public:
    RechargeRecordPages(TableView *table, NVRootViewController *screen, bool cashRecord);

    const RechargeRecordViewModel &model() const { return m_model; }
    int count() const;
    RechargeRecordListCellModel cellModelAt(int row) const;

    // The facade completion for `request`. A successful answer without a
    // usable list is an empty page. It may outlive the list: then it does nothing.
    template <class ListModel>
    Facade::ModelCompletion<ListModel> answer(const Request &request);

private:
    template <class ListModel>
    void arrived(const Request &request, const std::optional<ListModel> &page, const NvAppError &error);

    bool m_cashRecord = false;
    RechargeRecordViewModel m_model;
};

class RechargeRecordListTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit RechargeRecordListTableViewCell(QWidget *parent = nullptr);
    void dataWithRecordModel(const RechargeRecordListCellModel &model);

    QLabel *statusLabel() const { return m_statusLabel; }
    QLabel *useMoneyLabel() const { return m_useMoneyLabel; }
    QLabel *addTimeLabel() const { return m_addTimeLabel; }
    QLabel *moneyLabel() const { return m_moneyLabel; }

protected:
    void layoutSubviews() override;

private:
    QLabel *m_statusLabel = nullptr;
    QLabel *m_useMoneyLabel = nullptr;
    QLabel *m_addTimeLabel = nullptr;
    QLabel *m_moneyLabel = nullptr;
    QWidget *m_bottomLineView = nullptr;
};

// The recharge records, or (with cashRecord) the withdraw records, page by
// page through the shared paged list; page 1 again whenever the screen comes
// into view, but not when the user only switches segments back to this page.
class RechargeRecordVC : public NVRootViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(bool cashRecord READ cashRecord WRITE setCashRecord)
public:
    explicit RechargeRecordVC(QObject *parent = nullptr);

    bool cashRecord() const { return m_cashRecord; }
    void setCashRecord(bool cash) { m_cashRecord = cash; }
    NvTableView *tableView() const { return m_tableView; }
    RechargeRecordPages *pages() const { return m_pages; }

    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForRow(TableView *table, const IndexPath &indexPath) override;
    QWidget *viewForHeaderInSection(TableView *table, int section) override;
    double heightForHeaderInSection(TableView *table, int section) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void requestData(const NvPagedList::Request &request);

    bool m_cashRecord = false;
    bool m_requested = false;
    NvTableView *m_tableView = nullptr;
    RechargeRecordPages *m_pages = nullptr;
};
