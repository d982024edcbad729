/*
 * Registers the scenes of the product storyboard and the calculator nib, each with the factory
 * that builds it. The productdetail resource bundle is loaded once, before any registration.
 */
#include "InvestScenes.h"

#include "CalculatorView.h"
#include "InvestmentRecordVC.h"
#include "ProductDetailVC.h"
#include "ProjectDetailSegementVC.h"
#include "RepaymentPlanVC.h"
#include "platform/Nib.h"
#include "platform/Storyboard.h"

static void initProductDetailResources()
{
    // The function-local static runs Q_INIT_RESOURCE only on the first call, even if registration
    // is repeated.
    static const bool done = [] {
        Q_INIT_RESOURCE(productdetail);
        return true;
    }();
    Q_UNUSED(done);
}

void registerProductDetailScenes()
{
    initProductDetailResources();
    const QString product = QStringLiteral("product");
    Storyboard::registerScene(product, QStringLiteral("ProductDetailVC"), [] { return new ProductDetailVC; });
    Storyboard::registerScene(product, QStringLiteral("ProjectDetailSegementVC"),
                              [] { return new ProjectDetailSegementVC; });
    Storyboard::registerScene(product, QStringLiteral("InvestmentRecordVC"), [] { return new InvestmentRecordVC; });
    Storyboard::registerScene(product, QStringLiteral("RepaymentPlanVC"), [] { return new RepaymentPlanVC; });
    // The owner is cast to CalculatorView. An owner of any other type reaches buildContent as
    // nullptr.
    Nib::registerView(QStringLiteral("CalculatorView"), [](QObject *owner) -> QList<QObject *> {
        return {CalculatorView::buildContent(qobject_cast<CalculatorView *>(owner))};
    });
}
