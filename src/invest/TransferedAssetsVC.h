/*
 * Declares the sold-offers controller. It builds its status table in viewDidLoad, keeps the table
 * sized to the view, and serves as its delegate for page requests and taps.
 */
#pragma once

#include "BoundStatusTableView.h"
#include "ui/NVRootViewController.h"

// The investor's sold offers. Loaded once; after that only pulling reloads.
class TransferedAssetsVC : public NVRootViewController, public BoundStatusTableViewDelegate
{
    Q_OBJECT
public:
    explicit TransferedAssetsVC(QObject *parent = nullptr);

    BoundStatusTableView *tableView() const { return m_tableView; }

    // BoundStatusTableViewDelegate
    void requestData(const NvPagedList::Request &request) override;
    void didSelectItem(int index, const BoundSellingTableViewCellViewModel &item) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    // Created in viewDidLoad; null until then.
    BoundStatusTableView *m_tableView = nullptr;
};
