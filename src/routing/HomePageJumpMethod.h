#pragma once

#include <QString>

class ViewController;

// Routes of the home page.
class HomePageJumpMethod
{
public:
    // ProductDetailVC ("product"), title "产品详情", moduleType; the product code is not used.
    static ViewController *jumpToProductDetailFromVC(ViewController *vc, qint64 moduleType, const QString &productCode);
};
