/*
 * Declares the repayment screen's three views and the controller that joins them. The table
 * renders one RepaymentCell per row of its view model and reports taps through
 * RepaymentTableViewDelegate. The controller implements that delegate and refreshes
 * RepaymentBottomView when a tick changes. Table and bar hold copies of the same shared rows, so
 * the bar can recompute its total without being handed new data.
 */
#pragma once

#include "RepaymentViewModels.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/NVRootViewController.h"

#include <QPointer>

#include <optional>

class Button;
class QLabel;

// One instalment with its tick box; the overdue line shows only when there
// is overdue interest.
class RepaymentCell : public TableViewCell
{
    Q_OBJECT
public:
    // Used both to register the cell factory and to dequeue cells, so both calls must use this
    // exact value.
    static inline const QString kIdentifier = QStringLiteral("kRepaymentTableViewCell");
    explicit RepaymentCell(QWidget *parent = nullptr);
    void updateWithViewModel(const RepaymentCellViewModel &viewModel);

    Button *selectButton() const { return m_selectButton; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *repaymentMoneyLabel() const { return m_repaymentMoneyLabel; }
    QLabel *overdueInterestTitleLabel() const { return m_overdueInterestTitleLabel; }
    QLabel *overdueInterestMoneyLabel() const { return m_overdueInterestMoneyLabel; }
    QLabel *periodNumberLabel() const { return m_periodNumberLabel; }
    QLabel *repaymentTimeLabel() const { return m_repaymentTimeLabel; }
    // The gap above the overdue line: 15 when it shows, -5 when it does not.
    int hideOverdueLabelConstraint() const { return m_hideOverdueLabelConstraint; }

protected:
    void layoutSubviews() override;

private:
    Button *m_selectButton = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_repaymentMoneyTitleLabel = nullptr;
    QLabel *m_repaymentMoneyLabel = nullptr;
    QLabel *m_overdueInterestTitleLabel = nullptr;
    QLabel *m_overdueInterestMoneyLabel = nullptr;
    QLabel *m_periodTitleLabel = nullptr;
    QLabel *m_periodNumberLabel = nullptr;
    QLabel *m_repaymentTimeTitleLabel = nullptr;
    QLabel *m_repaymentTimeLabel = nullptr;
    // 15 shows the overdue line and -5 hides it; layoutSubviews tests only whether the value is
    // positive. It starts at 15, so the overdue labels show until the first update.
    int m_hideOverdueLabelConstraint = 15;
};

class RepaymentTableView;

// Both callbacks default to doing nothing, so an implementer overrides only what it needs.
class RepaymentTableViewDelegate
{
public:
    virtual ~RepaymentTableViewDelegate() = default;
    virtual void repaymentTableViewDidSelectViewModel(RepaymentTableView *table, const RepaymentCellViewModel &viewModel)
    {
        Q_UNUSED(table);
        Q_UNUSED(viewModel);
    }
    virtual void repaymentTableViewSelectButtonClickViewModel(RepaymentTableView *table, const RepaymentCellViewModel &viewModel)
    {
        Q_UNUSED(table);
        Q_UNUSED(viewModel);
    }
};

// The table serves as its own data source and delegate; its constructor wires both to itself.
class RepaymentTableView : public TableView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit RepaymentTableView(QWidget *parent = nullptr);

    RepaymentTableViewDelegate *repaymentTableViewDelegate() const { return m_repaymentDelegate; }
    // The delegate is neither owned nor guarded, so it must outlive the table or be reset first.
    void setRepaymentTableViewDelegate(RepaymentTableViewDelegate *delegate) { m_repaymentDelegate = delegate; }
    void updateWithViewModel(const RepaymentTableViewViewModel &viewModel);
    // Empty until the first updateWithViewModel; until then the data source reports zero rows.
    const std::optional<RepaymentTableViewViewModel> &viewModel() const { return m_viewModel; }
    // The tick box of the row `row` was tapped.
    void repaymentSelect(Button *button, int row);

    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForHeaderInSection(TableView *table, int section) override;
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;

private:
    RepaymentTableViewDelegate *m_repaymentDelegate = nullptr;
    std::optional<RepaymentTableViewViewModel> m_viewModel;
};

// The bar under the instalments: the total of the ticked ones and the repay button.
class RepaymentBottomView : public QWidget
{
    Q_OBJECT
public:
    explicit RepaymentBottomView(QWidget *parent = nullptr);
    void updateWithViewModel(const RepaymentBottomViewViewModel &viewModel);
    void updateView();
    QLabel *showContentLabel() const { return m_showContentLabel; }
    Button *repaymentButton() const { return m_repaymentButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_showContentLabel = nullptr;
    Button *m_repaymentButton = nullptr;
    // Empty until updateWithViewModel is called; updateView then shows an empty label.
    std::optional<RepaymentBottomViewViewModel> m_viewModel;
};

// "还款": the borrower's due instalments from the bundled sample list, each
// ticked at first, and the total of the ticked ones. Nothing is sent.
class RepaymentViewController : public NVRootViewController, public RepaymentTableViewDelegate
{
    Q_OBJECT
public:
    explicit RepaymentViewController(QObject *parent = nullptr);
    RepaymentTableView *tableview() const { return m_tableview; }
    RepaymentBottomView *bottomView() const { return m_bottomView; }

    void repaymentTableViewDidSelectViewModel(RepaymentTableView *table, const RepaymentCellViewModel &viewModel) override;
    void repaymentTableViewSelectButtonClickViewModel(RepaymentTableView *table, const RepaymentCellViewModel &viewModel) override;

protected:
    void viewDidLoad() override;

private:
    // Null until viewDidLoad creates the views; QPointer also turns them null if those views are
    // destroyed.
    QPointer<RepaymentTableView> m_tableview;
    QPointer<RepaymentBottomView> m_bottomView;
};
