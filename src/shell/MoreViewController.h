/*
 * Declares the More tab's controller, which is its own table data source and delegate and also the
 * delegate of the hotline alert. The table and share panel are held through QPointer, so the
 * accessors return null once either widget is destroyed.
 */
#pragma once

#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/NormalAlertView.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>

#include "ShareView.h"
#include "platform/TableView.h"

// The More tab: notices, invite friends, help centre, customer-service
// hotline, version. Rows are dictionaries with "leftTitle", "iconName" and
// "detailTitle". The table's object name is "tableView".
class MoreViewController : public ViewController,
                           public TableViewDataSource,
                           public TableViewDelegate,
                           public NormalAlertViewDelegate
{
    Q_OBJECT
public:
    explicit MoreViewController(QObject *parent = nullptr);
    ~MoreViewController() override;

    // Returns the rows by value, so changes made to the result do not reach the table.
    QList<QList<QVariantMap>> dataArray() const { return m_dataArray; }
    ShareView *shareView() const { return m_shareView; }
    TableView *tableView() const { return m_tableView; }

    // Replaces all existing rows. reloadData must be called on the table afterwards for the change
    // to show.
    void initDataArray();
    // Expects the share panel that viewDidLoad loads. Without it, the request still runs but no
    // panel appears.
    void investFriends();

    // TableViewDataSource / TableViewDelegate
    int numberOfSections(TableView *table) override;
    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForHeaderInSection(TableView *table, int section) override;
    double heightForFooterInSection(TableView *table, int section) override;
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;

    // NormalAlertViewDelegate: the hotline alert.
    void normalAlertViewOkClicked(NormalAlertView *alert) override;
    void normalAlertViewCancelClicked(NormalAlertView *alert) override;

protected:
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    // Indexed as [section][row], and each entry is one row dictionary built by row().
    QList<QList<QVariantMap>> m_dataArray;
    QPointer<ShareView> m_shareView;
    QPointer<TableView> m_tableView;
};
