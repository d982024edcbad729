#pragma once

// What the seller-side transfer tests share on top of the screen-test
// fixture: the transfer scenes registered with stand-ins for the product
// screens they open, the demo investor logged on, and the account tab's
// navigation stack to push the screens on.

#include "invest/InvestScenes.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "support/ScreenTestApp.h"

namespace TransferTest {

using namespace ScreenTest;

class App : public TestApp
{
public:
    App()
    {
        registerTransferScenes();
        registerStubScenes(QStringLiteral("product"), {QStringLiteral("ProductDetailVC"), QStringLiteral("InvestmentRecordVC")});
        logOn();
        openNavigation(QStringLiteral("accountTab"));
    }
};

} // namespace TransferTest
