#pragma once

#include "RepaymentPlanLogTableView.h"
#include "ui/NVRootViewController.h"

// The investments made in one loan product (product type 0), or the
// purchases of one claim (any other type): investor, time and amount, paged.
class InvestmentRecordVC : public NVRootViewController
{
    Q_OBJECT
    Q_PROPERTY(qint64 productType READ productType WRITE setProductType)
public:
    explicit InvestmentRecordVC(QObject *parent = nullptr);

    qint64 productType() const { return m_productType; }
    void setProductType(qint64 type) { m_productType = type; }
    QString uuid() const { return m_uuid; }
    QString temId() const { return m_temId; }
    RepaymentPlanLogTableView *tableView() const { return m_tableView; }

    void requestData(const NvPagedList::Request &request);

protected:
    void viewDidLoad() override;

private:
    void getBorrowTenderLogListWithPage(const NvPagedList::Request &request);
    void getBondTenderLogListWithPage(const NvPagedList::Request &request);

    qint64 m_productType = 0;
    QString m_uuid;
    QString m_temId;
    RepaymentPlanLogTableView *m_tableView = nullptr;
};
