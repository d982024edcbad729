// What the screens under the lock go through when it goes: the same
// appearance steps as after any dismissal, once each, taking input again;
// each screen that loads on appearing asks the server again once, a first
// load that failed before the lock is asked again, and a picker whose screen
// replaced what it was opened on closes as its cancel.
#include "core/NvSceneContext.h"
#include "funds/CashBankView.h"
#include "funds/CashTableViewController.h"
#include "invest/CalculatorView.h"
#include "invest/HomePageVC.h"
#include "invest/ProductDetailVC.h"
#include "platform/TabBarController.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "routing/ProductPageJumpMethod.h"
#include "shell/AppDelegate.h"
#include "shell/AppPwdManageService.h"
#include "shell/CustomTabBarVC.h"
#include "shell/MoreViewController.h"
#include "shell/ShareView.h"
#include "support/Checked.h"
#include "support/CuttingProxy.h"
#include "support/EveryScene.h"
#include "support/ScreenTestApp.h"
#include "ui/AliPayViews.h"
#include "ui/PickerView.h"
#include "ui/SetpasswordViewController.h"

using namespace ScreenTest;

namespace {

constexpr qint64 kT0 = 1'700'000'000'000; // ms
const QString kPattern = QStringLiteral("0124");
const QString kRefresh = QStringLiteral("/app/user/refreshToken.html");

// A screen that writes down each appearance hook it hears, with whether its
// view takes input and whether the window is still locked at that moment.
class Recorder : public ViewController
{
    Q_OBJECT
public:
    QStringList heard;

protected:
    void note(const char *hook)
    {
        heard.append(QStringLiteral("%1 %2 %3")
                         .arg(QLatin1String(hook), QLatin1String(view()->isEnabled() ? "enabled" : "disabled"),
                              QLatin1String(Window::instance()->isLocked() ? "locked" : "unlocked")));
    }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }
};

} // namespace

class TestLockAppearance : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<CuttingProxy> m_proxy;
    std::unique_ptr<AppDelegate> m_delegate;

    CustomTabBarVC *tabBar() const { return qobject_cast<CustomTabBarVC *>(Window::instance()->rootViewController()); }
    NavigationController *tab(int index) const
    {
        return qobject_cast<NavigationController *>(tabBar()->viewControllers().value(index));
    }
    bool locked() const { return m_delegate->gestureVC() && m_delegate->gestureVC()->presentingViewController(); }
    int asked(const QString &path) const { return m_app->requestCount(path); }

    // The app started by its delegate with the lock due at once, as at every
    // launch of a logged-on user with a pattern; the lock screen is up.
    void launchLocked()
    {
        m_delegate = std::make_unique<AppDelegate>();
        QVERIFY(m_delegate->didFinishLaunching({}));
        Clock::advance(AppDelegate::kLockDelay);
        QVERIFY(locked());
        settle();
    }
    // Away past the lock's time, and back: the lock screen is up.
    void lockLater()
    {
        settle();
        Clock::setCurrentMSecsSinceEpoch(Clock::currentMSecsSinceEpoch() + 1'000);
        m_delegate->didEnterBackground();
        Clock::setCurrentMSecsSinceEpoch(Clock::currentMSecsSinceEpoch() + 60'000);
        m_delegate->willEnterForeground();
        Clock::advance(AppDelegate::kLockDelay);
        QVERIFY(locked());
        settle();
    }
    // The right pattern; the lock goes once the tokens are renewed.
    void unlock()
    {
        m_delegate->gestureVC()->gridView()->setPswMethod(kPattern);
        QVERIFY(waitUntil([this] {
            Clock::advance(0.1);
            return !locked();
        }));
        QVERIFY(!Window::instance()->isLocked());
    }
    // Every answer in, and what the screens do a moment after appearing done.
    void settle()
    {
        QVERIFY(waitUntil(&networkIdle));
        Clock::advance(1.0);
        QVERIFY(waitUntil(&networkIdle));
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<TestApp>();
        QVERIFY(m_app->sandbox->isRunning());
        registerEveryScene();
        m_proxy = std::make_unique<CuttingProxy>(m_app->server());
        QVERIFY(m_proxy->isRunning());
        m_proxy->routeAppThrough();
        Clock::setManual(true);
        Clock::setCurrentMSecsSinceEpoch(kT0);
        m_app->logOn();
        NvAppUserProfile::sharedInstance().customAttributes()[QStringLiteral("timegoBack")] = qint64(0);
        NvAppUserProfile::sharedInstance().save();
        AppPwdManageService::installAsGestureStore();
        AppPwdManageService::saveInputPassword(kPattern);
    }
    void cleanup()
    {
        m_delegate.reset();
        Window::reset();
        flushEvents();
        m_proxy.reset();
        m_app.reset();
    }

    // The screen on top hears, when the lock goes, what it hears when any
    // screen presented over it goes: will and did appear, once each, its
    // view taking input and the window no longer locked.
    void hooksAsAfterAnyDismissal_data()
    {
        QTest::addColumn<QString>("over");
        QTest::newRow("presented screen") << "presented screen";
        QTest::newRow("lock at launch") << "lock at launch";
        QTest::newRow("lock later") << "lock later";
        QTest::newRow("lock over a presented screen") << "lock over a presented screen";
    }
    void hooksAsAfterAnyDismissal()
    {
        QFETCH(QString, over);
        CHECKED(launchLocked());
        auto *screen = new Recorder;
        if (over == QLatin1String("lock at launch")) {
            tab(0)->push(screen, false); // pushed under the lock: it appears with the tab bar
        } else {
            CHECKED(unlock());
            tab(0)->push(screen, false);
        }
        ViewController *presented = nullptr;
        if (over == QLatin1String("lock over a presented screen")) {
            auto *nav = new NavigationController(screen = new Recorder);
            tabBar()->present(nav, false);
            presented = nav;
        }
        screen->heard.clear();
        if (over == QLatin1String("presented screen")) {
            auto *cover = new ViewController;
            tabBar()->present(cover, false);
            QCOMPARE(screen->heard, QStringList({"willDisappear enabled unlocked", "didDisappear enabled unlocked"}));
            screen->heard.clear();
            cover->dismiss(false);
        } else {
            if (over != QLatin1String("lock at launch")) {
                CHECKED(lockLater());
                // Locked from the moment the lock was due, before its screen came.
                QCOMPARE(screen->heard, QStringList({"willDisappear enabled locked", "didDisappear enabled locked"}));
                screen->heard.clear();
            }
            CHECKED(unlock());
        }
        QCOMPARE(screen->heard, QStringList({"willAppear enabled unlocked", "didAppear enabled unlocked"}));
        QVERIFY(screen->isAppeared());
        if (presented)
            QCOMPARE(Window::instance()->topMostViewController(), presented);
    }

    // After the unlock each screen on show that loads on appearing asks the
    // server once; the home tab, which loads when it is built, asks again
    // only for a first load that failed.
    void screensAskAgainAfterTheUnlock_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("unreachable"); // the server out of reach until the pattern
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QList<int>>("counts");
        const QStringList home{QStringLiteral("/app/index/newestBorrow.html"), QStringLiteral("/app/index/banner.html")};
        const QStringList account{QStringLiteral("/app/account/basic.html"), QStringLiteral("/app/account/securityInfo.html")};
        const QStringList withdraw{QStringLiteral("/app/account/toCash.html")};
        QTest::newRow("home at launch, out of reach") << "home at launch" << true << home << QList<int>{1, 1};
        QTest::newRow("home at launch, loaded") << "home at launch" << false << home << QList<int>{0, 0};
        // Loaded once: a reload that failed later is not asked again.
        QTest::newRow("home loaded, reload failed") << "home reload failed" << false << home << QList<int>{0, 0};
        QTest::newRow("account tab later") << "account tab" << false << account << QList<int>{1, 1};
        QTest::newRow("withdraw form later") << "withdraw" << false << withdraw << QList<int>{1};
    }
    void screensAskAgainAfterTheUnlock()
    {
        QFETCH(QString, screen);
        QFETCH(bool, unreachable);
        QFETCH(QStringList, paths);
        QFETCH(QList<int>, counts);
        // The server list's answer would lead the app past the proxy.
        if (unreachable || screen == QLatin1String("home reload failed"))
            m_proxy->cut(QStringLiteral("/app/extra/servers.html"), 0);
        if (unreachable) {
            for (const QString &path : paths)
                m_proxy->cut(path, 0);
        }
        CHECKED(launchLocked());
        if (screen != QLatin1String("home at launch")) {
            CHECKED(unlock());
            if (screen == QLatin1String("home reload failed")) {
                settle();
                auto *home = qobject_cast<HomePageVC *>(tab(0)->topViewController());
                QVERIFY(home && home->dataModel());
                for (const QString &path : paths)
                    m_proxy->cut(path, 0);
                const int cut = m_proxy->cutCount();
                home->tableView()->beginRefreshing();
                home->getBannerResult();
                settle();
                QCOMPARE(m_proxy->cutCount(), cut + 2);
            }
            if (screen == QLatin1String("account tab") || screen == QLatin1String("withdraw"))
                tabBar()->setSelectedIndex(2);
            if (screen == QLatin1String("withdraw")) {
                settle();
                auto *form = qobject_cast<CashTableViewController *>(
                    MyAccountPageJumpMethod::jumpToCashTableViewControllerFromVC(tab(2)->topViewController()));
                QVERIFY(form);
            }
            CHECKED(lockLater());
        }
        m_proxy->clearCuts();
        m_app->server().clearRequests();
        CHECKED(unlock());
        settle();
        QCOMPARE(asked(kRefresh), 1);
        for (qsizetype i = 0; i < paths.size(); ++i)
            QVERIFY2(asked(paths.at(i)) == counts.at(i),
                     qPrintable(QStringLiteral("%1 asked %2 times").arg(paths.at(i)).arg(asked(paths.at(i)))));
        if (screen == QLatin1String("home at launch")) {
            // The products are on show, no longer the placeholder's "----".
            auto *home = qobject_cast<HomePageVC *>(tab(0)->topViewController());
            QVERIFY(home && home->dataModel() && !home->dataModel()->recommendedBorrowList.empty());
        }
    }

    // A picker open over the withdraw form's large-amount branch when the
    // lock comes: after the unlock the form is back to real time, and the
    // picker is gone as its cancel, filling nothing.
    void pickerOverAFormThatChanged()
    {
        {
            SandboxState &s = m_app->state();
            const auto guard = s.lock();
            m_app->account().useCents = centsOf(300000);
        }
        CHECKED(launchLocked());
        CHECKED(unlock());
        tabBar()->setSelectedIndex(2);
        settle();
        auto *form = qobject_cast<CashTableViewController *>(
            MyAccountPageJumpMethod::jumpToCashTableViewControllerFromVC(tab(2)->topViewController()));
        QVERIFY(form);
        settle();
        tap(form->routFlagY());
        CashBankView *chooser = form->cashBankView();
        QVERIFY(chooser->isVisible());
        tap(chooser->bankName());
        QPointer<PickerView> picker = chooser->myPickerView();
        QVERIFY(picker && picker->isVisible());

        CHECKED(lockLater());
        CHECKED(unlock());
        settle();
        QVERIFY(form->routFlagN()->isSelected());
        QVERIFY(!chooser->isVisible());
        QVERIFY(!picker || !picker->isVisible());
        QCOMPARE(chooser->bankName()->title(), QStringLiteral("请选择银行类别"));
        // Its 确定 can no longer fill the hidden field.
        if (picker)
            picker->pickerViewClickButton(1);
        QCOMPARE(chooser->bankName()->title(), QStringLiteral("请选择银行类别"));
    }

    // A pop-up belongs to the content its screen showed when it opened. The
    // withdraw form starts over on appearing and replaces its cards and
    // lists when its reload answers; the product detail replaces its figures
    // when its reload answers. A pop-up opened on what they replaced is gone
    // once they have (as the form comes back with no lock, or after an
    // unlock whose reload answers later), and its 确定 fills nothing.
    void popupOverReloadedContent_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("lock");
        QTest::newRow("withdraw picker, no lock") << "withdraw" << false;
        QTest::newRow("withdraw picker, answer after the unlock") << "withdraw" << true;
        QTest::newRow("detail calculator, answer after the unlock") << "detail" << true;
    }
    void popupOverReloadedContent()
    {
        QFETCH(QString, screen);
        QFETCH(bool, lock);
        // The server list's answer would lead the app past the proxy.
        m_proxy->cut(QStringLiteral("/app/extra/servers.html"), 0);
        {
            SandboxState &s = m_app->state();
            const auto guard = s.lock();
            m_app->account().useCents = centsOf(300000);
        }
        CHECKED(launchLocked());
        CHECKED(unlock());
        const bool withdraw = screen == QLatin1String("withdraw");
        const QString reload = withdraw ? QStringLiteral("/app/account/toCash.html") : QStringLiteral("/app/invest/detail.html");
        CashTableViewController *form = nullptr;
        ProductDetailVC *detail = nullptr;
        if (withdraw) {
            tabBar()->setSelectedIndex(2);
            settle();
            form = qobject_cast<CashTableViewController *>(
                MyAccountPageJumpMethod::jumpToCashTableViewControllerFromVC(tab(2)->topViewController()));
            QVERIFY(form);
        } else {
            QString uuid;
            {
                const auto guard = m_app->state().lock();
                uuid = m_app->state().market.products.at(0).toObject().value("uuid").toString();
            }
            NvSceneContext::contextWithId(QStringLiteral("detailBorrowId"))->setString(uuid, QStringLiteral("detailBorrowId"));
            detail = qobject_cast<ProductDetailVC *>(
                ProductPageJumpMethod::jumpToProductDetailFromVC(tab(0)->topViewController(), 0, QString()));
            QVERIFY(detail);
        }
        settle();
        ViewController *shown = withdraw ? static_cast<ViewController *>(form) : detail;
        m_proxy->hold(reload);
        if (!lock) {
            // Back from another screen: the form asks again half a second
            // later, and the person is quicker.
            shown->navigationController()->push(new ViewController, false);
            shown->navigationController()->pop(false);
        }
        QPointer<QWidget> popup;
        CashBankView *chooser = withdraw ? form->cashBankView() : nullptr;
        if (withdraw) {
            tap(form->routFlagY());
            tap(chooser->bankName());
            popup = chooser->myPickerView();
        } else {
            detail->InvestViewCalcuDidClick();
            popup = detail->calculatorView();
        }
        QVERIFY(popup && popup->isVisible());
        if (lock) {
            CHECKED(lockLater());
            CHECKED(unlock());
        }
        QVERIFY(waitUntil([this] {
            Clock::advance(0.1);
            return m_proxy->heldCount() == 1;
        }));
        if (lock && withdraw) // the form started over as it came back
            QVERIFY(!popup || !popup->isVisible());
        else // opened on what the screen still holds
            QVERIFY(popup && popup->isVisible());
        QVERIFY(m_proxy->release(0));
        QVERIFY(waitUntil(&networkIdle));
        flushEvents();
        QVERIFY(!popup || !popup->isVisible());
        QCOMPARE(asked(reload), 2); // the first load and the one held, nothing more
        if (!withdraw)
            return;
        QCOMPARE(chooser->bankName()->title(), QStringLiteral("请选择银行类别"));
        if (auto *picker = qobject_cast<PickerView *>(popup.data()))
            picker->pickerViewClickButton(PickerView::kConfirmTag);
        QCOMPARE(chooser->bankName()->title(), QStringLiteral("请选择银行类别"));
    }

    // The invitation's share panel goes when its screen disappears under the
    // lock, and the unlock does not bring it back.
    void sharePanelStaysClosed()
    {
        CHECKED(launchLocked());
        CHECKED(unlock());
        tabBar()->setSelectedIndex(3);
        auto *more = qobject_cast<MoreViewController *>(tab(3)->topViewController());
        QVERIFY(more);
        more->investFriends();
        QPointer<ShareView> panel = more->shareView();
        QVERIFY(waitUntil([&panel] { return panel && panel->isVisible(); }));
        CHECKED(lockLater());
        QVERIFY(!panel || panel->isHidden());
        CHECKED(unlock());
        flushEvents();
        QVERIFY(!panel || !panel->isVisible());
        QVERIFY(more->isAppeared());
    }
};

QUORVEL_TEST_MAIN(TestLockAppearance)
#include "tst_lockappearance.moc"
