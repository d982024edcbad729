/*
 * Declares the save delegate interface, the settings table and the screen that owns it. The table
 * is its own data source and table delegate. It receives all four cell report interfaces and is
 * the view for the settings view model. It keeps the request model and the optional view model.
 * The screen creates the table as a child of its view and registers itself as the table's save
 * delegate through a non-owning pointer, so a finished request flows from cells to table to
 * screen.
 */
#pragma once

#include "AutoTenderSettingCells.h"
#include "AutoTenderSettingTableViewViewModel.h"
#include "api/requests/AutoTenderSettingParamsRequestModel.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/NVRootViewController.h"
#include "ui/NVViewProtocol.h"
#include "ui/NvTableView.h"

#include <optional>

class Button;
class QLabel;

// Receives the finished request when the save button is pressed; the table calls it only when a
// delegate is set.
class AutoTenderSettingTableViewDelegate
{
public:
    virtual ~AutoTenderSettingTableViewDelegate() = default;
    // The request passed is the table's own model, already marked enabled.
    virtual void saveForEditAutoTenderParams(const AutoTenderSettingParamsRequestModel &request) = 0;
};

// The parameter form's table: the balance header, one input cell per
// section, the save button; it turns the cells' reports into the request.
class AutoTenderSettingTableView : public NvTableView,
                                   public TableViewDataSource,
                                   public TableViewDelegate,
                                   public AutoTenderMoneyDelegate,
                                   public AutoTenderTimeDelegate,
                                   public AutoTenderAprDelegate,
                                   public AutoTenderRepayMethodDelegate,
                                   public NVViewProtocol<AutoTenderSettingTableViewViewModel>
{
    Q_OBJECT
public:
    explicit AutoTenderSettingTableView(QWidget *parent = nullptr);

    // Not owned. Passing nullptr makes the save button do nothing.
    void setSettingTableViewDelegate(AutoTenderSettingTableViewDelegate *delegate) { m_settingDelegate = delegate; }
    const AutoTenderSettingParamsRequestModel &requestModel() const { return m_requestModel; }
    // nullopt until the first loadViewModel.
    const std::optional<AutoTenderSettingTableViewViewModel> &viewModel() const { return m_viewModel; }
    QLabel *titleLabel() const { return m_titleLabel; }
    Button *editButton() const { return m_editButton; }

    // The cells while they are on screen.
    AutoTenderSettingFirstStyleCell *amountCell() const;
    // Each of these returns nullptr when its row has no visible cell.
    AutoTenderSetiingSecondStyleCell *termCell() const;
    AutoTenderSettingThirdStyleCell *rateCell() const;
    AutoTenderSettingFourthStyleCell *repaymentCell() const;

    // NVViewProtocol
    void loadViewModel(const AutoTenderSettingTableViewViewModel &viewModel) override;
    // The cells' reports
    void autotenderMoneyWithTenderType(qint64 tenderType, qint64 money, qint64 min, qint64 max) override;
    void timeSelectWithTimelimitDown(qint64 timelimitDown, qint64 timelimitUp) override;
    void AutoTenderAprSettingWithApr(double apr) override;
    void autoTenderRepayMethod(const std::optional<QString> &style) override;

    // TableViewDataSource / TableViewDelegate
    int numberOfSections(TableView *table) override;
    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForHeaderInSection(TableView *table, int section) override;
    double heightForFooterInSection(TableView *table, int section) override;

private:
    // Puts the view model's balance into the header label.
    void showUserAmount();
    // Enables and colours the save button from the request's completeness; it runs after every
    // cell report.
    void checkParams();
    // Connected to the save button's touchUpInside.
    void editAutoTenderParamsButton();

    AutoTenderSettingTableViewDelegate *m_settingDelegate = nullptr;
    // Built up piece by piece from cell reports; enable is set only when saving.
    AutoTenderSettingParamsRequestModel m_requestModel;
    std::optional<AutoTenderSettingTableViewViewModel> m_viewModel;
    // Each cell is filled from the saved settings once; later configurations
    // keep what the investor entered.
    bool m_filled[4] = {false, false, false, false};
    // Created in the constructor as children of the header and footer widgets.
    QLabel *m_titleLabel = nullptr;
    Button *m_editButton = nullptr;
};

// The auto-tender parameter form: set up automatic investing (through the
// signed page) or edit saved settings (JSON call).
class AutoTenderParamsSettingVC : public NVRootViewController,
                                  public NVRootViewControllerDelegate,
                                  public AutoTenderSettingTableViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(bool isEdit READ isEdit WRITE setIsEdit)
public:
    explicit AutoTenderParamsSettingVC(QObject *parent = nullptr);

    // Chosen before the screen is shown, for example through the isEdit property; it decides which
    // save path runs.
    bool isEdit() const { return m_isEdit; }
    void setIsEdit(bool edit) { m_isEdit = edit; }
    // nullptr until viewDidLoad.
    AutoTenderSettingTableView *tableView() const { return m_tableView; }
    // The signed page opened last (setup mode).

    void saveForEditAutoTenderParams(const AutoTenderSettingParamsRequestModel &request) override;
    // Reloads the balance and settings.
    void requestNow() override { getDataFromSever(); }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void getDataFromSever();

    // false saves through the web page; true saves by a direct call, then pops.
    bool m_isEdit = false;
    AutoTenderSettingTableView *m_tableView = nullptr;
};
