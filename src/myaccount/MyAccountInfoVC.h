#pragma once

#include "MyAccountHeaderViewModel.h"
#include "MyAccountInfoTableView.h"
#include "ui/NVRootViewController.h"

#include <QPointer>

// The account tab's root: the header with the user's figures and the menu
// grid. Every appearance hides the navigation bar and reloads the account
// summary, then the security information, and redraws the header. Recharge,
// withdraw and automatic investing first ask for the user's state; what is
// missing is left to the tab bar's offers through "ShowAlertViewWithErrorType".
class MyAccountInfoVC : public NVRootViewController, public MyAccountInfoTableViewDelegate
{
    Q_OBJECT
public:
    explicit MyAccountInfoVC(QObject *parent = nullptr);

    MyAccountInfoTableView *tableView() const { return m_tableView; }
    // The view model of the last successful account answer.
    const MyAccountHeaderViewModel &viewModel() const { return m_viewModel; }

    void setrequest();
    void getDataFromSever();

    void myAccountHeaderViewClickAvatarButton() override;
    void myAccountHeaderViewClickMsgCenterButton() override;
    void myAccountHeaderViewClickRechargeButton() override;
    void myAccountHeaderViewClickCashButton() override;
    void myAccountBottomViewClickItemAtIndexPath(const IndexPath &indexPath, const QVariantMap &item) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void autoTenderGate();

    QPointer<MyAccountInfoTableView> m_tableView;
    MyAccountHeaderViewModel m_viewModel;
};
