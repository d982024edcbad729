/*
 * Opens the product detail scene from a given controller, handing it only the module type as a
 * property, and returns whatever ShellRouting::pushScene returns.
 */
#include "HomePageJumpMethod.h"

#include "ShellRouting.h"

ViewController *HomePageJumpMethod::jumpToProductDetailFromVC(ViewController *vc, qint64 moduleType,
                                                              const QString &productCode)
{
    Q_UNUSED(productCode); // the detail finds its product through the scene context
    return ShellRouting::pushScene(vc, QStringLiteral("product"), QStringLiteral("ProductDetailVC"),
                                   QStringLiteral("产品详情"), {{"moduleType", QVariant(moduleType)}});
}
