#pragma once

#include "BoundStatusTableView.h"
#include "ui/NVRootViewController.h"
#include "ui/NormalAlertView.h"

#include <optional>

// The investor's offers on sale. A tap opens the offer's detail; the row's
// withdraw button takes the offer off the market after a confirmation.
// The list starts again at page 1 each time the page comes on screen.
class TransferingAssetsVC : public NVRootViewController,
                            public BoundStatusTableViewDelegate,
                            public NormalAlertViewDelegate
{
    Q_OBJECT
public:
    explicit TransferingAssetsVC(QObject *parent = nullptr);

    BoundStatusTableView *tableView() const { return m_tableView; }
    // The row whose withdrawal waits for confirmation.
    const std::optional<BoundSellingTableViewCellViewModel> &cellViewModel() const { return m_cellViewModel; }

    void stopBondRequest(const QString &bondId);

    // BoundStatusTableViewDelegate
    void requestData(const NvPagedList::Request &request) override;
    void didSelectItem(int index, const BoundSellingTableViewCellViewModel &item) override;
    void cancelBondWithButton(int index, const BoundSellingTableViewCellViewModel &item) override;
    // NormalAlertViewDelegate
    void normalAlertViewOkClicked(NormalAlertView *alert) override;
    void normalAlertViewCancelClicked(NormalAlertView *alert) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    BoundStatusTableView *m_tableView = nullptr;
    std::optional<BoundSellingTableViewCellViewModel> m_cellViewModel;
};
