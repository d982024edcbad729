#pragma once

#include "AssignedClaimTableViewViewModel.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/TextFieldDelegate.h"
#include "ui/AddSubTableViewCell.h"

#include <QPointer>

#include <optional>

class AssignedClaimBottomView;
class AssignedClaimTableView;
class QLabel;
class TextField;

class AssignedClaimTableViewDelegate
{
public:
    virtual ~AssignedClaimTableViewDelegate() = default;
    // The form passed its checks; the view model holds name, amount and rate.
    virtual void doAddBondDelegateWithViewModel(const AssignedClaimTableViewViewModel &viewModel) = 0;
    virtual void clickProtrcolUrlButton(const QString &url) = 0;
};

// The claim-listing form: the holding's value, the amount to offer, the
// discount-rate stepper, the resulting price and fee, and below them the
// offer's name, the fee tip, the agreement link and the submit button.
class AssignedClaimTableView : public TableView,
                               public TableViewDataSource,
                               public TableViewDelegate,
                               public TextFieldDelegate,
                               public AddSubTableViewCellDelegate
{
    Q_OBJECT
public:
    // A second submission within this many seconds of an accepted one is dropped.
    static constexpr double kSubmitInterval = 2.0;

    explicit AssignedClaimTableView(QWidget *parent = nullptr);

    void setTableViewDelegate(AssignedClaimTableViewDelegate *delegate) { m_tableViewDelegate = delegate; }
    const std::optional<AssignedClaimTableViewViewModel> &viewModel() const { return m_viewModel; }

    void loadViewModel(const AssignedClaimTableViewViewModel &viewModel);
    // Rate, price and fee labels from the view model.
    void updateView();
    // The submit button's action.
    void toAssignedClaim();
    void protocolLinkClicked();

    AssignedClaimBottomView *bottomView() const { return m_bottomView; }
    TextField *claimTextField() const { return m_claimTextField; }
    TextField *claimTitleTextField() const { return m_claimTitleTextField; }
    QLabel *discountRateLabel() const { return m_discountRateLabel; }
    QLabel *finalAmountLabel() const { return m_finalAmountLabel; }
    QLabel *finalAmountFee() const { return m_finalAmountFee; }

    // TableViewDataSource
    int numberOfSections(TableView *table) override;
    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    // TableViewDelegate
    double heightForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForHeaderInSection(TableView *table, int section) override;
    double heightForFooterInSection(TableView *table, int section) override;
    // TextFieldDelegate
    bool shouldChangeCharactersInRange(TextField *field, int location, int length, const QString &replacement) override;
    void didEndEditing(TextField *field) override;
    // AddSubTableViewCellDelegate
    void addButtonClick(Button *addButton, Button *subButton) override;
    void subButtonClick(Button *subButton, Button *addButton) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void endEditing();
    void layoutBottomView();
    void syncStepper(Button *addButton, Button *subButton);

    std::optional<AssignedClaimTableViewViewModel> m_viewModel;
    AssignedClaimTableViewDelegate *m_tableViewDelegate = nullptr;
    AssignedClaimBottomView *m_bottomView = nullptr;
    QPointer<TextField> m_claimTextField;
    QPointer<TextField> m_claimTitleTextField;
    QPointer<QLabel> m_discountRateLabel;
    QPointer<QLabel> m_finalAmountLabel;
    QPointer<QLabel> m_finalAmountFee;
};
