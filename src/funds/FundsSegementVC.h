#pragma once

#include <QStringList>

#include "ui/NVRootViewController.h"

class PagedContainer;
class SegmentedControl;

// A screen of two pages switched by a segmented control at its top (the
// recharge container and the records container).
class FundsSegementVC : public NVRootViewController
{
    Q_OBJECT
public:
    explicit FundsSegementVC(QObject *parent = nullptr);

    SegmentedControl *segementControl() const { return m_segementControl; }
    QWidget *container() const { return m_container; }
    PagedContainer *pagedContainer() const { return m_paged; }

protected:
    void viewDidLoad() override;
    virtual QStringList segmentTitles() const = 0;
    // The pages, made from the "userInfo" storyboard, in segment order.
    virtual QList<ViewController *> makePages() = 0;

private:
    SegmentedControl *m_segementControl = nullptr;
    QWidget *m_container = nullptr;
    PagedContainer *m_paged = nullptr;
};

// "充值": the bank-transfer page first, the quick recharge second.
class TransferRechargeSegementVC : public FundsSegementVC
{
    Q_OBJECT
public:
    using FundsSegementVC::FundsSegementVC;

protected:
    QStringList segmentTitles() const override;
    QList<ViewController *> makePages() override;
};

// The recharge records, then the withdraw records.
class RechargeRecordSegementVC : public FundsSegementVC
{
    Q_OBJECT
public:
    using FundsSegementVC::FundsSegementVC;

protected:
    QStringList segmentTitles() const override;
    QList<ViewController *> makePages() override;
};
