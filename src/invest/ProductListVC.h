#pragma once

#include "ProduListTableView.h"
#include "ui/NVRootViewController.h"

#include <QPointer>

#include <optional>

// One page of the product tab: loan products (moduleType 0) or claims on the
// transfer market (moduleType 1), paged. A tap opens the detail, behind the
// login gate.
class ProductListVC : public NVRootViewController, public ProduListTableBlockViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(qint64 moduleType READ moduleType WRITE setModuleType)
public:
    explicit ProductListVC(QObject *parent = nullptr);

    // Set before the view loads.
    qint64 moduleType() const { return m_moduleType; }
    void setModuleType(qint64 type) { m_moduleType = type; }

    ProduListTableView *tableView() const { return m_tableView; }
    // The view model of the last page that arrived: its page numbers (the
    // rows are the table's).
    const std::optional<ProdulistViewModel> &model() const { return m_model; }

    void requestData(const NvPagedList::Request &request) override;
    void tableDidselectRow(int row, const ProduListViewCellModel &item) override;

protected:
    void viewDidLoad() override;

private:
    qint64 m_moduleType = 0;
    QPointer<ProduListTableView> m_tableView;
    std::optional<ProdulistViewModel> m_model;
};
