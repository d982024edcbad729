// The in-app web page with the recording web view: the return link (only
// tapped, only on our own servers), going back, the spinner and failures
// (in the HUD and on the page), the money pages' deadline, http(s) only, and
// no token in the log.
#include "core/NvAppLogger.h"
#include "core/NvAppService.h"
#include "platform/Animation.h"
#include "platform/Hud.h"
#include "platform/MainQueue.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/BarButtonItem.h"
#include "platform/Button.h"
#include "platform/RecordingWebView.h"
#include "platform/Window.h"
#include "routing/NVWebViewVC.h"
#include "routing/ProductPageJumpMethod.h"
#include "routing/MoreModulePageJumpMethod.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"
#include "ui/CustomNavigationVC.h"
#include "ui/NVRootViewController.h"

#include <QFile>
#include <QSignalSpy>
#include <memory>

namespace {

const QString kOwnPage = QStringLiteral("https://api.quorvel.com/app/account/doRecharge.html?money=100&oauthToken=TOK123SECRET&signa=ABCDEF0123");

void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class Screen : public NVRootViewController
{
    Q_OBJECT
};

} // namespace

class TestWebPage : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestAppHome> m_home;
    CustomNavigationVC *m_nav = nullptr;

    // A stack of `below` screens with the web page on top (opened by the top one).
    NVWebViewVC *openPage(int below, const QString &url, bool pay = true)
    {
        m_nav = new CustomNavigationVC(new Screen);
        Window::instance()->setRootViewController(m_nav);
        for (int i = 1; i < below; ++i)
            m_nav->push(new Screen, false);
        ViewController *opener = m_nav->topViewController();
        auto *page = qobject_cast<NVWebViewVC *>(pay ? ProductPageJumpMethod::jumpToPayWebviewVC(opener, url, "充值", "充值记录")
                                                     : MoreModulePageJumpMethod::jumpToWebVCFromVC(opener, url, "公告"));
        return page;
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        Animation::setInstant(true);
        Window::reset();
        Hud::reset();
        Window::instance();
        NvAppLogger::resetSharedInstance();
        RecordingWebView::install();
        NvAppService &service = NvAppService::sharedInstance();
        service.resetForTests();
        service.setProductionServer(QStringLiteral("https://api.quorvel.com/"));
        service.setImageServer(QStringLiteral("https://img.quorvel.com/"));
    }
    void cleanup()
    {
        Clock::setManual(false);
        Window::reset();
        flushDeletions();
        RecordingWebView::uninstall();
        NvAppService::sharedInstance().resetForTests();
        NvAppLogger::resetSharedInstance();
        Hud::reset();
        m_home.reset();
    }

    void returnLink_data()
    {
        QTest::addColumn<int>("below");
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("expectedDepth");
        const int link = int(WebView::NavigationType::LinkClicked);
        QTest::newRow("root, form, page: back to the root") << 2 << kOwnPage << link << 1;
        QTest::newRow("root, account, form, page: back to the account") << 3 << kOwnPage << link << 2;
        QTest::newRow("page on the root: the root") << 1 << kOwnPage << link << 1;
        QTest::newRow("image server page") << 2 << QStringLiteral("https://img.quorvel.com/h5/x.html") << link << 1;
        QTest::newRow("foreign host: ignored") << 2 << QStringLiteral("https://evil.example.com/pay.html") << link << 3;
        QTest::newRow("our host over http: ignored") << 2 << QStringLiteral("http://api.quorvel.com/x.html") << link << 3;
        QTest::newRow("look-alike host: ignored") << 2 << QStringLiteral("https://api.quorvel.com.evil.cn/x.html") << link << 3;
        QTest::newRow("redirect: ignored") << 2 << kOwnPage << int(WebView::NavigationType::Redirect) << 3;
    }
    void returnLink()
    {
        QFETCH(int, below);
        QFETCH(QString, page);
        QFETCH(int, type);
        QFETCH(int, expectedDepth);
        NVWebViewVC *web = openPage(below, page);
        QVERIFY(web);
        RecordingWebView *view = RecordingWebView::last();
        QVERIFY(view);
        QCOMPARE(view->loadedUrls(), QList<QUrl>{QUrl(page)});
        const QList<ViewController *> before = m_nav->viewControllers();
        view->simulateNavigation(QUrl(QStringLiteral("mobile:finish?resCode=1")), WebView::NavigationType(type));
        QCOMPARE(m_nav->viewControllers().size(), expectedDepth);
        QCOMPARE(m_nav->topViewController(), before.at(expectedDepth - 1));
        QCOMPARE(view->url(), QUrl(page)); // the link itself is never followed
    }

    void backButton_data()
    {
        QTest::addColumn<bool>("forbidden");
        QTest::addColumn<int>("goBacks");
        QTest::newRow("forbidden: leaves at once") << true << 0;
        QTest::newRow("allowed: back inside the page first") << false << 2;
    }
    void backButton()
    {
        QFETCH(bool, forbidden);
        QFETCH(int, goBacks);
        NVWebViewVC *web = openPage(1, kOwnPage, forbidden);
        QCOMPARE(web->forbiddenGoBack(), forbidden);
        RecordingWebView *view = RecordingWebView::last();
        view->simulateNavigation(QUrl("https://api.quorvel.com/a.html"));
        view->simulateNavigation(QUrl("https://api.quorvel.com/b.html"));
        auto *back = qobject_cast<Button *>(web->navigationItem()->leftItem()->customView());
        QVERIFY(back);
        for (int tap = 0; tap < goBacks; ++tap) {
            back->sendTouchUpInside();
            QCOMPARE(m_nav->topViewController(), web);
        }
        back->sendTouchUpInside();
        QCOMPARE(view->goBackCount(), goBacks);
        QCOMPARE(m_nav->viewControllers().size(), 1);
    }

    // A page that acts on the server says the outcome is unknown when its
    // request may have reached the server; a failure before anything was
    // sent, or on a plain page, is a network error.
    void spinnerAndFailures_data()
    {
        QTest::addColumn<bool>("pay");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<int>("kind"); // what the HUD shows
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("said"); // what the page says in itself
        const int error = int(Hud::Kind::Error);
        const int none = int(Hud::Kind::None);
        const QString unknown = QStringLiteral("结果未知，请在充值记录中查看");
        const QString network = QStringLiteral("网络错误");
        // An unknown outcome is read on the page at once, and only there.
        QTest::newRow("pay page, connection lost") << true << int(WebView::NetworkConnectionLost) << false << none << QString() << unknown;
        QTest::newRow("pay page, timed out") << true << int(WebView::TimedOut) << false << none << QString() << unknown;
        QTest::newRow("pay page, unknown error") << true << int(WebView::UnknownError) << false << none << QString() << unknown;
        QTest::newRow("pay page, cannot connect") << true << int(WebView::CannotConnectToHost) << false << error << network << network;
        QTest::newRow("pay page, no such host") << true << int(WebView::CannotFindHost) << false << error << network << network;
        QTest::newRow("pay page, offline") << true << int(WebView::NotConnectedToInternet) << false << error << network << network;
        QTest::newRow("pay page, untrusted") << true << int(WebView::ServerCertificateUntrusted) << false << error << network << network;
        QTest::newRow("plain page, connection lost") << false << int(WebView::NetworkConnectionLost) << false << error << network << network;
        QTest::newRow("plain page, timed out") << false << int(WebView::TimedOut) << false << error << network << network;
        QTest::newRow("pay page, cancelled") << true << int(WebView::Cancelled) << true << int(Hud::Kind::Spinner) << QString() << QString();
    }
    void spinnerAndFailures()
    {
        QFETCH(bool, pay);
        QFETCH(int, code);
        QFETCH(bool, cancelled);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, said);
        openPage(1, kOwnPage, pay);
        RecordingWebView *view = RecordingWebView::last();
        view->simulateNavigation(QUrl("https://api.quorvel.com/start.html"));
        QCOMPARE(Hud::current().kind, Hud::Kind::Spinner);
        view->simulateLoadFinished();
        QCOMPARE(Hud::current().kind, Hud::Kind::None);
        view->simulateNavigation(QUrl("https://api.quorvel.com/a.html"));
        QCOMPARE(Hud::current().kind, Hud::Kind::Spinner);
        Clock::setManual(true);
        view->simulateLoadFailed(code, cancelled);
        QCOMPARE(int(Hud::current().kind), kind);
        QCOMPARE(Hud::current().text, text);
        // The failure's words stay on the page, which it left blank.
        QCOMPARE(view->message(), said);
        // An error stays as long as its text asks.
        if (kind == int(Hud::Kind::Error)) {
            Clock::advance(Hud::displayDuration(text) - 0.05);
            QCOMPARE(int(Hud::current().kind), kind);
            Clock::advance(0.1);
            QCOMPARE(Hud::current().kind, Hud::Kind::None);
        }
        Clock::advance(Hud::kLongestDisplay);
        QVERIFY(Hud::history().count(Hud::State{Hud::Kind::Info, said}) == 0);
        QCOMPARE(view->message(), said);
        // The next load takes the words away.
        view->simulateNavigation(QUrl("https://api.quorvel.com/b.html"));
        QVERIFY(view->message().isEmpty());
    }

    // A page that acts on the server and has not loaded within the deadline
    // of the API's calls that act on the server is stopped: its outcome is
    // unknown, on the page and in the HUD, like a page whose answer broke. An
    // end the engine reports afterwards changes nothing; a plain page waits
    // on the engine. A page whose document is ready in time is not stopped
    // for what it still loads, and no spinner stays over it.
    void deadline_data()
    {
        QTest::addColumn<bool>("pay");
        QTest::addColumn<int>("postDeadlineMs"); // 0: the app's own
        QTest::addColumn<double>("finishAfter");  // seconds; < 0: never
        QTest::addColumn<double>("readyAfter");   // the document ready, seconds; < 0: never
        QTest::addColumn<bool>("stopped");
        const int own = NvAppService::kPostTimeoutMs;
        QTest::newRow("pay page, never loads") << true << 0 << -1.0 << -1.0 << true;
        QTest::newRow("pay page, loads just in time") << true << 0 << own / 1000.0 - 0.1 << -1.0 << false;
        QTest::newRow("pay page, loads too late") << true << 0 << own / 1000.0 + 0.1 << -1.0 << true;
        QTest::newRow("pay page, a shorter API deadline") << true << 4000 << -1.0 << -1.0 << true;
        QTest::newRow("pay page, usable in time, a picture never ends") << true << 0 << -1.0 << own / 1000.0 - 0.1 << false;
        QTest::newRow("pay page, usable too late") << true << 0 << -1.0 << own / 1000.0 + 0.1 << true;
        QTest::newRow("plain page, never loads") << false << 0 << -1.0 << -1.0 << false;
    }
    void deadline()
    {
        QFETCH(bool, pay);
        QFETCH(int, postDeadlineMs);
        QFETCH(double, finishAfter);
        QFETCH(double, readyAfter);
        QFETCH(bool, stopped);
        NvAppService::sharedInstance().setDeadlinesForTests(postDeadlineMs, 0, 0);
        const double deadline = NvAppService::sharedInstance().deadlineMs(NvAppService::Kind::Post) / 1000.0;
        Clock::setManual(true);
        NVWebViewVC *web = openPage(2, kOwnPage, pay);
        QVERIFY(web);
        RecordingWebView *view = RecordingWebView::last();
        QCOMPARE(view->loadDeadline(), pay ? deadline : 0.0);
        // The engine reports its start after the screen has appeared.
        view->simulateNavigation(QUrl(kOwnPage), WebView::NavigationType::Typed);
        QCOMPARE(Hud::current().kind, Hud::Kind::Spinner);
        QSignalSpy failed(view, &WebView::loadFailed);
        if (readyAfter >= 0)
            MainQueue::after(readyAfter, view, [view] { view->simulateDocumentReady(); });
        const double until = finishAfter >= 0 ? finishAfter : deadline + 60;
        const double early = std::min(until, deadline) - 0.05;
        Clock::advance(early);
        QVERIFY(failed.isEmpty());
        QCOMPARE(view->stopCount(), 0);
        Clock::advance(until - early);
        if (finishAfter >= 0)
            view->simulateLoadFinished();
        Clock::advance(60);

        const QString unknown = QStringLiteral("结果未知，请在充值记录中查看");
        QCOMPARE(failed.size(), stopped ? 1 : 0);
        QCOMPARE(view->stopCount(), stopped ? 1 : 0);
        if (stopped) {
            QCOMPARE(failed.first().at(0).toInt(), int(WebView::TimedOut));
            QCOMPARE(view->message(), unknown);
            QVERIFY(!Hud::history().contains(Hud::State{Hud::Kind::Info, unknown}));
            QCOMPARE(Hud::current().kind, Hud::Kind::None); // the page's spinner has ended
        } else {
            QVERIFY(view->message().isEmpty());
            QCOMPARE(Hud::current().kind, finishAfter >= 0 || readyAfter >= 0 ? Hud::Kind::None : Hud::Kind::Spinner);
        }
        QCOMPARE(m_nav->topViewController(), static_cast<ViewController *>(web));
        QVERIFY(!Hud::history().contains(Hud::State{Hud::Kind::Error, QStringLiteral("网络错误")}));
    }

    // Which screen a pay page points to is its opener's; without one the
    // outcome is unknown all the same.
    void unknownOutcomeWithoutRecords()
    {
        m_nav = new CustomNavigationVC(new Screen);
        Window::instance()->setRootViewController(m_nav);
        auto *page = qobject_cast<NVWebViewVC *>(
            ProductPageJumpMethod::jumpToPayWebviewVC(m_nav->topViewController(), kOwnPage, "交易密码"));
        QVERIFY(page && page->actsOnServer());
        QVERIFY(page->outcomeRecords().isEmpty());
        RecordingWebView::last()->simulateLoadFailed(WebView::NetworkConnectionLost);
        QCOMPARE(RecordingWebView::last()->message(), QStringLiteral("结果未知，请稍后查看"));
        QCOMPARE(Hud::current().kind, Hud::Kind::None);
    }

    // Once the page's "mobile:" link has ended the flow, its outcome is
    // known: a failure the closing page reports afterwards says nothing.
    void noFailureAfterTheReturnLink()
    {
        openPage(2, kOwnPage);
        QPointer<RecordingWebView> view = RecordingWebView::last();
        view->simulateLoadFinished();
        view->simulateNavigation(QUrl(QStringLiteral("mobile:finish?resCode=1")));
        QCOMPARE(m_nav->viewControllers().size(), 1);
        QVERIFY(view); // the page goes later
        Hud::clearHistory();
        view->simulateLoadFailed(WebView::NetworkConnectionLost);
        QVERIFY(Hud::history().isEmpty());
    }

    void onlyWebAddressesAreLoaded_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd");
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)");
        QTest::newRow("not an address") << QStringLiteral("http://");
        QTest::newRow("empty") << QString();
    }
    void onlyWebAddressesAreLoaded()
    {
        QFETCH(QString, url);
        openPage(1, url);
        RecordingWebView *view = RecordingWebView::last();
        QVERIFY(view);
        QVERIFY(view->loadedUrls().isEmpty());
        // Nor can a page send the view to one.
        view->simulateNavigation(QUrl("https://api.quorvel.com/a.html"));
        QVERIFY(!view->simulateNavigation(QUrl("file:///etc/passwd")));
    }

    void theLogNeverShowsTheToken()
    {
        openPage(1, kOwnPage);
        RecordingWebView::last()->simulateNavigation(QUrl("mobile:finish?oauthToken=TOK123SECRET"));
        QFile log(NvAppLogger::logFilePathName());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        QVERIFY(text.contains("webview'url: = https://api.quorvel.com/app/account/doRecharge.html?money=100"));
        QVERIFY(!text.contains("TOK123SECRET"));
        QVERIFY(!text.contains("ABCDEF0123"));
    }

    // The page's address is logged without the secrets of its fragment, of
    // ";"-separated parameters or of its credentials.
    void theLogNeverShowsSecretsOfTheAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArray>("logged");
        QTest::newRow("fragment") << "https://api.quorvel.com/app/cb.html?money=100#access_token=TOKFRAG1&state=1"
                                  << QByteArray("webview'url: = https://api.quorvel.com/app/cb.html?money=100#access_token=******&state=1");
        QTest::newRow("semicolons") << "https://api.quorvel.com/app/cb.html?money=100;oauthToken=TOKSEMI1;x=1"
                                    << QByteArray("webview'url: = https://api.quorvel.com/app/cb.html?money=100;oauthToken=******;x=1");
        QTest::newRow("credentials") << "https://demo:TOKPASS1@api.quorvel.com/app/cb.html"
                                     << QByteArray("webview'url: = https://******@api.quorvel.com/app/cb.html");
    }
    void theLogNeverShowsSecretsOfTheAddress()
    {
        QFETCH(QString, url);
        QFETCH(QByteArray, logged);
        openPage(1, url);
        QFile log(NvAppLogger::logFilePathName());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        QVERIFY2(text.contains(logged), text.constData());
        QVERIFY(!text.contains("TOKFRAG1") && !text.contains("TOKSEMI1") && !text.contains("TOKPASS1"));
    }

    void requestNowLoadsAgainAndAppearingDropsTheSpinner()
    {
        NVWebViewVC *web = openPage(1, kOwnPage);
        RecordingWebView *view = RecordingWebView::last();
        web->requestNow();
        QCOMPARE(view->loadedUrls().size(), 2);
        QCOMPARE(NVWebViewVC::urlEncodedString("a b&c=/?#"), QStringLiteral("a%20b%26c%3D%2F%3F%23"));
    }

    void screenshot()
    {
        const QByteArray dir = qgetenv("QUORVEL_SCREENSHOTS");
        if (dir.isEmpty())
            QSKIP("QUORVEL_SCREENSHOTS not set");
        openPage(1, kOwnPage);
        Window::instance()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window::instance()));
        Window::instance()->grab().save(QString::fromUtf8(dir) + "/webpage.png");
    }
};

QUORVEL_TEST_MAIN(TestWebPage)
#include "tst_webpage.moc"
