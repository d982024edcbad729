#pragma once

#include "ConfirmToInvestView.h"
#include "CouponsBottomViewViewModel.h"
#include "CouponsListVC.h"
#include "TenderTableView.h"
#include "api/pay/NVPaysDelegate.h"
#include "api/requests/DoInvestRequestModel.h"
#include "core/NvAppError.h"
#include "ui/NVRootViewController.h"
#include "ui/NormalAlertView.h"
#include "ui/PayPasswordView.h"

#include <QPointer>

#include <optional>

class ActivityIndicator;

// "投资": investing in a loan product (moduleType 0) or buying a claim on the
// transfer market (1). Prepares the purchase with the server (one-time
// "sessionId"), hosts the tender form and the coupon picker, confirms a
// product purchase (summary card, then the trading password), and opens the
// server's signed purchase page "支付", whose return link pops back to the
// detail screen.
//
// The escrow authorisation is offered when the preparing answer says the
// account is not authorised: the confirm button then brings up its prompt
// instead of going on (checked after the amount checks, before the
// trading-password and balance checks).
class PurchaseProductsVC : public NVRootViewController,
                           public TenderTableViewDelegate,
                           public NVPaysDelegate,
                           public NormalAlertViewDelegate,
                           public CouponsSelectedDelegate,
                           public ConfirmToInvestViewDelegate,
                           public PayPasswordViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(qint64 moduleType READ moduleType WRITE setModuleType)
public:
    explicit PurchaseProductsVC(QObject *parent = nullptr);
    ~PurchaseProductsVC() override;

    qint64 moduleType() const { return m_moduleType; }
    void setModuleType(qint64 type) { m_moduleType = type; }

    TenderTableView *tableView() const { return m_tableView; }
    const std::optional<TenderTableViewModel> &viewModel() const { return m_viewModel; }
    const DoInvestRequestModel &request() const { return m_request; }
    QString produlistId() const { return m_produlistId; }
    // The signed URL of the last purchase page opened, without the pay password.

    // Sends the preparing call; only the answer to the latest one is applied.
    void initTender();

    // TenderTableViewDelegate
    void tenderProductMoney(const QString &money, const std::optional<QString> &directionPwd) override;
    void tenderSelectCoupons(const CouponRowList &coupons, qint64 couponsType, qint64 enableSelectCents,
                             qint64 canSelectMaxCents) override;
    void needSetPayPwd() override;
    void needRechargeMoney() override;
    void needAuthorizated() override;
    // ConfirmToInvestViewDelegate
    void sureToInputPayPwd(const std::optional<QString> &payPassword) override;
    void forgetPayPwd() override;
    // PayPasswordViewDelegate
    void payPasswordViewFinish(const QString &password) override;
    void forgetPayPwdButton() override;
    // NormalAlertViewDelegate
    void normalAlertViewOkClicked(NormalAlertView *alert) override;
    void normalAlertViewCancelClicked(NormalAlertView *alert) override;
    // NVPaysDelegate
    void paysResult(const QVariantMap &result, qint32 remark) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void applyPrepared(const std::optional<InitTenderModel> &product, const std::optional<InitCreditAssignmentModel> &claim,
                       const NvAppError &error);
    void uploadUpRate();
    void askPayPassword();
    void sureToBuyMethodWithPwd(const std::optional<QString> &payPassword);

    qint64 m_moduleType = 0;
    TenderTableView *m_tableView = nullptr;
    ActivityIndicator *m_indicatorView = nullptr;
    SelectCouponsTransferModelPtr m_tranferModel;
    DoInvestRequestModel m_request;
    QString m_produlistId;
    std::optional<TenderTableViewModel> m_viewModel;
    quint64 m_prepareSerial = 0;
    quint64 m_upRateSerial = 0;
    QPointer<PayPasswordView> m_payPasswordView;
};
