#pragma once

#include "ProduListTableView.h"
#include "ui/NVRootViewController.h"

#include <QVariantList>

// The investor's holdings that may be offered for transfer (the product
// list's table in saleable-holdings mode). A tap opens the listing form with
// the holding in the scene context "bondInfo". The list starts again at page
// 1 each time the page comes on screen.
class TransferableAssetsVC : public NVRootViewController, public ProduListTableBlockViewDelegate
{
    Q_OBJECT
public:
    explicit TransferableAssetsVC(QObject *parent = nullptr);

    ProduListTableView *tableView() const { return m_tableView; }

    // ProduListTableBlockViewDelegate
    void requestData(const NvPagedList::Request &request) override;
    void tableDidselectRow(int row, const ProduListViewCellModel &item) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    ProduListTableView *m_tableView = nullptr;
    bool m_firstAppearance = true;
};
