#pragma once

#include "CouponsTableView.h"
#include "ui/NVRootViewController.h"
#include "ui/NormalAlertView.h"

// One page of "my coupons": the investor's red packets (0), experience
// coupons (1) or rate-up coupons (2), page by page; exchangeable red packets
// can be exchanged after a confirmation.
class MyCouponsListVC : public NVRootViewController, public CouponsTableViewDelegate, public NormalAlertViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(qint64 couponsType READ couponsType WRITE setCouponsType)
public:
    explicit MyCouponsListVC(QObject *parent = nullptr);

    qint64 couponsType() const { return m_couponsType; }
    void setCouponsType(qint64 type) { m_couponsType = type; }
    CouponsTableView *tableView() const { return m_tableView; }
    QString exchangeRedID() const { return m_exchangeRedID; }

    // CouponsTableViewDelegate
    void requestData(const NvPagedList::Request &request) override;
    void exchangeRedWithId(const QString &couponsId) override;
    // NormalAlertViewDelegate
    void normalAlertViewOkClicked(NormalAlertView *alert) override;
    void normalAlertViewCancelClicked(NormalAlertView *alert) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void sendExchange();

    qint64 m_couponsType = 0;
    CouponsTableView *m_tableView = nullptr;
    QString m_exchangeRedID;
};

class PagedContainer;
class SegmentedControl;

// "My coupons": red packets and rate-up coupons on two pages switched by a
// segmented control in the navigation bar.
class CouponsSegementVC : public NVRootViewController
{
    Q_OBJECT
public:
    explicit CouponsSegementVC(QObject *parent = nullptr);

    SegmentedControl *segementControl() const { return m_segementControl; }
    PagedContainer *container() const { return m_container; }
    // The control's width and x on a screen of the given width.
    static QRect segementFrame(int screenWidth);

protected:
    void viewDidLoad() override;

private:
    SegmentedControl *m_segementControl = nullptr;
    PagedContainer *m_container = nullptr;
};
