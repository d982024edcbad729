#pragma once

#include "api/models/FundsModels.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/NVRootViewController.h"
#include "ui/NvPagedList.h"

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
// page through the shared paged list; page 1 again on every appearance.
class RechargeRecordVC : public NVRootViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(bool cashRecord READ cashRecord WRITE setCashRecord)
public:
    explicit RechargeRecordVC(QObject *parent = nullptr);

    bool cashRecord() const { return m_cashRecord; }
    void setCashRecord(bool cash) { m_cashRecord = cash; }
    NvTableView *tableView() const { return m_tableView; }
    NvPagedRows<RechargeRecordListCellModel> *pages() const { return m_pages; }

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
    NvTableView *m_tableView = nullptr;
    NvPagedRows<RechargeRecordListCellModel> *m_pages = nullptr;
};
