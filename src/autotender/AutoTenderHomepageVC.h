/*
 * Declares the automatic-investing home screen: a status cell with a title and a switch, the table
 * that shows the home's rows, and the screen that owns both. The table does not act on taps or
 * switch flips itself. It passes them to an AutoTenderHomepageDelegate, which the screen
 * implements. The screen keeps the view model by value and reads the authorisation state through a
 * Q_PROPERTY. It also takes alert and payment results through NormalAlertViewDelegate and
 * NVPaysDelegate.
 */
#pragma once

#include "AutoTenderHomepageTableViewViewModel.h"
#include "api/pay/NVPaysDelegate.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/NVRootViewController.h"
#include "ui/NormalAlertView.h"
#include "ui/NvTableView.h"

class QLabel;
class Switch;

// The home table reports row taps and switch flips through this interface; AutoTenderHomepageVC is
// the implementer shown here.
class AutoTenderHomepageDelegate
{
public:
    virtual ~AutoTenderHomepageDelegate() = default;
    virtual void autoTenderHomepageDidSelectRowWithIndex(const IndexPath &indexPath) = 0;
    virtual void switchAutoTenderIsOn(bool on) = 0;
};

// Every row of the home: a title and, on the status row, the switch.
class AutoTenderStatusTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit AutoTenderStatusTableViewCell(QWidget *parent = nullptr);

    Switch *statusSwitch() const { return m_statusSwitch; }
    QLabel *titleLabel() const { return m_titleLabel; }

protected:
    void layoutSubviews() override;

private:
    Switch *m_statusSwitch = nullptr;
    QLabel *m_titleLabel = nullptr;
};

// The home's table: balance, status switch, parameter detail (while on), bid
// log, and the notes with the minimum balance under them.
class AutoTenderHomepageTableView : public NvTableView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit AutoTenderHomepageTableView(QWidget *parent = nullptr);

    void setAutoDelegate(AutoTenderHomepageDelegate *delegate) { m_autoDelegate = delegate; }
    void loadDataWithViewModel(const AutoTenderHomepageTableViewViewModel *viewModel);
    QLabel *tipLabel() const { return m_tipLabel; }
    AutoTenderStatusTableViewCell *statusCell() const;

    int numberOfSections(TableView *table) override;
    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;
    double heightForHeaderInSection(TableView *table, int section) override;
    double heightForFooterInSection(TableView *table, int section) override;

private:
    void switchAutoTender(Switch *statusSwitch, bool on);

    // Not owned: whatever loadDataWithViewModel was given must stay alive for as long as the table
    // can still ask for rows.
    const AutoTenderHomepageTableViewViewModel *m_viewModel = nullptr;
    // Not owned; it stays nullptr until setAutoDelegate is called.
    AutoTenderHomepageDelegate *m_autoDelegate = nullptr;
    QLabel *m_tipLabel = nullptr;
};

// The auto-tender home: the balance, the status switch, the saved parameters
// and the bid log; the escrow authorisation when the account lacks it.
class AutoTenderHomepageVC : public NVRootViewController,
                             public NVRootViewControllerDelegate,
                             public AutoTenderHomepageDelegate,
                             public NormalAlertViewDelegate,
                             public NVPaysDelegate
{
    Q_OBJECT
    Q_PROPERTY(qint64 authorizated READ authorizated WRITE setAuthorizated)
public:
    explicit AutoTenderHomepageVC(QObject *parent = nullptr);

    qint64 authorizated() const { return m_authorizated; }
    // Because this is a Q_PROPERTY, the state can also be read and written by name through the
    // meta-object system, not only through these accessors.
    void setAuthorizated(qint64 state) { m_authorizated = state; }
    const AutoTenderHomepageTableViewViewModel &viewModel() const { return m_viewModel; }
    AutoTenderHomepageTableView *autoTenderTableView() const { return m_tableView; }

    // AutoTenderHomepageDelegate
    void autoTenderHomepageDidSelectRowWithIndex(const IndexPath &indexPath) override;
    void switchAutoTenderIsOn(bool on) override;
    // NormalAlertViewDelegate
    void normalAlertViewOkClicked(NormalAlertView *alert) override;
    void normalAlertViewCancelClicked(NormalAlertView *alert) override;
    // NVPaysDelegate
    void paysResult(const QVariantMap &result, qint32 remark) override;

    void requestData();
    // requestNow comes from NVRootViewControllerDelegate; here it only reruns requestData.
    void requestNow() override { requestData(); }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void needAuthorizated();

    qint64 m_authorizated = 0;
    // Held by value for the screen's whole life, so a pointer to it handed to the table stays
    // valid as long as the screen does.
    AutoTenderHomepageTableViewViewModel m_viewModel;
    // Stays nullptr until the screen creates its table.
    AutoTenderHomepageTableView *m_tableView = nullptr;
};
