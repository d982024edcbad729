/*
 * Registers the purchase and coupon scenes under the "product" and "userInfo" storyboards, each
 * with a factory that creates a new controller. The purchase resources are loaded first.
 */
#include "InvestScenes.h"

#include "CouponsListVC.h"
#include "MyCouponsListVC.h"
#include "PurchaseProductsVC.h"
#include "platform/Storyboard.h"

static void initPurchaseResources()
{
    Q_INIT_RESOURCE(purchase);
}

void registerPurchaseScenes()
{
    initPurchaseResources();
    // Registered so the shared transfer model can be carried in a QVariant through scene contexts.
    qRegisterMetaType<SelectCouponsTransferModelPtr>();
    const QString product = QStringLiteral("product");
    const QString userInfo = QStringLiteral("userInfo");
    Storyboard::registerScene(product, QStringLiteral("PurchaseProductsVC"), [] { return new PurchaseProductsVC; });
    Storyboard::registerScene(product, QStringLiteral("CouponsListVC"), [] { return new CouponsListVC; });
    Storyboard::registerScene(userInfo, QStringLiteral("MyCouponsListVC"), [] { return new MyCouponsListVC; });
    Storyboard::registerScene(userInfo, QStringLiteral("CouponsSegementVC"), [] { return new CouponsSegementVC; });
}
