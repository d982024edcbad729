#pragma once

// What the funds screen tests share on top of the screen-test fixture: the
// funds scenes registered, the demo investor logged on, a navigation stack to
// push the screens on, the manual clock, and a web view that records the
// signed pages it is asked to open (fetchPage() plays the page's part).

#include "funds/FundsScenes.h"
#include "funds/FundsSegementVC.h"
#include "funds/RechargeTableViewController.h"
#include "platform/PagedContainer.h"
#include "platform/SegmentedControl.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "routing/NVWebViewVC.h"
#include "support/ScreenTestApp.h"

#include <QUrlQuery>

namespace FundsTest {

using namespace ScreenTest;

class App : public TestApp
{
public:
    App()
    {
        registerFundsScenes();
        recordWebPages();
        logOn();
        openNavigation();
        flushEvents();
        Clock::setManual(true);
    }

    // The recharge screen opened on its quick-recharge page, as a person
    // switches to it, with the page's data in (null when it never came).
    RechargeTableViewController *openQuickRecharge()
    {
        auto *container = qobject_cast<TransferRechargeSegementVC *>(
            MyAccountPageJumpMethod::jumpToRechargeTableViewControllerFromVC(root));
        if (!container)
            return nullptr;
        flushEvents();
        container->segementControl()->tapSegment(1);
        flushEvents();
        auto *form = qobject_cast<RechargeTableViewController *>(container->pagedContainer()->currentPage());
        if (!form)
            return nullptr;
        Clock::advance(1.0);
        if (!QTest::qWaitFor([form] { return form->model().hasDataModel(); }, 5000))
            return nullptr;
        return form;
    }
};

} // namespace FundsTest
