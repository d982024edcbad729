#pragma once

#include "NoticeListTableView.h"
#include "ui/NVRootViewController.h"

#include <QPointer>

// The platform's notices, read from the sample answer "noticeList.plist"
// among the app's resources (not from the server); pulling down reads it again.
class NoticeListVC : public NVRootViewController, public NoticeListTableViewDelegate
{
    Q_OBJECT
public:
    explicit NoticeListVC(QObject *parent = nullptr);

    NoticeListTableView *tableView() const { return m_tableView; }

    // The file the list comes from; tests point it elsewhere.
    static QString noticeListPath();
    static void setNoticeListPathForTests(const QString &path);

    void noticeListTableViewRequestNewViewModel(NoticeListTableView *table) override;
    void noticeListTableViewDidSelectViewModel(NoticeListTableView *table, const NoticeListCellViewModel &row) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    QPointer<NoticeListTableView> m_tableView;
};
