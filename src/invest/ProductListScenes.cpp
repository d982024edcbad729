/*
 * Registers the product tab's view controllers with the storyboard after loading the bundled
 * productlist resources. HomePageVC is the initial "home" scene, ProductSegementVC the initial
 * "product" scene, and ProductListVC a further "product" scene.
 */
#include "InvestScenes.h"

#include "HomePageVC.h"
#include "ProductListVC.h"
#include "ProductSegementVC.h"
#include "platform/Storyboard.h"

static void initProductListResources()
{
    Q_INIT_RESOURCE(productlist);
}

void registerProductListScenes()
{
    initProductListResources();
    Storyboard::registerScene(QStringLiteral("home"), QStringLiteral("HomePageVC"),
                              [] { return new HomePageVC; }, /*initial*/ true);
    Storyboard::registerScene(QStringLiteral("product"), QStringLiteral("ProductSegementVC"),
                              [] { return new ProductSegementVC; }, /*initial*/ true);
    Storyboard::registerScene(QStringLiteral("product"), QStringLiteral("ProductListVC"),
                              [] { return new ProductListVC; });
}
