/*
 * Declares the repayment-plan screen: the row model and the delegate interface through which the
 * table asks for data and reports taps. It also declares the cell, the table that stores rows and
 * forwards to that delegate, and the controller that implements the delegate.
 */
#pragma once

#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/NVRootViewController.h"

#include <vector>

class QLabel;

// One repayment period.
struct RepayCellViewModel {
    bool status = false;      // true: still open, false: repaid
    bool acctionType = false; // true: the row opens nothing (no indicator, inset kept)
    QString nper;             // the period's label
};

// Implemented by whoever supplies rows. requestData is expected to answer through the table's
// updateCell, and tableViewDidSelectRow receives each tapped row after it is deselected.
class RepaymentPlanTableViewDelegate
{
public:
    virtual ~RepaymentPlanTableViewDelegate() = default;
    virtual void requestData(int page) = 0;
    virtual void tableViewDidSelectRow(const IndexPath &indexPath) = 0;
};

class RepaymentPlanCell : public TableViewCell
{
    Q_OBJECT
public:
    RepaymentPlanCell();
    void updataModele(const RepayCellViewModel &model);
    QLabel *nperLab() const { return m_nperLab; }
    QLabel *status() const { return m_status; }
    int left() const { return m_left; }

protected:
    void layoutSubviews() override;

private:
    QLabel *m_nperLab = nullptr;
    QLabel *m_status = nullptr;
    // Extra right inset of the status label, either 20 or 0, set by updataModele from acctionType.
    int m_left = 20;
};

class RepaymentPlanTableView : public TableView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit RepaymentPlanTableView(QWidget *parent = nullptr);

    // Kept as a raw pointer, so the delegate has to outlive the table or be reset first.
    void setRepaymentPlanTableViewDelegate(RepaymentPlanTableViewDelegate *delegate) { m_planDelegate = delegate; }
    void refresh();
    void updateCell(const std::vector<RepayCellViewModel> &rows);
    const std::vector<RepayCellViewModel> &dataArry() const { return m_dataArry; }

    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForRow(TableView *table, const IndexPath &indexPath) override;
    QWidget *viewForHeaderInSection(TableView *table, int section) override;
    double heightForHeaderInSection(TableView *table, int section) override;
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;

private:
    RepaymentPlanTableViewDelegate *m_planDelegate = nullptr;
    // Replaced as a whole by updateCell; the row count is read straight from its size.
    std::vector<RepayCellViewModel> m_dataArry;
};

// The repayment periods of a loan with their state. It shows rows made on
// the device (ten periods, the first repaid) and asks the server nothing.
class RepaymentPlanVC : public NVRootViewController, public RepaymentPlanTableViewDelegate
{
    Q_OBJECT
public:
    explicit RepaymentPlanVC(QObject *parent = nullptr);
    RepaymentPlanTableView *tableView() const { return m_tableView; }

    void requestData(int page) override;
    // Taps are accepted and ignored.
    void tableViewDidSelectRow(const IndexPath &indexPath) override { Q_UNUSED(indexPath); }

protected:
    void viewDidLoad() override;

private:
    RepaymentPlanTableView *m_tableView = nullptr;
};
