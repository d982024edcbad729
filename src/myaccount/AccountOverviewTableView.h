#pragma once

#include "AccountOverviewViewModel.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <optional>

class AccountOverviewTableView;

class AccountOverviewTableViewDelegate
{
public:
    virtual ~AccountOverviewTableViewDelegate() = default;
    virtual void accountOverviewTableViewRequestNewData(AccountOverviewTableView *table) = 0;
};

// The asset statistics' list: the ring in section 0, then one section per
// part of the assets (its row, then any detail lines folded out under it).
// Pulling down asks the delegate for new data.
class AccountOverviewTableView : public TableView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit AccountOverviewTableView(QWidget *parent = nullptr);

    void setAccountOverviewTableViewDelegate(AccountOverviewTableViewDelegate *delegate) { m_delegate = delegate; }
    const std::optional<AccountOverviewViewModel> &viewModel() const { return m_viewModel; }

    void loadViewModel(const AccountOverviewViewModel &viewModel);
    void refreshData();
    // Ends the pull-down after a failed load; the rows stay.
    void showIfTempViewModel();
    QList<IndexPath> expendCellIndexPathArrayAtIndexPath(const IndexPath &indexPath) const;

    int numberOfSections(TableView *table) override;
    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForHeaderInSection(TableView *table, int section) override;
    double heightForFooterInSection(TableView *table, int section) override;
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;

private:
    TableViewCell *cellForSubRowAtIndexPath(const IndexPath &indexPath);
    QVariantList otherOf(int section) const;

    AccountOverviewTableViewDelegate *m_delegate = nullptr;
    std::optional<AccountOverviewViewModel> m_viewModel;
    QList<QList<IndexPath>> m_expendIndex;
};
