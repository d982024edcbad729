/*
 * Declares the offer-detail table and the interface it reports taps through. The table serves as
 * its own data source and delegate, keeps a copy of the last view model it was given, and passes
 * that model's bondId to the assigned delegate for withdraw and for each link row. The delegate
 * pointer is held raw, not owned, and while it is null these taps do nothing.
 */
#pragma once

#include "AssignedClaimDetailTableViewViewModel.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <optional>

class AssignedClaimDetailTableView;
class Button;

class AssignedClaimDetailTableViewDelegate
{
public:
    virtual ~AssignedClaimDetailTableViewDelegate() = default;
    // Called from the withdraw button.
    virtual void assignedClaimDetailTableViewWithdraw(AssignedClaimDetailTableView *table, const QString &bondId) = 0;
    // Called from section 2, row 0.
    virtual void assignedClaimDetailTableViewTender(AssignedClaimDetailTableView *table, const QString &bondId) = 0;
    // Called from section 2, row 1, which only a sold offer has.
    virtual void assignedClaimDetailTableViewTenderRecord(AssignedClaimDetailTableView *table, const QString &bondId) = 0;
    virtual void assignedClaimDetailTableViewProtocol(AssignedClaimDetailTableView *table) = 0;
};

// The offer's name, its figures, the links to the claim and (sold offers)
// its investment records, and for an offer on sale the withdraw button.
class AssignedClaimDetailTableView : public TableView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // Used both as the withdraw block's height and as the gap under section 2 when there is no
    // such block.
    static constexpr int kBottomHeight = 80;

    explicit AssignedClaimDetailTableView(QWidget *parent = nullptr);

    // Held raw. Nothing in the table clears it, so the delegate has to outlive the table or be
    // replaced first.
    void setAssignedClaimDelegate(AssignedClaimDetailTableViewDelegate *delegate) { m_delegate = delegate; }
    void loadViewModel(const AssignedClaimDetailTableViewViewModel &viewModel);
    const std::optional<AssignedClaimDetailTableViewViewModel> &viewModel() const { return m_viewModel; }
    // The withdraw button's action.
    void toWithdraw();

    // The block below the last section holding the withdraw button.
    QWidget *bottomView() const { return m_bottomView; }
    Button *withdrawButton() const { return m_withdrawButton; }

    // TableViewDataSource / TableViewDelegate
    int numberOfSections(TableView *table) override;
    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForHeaderInSection(TableView *table, int section) override;
    double heightForFooterInSection(TableView *table, int section) override;
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;

private:
    void layoutBottom();

    AssignedClaimDetailTableViewDelegate *m_delegate = nullptr;
    // Empty until loadViewModel. While it is empty, sections 0 and 1 have no rows.
    std::optional<AssignedClaimDetailTableViewViewModel> m_viewModel;
    QWidget *m_bottomView = nullptr;
    // Points to the NVButton the constructor creates inside the bottom view.
    Button *m_withdrawButton = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
