#pragma once

#include <QString>

class ViewController;

// Routes of the product screens, the server's web pages and the login flow.
// Each answers the screen it showed (nullptr when the caller is on no navigation stack).
class ProductPageJumpMethod
{
public:
    static ViewController *jumpToProductDetailFromVC(ViewController *vc, qint64 moduleType, const QString &productCode);
    static ViewController *jumpToProductRecordListFromVC(ViewController *vc, qint64 productType);
    static ViewController *jumpToRepaymentPlanVCFromVC(ViewController *vc);
    static ViewController *jumpToPurchaseProductVCFromVC(ViewController *vc, qint64 productType);
    // couponsType 0 red packet, 1 experience coupon, 2 rate-up coupon; the caller becomes the delegate.
    static ViewController *jumpToCouponsListFromVC(ViewController *vc, qint64 couponsType, qint64 inputMoney);
    static ViewController *jumpToProjectDetailSegementVCFromVC(ViewController *vc, qint64 type);
    // A signed page that acts on the server (a payment, a card, a setting):
    // going back inside the page is forbidden, and a failure after its request
    // may have reached the server says that the outcome is unknown, pointing
    // to the screen titled `outcomeRecords` ("投资记录"; empty: none named).
    // The opener reads its figures afresh when it appears again.
    static ViewController *jumpToPayWebviewVC(ViewController *vc, const QString &url, const QString &title,
                                              const QString &outcomeRecords = {});
    static ViewController *jumpToWebVCFromHomePageVC(ViewController *vc, const QString &url, const QString &title);
    // The login flow, presented modally by the caller's navigation controller.
    static ViewController *jumpToLoginVC(ViewController *vc);

    static QString couponsListTitle(qint64 couponsType);
};
