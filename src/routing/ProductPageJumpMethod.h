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
    // A signed money page: going back inside the page is forbidden.
    static ViewController *jumpToPayWebviewVC(ViewController *vc, const QString &url, const QString &title);
    static ViewController *jumpToWebVCFromHomePageVC(ViewController *vc, const QString &url, const QString &title);
    // The login flow, presented modally by the caller's navigation controller.
    static ViewController *jumpToLoginVC(ViewController *vc);

    static QString couponsListTitle(qint64 couponsType);
};
