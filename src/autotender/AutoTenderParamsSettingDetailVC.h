/*
 * Declares the read-only settings screen, its table and the row cell. A tap on the table's footer
 * button goes to editAction, which checks the balance in the view model. Only then does it call
 * AutoTenderParamsDetailDelegate, which the screen implements to open the settings form. The table
 * keeps its own copy of the view model.
 */
#pragma once

#include "AutoTenderParamsDetailTableViewViewModel.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/NVRootViewController.h"
#include "ui/NvTableView.h"

class Button;
class QLabel;

// The table calls this only after the balance check has passed.
class AutoTenderParamsDetailDelegate
{
public:
    virtual ~AutoTenderParamsDetailDelegate() = default;
    virtual void sureToEditAutoTenderParams() = 0;
};

// One row of the saved settings: a title and its text.
class AutoTenderParamsDetailTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit AutoTenderParamsDetailTableViewCell(QWidget *parent = nullptr);
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *detailLabel() const { return m_detailLabel; }

protected:
    void layoutSubviews() override;

private:
    QLabel *m_titleLabel = nullptr;
    QLabel *m_detailLabel = nullptr;
};

// The four rows and the button "修改参数" under them.
class AutoTenderParamsDetailTableView : public NvTableView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit AutoTenderParamsDetailTableView(QWidget *parent = nullptr);

    // Not owned; the edit button does nothing while this is unset.
    void setParamsDetailDelegate(AutoTenderParamsDetailDelegate *delegate) { m_paramsDetailDelegate = delegate; }
    void loadDataWithViewModel(const AutoTenderParamsDetailTableViewViewModel &viewModel);
    const AutoTenderParamsDetailTableViewViewModel &viewModel() const { return m_viewModel; }
    Button *editButton() const { return m_editButton; }

    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForHeaderInSection(TableView *table, int section) override;
    double heightForFooterInSection(TableView *table, int section) override;

private:
    void editAction();

    AutoTenderParamsDetailDelegate *m_paramsDetailDelegate = nullptr;
    // Held by value and replaced on each load, so it never depends on the caller's object.
    AutoTenderParamsDetailTableViewViewModel m_viewModel;
    Button *m_editButton = nullptr;
};

// The saved automatic-investing parameters, read-only, with the way to edit them.
class AutoTenderParamsSettingDetailVC : public NVRootViewController,
                                        public NVRootViewControllerDelegate,
                                        public AutoTenderParamsDetailDelegate
{
    Q_OBJECT
public:
    explicit AutoTenderParamsSettingDetailVC(QObject *parent = nullptr);

    AutoTenderParamsDetailTableView *tableView() const { return m_tableView; }
    void sureToEditAutoTenderParams() override;
    // Retrying through the root controller reruns the same fetch that viewWillAppear starts.
    void requestNow() override { getDataFromServer(); }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void getDataFromServer();

    // Stays nullptr until viewDidLoad; the layout code and the fetch callback both check it.
    AutoTenderParamsDetailTableView *m_tableView = nullptr;
};
