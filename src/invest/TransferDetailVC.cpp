/*
 * Shows one own transfer offer, on sale or sold according to isSelling, which has to be set before
 * viewDidLoad because the offer is read from its scene context only during the load. The table's
 * callbacks come back here: withdraw asks for confirmation and then stops the offer by id, tender
 * and records pass the offer's id and uuid through scene contexts to product pages, and protocol
 * opens the offer's agreement address.
 */
#include "TransferDetailVC.h"

#include "api/P2PFundsService.h"
#include "core/NvSceneContext.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "routing/ProductPageJumpMethod.h"

#include <QDebug>
#include <QPointer>

namespace {

// The offer is stored under the same key as its context's id; the context is closed whether or not
// the value converts, and a missing context or a value of another type gives nothing.
template <class Model>
std::optional<Model> takeOffer(const QString &contextId)
{
    auto context = NvSceneContext::findContextWithId(contextId);
    if (!context)
        return std::nullopt;
    const QVariant value = context->objectForKey(contextId);
    context->close();
    if (!value.canConvert<Model>())
        return std::nullopt;
    return value.value<Model>();
}

} // namespace

TransferDetailVC::TransferDetailVC(QObject *parent) : NVRootViewController(parent) {}

void TransferDetailVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    m_tableview = new AssignedClaimDetailTableView(view());
    m_tableview->setGeometry(view()->rect());
    m_tableview->show();
    m_tableview->setAssignedClaimDelegate(this);

    if (m_isSelling) {
        m_dataModel = takeOffer<SellingBondModel>(QStringLiteral("sellingModel"));
        // A missing offer still loads the table, from a default-constructed model.
        m_tableview->loadViewModel(AssignedClaimDetailTableViewViewModel(m_dataModel.value_or(SellingBondModel{})));
    } else {
        m_soldModel = takeOffer<SoldBondModel>(QStringLiteral("soldModel"));
        m_tableview->loadViewModel(AssignedClaimDetailTableViewViewModel(m_soldModel.value_or(SoldBondModel{})));
    }
}

void TransferDetailVC::viewDidLayoutSubviews()
{
    // Skips a layout pass that comes before viewDidLoad has made the table.
    if (m_tableview)
        m_tableview->setGeometry(view()->rect());
}

QString TransferDetailVC::offerId() const
{
    if (m_isSelling)
        return m_dataModel ? m_dataModel->id : QString();
    return m_soldModel ? m_soldModel->id : QString();
}

QString TransferDetailVC::offerUuid() const
{
    if (m_isSelling)
        return m_dataModel ? m_dataModel->uuid : QString();
    return m_soldModel ? m_soldModel->uuid : QString();
}

void TransferDetailVC::assignedClaimDetailTableViewWithdraw(AssignedClaimDetailTableView *, const QString &)
{
    NormalAlertView::show(true, QString(), QStringLiteral("温馨提示"), QStringLiteral("确认撤回该债权？"),
                          QStringLiteral("取消"), QStringLiteral("确定"), this);
}

void TransferDetailVC::normalAlertViewOkClicked(NormalAlertView *)
{
    // Withdrawal acts only on an offer on sale with a non-empty id; the alert is dismissed either
    // way.
    if (m_dataModel && !m_dataModel->id.isEmpty())
        stopBondRequest(m_dataModel->id);
    NormalAlertView::dismiss(true);
}

void TransferDetailVC::normalAlertViewCancelClicked(NormalAlertView *)
{
    NormalAlertView::dismiss(true);
}

void TransferDetailVC::stopBondRequest(const QString &bondId)
{
    QPointer<TransferDetailVC> self(this);
    P2PFundsService::stopBondWithBondId(bondId, [self](const NvAppError &error) {
        // The guarded pointer drops the reply if this screen is gone by then; only an error code
        // of 1 shows success and pops the screen.
        if (!self || error.errCode() != 1)
            return;
        Hud::showSuccess(QStringLiteral("取消成功!"));
        if (NavigationController *navigation = self->navigationController())
            navigation->pop(true);
    });
}

void TransferDetailVC::assignedClaimDetailTableViewTender(AssignedClaimDetailTableView *, const QString &)
{
    // The offer's id goes under "bondId" and its uuid under "detailBorrowId" in one context, set
    // before the jump.
    auto context = NvSceneContext::contextWithId(QStringLiteral("detailBorrowId"));
    context->setObject(offerId(), QStringLiteral("bondId"));
    context->setObject(offerUuid(), QStringLiteral("detailBorrowId"));
    ProductPageJumpMethod::jumpToProductDetailFromVC(this, 1, QString());
}

void TransferDetailVC::assignedClaimDetailTableViewTenderRecord(AssignedClaimDetailTableView *, const QString &)
{
    qDebug().noquote() << QStringLiteral("投资记录%1").arg(offerId());
    // Both identifiers travel together as one map under "borrowLogID".
    QVariantMap ids{{QStringLiteral("uuid"), offerUuid()}, {QStringLiteral("id"), offerId()}};
    NvSceneContext::contextWithId(QStringLiteral("borrowLogID"))->setObject(ids, QStringLiteral("borrowLogID"));
    ProductPageJumpMethod::jumpToProductRecordListFromVC(this, 1);
}

void TransferDetailVC::assignedClaimDetailTableViewProtocol(AssignedClaimDetailTableView *)
{
    qDebug().noquote() << QStringLiteral("协议");
    // With no offer or no address, the agreement page opens with an empty address.
    const std::optional<QString> url = m_isSelling ? (m_dataModel ? m_dataModel->protrcolUrl : std::nullopt)
                                                   : (m_soldModel ? m_soldModel->protrcolUrl : std::nullopt);
    MyAccountPageJumpMethod::jumpToProtrcolWebVCFromVC(this, url.value_or(QString()));
}
