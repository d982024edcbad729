// The tab bar: its four tabs, the login gate and every global notification
// with its timed steps, on the manual clock.
#include "core/NvAppService.h"
#include "core/NvAppSkinColor.h"
#include "core/NvAppUserProfile.h"
#include "platform/Animation.h"
#include "platform/AppHome.h"
#include "platform/Keychain.h"
#include "platform/Hud.h"
#include "platform/MainQueue.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/RecordingWebView.h"
#include "platform/Storyboard.h"
#include "platform/TabBar.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "shell/AppPwdManageService.h"
#include "shell/CustomTabBarVC.h"
#include "routing/NVWebViewVC.h"
#include "shell/ShellScenes.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"
#include "ui/CustomNavigationVC.h"
#include "ui/NormalAlertView.h"
#include "ui/SetpasswordViewController.h"

#include <QFile>
#include <QLabel>

#include <cerrno>

#include <memory>

namespace tabbar_test {

// The account tab's root screen as the frozen-module notice knows it (by class name).
class MyAccountInfoVC : public ViewController
{
    Q_OBJECT
};

} // namespace tabbar_test

using tabbar_test::MyAccountInfoVC;

namespace {

// A bare screen used as the root of the home, product and more tabs, and pushed as filler to give
// a stack a chosen depth.
class TabRootScreen : public ViewController
{
    Q_OBJECT
};

// Queued calls run before deferred deletions, because a queued step may itself schedule a
// deleteLater that the second pass then handles.
void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Sets the id and both tokens and saves the profile, so isLogon holds and a freshly loaded profile
// sees the same user.
void logOn()
{
    NvAppUserProfile &p = NvAppUserProfile::sharedInstance();
    p.setUserId(QStringLiteral("42"));
    p.setOauthToken(QStringLiteral("oauth-42"));
    p.setRefresh_token(QStringLiteral("refresh-42"));
    p.save();
}

} // namespace

// Each test builds a fresh tab bar as the window's root over stub tab screens, with the clock
// manual and animations instant.
class TestTabBar : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestAppHome> m_home;
    // Not deleted here; cleanup relies on Window::reset to remove the tab bar along with the
    // window's root.
    CustomTabBarVC *m_tabs = nullptr;

    NavigationController *tabNav(int index) const
    {
        // value gives null for an index past the end, and the cast gives null for a tab that is
        // not a navigation controller, so a bad index fails a check instead of crashing.
        return qobject_cast<NavigationController *>(m_tabs->viewControllers().value(index));
    }
    // The presentation chain above the tab bar.
    QList<ViewController *> presented() const
    {
        // Walks from the tab bar's presented screen through each screen it presents in turn, until
        // one presents nothing. A login flow with one screen over the bar gives a list of one.
        QList<ViewController *> chain;
        for (ViewController *vc = m_tabs->presentedViewController(); vc; vc = vc->presentedViewController())
            chain.append(vc);
        return chain;
    }
    void post(const QString &name, const QVariant &object = {})
    {
        // The tests check effects right after posting, so they rely on observers running within
        // post.
        NotificationCenter::defaultCenter().post(name, object);
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        Animation::setInstant(true);
        Clock::setManual(true);
        Window::reset();
        Storyboard::clear();
        NotificationCenter::defaultCenter().reset();
        Hud::reset();
        NvAppUserProfile::resetSharedInstance();
        UserDefaults::resetStandard();
        NvAppService::sharedInstance().resetForTests();
        // Installed for every test and uninstalled in cleanup.
        RecordingWebView::install();
        registerShellScenes();
        installShellHooks();
        // The pattern store used by loginSuccess and logoutOnAFullDisk.
        AppPwdManageService::installAsGestureStore();
        // Tab roots as the feature storyboards deliver them.
        for (const char *board : {"home", "product", "more"}) {
            const QString name = QString::fromLatin1(board);
            // Each root comes wrapped in its own navigation controller, as the tab bar expects.
            Storyboard::registerScene(name, name, [] { return new CustomNavigationVC(new TabRootScreen); });
        }
        Storyboard::registerScene(QStringLiteral("userInfo"), QStringLiteral("userInfo"),
                                  [] { return new CustomNavigationVC(new MyAccountInfoVC); });
        // Built after the scenes are registered, so its tabs are made from these roots.
        m_tabs = new CustomTabBarVC;
        Window::instance()->setRootViewController(m_tabs);
        // Loading the view is what builds the four tabs and registers the notification observers.
        m_tabs->loadViewIfNeeded();
    }
    void cleanup()
    {
        Window::reset();
        flushDeletions();
        Clock::setManual(false);
        Storyboard::clear();
        RecordingWebView::uninstall();
        NvAppService::setLoginPresenter(nullptr);
        NotificationCenter::defaultCenter().reset();
        NvAppUserProfile::resetSharedInstance();
        UserDefaults::resetStandard();
        m_home.reset();
    }

    void fourTabs()
    {
        QCOMPARE(m_tabs->viewControllers().size(), 4);
        const QStringList titles{"首页", "产品列表", "我的账户", "更多"};
        for (int i = 0; i < 4; ++i) {
            const TabBarItem item = m_tabs->tabBarItem(i);
            QCOMPARE(item.title, titles.at(i));
            // Each tab's tag equals its index.
            QCOMPARE(item.tag, i);
            QVERIFY2(!item.image.isNull() && !item.selectedImage.isNull(), qPrintable(item.title));
            QCOMPARE(item.selectedTitleColor, NvAppSkinColor::sharedInstance().mainColor());
            QVERIFY(tabNav(i));
        }
        QVERIFY(qobject_cast<MyAccountInfoVC *>(tabNav(2)->topViewController()));
        // Exactly one observer for each of the five notifications. A second registration would run
        // every step twice.
        for (const char *name : {"TokenInvalid", "UserLogout", "LoginScuess", "ShowAlertViewWithErrorType",
                                 "FrozenModuleNotice"})
            QCOMPARE(NotificationCenter::defaultCenter().observerCount(QString::fromLatin1(name)), 1);
    }

    // Before the features register their tab roots, every tab still sits in
    // its navigation controller, showing the named placeholder, so the alerts'
    // screens push there and a log-out pops back to it.
    void placeholderTabRoots()
    {
        // Rebuilt with only the shell's scenes registered, so the placeholders stand in for every
        // tab root.
        Window::reset();
        Storyboard::clear();
        registerShellScenes();
        m_tabs = new CustomTabBarVC;
        Window::instance()->setRootViewController(m_tabs);
        m_tabs->loadViewIfNeeded();
        const QStringList roots{"HomePageVC", "ProductSegementVC", "MyAccountInfoVC", "MoreViewController"};
        for (int i = 0; i < 4; ++i) {
            auto *nav = qobject_cast<CustomNavigationVC *>(m_tabs->viewControllers().value(i));
            QVERIFY2(nav, qPrintable(roots.at(i)));
            QCOMPARE(nav->viewControllers().size(), 1);
            QCOMPARE(nav->topViewController()->objectName(), roots.at(i));
        }
        logOn();
        // The 103 alert, confirmed, pushes its screen onto the selected tab, which is tab 0 by
        // default.
        post(QStringLiteral("ShowAlertViewWithErrorType"), QStringLiteral("103"));
        NormalAlertView::sharedView()->okClicked();
        QCOMPARE(tabNav(0)->viewControllers().size(), 2);
        QCOMPARE(tabNav(0)->topViewController()->objectName(), QStringLiteral("ManagePwdVC"));
        // On a pushed screen the frozen notice pops one level and keeps the user logged on, as in
        // the frozenModule rows.
        post(QStringLiteral("FrozenModuleNotice"));
        QCOMPARE(tabNav(0)->viewControllers().size(), 1);
        // Something pushed again, so the log-out has a stack to pop.
        tabNav(0)->push(Storyboard::instantiate(QStringLiteral("more"), QStringLiteral("NoticeListVC")), false);
        post(QStringLiteral("UserLogout"));
        // By 0.6 s the stack is back at its placeholder root and the first tab is selected.
        Clock::advance(0.6);
        QCOMPARE(tabNav(0)->viewControllers().size(), 1);
        QCOMPARE(m_tabs->selectedIndex(), 0);
        // A frozen account on the account tab's stand-in logs out as on the real screen.
        logOn();
        // Allowed because the user is logged on again.
        QVERIFY(m_tabs->tapTab(2));
        post(QStringLiteral("FrozenModuleNotice"));
        // The placeholder carries the account root's name, so the notice treats it as the real
        // account screen and logs out.
        QVERIFY(!NvAppUserProfile::sharedInstance().isLogon());
    }

    void loginGate_data()
    {
        QTest::addColumn<bool>("loggedOn");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("selected");
        // Only the account tab is gated, and only when the user is logged off.
        QTest::newRow("logged off, account") << false << 2 << false;
        QTest::newRow("logged on, account") << true << 2 << true;
        QTest::newRow("logged off, products") << false << 1 << true;
        QTest::newRow("logged off, more") << false << 3 << true;
    }
    void loginGate()
    {
        QFETCH(bool, loggedOn);
        QFETCH(int, tab);
        QFETCH(bool, selected);
        if (loggedOn)
            logOn();
        // tapTab reports whether the tab was selected. When it is refused, the first tab stays
        // selected and one login flow is presented.
        QCOMPARE(m_tabs->tapTab(tab), selected);
        QCOMPARE(m_tabs->selectedIndex(), selected ? tab : 0);
        QCOMPARE(presented().size(), selected ? 0 : 1);
        if (!selected) {
            // Tapping again does not stack a second login flow.
            QVERIFY(!m_tabs->tapTab(tab));
            QCOMPARE(presented().size(), 1);
        }
    }

    void logoutSteps_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("token invalid") << QStringLiteral("TokenInvalid");
        QTest::newRow("user logout") << QStringLiteral("UserLogout");
    }
    void logoutSteps()
    {
        QFETCH(QString, name);
        logOn();
        QVERIFY(m_tabs->tapTab(1));
        NavigationController *nav = tabNav(1);
        nav->push(new TabRootScreen, false);
        nav->push(new TabRootScreen, false);
        // Root plus two pushed screens.
        QCOMPARE(nav->viewControllers().size(), 3);

        post(name);
        // The profile is logged off within the post itself, before any timed step.
        QVERIFY(!NvAppUserProfile::sharedInstance().isLogon());
        QCOMPARE(NvAppUserProfile::sharedInstance().refresh_token(), QStringLiteral("")); // nothing uses it after a logout
        // The stack is left alone until the first timed step.
        QCOMPARE(nav->viewControllers().size(), 3);
        // At 0.1 s the stack pops to its root, with the same tab still selected.
        Clock::advance(0.1);
        QCOMPARE(nav->viewControllers().size(), 1);
        QCOMPARE(m_tabs->selectedIndex(), 1);
        // At 0.59 s nothing is presented yet.
        Clock::advance(0.49);
        QVERIFY(presented().isEmpty());
        // At exactly 0.6 s the first tab is selected and the login flow appears.
        Clock::advance(0.01);
        QCOMPARE(m_tabs->selectedIndex(), 0);
        QCOMPARE(presented().size(), 1);
    }

    // A logout on a full disk still logs off for good, and says that nothing was kept.
    void logoutOnAFullDisk()
    {
        logOn();
        AppPwdManageService::saveInputPassword(QStringLiteral("0124"));
        QVERIFY(AppPwdManageService::isSave());
        // Every write step fails with ENOSPC, so nothing the log-out tries to save reaches the
        // disk.
        AppHome::setWriteFaultHookForTests([](AppHome::WriteStep, const QString &) { return ENOSPC; });
        post(QStringLiteral("UserLogout"));
        // Removed right after the synchronous post, so cleanup and later tests can write again.
        AppHome::setWriteFaultHookForTests({});
        QVERIFY(Hud::history().contains(Hud::State{Hud::Kind::Info, QStringLiteral("已退出登录，本机未保留登录信息")}));
        QFile keychain(Keychain::filePath());
        // Passes whether the keychain file is missing or only lacks the token.
        QVERIFY(!keychain.open(QIODevice::ReadOnly) || !keychain.readAll().contains("oauth-42"));
        // The next launch is logged off, so its gesture lock does not come up.
        NvAppUserProfile::resetSharedInstance();
        QVERIFY(!NvAppUserProfile::sharedInstance().isLogon());
        QCOMPARE(NvAppUserProfile::sharedInstance().refresh_token(), QStringLiteral(""));
    }

    // Several log-outs in a row (or one while the login screens are up) show one login flow.
    void repeatedLogoutsShowOneLogin()
    {
        logOn();
        // Within 0.05 s: a token failure, another one and a log-out, which must still present one
        // login flow.
        post(QStringLiteral("TokenInvalid"));
        Clock::advance(0.05);
        post(QStringLiteral("TokenInvalid"));
        post(QStringLiteral("UserLogout"));
        Clock::advance(1.0);
        QCOMPARE(presented().size(), 1);
        // Kept so it can be compared after another log-out.
        ViewController *login = presented().first();
        post(QStringLiteral("UserLogout"));
        Clock::advance(1.0);
        // A log-out while the login screens are up reuses the same screen rather than stacking a
        // second one.
        QCOMPARE(presented().size(), 1);
        QCOMPARE(presented().first(), login);
        // Once the user left the login screens, the next log-out shows them again.
        login->dismiss(false);
        flushDeletions();
        QVERIFY(presented().isEmpty());
        post(QStringLiteral("UserLogout"));
        // 0.6 s, the same delay as in logoutSteps, is enough for the login flow to appear again.
        Clock::advance(0.6);
        QCOMPARE(presented().size(), 1);
    }

    void userStateAlert_data()
    {
        QTest::addColumn<QVariant>("object");
        QTest::addColumn<qint64>("userType");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("scene");
        // Only 100, 101 and 103 have alerts, and confirming each pushes the screen named in the
        // last column.
        QTest::newRow("100") << QVariant(QStringLiteral("100")) << qint64(100) << QStringLiteral("您尚未开通支付账户，请开通")
                             << QStringLiteral("AccountRealNameTableViewController");
        QTest::newRow("101") << QVariant(QStringLiteral("101")) << qint64(101) << QStringLiteral("请先绑定银行卡")
                             << QStringLiteral("NVWebViewVC");
        QTest::newRow("103") << QVariant(QStringLiteral("103")) << qint64(103) << QStringLiteral("请先设置交易密码")
                             << QStringLiteral("ManagePwdVC");
        // Leading blanks and trailing characters are ignored: " 101x" reads as 101.
        QTest::newRow("101x reads as 101") << QVariant(QStringLiteral(" 101x")) << qint64(101)
                                           << QStringLiteral("请先绑定银行卡") << QStringLiteral("NVWebViewVC");
        // A number without an alert is still stored as the user type but shows nothing.
        QTest::newRow("1") << QVariant(QStringLiteral("1")) << qint64(1) << QString() << QString();
        // Text with no number, or no object at all, reads as 0.
        QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << qint64(0) << QString() << QString();
        QTest::newRow("no object") << QVariant() << qint64(0) << QString() << QString();
    }
    void userStateAlert()
    {
        QFETCH(QVariant, object);
        QFETCH(qint64, userType);
        QFETCH(QString, content);
        QFETCH(QString, scene);
        logOn();
        QVERIFY(m_tabs->tapTab(1));
        post(QStringLiteral("ShowAlertViewWithErrorType"), object);
        // Stored in every row, whether or not an alert follows.
        QCOMPARE(m_tabs->userType(), userType);
        // hasSharedView is checked first, so a row with no alert does not depend on the shared
        // view existing.
        const bool shown = NormalAlertView::hasSharedView() && NormalAlertView::sharedView()->isShowing();
        QCOMPARE(shown, !content.isEmpty());
        if (!shown)
            return;
        NormalAlertView *alert = NormalAlertView::sharedView();
        QCOMPARE(alert->titleLabel()->text(), QStringLiteral("温馨提示"));
        QCOMPARE(alert->contentLabel()->text(), content);
        // The tab bar is the alert's delegate, so confirming it is what pushes the screen.
        QCOMPARE(alert->delegate(), static_cast<NormalAlertViewDelegate *>(m_tabs));
        alert->okClicked();
        QVERIFY(!alert->isShowing());
        ViewController *top = tabNav(1)->topViewController();
        // The screen is pushed onto the selected tab, giving a stack of root plus one.
        QCOMPARE(tabNav(1)->viewControllers().size(), 2);
        if (scene == QLatin1String("NVWebViewVC")) {
            auto *page = qobject_cast<NVWebViewVC *>(top);
            QVERIFY(page);
            QCOMPARE(page->title(), QStringLiteral("绑卡"));
            // The bank-card page cannot be left by going back.
            QVERIFY(page->forbiddenGoBack());
            QVERIFY(page->actsOnServer());
            QCOMPARE(page->outcomeRecords(), QStringLiteral("我的银行卡"));
            QVERIFY(page->url().contains(QStringLiteral("app/account/addBank.html?")));
            // The page's address carries a signature parameter.
            QVERIFY(page->url().contains(QStringLiteral("signa=")));
        } else {
            QCOMPARE(top->objectName(), scene);
        }
    }

    void alertCancelAndReplacement()
    {
        // Posted while logged off on the first tab. Showing the alert needs no login.
        post(QStringLiteral("ShowAlertViewWithErrorType"), QStringLiteral("100"));
        post(QStringLiteral("ShowAlertViewWithErrorType"), QStringLiteral("103"));
        // The second post replaces both the stored type and the text of the single shared alert.
        QCOMPARE(m_tabs->userType(), qint64(103));
        QCOMPARE(NormalAlertView::sharedView()->contentLabel()->text(), QStringLiteral("请先设置交易密码"));
        NormalAlertView::sharedView()->cancelClicked();
        QVERIFY(!NormalAlertView::sharedView()->isShowing());
        // Cancel hides the alert and pushes nothing.
        QCOMPARE(tabNav(0)->viewControllers().size(), 1);
    }

    void loginSuccess_data()
    {
        QTest::addColumn<bool>("patternSaved");
        QTest::newRow("no pattern") << false;
        QTest::newRow("pattern saved") << true;
    }
    void loginSuccess()
    {
        QFETCH(bool, patternSaved);
        logOn();
        if (patternSaved)
            AppPwdManageService::setPSW(QStringLiteral("0124"));
        post(QStringLiteral("LoginScuess"));
        // At 0.09 s nothing is presented; the step comes at 0.1 s.
        Clock::advance(0.09);
        QVERIFY(presented().isEmpty());
        Clock::advance(0.01);
        if (patternSaved) {
            // With a pattern saved, nothing is offered after login.
            QVERIFY(presented().isEmpty());
            return;
        }
        QCOMPARE(presented().size(), 1);
        auto *gesture = qobject_cast<SetpasswordViewController *>(presented().first());
        QVERIFY(gesture);
        // Without one, the user is asked to set a pattern.
        QCOMPARE(gesture->gestureType(), qint64(SetpasswordViewController::Set));
    }

    void frozenModule_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("logsOut");
        // A frozen notice on the account root logs out. Anywhere deeper it only pops one screen
        // and the user stays logged on.
        QTest::newRow("account root") << 2 << 1 << true;
        QTest::newRow("account, pushed screen") << 2 << 2 << false;
        // A product stack three deep pops to two.
        QTest::newRow("product detail") << 1 << 3 << false;
    }
    void frozenModule()
    {
        QFETCH(int, tab);
        QFETCH(int, depth);
        QFETCH(bool, logsOut);
        logOn();
        QVERIFY(m_tabs->tapTab(tab));
        NavigationController *nav = tabNav(tab);
        // Pushes depth minus one screens over the root, so depth counts the root.
        for (int i = 1; i < depth; ++i)
            nav->push(new TabRootScreen, false);
        post(QStringLiteral("FrozenModuleNotice"));
        QCOMPARE(NvAppUserProfile::sharedInstance().isLogon(), !logsOut);
        // Logged-out rows keep their root. The others lose one screen.
        QCOMPARE(nav->viewControllers().size(), logsOut ? 1 : depth - 1);
        Clock::advance(0.6);
        // 0.6 s later only the logged-out rows show a login flow and return to the first tab.
        QCOMPARE(presented().size(), logsOut ? 1 : 0);
        QCOMPARE(m_tabs->selectedIndex(), logsOut ? 0 : tab);
    }
};

QUORVEL_TEST_MAIN(TestTabBar)
#include "tst_tabbar.moc"
