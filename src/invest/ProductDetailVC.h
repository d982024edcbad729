#pragma once

#include "InvestBtnStatusView.h"
#include "InvestTenderDetaiTableView.h"
#include "api/models/AccountModels.h"
#include "core/NvAppError.h"
#include "ui/NVRootViewController.h"

#include <QPointer>

#include <optional>

class CalculatorView;

// The detail of one loan product (module type 0) or one claim on the transfer
// market (1): the stretchy header with the key figures, the detail rows, and
// the invest bar with the invest and calculator buttons. It reloads whenever
// it comes on screen, so that coming back from the purchase or the login
// shows the current state. A detail that fails to load shows the
// network-problem view (with its retry) instead of a button that could buy.
class ProductDetailVC : public NVRootViewController,
                        public InvestBtnStatusViewStatusDelegate,
                        public InvestTenderDetaiTableViewDelegate,
                        public NVRootViewControllerDelegate
{
    Q_OBJECT
    Q_PROPERTY(qint64 moduleType READ moduleType WRITE setModuleType)
public:
    explicit ProductDetailVC(QObject *parent = nullptr);
    ~ProductDetailVC() override;

    qint64 moduleType() const { return m_moduleType; }
    void setModuleType(qint64 type) { m_moduleType = type; }

    QString produlistId() const { return m_produlistId; }
    QString logId() const { return m_logId; }
    QString bondId() const { return m_bondId; }
    QString borrowID() const { return m_borrowID; }
    const std::optional<BorrowDetailModel> &dataModel() const { return m_dataModel; }
    const std::optional<CreditAssignmentDetailModel> &bondModel() const { return m_bondModel; }

    InvestTenderDetaiTableView *tableView() const { return m_tableView; }
    InvestBtnStatusView *investStatusView() const { return m_investStatusView; }
    // The last calculator shown (nullptr once it is gone).
    CalculatorView *calculatorView() const { return m_calculator; }

    // The user status for the invest bar of an open product.
    static qint64 getUserStatus(const BorrowDetailModel &model) { return productUserStatus(model); }

    void InvestViewBtnDidChooseStatus(qint64 userStatus) override;
    void InvestViewCalcuDidClick() override;
    void tableViewDidSelectRow(const IndexPath &indexPath) override;
    // An empty footer, so that no separator lines show below the last row.
    static void setExtraCellLineHidden(TableView *table);
    // The network-problem view's retry.
    void requestNow() override { requestDetail(); }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void requestDetail();
    void productArrived(const std::optional<BorrowDetailModel> &model, const NvAppError &error);
    void bondArrived(const std::optional<CreditAssignmentDetailModel> &model, const NvAppError &error);
    void loadFailed();
    void writeBorrowLogContext(const QString &id);
    void userTypeArrived(const std::optional<SecurityInfoModel> &model, qint64 userState, const NvAppError &error);

    qint64 m_moduleType = 0;
    QString m_produlistId;
    QString m_logId;
    QString m_bondId;
    QString m_borrowID;
    std::optional<BorrowDetailModel> m_dataModel;
    std::optional<CreditAssignmentDetailModel> m_bondModel;
    InvestTenderDetaiTableView *m_tableView = nullptr;
    InvestBtnStatusView *m_investStatusView = nullptr;
    QPointer<CalculatorView> m_calculator;
};
