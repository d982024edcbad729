// The account tab's root against the sandbox: the header's figures (none
// shown as zero before an answer gave them), the gates before recharge and
// withdraw, the menu, and the frozen-account notice.
#include "MyAccountTestSupport.h"

#include "myaccount/AssetStatisticsVC.h"
#include "myaccount/MyAccountInfoVC.h"
#include "myaccount/NVMyAccountBottomCollectionViewCell.h"
#include "platform/ImageView.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "platform/TabBar.h"
#include "shell/AppPwdManageService.h"
#include "shell/CustomTabBarVC.h"

#include <QLabel>

using namespace MyAccountTest;

// Each test gets a fresh App in init(): a logged-on demo investor, the shell registered and clean
// defaults. cleanup() destroys it, which waits for the network to be idle before the next test.
class TestAccountTab : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<App> m_app;

    // The account tab's root, its first summary and security answers in.
    MyAccountInfoVC *openTab()
    {
        // openTab waits until the security request has been sent, up to 5 s, and returns null on
        // time-out so the callers' QVERIFY fails. processEvents and flushEvents then let the
        // answers reach the header.
        auto *screen = new MyAccountInfoVC;
        m_app->showInNavigation(screen);
        if (!QTest::qWaitFor([&] { return m_app->requestCount("/app/account/securityInfo.html") >= 1; }, 5000))
            return nullptr;
        QCoreApplication::processEvents();
        flushEvents();
        return screen;
    }

    MyAccountHeaderView *header(MyAccountInfoVC *screen) { return screen->tableView()->headerView(); }

    // The navigation controller is checked first because the screen may not be in a stack yet.
    // Until it is, the wait just keeps polling.
    bool waitForTop(MyAccountInfoVC *screen, const QString &name)
    {
        return QTest::qWaitFor([&] {
            NavigationController *nav = screen->navigationController();
            return nav && nav->topViewController() && nav->topViewController()->objectName() == name;
        }, 5000);
    }

    // The account is changed while the state's lock is held. An empty realName makes it unverified
    // and an empty payPassword means no password. Cards are only removed from the end, never
    // added, so asking for more cards than were seeded changes nothing.
    void setAccount(bool verified, int cards, bool payPassword)
    {
        auto lock = m_app->state().lock();
        SandboxAccount &a = m_app->account();
        a.realName = verified ? QStringLiteral("张伟") : QString();
        while (a.bankCards.size() > cards)
            a.bankCards.removeLast();
        a.payPassword = payPassword ? QStringLiteral("123456") : QString();
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<App>();
        // A sandbox that did not start fails the test here, before any screen waits out its
        // time-outs.
        QVERIFY(m_app->sandbox->isRunning());
    }
    void cleanup() { m_app.reset(); }

    void headerShowsTheSummary()
    {
        MyAccountInfoVC *screen = openTab();
        QVERIFY(screen);
        MyAccountHeaderView *h = header(screen);
        // The user name is awaited as the sign that the summary was applied; the figures are then
        // read at once. They are two decimals and ungrouped.
        QTRY_COMPARE_WITH_TIMEOUT(h->userNameLabel()->text(), QStringLiteral("quorveldemo"), 5000);
        QCOMPARE(h->myTotalLabel()->text(), QStringLiteral("90756.89"));
        QCOMPARE(h->useMoneyLabel()->text(), QStringLiteral("20386.05"));
        QCOMPARE(h->allProfitLabel()->text(), QStringLiteral("806.24"));
        QCOMPARE(h->yestodayProfitLabel()->text(), QStringLiteral("0.00"));
        QCOMPARE(h->myTotalTextLabel()->text(), QStringLiteral("总资产(元)"));
        QCOMPARE(h->useMoneyTextLabel()->text(), QStringLiteral("可用余额(元)"));
        QVERIFY(!h->redFlagImgView()->isHidden()); // seeded unread messages
        QVERIFY(screen->navigationController()->isNavigationBarHidden());
        QCOMPARE(h->titleBackGroundView()->alpha(), 0.0);
        screenshot(QStringLiteral("account_tab"));

        // Scrolled up, the title bar shows its background.
        screen->tableView()->setContentOffset(120);
        QCoreApplication::processEvents();
        QCOMPARE(h->titleBackGroundView()->alpha(), 1.0);
        screenshot(QStringLiteral("account_tab_scrolled"));

        // All read: no dot after the next appearance.
        {
            // The array is copied, each message is marked read with status 1, and the array is
            // written back. The QJsonObject m is a copy, so the write-back is what changes the
            // account.
            auto lock = m_app->state().lock();
            QJsonArray messages = m_app->account().messages;
            for (qsizetype i = 0; i < messages.size(); ++i) {
                QJsonObject m = messages[i].toObject();
                m.insert("status", 1);
                messages[i] = m;
            }
            m_app->account().messages = messages;
        }
        // The count is taken first, so the refresh made when the tab appears again after the pop
        // can be told from the first one.
        const int before = m_app->requestCount("/app/account/securityInfo.html");
        MyAccountPageJumpMethod::jumpToAssetStatisticsFromVC(screen);
        flushEvents();
        screen->navigationController()->pop(false);
        flushEvents();
        QVERIFY(QTest::qWaitFor([&] { return m_app->requestCount("/app/account/securityInfo.html") >= before + 1; }, 5000));
        QTRY_VERIFY_WITH_TIMEOUT(h->redFlagImgView()->isHidden(), 5000);
        QVERIFY(screen->navigationController()->isNavigationBarHidden());
    }

    // With the profile reset there is no logged-on user. After 100 ms no summary has been asked
    // for, the total is the dash rather than 0.00, and there is no unread dot.
    void notLoggedOnSendsNothing()
    {
        NvAppUserProfile::resetSharedInstance();
        auto *screen = new MyAccountInfoVC;
        m_app->showInNavigation(screen);
        QTest::qWait(100);
        QCOMPARE(m_app->requestCount("/app/account/basic.html"), 0);
        QCOMPARE(header(screen)->myTotalLabel()->text(), QStringLiteral("----"));
        QVERIFY(header(screen)->redFlagImgView()->isHidden());
    }

    // The summary reaches the view model (90756.89), yet the header still shows the dash while the
    // security answer failed. value_or(-1) makes a missing total fail the compare.
    void failedSecurityAnswerKeepsTheHeader()
    {
        m_app->server().setOverride("/app/account/securityInfo.html",
                                    SandboxServer::fail(500, QStringLiteral("服务器繁忙")));
        MyAccountInfoVC *screen = openTab();
        QVERIFY(screen);
        QTest::qWait(50);
        QCOMPARE(header(screen)->myTotalLabel()->text(), QStringLiteral("----"));
        QCOMPARE(screen->viewModel().total.value_or(-1), 90756.89); // built, not shown
    }

    // A figure no answer has given reads as "----", never as zero, whether
    // the account summary failed with an error code or its connection was
    // cut; figures once shown stay when a later refresh fails.
    void figuresNotKnownAreNeverZero_data()
    {
        addAccountFailureRows({{"总资产", QStringLiteral("90756.89")},
                               {"可用余额", QStringLiteral("20386.05")},
                               {"累计收益", QStringLiteral("806.24")},
                               {"昨日收益", QStringLiteral("0.00")}});
    }
    void figuresNotKnownAreNeverZero()
    {
        QFETCH(int, kind);
        QFETCH(bool, afterFiguresShown);
        QFETCH(int, figure);
        QFETCH(QString, shownBefore);
        // routeThroughProxy gives an empty pointer when the proxy did not start, so QVERIFY stops
        // the test.
        std::unique_ptr<CuttingProxy> proxy = routeThroughProxy(*m_app);
        QVERIFY(proxy);
        // A manual clock lets the test move the HUD's time forward itself rather than wait.
        Clock::setManual(true);
        auto *screen = new MyAccountInfoVC;
        // When figures come first, the screen shows the summary, and then the sandbox's amounts
        // grow by 1000. A refresh that went through would then show different figures from
        // shownBefore. The lock lasts until the end of the if block.
        if (afterFiguresShown) {
            m_app->showInNavigation(screen);
            QTRY_COMPARE_WITH_TIMEOUT(header(screen)->userNameLabel()->text(), QStringLiteral("quorveldemo"), 5000);
            // What a refresh that went through would show instead.
            auto lock = m_app->state().lock();
            m_app->account().useCents += centsOf(1000);
            m_app->account().earnCents += centsOf(1000);
        }
        failAccountSummaries(*m_app, *proxy, kind);
        const int before = m_app->requestCount("/app/account/basic.html");
        Hud::clearHistory();
        if (afterFiguresShown)
            screen->setrequest(); // as on the next appearance
        else
            m_app->showInNavigation(screen);
        // Waits until a summary request beyond the one counted before has reached the sandbox.
        QVERIFY(QTest::qWaitFor([&] { return m_app->requestCount("/app/account/basic.html") > before; }, 5000));
        App::waitForNetworkIdle();
        flushEvents();
        // A NoFigures answer is a success, so nothing has to be said for it.
        if (kind != AccountFailure::NoFigures)
            QVERIFY(!Hud::history().isEmpty()); // the failure was said
        Clock::advance(Hud::kLongestDisplay + 0.1); // and its HUD has gone
        QCOMPARE(Hud::current().kind, Hud::Kind::None);

        MyAccountHeaderView *h = header(screen);
        // The labels are in the same order as the figure rows in the _data slot, so the figure
        // column indexes them.
        const QList<QLabel *> labels{h->myTotalLabel(), h->useMoneyLabel(), h->allProfitLabel(), h->yestodayProfitLabel()};
        QCOMPARE(labels.at(figure)->text(), afterFiguresShown ? shownBefore : QStringLiteral("----"));
        // The security request follows only a summary that gave figures. There is one, from the
        // first opening, when figures were shown, and none when the summary failed from the start.
        QCOMPARE(m_app->requestCount("/app/account/securityInfo.html"), afterFiguresShown ? 1 : 0);
    }

    // codes are the alert codes expected in order. A ready tap posts "1" and opens the screen
    // named in opened. A blocked withdraw posts "1" and then "101" or "103". An unverified account
    // posts only "100". An empty opened means nothing is pushed.
    void gates_data()
    {
        QTest::addColumn<bool>("withdraw");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<int>("cards");
        QTest::addColumn<bool>("payPassword");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("opened");
        QTest::newRow("recharge") << false << true << 1 << false << QStringList{"1"} << "TransferRechargeSegementVC";
        QTest::newRow("recharge unverified") << false << false << 1 << true << QStringList{"100"} << "";
        QTest::newRow("withdraw") << true << true << 1 << true << QStringList{"1"} << "CashTableViewController";
        QTest::newRow("withdraw no card") << true << true << 0 << false << QStringList{"1", "101"} << "";
        QTest::newRow("withdraw no password") << true << true << 1 << false << QStringList{"1", "103"} << "";
        QTest::newRow("withdraw unverified") << true << false << 0 << false << QStringList{"100"} << "";
    }
    void gates()
    {
        QFETCH(bool, withdraw);
        QFETCH(bool, verified);
        QFETCH(int, cards);
        QFETCH(bool, payPassword);
        QFETCH(QStringList, codes);
        QFETCH(QString, opened);
        // The account is set before the tab opens, so its first state answers already reflect it.
        setAccount(verified, cards, payPassword);
        MyAccountInfoVC *screen = openTab();
        QVERIFY(screen);
        // The log is cleared so that only the alerts from the tap are compared.
        NotificationCenter::defaultCenter().clearPostedLog();
        Button *button = withdraw ? header(screen)->cashButton() : header(screen)->rechargeButton();
        tap(button);
        QVERIFY(!button->isEnabled()); // a second tap has no effect while the state request runs
        QVERIFY(QTest::qWaitFor([&] { return button->isEnabled(); }, 5000));
        flushEvents();
        QCOMPARE(postedAlertCodes(), codes);
        if (opened.isEmpty()) {
            // A blocked gate leaves only the tab's root in the stack.
            QCOMPARE(screen->navigationController()->viewControllers().size(), 1);
        } else {
            QVERIFY(waitForTop(screen, opened));
            QCOMPARE(screen->navigationController()->topViewController()->title(),
                     withdraw ? QStringLiteral("提现") : QStringLiteral("充值"));
        }
    }

    void menuItems()
    {
        MyAccountInfoVC *screen = openTab();
        QVERIFY(screen);
        NVMyAccountBottomView *grid = screen->tableView()->bottomView();
        QVERIFY(grid);
        // The seven items plus two blanks. The last two scenes are the root itself, because
        // tapping a blank pushes nothing.
        QCOMPARE(grid->cellCount(), 9);
        const QStringList scenes{"AssetStatisticsVC", "InvestmentManagementSegementVC", "MoneyRecordVC",
                                 "PaybackSegementVC", "RechargeRecordSegementVC", "TransferAssetsSegementVC",
                                 "CouponsSegementVC", "MyAccountInfoVC", "MyAccountInfoVC"};
        for (int index = 0; index < scenes.size(); ++index) {
            NVMyAccountBottomCollectionViewCell *cell = grid->cellAt(index);
            QVERIFY(cell && cell->isVisible());
            QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
            flushEvents();
            QVERIFY2(waitForTop(screen, scenes[index]), qPrintable(scenes[index]));
            if (auto *statistics = qobject_cast<AssetStatisticsVC *>(screen->navigationController()->topViewController())) {
                QCOMPARE(statistics->title(), QStringLiteral("资产统计"));
                // Its answers in before it goes.
                QVERIFY(QTest::qWaitFor([&] { return m_app->requestCount("/app/account/basic.html") >= 3; }, 5000));
                QTest::qWait(50);
            }
            // Pops only when something was pushed, which is not the case for the blank cells.
            if (screen->navigationController()->viewControllers().size() > 1)
                screen->navigationController()->pop(false);
            flushEvents();
        }
    }

    // The message centre button leads to the message list. The avatar leads to account and
    // security, titled 账户与安全.
    void headerButtons()
    {
        MyAccountInfoVC *screen = openTab();
        QVERIFY(screen);
        tap(header(screen)->msgCenterButton());
        QVERIFY(waitForTop(screen, QStringLiteral("PersonalMessageVC")));
        screen->navigationController()->pop(false);
        flushEvents();
        tap(header(screen)->avatarButton());
        QVERIFY(waitForTop(screen, QStringLiteral("AccountSafeViewController")));
        QCOMPARE(screen->navigationController()->topViewController()->title(), QStringLiteral("账户与安全"));
    }

    // The tab bar finds the account tab's root and logs out instead of popping it.
    void frozenNoticeLogsOut()
    {
        Clock::setManual(true);
        // Installs the gesture store before the tab bar is built.
        AppPwdManageService::installAsGestureStore();
        auto *tabs = new CustomTabBarVC;
        Window::instance()->setRootViewController(tabs);
        Window::instance()->show();
        tabs->loadViewIfNeeded();
        // Tab index 2 holds the account tab's navigation stack, with MyAccountInfoVC on top.
        tabs->setSelectedIndex(2);
        flushEvents();
        auto *nav = qobject_cast<NavigationController *>(tabs->selectedViewController());
        QVERIFY(nav);
        QVERIFY(qobject_cast<MyAccountInfoVC *>(nav->topViewController()));
        screenshot(QStringLiteral("account_tab_in_tab_bar"));
        NotificationCenter::defaultCenter().post(QStringLiteral("FrozenModuleNotice"));
        // The user is already logged out right after the post returns, before the clock moves.
        QVERIFY(!NvAppUserProfile::sharedInstance().isLogon());
        // Moves the manual clock 0.7 s and flushes, so any timed steps started by the notice run
        // before cleanup.
        Clock::advance(0.7);
        flushEvents();
    }
};

QUORVEL_TEST_MAIN(TestAccountTab)
#include "tst_accounttab.moc"
