#pragma once

#include "AccountOverviewBottom.h"
#include "AccountOverviewTableView.h"
#include "ui/NVRootViewController.h"

#include <QPointer>

// Asset statistics: the ring of available, frozen and to-be-collected
// amounts around the total, a row per part, and recharge and withdraw with
// the same checks as on the account tab. Loads on every appearance and on
// pull-down; a load that fails before any figure came lays the retry view
// over the screen.
class AssetStatisticsVC : public NVRootViewController,
                          public NVRootViewControllerDelegate,
                          public AccountOverviewTableViewDelegate,
                          public AccountOverviewBottomDelegate
{
    Q_OBJECT
public:
    explicit AssetStatisticsVC(QObject *parent = nullptr);

    AccountOverviewTableView *tableView() const { return m_tableView; }
    AccountOverviewBottom *bottomView() const { return m_bottomView; }

    void getDataFromServer();
    void requestNow() override { getDataFromServer(); }

    void accountOverviewTableViewRequestNewData(AccountOverviewTableView *table) override;
    void leftButtonClick(Button *button) override;
    void rightButtonClick(Button *button) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    QPointer<AccountOverviewTableView> m_tableView;
    QPointer<AccountOverviewBottom> m_bottomView;
};
