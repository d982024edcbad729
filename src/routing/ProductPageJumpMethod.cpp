/*
 * Maps each product-area route to a call into ShellRouting, which builds the destination, applies
 * its title and properties and pushes it on the caller's stack. Storyboard scenes come from the
 * "product" storyboard, with arguments passed as named properties. Web pages and the payment page
 * are built in code, and login is presented modally by the caller's navigation controller.
 * couponsListTitle picks the coupon list's title from its type number.
 */
#include "ProductPageJumpMethod.h"

#include "ShellRouting.h"
#include "platform/NavigationController.h"

using ShellRouting::TabBar;

namespace {
// The storyboard that holds every scene pushed from this file.
const QString kProduct = QStringLiteral("product");
}

ViewController *ProductPageJumpMethod::jumpToProductDetailFromVC(ViewController *vc, qint64 moduleType,
                                                                 const QString &productCode)
{
    // Only moduleType reaches the detail screen; the product code is dropped here.
    Q_UNUSED(productCode); // the detail finds its product through the scene context
    return ShellRouting::pushScene(vc, kProduct, QStringLiteral("ProductDetailVC"), QStringLiteral("产品详情"),
                                   {{"moduleType", QVariant(moduleType)}});
}

ViewController *ProductPageJumpMethod::jumpToProductRecordListFromVC(ViewController *vc, qint64 productType)
{
    // A default (null) title leaves the scene's own title unchanged, since applyAndPush sets only
    // non-null titles.
    return ShellRouting::pushScene(vc, kProduct, QStringLiteral("InvestmentRecordVC"), {},
                                   {{"productType", QVariant(productType)}});
}

ViewController *ProductPageJumpMethod::jumpToRepaymentPlanVCFromVC(ViewController *vc)
{
    // One of the routes that keep the tab bar visible; the others rely on the Hidden default.
    return ShellRouting::pushScene(vc, kProduct, QStringLiteral("RepaymentPlanVC"), QStringLiteral("还款计划"), {},
                                   TabBar::Shown);
}

ViewController *ProductPageJumpMethod::jumpToPurchaseProductVCFromVC(ViewController *vc, qint64 productType)
{
    // The product type is handed over under the property name "moduleType".
    return ShellRouting::pushScene(vc, kProduct, QStringLiteral("PurchaseProductsVC"), QStringLiteral("投资"),
                                   {{"moduleType", QVariant(productType)}});
}

QString ProductPageJumpMethod::couponsListTitle(qint64 couponsType)
{
    // Example: 2 gives the rate-up title and 1 the experience title; 0 or any other value, such as
    // 5, gives the red-packet title.
    if (couponsType == 2)
        return QStringLiteral("使用加息券");
    if (couponsType == 1)
        return QStringLiteral("使用体验券");
    return QStringLiteral("使用红包");
}

ViewController *ProductPageJumpMethod::jumpToCouponsListFromVC(ViewController *vc, qint64 couponsType,
                                                               qint64 inputMoney)
{
    // The caller is wrapped as a QObject* so the coupon list can take it as its "delegate"
    // property.
    return ShellRouting::pushScene(vc, kProduct, QStringLiteral("CouponsListVC"), couponsListTitle(couponsType),
                                   {{"couponsType", QVariant(couponsType)},
                                    {"inputMoney", QVariant(inputMoney)},
                                    {"delegate", QVariant::fromValue<QObject *>(vc)}},
                                   TabBar::Shown);
}

ViewController *ProductPageJumpMethod::jumpToProjectDetailSegementVCFromVC(ViewController *vc, qint64 type)
{
    return ShellRouting::pushScene(vc, kProduct, QStringLiteral("ProjectDetailSegementVC"), {},
                                   {{"moduleType", QVariant(type)}});
}

ViewController *ProductPageJumpMethod::jumpToPayWebviewVC(ViewController *vc, const QString &url, const QString &title,
                                                          const QString &outcomeRecords)
{
    // The payment page forbids going back inside the page and treats failures as possibly having
    // reached the server.
    return ShellRouting::pushPayPage(vc, url, title, outcomeRecords, TabBar::Hidden);
}

ViewController *ProductPageJumpMethod::jumpToWebVCFromHomePageVC(ViewController *vc, const QString &url,
                                                                 const QString &title)
{
    // A plain page: the back button walks the page's history first, and failures are reported as
    // network errors.
    return ShellRouting::pushWebPage(vc, url, title, false, TabBar::Hidden);
}

ViewController *ProductPageJumpMethod::jumpToLoginVC(ViewController *vc)
{
    // A caller with no navigation controller passes nullptr, and presentLogin then shows nothing.
    return ShellRouting::presentLogin(vc ? vc->navigationController() : nullptr);
}
