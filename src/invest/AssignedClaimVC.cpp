/*
 * Drives the listing screen. viewDidLoad creates the table view, takes the holding out of the
 * "bondInfo" scene context, copies its identifiers into the request model and then asks for the
 * listing terms. When the terms arrive, a view model built from them and the holding is loaded
 * into the table, and the terms' token is stored in the request model. The table calls back
 * through the delegate methods to submit the offer or open the agreement page. A successful
 * submission pops the screen; a failed one swaps in the token carried by the failure answer.
 */
#include "AssignedClaimVC.h"

#include "ProduListViewCellModel.h"
#include "api/P2PFundsService.h"
#include "core/NvSceneContext.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "routing/MyAccountPageJumpMethod.h"

#include <QPointer>

AssignedClaimVC::AssignedClaimVC(QObject *parent) : NVRootViewController(parent) {}

void AssignedClaimVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    setNvRootViewControllerDelegate(this);
    m_tableView = new AssignedClaimTableView(view());
    m_tableView->setGeometry(view()->rect());
    m_tableView->show();

    if (auto context = NvSceneContext::findContextWithId(QStringLiteral("bondInfo"))) {
        m_model = holdingFromValue(context->objectForKey(QStringLiteral("bondInfo")));
        // The context is closed right after reading, so the holding is taken from it only once.
        // With no context, or a value of another type, m_model stays empty and the request
        // identifiers stay unset.
        context->close();
    }
    if (m_model) {
        m_requestModel.borrowId = m_model->borrowId;
        m_requestModel.type = m_model->type;
        m_requestModel.kfid = m_model->kfid;
        m_requestModel.borrowTenderId = m_model->borrowTenderId;
    }
    m_tableView->setTableViewDelegate(this);
    requestTerms();
}

void AssignedClaimVC::requestTerms()
{
    // The newest load's token is the one the server keeps.
    const ContentLoad load = beginContentLoad();
    P2PFundsService::toAddBondWitResult(load.ifNewest([this](const std::optional<BondToAddBondModel> &terms, const NvAppError &error) {
        // An error code other than 1 or a missing body both count as failure; the same code 1
        // marks success for the submission below.
        if (error.errCode() != 1 || !terms) {
            // Without terms nothing can be listed, and the form would only say "----".
            contentLoadFailed();
            return;
        }
        contentLoaded();
        // With no holding, an empty Holding gives a transferable amount of zero and an empty
        // title.
        const Holding holding = m_model.value_or(Holding{});
        AssignedClaimTableViewViewModel viewModel(*terms, holding.remainMoney, holding.name);
        // The one-time token is stored here; after this it changes only when a failed submission
        // answers with another one.
        m_requestModel.sessionId = terms->sessionId;
        m_tableView->loadViewModel(viewModel);
    }));
}

void AssignedClaimVC::viewDidLayoutSubviews()
{
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

void AssignedClaimVC::doAddBondDelegateWithViewModel(const AssignedClaimTableViewViewModel &viewModel)
{
    m_requestModel.bondName = viewModel.claimTitle();
    m_requestModel.bondApr = viewModel.bondAprText();
    m_requestModel.bondMoney = viewModel.bondMoneyText();
    Hud::showSpinner();
    // The QPointer lets the answer callback detect a controller that was destroyed while the
    // request ran, and return without touching it.
    QPointer<AssignedClaimVC> self(this);
    P2PFundsService::doAddBondWithRequestModel(m_requestModel, [self](const std::optional<QJsonObject> &resData,
                                                                      const NvAppError &error) {
        if (!self)
            return;
        if (error.errCode() == 1) {
            if (NavigationController *navigation = self->navigationController())
                navigation->pop(true);
            Hud::showSuccess(QStringLiteral("转让成功!"));
            return;
        }
        // The used token is gone; the failure carries the next one (or none).
        const QJsonValue fresh = resData ? resData->value(QStringLiteral("sessionId")) : QJsonValue();
        // A token that is missing or not a string clears the stored one, so the used token is
        // never sent twice.
        if (fresh.isString())
            self->m_requestModel.sessionId = fresh.toString();
        else
            self->m_requestModel.sessionId.reset();
    });
}

void AssignedClaimVC::clickProtrcolUrlButton(const QString &url)
{
    MyAccountPageJumpMethod::jumpToProtrcolWebVCFromVC(this, url);
}

std::optional<AssignedClaimVC::Holding> AssignedClaimVC::holdingFromValue(const QVariant &value)
{
    // Only a ProduListViewCellModel stored in the variant is accepted; an invalid QVariant also
    // fails this check and yields nullopt.
    if (value.metaType() != QMetaType::fromType<ProduListViewCellModel>())
        return std::nullopt;
    const auto item = value.value<ProduListViewCellModel>();
    // The plain text of the row's name becomes the offer's default title.
    return Holding{item.borrowId, item.type, item.kfid, item.borrowTenderId, item.name.text, item.remainMoney};
}
