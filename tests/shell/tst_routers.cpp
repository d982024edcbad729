// The routers as a table: destination scene, title, properties and tab bar,
// on a stack inside a tab; the login flow and the gesture screen presented.
#include "platform/Animation.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/Storyboard.h"
#include "platform/TabBarController.h"
#include "platform/Window.h"
#include "core/NvAppService.h"
#include "routing/HomePageJumpMethod.h"
#include "routing/LoginRegisterPageJumping.h"
#include "routing/MoreModulePageJumpMethod.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "routing/NVWebViewVC.h"
#include "shell/PlaceholderSceneVC.h"
#include "routing/ProductPageJumpMethod.h"
#include "shell/ShellScenes.h"
#include "platform/RecordingWebView.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"
#include "ui/CustomNavigationVC.h"
#include "ui/NVRootViewController.h"
#include "ui/SetpasswordViewController.h"

#include <functional>
#include <memory>

namespace {

using Route = std::function<ViewController *(ViewController *)>;

// Delivers queued slot calls first and deferred deletions second, so anything that a queued call
// schedules with deleteLater is also destroyed before the next step runs. The order of the two
// calls matters for that reason.
void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A concrete NVRootViewController with nothing added. It serves as the screen that routers are
// called from and as the body of test-registered scenes, so qobject_cast can tell which factory
// built a scene.
class Caller : public NVRootViewController
{
    Q_OBJECT
};

} // namespace

// Registers the std::function route type with the meta-type system. Without this it could not be a
// QTest data column or be read back with QFETCH.
Q_DECLARE_METATYPE(Route)

class TestRouters : public QObject
{
    Q_OBJECT
private:
    // Created fresh in init and released last in cleanup, after the window has been reset and
    // pending deletions flushed.
    std::unique_ptr<TestAppHome> m_home;
    // Raw pointers that init sets for each test. The test never deletes them itself; cleanup
    // resets the window and flushes deferred deletes instead.
    TabBarController *m_tabs = nullptr;
    CustomNavigationVC *m_nav = nullptr;
    Caller *m_caller = nullptr;

private Q_SLOTS:
    // Builds a fresh one-tab shell for every test: the caller at the root of a CustomNavigationVC,
    // that stack as the only tab, and the tab bar as the window root. Every test therefore starts
    // from the same hierarchy and the same scene registrations.
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        // Assertions follow each router call immediately, so pushes and presentations have to
        // finish within the call rather than after an animation.
        Animation::setInstant(true);
        Window::reset();
        // Scenes are cleared before the shell registers its own, so registrations from one test do
        // not leak into the next.
        Storyboard::clear();
        RecordingWebView::install();
        // Runs after the clear above, so every scene the rows expect comes from this registration.
        registerShellScenes();
        installShellHooks();
        m_caller = new Caller;
        m_nav = new CustomNavigationVC(m_caller);
        m_tabs = new TabBarController;
        m_tabs->setViewControllers({m_nav});
        Window::instance()->setRootViewController(m_tabs);
    }
    // Resets the window first and then flushes, so controllers released by the reset are destroyed
    // while the app home still exists. Clearing the login presenter keeps a presenter set during
    // one test from reaching the next, and the app home is released last.
    void cleanup()
    {
        Window::reset();
        flushDeletions();
        Storyboard::clear();
        RecordingWebView::uninstall();
        NvAppService::setLoginPresenter(nullptr);
        m_home.reset();
    }

    // Each row pairs a router call with the storyboard and scene it must land on, the expected
    // title, the dynamic properties it must set and whether the tab bar is hidden after the push.
    void pushes_data()
    {
        QTest::addColumn<Route>("route");
        QTest::addColumn<QString>("storyboard");
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<bool>("tabBarHidden");
        // Streams the values in the same order as the addColumn calls above, which QTest requires.
        // The storyboard and scene names are converted from Latin-1 strings.
        auto row = [](const char *name, Route route, const char *board, const char *scene, const QString &title,
                      const QVariantMap &props, bool hidden) {
            QTest::newRow(name) << route << QString::fromLatin1(board) << QString::fromLatin1(scene) << title << props
                                << hidden;
        };
        // A null QString. QString equality treats it like an empty string, so rows using it expect
        // the scene to have no title.
        const QString none;
        // For example, the home router is given module type 1 and id "P-7", and the row expects
        // ProductDetailVC with moduleType 1 and the tab bar hidden.
        row("home detail", [](ViewController *vc) { return HomePageJumpMethod::jumpToProductDetailFromVC(vc, 1, "P-7"); },
            "product", "ProductDetailVC", "产品详情", {{"moduleType", qint64(1)}}, true);
        row("product detail", [](ViewController *vc) { return ProductPageJumpMethod::jumpToProductDetailFromVC(vc, 0, "x"); },
            "product", "ProductDetailVC", "产品详情", {{"moduleType", qint64(0)}}, true);
        row("records", [](ViewController *vc) { return ProductPageJumpMethod::jumpToProductRecordListFromVC(vc, 1); },
            "product", "InvestmentRecordVC", none, {{"productType", qint64(1)}}, true);
        row("repayment plan", [](ViewController *vc) { return ProductPageJumpMethod::jumpToRepaymentPlanVCFromVC(vc); },
            "product", "RepaymentPlanVC", "还款计划", {}, false);
        row("purchase", [](ViewController *vc) { return ProductPageJumpMethod::jumpToPurchaseProductVCFromVC(vc, 1); },
            "product", "PurchaseProductsVC", "投资", {{"moduleType", qint64(1)}}, true);
        // The coupon type picks the title: types 1, 2 and 5 each expect a different one. Only this
        // row expects inputMoney (5000). Rows 2 and 5 pass 0 and list no such key, and because
        // pushes checks only the listed keys, its absence is not tested.
        row("coupons 1", [](ViewController *vc) { return ProductPageJumpMethod::jumpToCouponsListFromVC(vc, 1, 5000); },
            "product", "CouponsListVC", "使用体验券", {{"couponsType", qint64(1)}, {"inputMoney", qint64(5000)}}, false);
        row("coupons 2", [](ViewController *vc) { return ProductPageJumpMethod::jumpToCouponsListFromVC(vc, 2, 0); },
            "product", "CouponsListVC", "使用加息券", {{"couponsType", qint64(2)}}, false);
        row("coupons 5", [](ViewController *vc) { return ProductPageJumpMethod::jumpToCouponsListFromVC(vc, 5, 0); },
            "product", "CouponsListVC", "使用红包", {{"couponsType", qint64(5)}}, false);
        row("project detail", [](ViewController *vc) { return ProductPageJumpMethod::jumpToProjectDetailSegementVCFromVC(vc, 1); },
            "product", "ProjectDetailSegementVC", none, {{"moduleType", qint64(1)}}, true);
        row("account safe (more)", [](ViewController *vc) { return MoreModulePageJumpMethod::jumpToAccountSafeVCFromVC(vc); },
            "userInfo", "AccountSafeViewController", "账户设置", {}, true);
        row("notices", [](ViewController *vc) { return MoreModulePageJumpMethod::jumpToNoticeListVCFromVC(vc); },
            "more", "NoticeListVC", none, {}, true);
        // The router gives no title; the form names itself.
        row("feedback", [](ViewController *vc) { return MoreModulePageJumpMethod::jumpToFeedBackVCFromVC(vc); },
            "more", "FeedBackVC", QStringLiteral("意见反馈"), {}, true);
        using M = MyAccountPageJumpMethod;
        row("messages", [](ViewController *vc) { return M::jumpToPersonalMessageVCFromVC(vc); }, "userInfo", "PersonalMessageVC", none, {}, true);
        row("loans", [](ViewController *vc) { return M::jumpToLoanManageFromVC(vc); }, "userInfo", "LoanManageVC", none, {}, true);
        row("statistics", [](ViewController *vc) { return M::jumpToAssetStatisticsFromVC(vc); }, "userInfo", "AssetStatisticsVC", "资产统计", {}, true);
        row("transfer", [](ViewController *vc) { return M::jumpToTransferSegementFromVC(vc); }, "userInfo", "TransferAssetsSegementVC", none, {}, true);
        row("payback", [](ViewController *vc) { return M::jumpToPaybackSegementFromVC(vc); }, "userInfo", "PaybackSegementVC", none, {}, true);
        // The flag passed in as 1 must come back as the authorizated property with the value 1.
        row("auto-tender home", [](ViewController *vc) { return M::jumpToAutoTenderHomepageFromVC(vc, 1); }, "userInfo", "AutoTenderHomepageVC", none, {{"authorizated", qint64(1)}}, true);
        row("auto-tender detail", [](ViewController *vc) { return M::jumpToAutoTenderParamsSettingDetailFromVC(vc); }, "userInfo", "AutoTenderParamsSettingDetailVC", "投标参数详情", {}, true);
        row("auto-tender log", [](ViewController *vc) { return M::jumpToAutoTenderLogListFromVC(vc); }, "userInfo", "AutoTenderLogVC", none, {}, true);
        // The true passed to the router must appear as a bool isEdit property.
        row("auto-tender form", [](ViewController *vc) { return M::jumpToAutoTenderParamsSettingFromVC(vc, true); }, "userInfo", "AutoTenderParamsSettingVC", none, {{"isEdit", true}}, true);
        row("my coupons", [](ViewController *vc) { return M::jumpToMyCouponsListFromVC(vc); }, "userInfo", "MyCouponsListVC", "我的红包", {}, true);
        row("coupon segments", [](ViewController *vc) { return M::jumpToCouponsSegementFromVC(vc); }, "userInfo", "CouponsSegementVC", none, {}, true);
        row("assigned claim", [](ViewController *vc) { return M::jumpToAssignedClaimVCFromVC(vc); }, "userInfo", "AssignedClaimVC", "债权转让", {}, false);
        row("account safe", [](ViewController *vc) { return M::jumpToAccountSafeVCFromVC(vc); }, "userInfo", "AccountSafeViewController", "账户与安全", {}, true);
        row("manage pwd", [](ViewController *vc) { return M::jumpToManagePwdVCFromVC(vc); }, "userInfo", "ManagePwdVC", "密码管理", {}, true);
        row("real name", [](ViewController *vc) { return M::jumpToAccountRealNameTableViewControllerFromVC(vc); }, "userInfo", "AccountRealNameTableViewController", "支付账户", {}, false);
        row("add card", [](ViewController *vc) { return M::jumpToAddBankCardTableViewControllerFromVC(vc); }, "userInfo", "AddBankCardVC", "添加银行卡", {}, true);
        row("vtq add card", [](ViewController *vc) { return M::jumpToVTQAddBankCardTableViewControllerFromVC(vc); }, "userInfo", "VTQAddBankCardVC", "添加银行卡", {}, true);
        row("recharge", [](ViewController *vc) { return M::jumpToRechargeTableViewControllerFromVC(vc); }, "userInfo", "TransferRechargeSegementVC", "充值", {}, true);
        row("cash", [](ViewController *vc) { return M::jumpToCashTableViewControllerFromVC(vc); }, "userInfo", "CashTableViewController", "提现", {}, true);
        row("recharge records", [](ViewController *vc) { return M::jumpToRechargeRecordSegementVCFromVC(vc); }, "userInfo", "RechargeRecordSegementVC", none, {}, true);
        row("investments", [](ViewController *vc) { return M::jumpToInvestmentManagementSegementVCFromVC(vc); }, "userInfo", "InvestmentManagementSegementVC", none, {}, true);
        row("money records", [](ViewController *vc) { return M::jumpToMoneyRecordVCFromVC(vc); }, "userInfo", "MoneyRecordVC", none, {}, true);
        // Both the product type and the status string passed in must reach the scene as
        // properties.
        row("invest detail", [](ViewController *vc) { return M::jumpToInvestRecordDetailVCFromVC(vc, 1, "还款中"); }, "userInfo", "InvestRecordDetailVC", "详情", {{"productType", qint64(1)}, {"status", QStringLiteral("还款中")}}, true);
        row("repayment", [](ViewController *vc) { return M::jumpToRepaymentViewControllerFromVC(vc); }, "userInfo", "RepaymentViewController", "还款", {}, true);
        row("borrow detail", [](ViewController *vc) { return M::jumpToBorrowDetailViewControllerFromVC(vc); }, "userInfo", "BorrowDetailViewController", "借款详情", {}, true);
        row("set pay pwd", [](ViewController *vc) { return M::jumpToSetPayPasswordVCFromVC(vc); }, "userInfo", "SetPayPasswordVC", none, {}, true);
        row("reset pay pwd", [](ViewController *vc) { return M::jumpToResetPayPasswordVCFromVC(vc); }, "userInfo", "ResetPayWordVC", none, {}, true);
        row("reset login pwd", [](ViewController *vc) { return M::jumpToResetLoginPasswordVCFromVC(vc); }, "userInfo", "ResetLoginPassVC", none, {}, false);
        row("transfer detail", [](ViewController *vc) { return M::jumpToTransferDetailVCFromVC(vc, true); }, "userInfo", "TransferDetailVC", "详情", {{"isSelling", true}}, false);
        row("forget pay pwd", [](ViewController *vc) { return M::jumpToForgetPayPasswordVCFromVC(vc); }, "userInfo", "ForgetPayPwdVC", "忘记支付密码", {}, false);
        row("bank list", [](ViewController *vc) { return M::jumpToMyBankListVCFromVC(vc); }, "userInfo", "MyBankListVC", "我的银行卡", {}, false);
        row("register", [](ViewController *vc) { return LoginRegisterPageJumping::jumpToRegisterVCFrom(vc); }, "LoginAndRegister", "RegisterViewController", none, {}, false);
        row("forget pwd", [](ViewController *vc) { return LoginRegisterPageJumping::jumpToForgetPasswordVCFrom(vc); }, "LoginAndRegister", "ForgetPasswordViewController", none, {}, false);
        row("register 2", [](ViewController *vc) { return LoginRegisterPageJumping::jumpToNextRegisterVCFrom(vc); }, "LoginAndRegister", "NextRegisterViewController", none, {}, false);
        // The phone string and session id must both be carried onto the pushed scene, under the
        // keys phone_or_email and sessionId.
        row("reset pwd", [](ViewController *vc) { return LoginRegisterPageJumping::jumpToResetPasswordVCFrom(vc, "13800000000", "S-1"); }, "LoginAndRegister", "ResetPasswordViewController", none, {{"phone_or_email", QStringLiteral("13800000000")}, {"sessionId", QStringLiteral("S-1")}}, false);
    }
    // Runs the same checks on every row: the scene exists, it becomes the top of the caller's
    // stack, and its name, title, properties and tab-bar state match the row. The same router must
    // return null when called from a screen that is on no stack.
    void pushes()
    {
        QFETCH(Route, route);
        QFETCH(QString, storyboard);
        QFETCH(QString, scene);
        QFETCH(QString, title);
        QFETCH(QVariantMap, properties);
        QFETCH(bool, tabBarHidden);
        // Checked before routing, so a missing registration fails here rather than looking like a
        // router fault.
        QVERIFY(Storyboard::hasScene(storyboard, scene));

        ViewController *shown = route(m_caller);
        QVERIFY(shown);
        QCOMPARE(m_nav->topViewController(), shown);
        QCOMPARE(shown->objectName(), scene);
        QCOMPARE(shown->title(), title);
        // Only the expected keys are compared; any other properties the scene carries are ignored.
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            QCOMPARE(shown->property(qPrintable(it.key())), it.value());
        QCOMPARE(shown->hidesBottomBarWhenPushed(), tabBarHidden);
        // The tab bar's visibility after the push must be the inverse of the pushed scene's
        // hidesBottomBarWhenPushed.
        QCOMPARE(!m_tabs->isTabBarShown(), tabBarHidden);
        // Every pushed scene is expected to get a left navigation item from the stack.
        QVERIFY(shown->navigationItem()->leftItem()); // the stack's back arrow
        // Only the coupon list rows also require the caller to be set as the delegate.
        if (scene == QLatin1String("CouponsListVC"))
            QCOMPARE(shown->property("delegate").value<QObject *>(), m_caller);

        // Off any navigation stack nothing is shown.
        Caller loose;
        QVERIFY(!route(&loose));
    }

    // Every web row uses the same address and checks the title, whether going back is blocked, and
    // the tab-bar flag. Only the pay page has forbidden set to true.
    void webRoutes_data()
    {
        QTest::addColumn<Route>("route");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("forbidden");
        QTest::addColumn<bool>("tabBarHidden");
        // Captured by value in each lambda. The pointer refers to a string literal, so it stays
        // valid after this function returns.
        const char *url = "https://api.quorvel.com/app/account/doRecharge.html?a=1";
        QTest::newRow("pay page") << Route([url](ViewController *vc) { return ProductPageJumpMethod::jumpToPayWebviewVC(vc, url, "充值"); })
                                  << "充值" << true << true;
        QTest::newRow("home page link") << Route([url](ViewController *vc) { return ProductPageJumpMethod::jumpToWebVCFromHomePageVC(vc, url, "活动"); })
                                        << "活动" << false << true;
        QTest::newRow("more") << Route([url](ViewController *vc) { return MoreModulePageJumpMethod::jumpToWebVCFromVC(vc, url, "公告"); })
                              << "公告" << false << true;
        // This router takes no title, yet the row expects a fixed one, so the title must come from
        // the router itself.
        QTest::newRow("protocol") << Route([url](ViewController *vc) { return MyAccountPageJumpMethod::jumpToProtrcolWebVCFromVC(vc, url); })
                                  << "协议" << false << false;
    }
    void webRoutes()
    {
        QFETCH(Route, route);
        QFETCH(QString, title);
        QFETCH(bool, forbidden);
        QFETCH(bool, tabBarHidden);
        // qobject_cast gives null both when the router returns nothing and when it returns some
        // other kind of controller, so the QVERIFY below catches both cases.
        auto *page = qobject_cast<NVWebViewVC *>(route(m_caller));
        QVERIFY(page);
        QCOMPARE(m_nav->topViewController(), page);
        QCOMPARE(page->title(), title);
        QCOMPARE(page->url(), QStringLiteral("https://api.quorvel.com/app/account/doRecharge.html?a=1"));
        QCOMPARE(page->forbiddenGoBack(), forbidden);
        // Uses the forbidden column as the expected value, so a true result is expected from the
        // pay page alone.
        QCOMPARE(page->actsOnServer(), forbidden); // the pay page, and only it
        QCOMPARE(page->hidesBottomBarWhenPushed(), tabBarHidden);
    }

    // Checks two paths. toLoginVC presents a NavigationController over the caller itself, whose
    // first screen is the initial scene of LoginAndRegister. The router presents on the tab
    // controller at the window root instead.
    void loginFlowIsPresentedInItsOwnStack()
    {
        // toLoginVC presents over the given screen; the router over the caller's stack.
        NvAppService::toLoginVC(m_caller);
        auto *flow = qobject_cast<NavigationController *>(m_caller->presentedViewController());
        QVERIFY(flow);
        QCOMPARE(flow->viewControllers().value(0)->objectName(), Storyboard::initialScene("LoginAndRegister"));
        // The first flow is dismissed and its deletion flushed, so the caller presents nothing
        // when the router runs.
        flow->dismiss(false);
        flushDeletions();

        ViewController *shown = ProductPageJumpMethod::jumpToLoginVC(m_caller);
        QVERIFY(shown);
        QCOMPARE(m_tabs->presentedViewController(), shown);
    }

    // When the initial login scene is registered as a CustomNavigationVC, toLoginVC must present
    // that stack directly. Its first child is a Caller, which shows it was not wrapped in a second
    // navigation controller.
    void loginFlowThatIsAlreadyAStackIsPresentedAsItIs()
    {
        Storyboard::registerScene("LoginAndRegister", "LoginNavigationController",
                                  [] { return new CustomNavigationVC(new Caller); }, true);
        NvAppService::toLoginVC(m_caller);
        auto *flow = qobject_cast<CustomNavigationVC *>(m_caller->presentedViewController());
        QVERIFY(flow);
        QVERIFY(!qobject_cast<NavigationController *>(flow->viewControllers().value(0)));
    }

    // A Caller that is on no stack becomes the window root, and the gesture screen must still be
    // presented from it. The completion callback must already have run by the time the router
    // returns, because completed is checked straight afterwards.
    void gestureScreenIsPresentedByTheCaller()
    {
        bool completed = false;
        auto *loose = new Caller; // not on a stack: still presented
        Window::instance()->setRootViewController(loose);
        auto *gesture = qobject_cast<SetpasswordViewController *>(
            MyAccountPageJumpMethod::jumpToSetGesturePwdFromVC(loose, 2, [&completed] { completed = true; }));
        QVERIFY(gesture);
        // The gesture type passed in as 2 must be stored on the presented screen.
        QCOMPARE(gesture->gestureType(), qint64(2));
        QCOMPARE(loose->presentedViewController(), gesture);
        QVERIFY(completed);
    }

    // A factory registered before registerShellScenes must survive it. The shell fills in a
    // placeholder only for scenes that have no factory, and it still sets the initial scene of the
    // more storyboard.
    void placeholdersOnlyWhereNobodyRegistered()
    {
        Storyboard::clear();
        // Registered after the clear and before the shell's own registration, so the shell finds
        // this scene already taken.
        Storyboard::registerScene("product", "ProductDetailVC", [] { return new Caller; });
        registerShellScenes();
        auto *detail = Storyboard::instantiate("product", "ProductDetailVC");
        QVERIFY(qobject_cast<Caller *>(detail));
        // Instantiated outside any window or stack, so the test deletes it directly.
        delete detail;
        auto *plan = Storyboard::instantiate("product", "RepaymentPlanVC");
        // Nothing registered RepaymentPlanVC here, so the shell's placeholder is expected.
        QVERIFY(qobject_cast<PlaceholderSceneVC *>(plan));
        delete plan;
        QCOMPARE(Storyboard::initialScene("more"), QStringLiteral("MoreViewController"));
    }
};

// Entry-point macro from support/TestMain.h. The moc include that follows compiles the Q_OBJECT
// classes declared in this file.
QUORVEL_TEST_MAIN(TestRouters)
#include "tst_routers.moc"
