#pragma once

#include "InvestRecordTableView.h"
#include "ui/NVRootViewController.h"

#include <QPointer>

// One page of the investment records: loan-product investments (moduleType 0)
// or bought claims (1). A tap opens the record's detail.
class InvestRecordVC : public NVRootViewController, public InvestRecordTableViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(qint64 moduleType READ moduleType WRITE setModuleType)
public:
    explicit InvestRecordVC(QObject *parent = nullptr);

    qint64 moduleType() const { return m_moduleType; }
    // Before the page loads.
    void setModuleType(qint64 type) { m_moduleType = type; }

    InvestRecordTableView *tableView() const { return m_tableView; }

    void requestData(const NvPagedList::Request &request) override;
    void tableDidselectRow(int row, const InvestRecordTableViewCellViewModel &item) override;
    // Shows the sample records bundled with the app (kLocalDataFile) in place
    // of the server's. Nothing in the app calls it.
    void loadLocalData();

    static inline const QString kLocalDataFile = QStringLiteral("investRecordList.plist");

    static inline const QString kTenderIdContext = QStringLiteral("tenderId");

protected:
    void viewDidLoad() override;

private:
    qint64 m_moduleType = 0;
    QPointer<InvestRecordTableView> m_tableView;
};

// "投资记录": the two record pages under a segmented control.
class InvestmentManagementSegementVC : public ViewController
{
    Q_OBJECT
public:
    explicit InvestmentManagementSegementVC(QObject *parent = nullptr);

    class PagedContainer *container() const { return m_container; }

protected:
    void viewDidLoad() override;

private:
    class PagedContainer *m_container = nullptr;
};
