// The payment channel's web page: the return link's pairs, "WEB_RESULT",
// the "提醒" alert and the pop to the root, only for a tapped link on the
// platform's own page; what a failed or stalled load says.
#include "core/NvAppService.h"
#include "platform/AlertController.h"
#include "platform/Animation.h"
#include "platform/Hud.h"
#include "platform/MainQueue.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/RecordingWebView.h"
#include "platform/Window.h"
#include "routing/NVPaysWebViewController.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"
#include "ui/CustomNavigationVC.h"

#include <memory>

// Registration lets Hud::State be a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(Hud::State)

class TestPaysWebPage : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestAppHome> m_home;
    CustomNavigationVC *m_nav = nullptr;

    // Builds a three-deep stack of root, filler and payment page, so a pop to the root (one
    // controller left) can be told from a page that stays (three). Calling view() makes the page
    // load and start its web view, which then becomes RecordingWebView::last().
    NVPaysWebViewController *open()
    {
        m_nav = new CustomNavigationVC(new ViewController);
        Window::instance()->setRootViewController(m_nav);
        m_nav->push(new ViewController, false);
        auto *page = new NVPaysWebViewController;
        page->apiUrl = QStringLiteral("/app/invest/doInvest.html");
        page->parma = {{QStringLiteral("money"), QStringLiteral("100.00")}};
        m_nav->push(page, false);
        page->view();
        return page;
    }

private Q_SLOTS:
    // Resets every shared object the page touches and sets a production server base, so the signed
    // URL is built the same way in every test.
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        Animation::setInstant(true);
        Window::reset();
        Hud::reset();
        NotificationCenter::defaultCenter().reset();
        RecordingWebView::install();
        NvAppService &service = NvAppService::sharedInstance();
        service.resetForTests();
        service.setProductionServer(QStringLiteral("https://api.quorvel.com/"));
    }
    void cleanup()
    {
        // Turned off here because stalledPage turns it on, and a failed check there returns before
        // it could undo it.
        Clock::setManual(false);
        Window::reset();
        RecordingWebView::uninstall();
        m_home.reset();
    }

    // resultPairs splits the query on & and =. A repeated key keeps its last value, only the text
    // before a second = is kept, values stay percent-encoded, a pair without = is skipped, and a
    // link with no query gives an empty map.
    void pairs_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QVariantMap>("pairs");
        QTest::newRow("two pairs") << "mobile:finish?resCode=1&resMsg=OK" << QVariantMap{{"resCode", "1"}, {"resMsg", "OK"}};
        QTest::newRow("later key wins") << "mobile:x?a=1&a=2" << QVariantMap{{"a", "2"}};
        QTest::newRow("value up to a second =") << "mobile:x?a=1=2" << QVariantMap{{"a", "1"}};
        QTest::newRow("not decoded") << "mobile:x?m=%E6%88%90" << QVariantMap{{"m", "%E6%88%90"}};
        QTest::newRow("no query") << "mobile:finish" << QVariantMap{};
        QTest::newRow("pair without =") << "mobile:x?flag&a=1" << QVariantMap{{"a", "1"}};
    }
    void pairs()
    {
        QFETCH(QString, url);
        QTEST(NVPaysWebViewController::resultPairs(url), "pairs");
    }

    void loadsTheSignedPage()
    {
        NVPaysWebViewController *page = open();
        // The first loaded URL carries the page's path, its money parameter and a signa field.
        const QUrl loaded = RecordingWebView::last()->loadedUrls().value(0);
        QCOMPARE(loaded.path(), QStringLiteral("/app/invest/doInvest.html"));
        QVERIFY(loaded.query().contains(QStringLiteral("money=100.00")));
        QVERIFY(loaded.query().contains(QStringLiteral("signa=")));
        Q_UNUSED(page);
    }

    // The load is finished first so the link counts as a tap on the page's own content. The
    // navigation is refused, one WEB_RESULT carrying the link's pairs is posted, the stack pops to
    // its root and an alert is shown.
    void returnLinkEndsThePage()
    {
        open();
        RecordingWebView *view = RecordingWebView::last();
        view->simulateLoadFinished();
        QVERIFY(view->simulateNavigation(QUrl(QStringLiteral("mobile:finish?resCode=1&resMsg=done"))) == false);
        QCOMPARE(NotificationCenter::defaultCenter().postedLog().size(), 1);
        QCOMPARE(NotificationCenter::defaultCenter().postedLog().first().name, QStringLiteral("WEB_RESULT"));
        QCOMPARE(NotificationCenter::defaultCenter().postedLog().first().userInfo.value("resMsg").toString(), QStringLiteral("done"));
        QCOMPARE(m_nav->viewControllers().size(), 1);
        auto *alert = Window::instance()->findChild<AlertController *>();
        QVERIFY(alert);
    }

    // Without resCode nothing is posted, yet the stack still pops to its root.
    void withoutResCodeNothingIsPosted()
    {
        open();
        RecordingWebView *view = RecordingWebView::last();
        view->simulateLoadFinished();
        view->simulateNavigation(QUrl(QStringLiteral("mobile:finish?resMsg=x")));
        QCOMPARE(NotificationCenter::defaultCenter().postedLog().size(), 0);
        QCOMPARE(m_nav->viewControllers().size(), 1);
    }

    // The payment's page broken after its request may have reached the
    // server: the outcome is unknown; refused before anything was sent: a
    // network error; after the return link: nothing.
    void failures_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("returnedFirst");
        QTest::addColumn<Hud::State>("shown"); // by the HUD
        QTest::addColumn<QString>("said"); // by the page
        // An unknown outcome is read on the page, once.
        QTest::newRow("connection lost") << int(WebView::NetworkConnectionLost) << false << Hud::State{}
                                         << QStringLiteral("结果未知，请稍后查看");
        // Hud::history().value(0) yields a default State when nothing was shown, so Hud::State{}
        // in a row means no HUD entry is expected.
        QTest::newRow("cannot connect") << int(WebView::CannotConnectToHost) << false
                                        << Hud::State{Hud::Kind::Error, QStringLiteral("网络错误")}
                                        << QStringLiteral("网络错误");
        QTest::newRow("after the return link") << int(WebView::NetworkConnectionLost) << true << Hud::State{} << QString();
    }
    void failures()
    {
        QFETCH(int, code);
        QFETCH(bool, returnedFirst);
        QFETCH(Hud::State, shown);
        QFETCH(QString, said);
        open();
        QPointer<RecordingWebView> view = RecordingWebView::last();
        if (returnedFirst) {
            view->simulateLoadFinished();
            view->simulateNavigation(QUrl(QStringLiteral("mobile:finish?resCode=1&resMsg=done")));
            // Confirms the web view still exists after the pop before it is reused.
            QVERIFY(view);
        }
        Hud::clearHistory();
        view->simulateLoadFailed(code);
        QCOMPARE(Hud::history().value(0), shown);
        if (!returnedFirst)
            QCOMPARE(view->message(), said); // the page is not left blank
    }

    // A payment page that has not loaded within the deadline of the API's
    // calls that act on the server is stopped, and its outcome is unknown.
    void stalledPage_data()
    {
        QTest::addColumn<bool>("loads");
        QTest::newRow("never loads") << false;
        QTest::newRow("loads in time") << true;
    }
    // On a manual clock, the load deadline equals the service's Post deadline converted to
    // seconds. Nothing shows 0.05 s before it. At 0.05 s past it, an unloaded page has been
    // stopped once and shows the unknown-outcome message, while a page that finished loading is
    // left alone. Neither case uses the HUD or leaves the page.
    void stalledPage()
    {
        QFETCH(bool, loads);
        Clock::setManual(true);
        open();
        RecordingWebView *view = RecordingWebView::last();
        const double deadline = NvAppService::sharedInstance().deadlineMs(NvAppService::Kind::Post) / 1000.0;
        QCOMPARE(view->loadDeadline(), deadline);
        Hud::clearHistory();
        Clock::advance(deadline - 0.05);
        QVERIFY(Hud::history().isEmpty());
        if (loads)
            view->simulateLoadFinished();
        Clock::advance(0.1);
        // Read on the page, once.
        QCOMPARE(Hud::history(), QList<Hud::State>{});
        QCOMPARE(view->stopCount(), loads ? 0 : 1);
        QCOMPARE(view->message(), loads ? QString() : QStringLiteral("结果未知，请稍后查看"));
        QCOMPARE(m_nav->viewControllers().size(), 3); // the page stays, with its words
    }

    // The page's load never finishes here. A return link arriving as a redirect, and one arriving
    // after a navigation to a foreign URL, neither pops the stack nor posts anything.
    void foreignPageOrRedirectIgnored()
    {
        open();
        RecordingWebView *view = RecordingWebView::last();
        view->simulateNavigation(QUrl(QStringLiteral("mobile:finish?resCode=1")), WebView::NavigationType::Redirect);
        QCOMPARE(m_nav->viewControllers().size(), 3);
        view->simulateNavigation(QUrl(QStringLiteral("https://evil.example.com/")), WebView::NavigationType::LinkClicked);
        view->simulateNavigation(QUrl(QStringLiteral("mobile:finish?resCode=1")));
        QCOMPARE(m_nav->viewControllers().size(), 3);
        QCOMPARE(NotificationCenter::defaultCenter().postedLog().size(), 0);
    }
};

QUORVEL_TEST_MAIN(TestPaysWebPage)
#include "tst_payswebpage.moc"
