/*
 * Declares the loan-detail screen. A head cell shows the title and amounts, and a table acts as
 * its own data source and delegate, reporting taps on the repayment row through
 * BorrowDetailTableViewDelegate. The controller hosts that table and serves as its delegate.
 */
#pragma once

#include "BorrowViewModels.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/NVRootViewController.h"

#include <QPointer>

#include <optional>

class QLabel;

// The loan's head: its title, the amount and the amount raised.
class BorrowDetailHeadCell : public TableViewCell
{
    Q_OBJECT
public:
    // The table registers its factory under this name and casts dequeued cells of it to this
    // class, so the two must stay in step.
    static inline const QString kIdentifier = QStringLiteral("kBorrowDetailHeadTableViewCell");
    explicit BorrowDetailHeadCell(QWidget *parent = nullptr);
    void updateViewWithViewModel(const BorrowDetailHeadCellViewModel &viewModel);

    QLabel *title() const { return m_title; }
    QLabel *borrowMoney() const { return m_borrowMoney; }
    QLabel *hadBorrowMoney() const { return m_hadBorrowMoney; }
    QLabel *borrowMoneyTitle() const { return m_borrowMoneyTitle; }
    QLabel *hadBorrowMoneyTitle() const { return m_hadBorrowMoneyTitle; }

protected:
    void layoutSubviews() override;

private:
    QLabel *m_title = nullptr;
    QLabel *m_borrowMoney = nullptr;
    QLabel *m_hadBorrowMoney = nullptr;
    QLabel *m_borrowMoneyTitle = nullptr;
    QLabel *m_hadBorrowMoneyTitle = nullptr;
    // Thin separator between the title and the amounts, placed by layoutSubviews.
    QWidget *m_line = nullptr;
};

class BorrowDetailTableViewDelegate
{
public:
    virtual ~BorrowDetailTableViewDelegate() = default;
    // Empty default, so a delegate overrides it only if it reacts to the repayment row.
    virtual void displayRepaymentRecord(const std::vector<PaymentRecordCellViewModel> &records) { Q_UNUSED(records); }
};

// The head, four attribute rows and the row of repayment records.
class BorrowDetailTableView : public TableView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // Shared by the attribute rows and the repayment row; no factory is registered for it, so
    // cellForRow creates these cells itself when none can be reused.
    static inline const QString kCellIdentifier = QStringLiteral("kBorrowDetailTableViewCell");
    explicit BorrowDetailTableView(QWidget *parent = nullptr);

    BorrowDetailTableViewDelegate *borrowDetailTableViewDelegate() const { return m_borrowDetailDelegate; }
    void setBorrowDetailTableViewDelegate(BorrowDetailTableViewDelegate *delegate) { m_borrowDetailDelegate = delegate; }
    void updateWithViewModel(const BorrowDetailTableViewViewModel &viewModel);
    const QStringList &titles() const { return m_titles; }

    int numberOfSections(TableView *table) override;
    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForHeaderInSection(TableView *table, int section) override;
    double heightForFooterInSection(TableView *table, int section) override;
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;

private:
    // Not deleted by the table; didSelectRow calls it whenever it is set.
    BorrowDetailTableViewDelegate *m_borrowDetailDelegate = nullptr;
    // Titles of the four attribute rows in display order, filled in the constructor.
    QStringList m_titles;
    // Empty until updateWithViewModel; readers fall back to a default model.
    std::optional<BorrowDetailTableViewViewModel> m_viewModel;
};

// "借款详情" of one loan, on placeholder data.
class BorrowDetailViewController : public NVRootViewController, public BorrowDetailTableViewDelegate
{
    Q_OBJECT
public:
    explicit BorrowDetailViewController(QObject *parent = nullptr);
    BorrowDetailTableView *tableview() const { return m_tableview; }
    void displayRepaymentRecord(const std::vector<PaymentRecordCellViewModel> &records) override;

protected:
    void viewDidLoad() override;

private:
    // A QPointer, so it reads null once the table widget has been destroyed.
    QPointer<BorrowDetailTableView> m_tableview;
};
