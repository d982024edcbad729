#pragma once

#include "AssignedClaimDetailTableView.h"
#include "api/models/ClaimModels.h"
#include "ui/NVRootViewController.h"
#include "ui/NormalAlertView.h"

#include <optional>

// "详情" of one own transfer offer, on sale (isSelling) or sold. The offer
// arrives in the scene context "sellingModel" or "soldModel". Leads to the
// claim's detail and, for a sold offer, its investment records; an offer on
// sale can be withdrawn after a confirmation.
class TransferDetailVC : public NVRootViewController,
                         public AssignedClaimDetailTableViewDelegate,
                         public NormalAlertViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(bool isSelling READ isSelling WRITE setIsSelling)
public:
    explicit TransferDetailVC(QObject *parent = nullptr);

    bool isSelling() const { return m_isSelling; }
    void setIsSelling(bool selling) { m_isSelling = selling; }

    AssignedClaimDetailTableView *tableview() const { return m_tableview; }
    const std::optional<SellingBondModel> &dataModel() const { return m_dataModel; }
    const std::optional<SoldBondModel> &soldModel() const { return m_soldModel; }

    void stopBondRequest(const QString &bondId);

    // AssignedClaimDetailTableViewDelegate
    void assignedClaimDetailTableViewWithdraw(AssignedClaimDetailTableView *table, const QString &bondId) override;
    void assignedClaimDetailTableViewTender(AssignedClaimDetailTableView *table, const QString &bondId) override;
    void assignedClaimDetailTableViewTenderRecord(AssignedClaimDetailTableView *table, const QString &bondId) override;
    void assignedClaimDetailTableViewProtocol(AssignedClaimDetailTableView *table) override;
    // NormalAlertViewDelegate
    void normalAlertViewOkClicked(NormalAlertView *alert) override;
    void normalAlertViewCancelClicked(NormalAlertView *alert) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    // The offer's id and uuid, on sale or sold.
    QString offerId() const;
    QString offerUuid() const;

    bool m_isSelling = false;
    AssignedClaimDetailTableView *m_tableview = nullptr;
    std::optional<SellingBondModel> m_dataModel;
    std::optional<SoldBondModel> m_soldModel;
};
