#pragma once

#include "BorrowTableView.h"
#include "ui/NVRootViewController.h"

#include <QPointer>

// The borrower's loan management: the loan list under its stretchy header,
// on placeholder data. A deep pull fills the overview after a second; a loan
// opens the borrow detail, the repayment button the repayment screen.
class LoanManageVC : public NVRootViewController, public BorrowTableViewDelegate
{
    Q_OBJECT
public:
    explicit LoanManageVC(QObject *parent = nullptr);
    BorrowTableView *borrowTableView() const { return m_borrowTableView; }

    void borrowTableViewRequestNewData(BorrowTableView *table) override;
    void borrowTableViewSelectAtCellViewModel(BorrowTableView *table, const BorrowTableViewCellViewModel &viewModel) override;
    void borrowTableViewToRepayment(BorrowTableView *table, const std::optional<BorrowTableViewModel> &viewModel) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QPointer<BorrowTableView> m_borrowTableView;
};
