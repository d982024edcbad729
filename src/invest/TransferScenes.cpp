/*
 * Makes the transfer screens creatable by name. It loads the compiled-in "transfer" resources,
 * then registers six factories under the "userInfo" storyboard, each building a new controller
 * whenever its scene is asked for.
 */
#include "InvestScenes.h"

#include "AssignedClaimVC.h"
#include "TransferAssetsSegementVC.h"
#include "TransferDetailVC.h"
#include "TransferableAssetsVC.h"
#include "TransferedAssetsVC.h"
#include "TransferingAssetsVC.h"
#include "platform/Storyboard.h"

#include <QtGlobal>

// Q_INIT_RESOURCE has to be used outside any namespace, so it is wrapped in a plain static
// function that registration can call.
static void initTransferResources() { Q_INIT_RESOURCE(transfer); }

void registerTransferScenes()
{
    // Loaded first so the resources exist before any of these scenes can be built.
    initTransferResources();
    const QString storyboard = QStringLiteral("userInfo");
    Storyboard::registerScene(storyboard, QStringLiteral("TransferAssetsSegementVC"), [] { return new TransferAssetsSegementVC; });
    Storyboard::registerScene(storyboard, QStringLiteral("TransferableAssetsVC"), [] { return new TransferableAssetsVC; });
    Storyboard::registerScene(storyboard, QStringLiteral("TransferingAssetsVC"), [] { return new TransferingAssetsVC; });
    Storyboard::registerScene(storyboard, QStringLiteral("TransferedAssetsVC"), [] { return new TransferedAssetsVC; });
    Storyboard::registerScene(storyboard, QStringLiteral("AssignedClaimVC"), [] { return new AssignedClaimVC; });
    Storyboard::registerScene(storyboard, QStringLiteral("TransferDetailVC"), [] { return new TransferDetailVC; });
}
