// The real web view from the quorvel_webengine plug-in against the sandbox:
// certificate trust through the configured CA, return links ("mobile:")
// reaching the navigation policy and being cancelled, what a broken answer
// or a refused connection says about the request, a load stopped at its
// deadline, and a page that outlives it because its document came in time.
#include "platform/Application.h"
#include "platform/EngineWebView.h"
#include "platform/MainQueue.h"
#include "platform/WebView.h"
#include "support/CuttingProxy.h"
#include "support/SandboxFixture.h"
#include "support/TestAppHome.h"
#include "support/WebEngineMark.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QThread>

#include <memory>

#include <unistd.h>

namespace {

struct Navigation {
    QUrl url;
    WebView::NavigationType type;
    bool isMainFrame;
};

// A proxy in front of the sandbox for the app's pages, whose answers a test
// holds, and the app's clock manual, while it lasts.
struct HoldingProxy {
    explicit HoldingProxy(SandboxFixture &sandbox)
        : proxy(sandbox.server())
    {
        proxy.routeAppThrough();
        Clock::setManual(true);
    }
    ~HoldingProxy() { Clock::setManual(false); }
    CuttingProxy proxy;
};

// Passes on a signal of the plug-in's, which a test names by its signature only.
class Relay : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void relay() { Q_EMIT relayed(); }
Q_SIGNALS:
    void relayed();
};

// A file a page links to: an empty zip archive, which the engine downloads
// rather than shows.
void addStatementZip(SandboxFixture &sandbox)
{
    sandbox->addRoute("/test/statement.zip", [](const SandboxRequest &, SandboxState &) {
        return SandboxReply{200, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'), "application/zip"};
    });
}

} // namespace

class TestWebView : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestAppHome> m_home;

    std::unique_ptr<WebView> makeView(QList<Navigation> &navigations, double loadDeadline = 0)
    {
        std::unique_ptr<WebView> view(WebView::create());
        view->setLoadDeadline(loadDeadline);
        view->resize(375, 603);
        view->show();
        WebView *raw = view.get();
        view->navigationPolicy = [raw, &navigations](const QUrl &url, bool isMainFrame) {
            navigations.append({url, raw->navigationType(), isMainFrame});
            return true;
        };
        return view;
    }

private Q_SLOTS:
    void init() { m_home = std::make_unique<TestAppHome>(); }
    void cleanup() { m_home.reset(); }

    void theEngineLoadsFromItsPlugin()
    {
        std::unique_ptr<WebView> view(WebView::create());
        QVERIFY2(WebView::engineError().isEmpty(), qPrintable(WebView::engineError()));
        QCOMPARE(view->metaObject()->className(), "EngineWebView");
        // What this program's end checks against its mark sees the engine.
        QVERIFY(WebEngineMark::engineLoaded());
    }

    // Runs first against its own sandbox: the engine remembers accepted
    // certificates per host for the session.
    void aCertificateFromAnotherCaIsRefused()
    {
        SandboxFixture sandbox;
        QVERIFY(sandbox.isRunning());
        SandboxServer stranger; // the CA the app trusts is not the one that signed the server
        QVERIFY(stranger.start());
        qputenv("QUORVEL_CA_FILE", stranger.caPemPath().toUtf8());

        QList<Navigation> navigations;
        auto view = makeView(navigations);
        QSignalSpy failed(view.get(), &WebView::loadFailed);
        view->load(QUrl(sandbox.baseUrl() + "sandbox/return.html"));
        QTRY_VERIFY_WITH_TIMEOUT(!failed.isEmpty(), 30000);
        QCOMPARE(failed.first().at(0).toInt(), int(WebView::ServerCertificateUntrusted));
        QVERIFY(sandbox->requestsTo("/sandbox/return.html").isEmpty());
        for (const Navigation &n : navigations)
            QVERIFY(n.url.scheme() != "mobile");
    }


    // An answer that breaks after the server took the request (a proxy cuts
    // it) is a failed load whose request may have reached the server, and
    // the engine does not send it again; a refused connection never reached it.
    void aBrokenAnswerMayHaveReachedTheServer_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::newRow("closed before any byte") << 0.0;
        QTest::newRow("cut inside the head") << 0.1;
        QTest::newRow("half the page") << 0.5;
        QTest::newRow("the outcome shown, not the link") << 0.8;
    }
    void aBrokenAnswerMayHaveReachedTheServer()
    {
        QFETCH(double, fraction);
        SandboxFixture sandbox;
        QVERIFY(sandbox.isRunning());
        sandbox->addRoute("/test/outcome.html", [](const SandboxRequest &, SandboxState &) {
            return SandboxServer::page(200, QStringLiteral("支付"),
                                       QStringLiteral("<p id=\"message\">投资成功</p>\n<p><a id=\"done\" "
                                                      "href=\"mobile:finish?resCode=1&amp;resMsg=ok\">返回</a></p>\n"));
        });
        CuttingProxy proxy(sandbox.server());
        QVERIFY(proxy.isRunning());
        proxy.routeAppThrough();
        proxy.cut(QStringLiteral("/test/outcome.html"), fraction);

        QList<Navigation> navigations;
        auto view = makeView(navigations);
        QSignalSpy finished(view.get(), &WebView::loadFinished);
        QSignalSpy failed(view.get(), &WebView::loadFailed);
        view->load(QUrl(proxy.baseUrl() + "test/outcome.html"));
        QTRY_VERIFY_WITH_TIMEOUT(!failed.isEmpty(), 30000);
        QTest::qWait(300); // room for a second attempt to show

        QCOMPARE(proxy.cutCount(), 1);
        QCOMPARE(sandbox->requestsTo("/test/outcome.html").size(), 1);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(0).toBool(), false);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().at(0).toInt(), int(WebView::NetworkConnectionLost));
        QCOMPARE(failed.first().at(1).toBool(), false);
        QVERIFY(WebView::mayHaveReachedServer(failed.first().at(0).toInt()));
        // No engine's error page (titled by the host): its Reload button
        // would send the signed request again.
        QVERIFY(view->title() != proxy.baseUrl().section(QLatin1Char('/'), 2, 2).section(QLatin1Char(':'), 0, 0));
    }

    // A page whose answer never comes (the proxy holds it after the sandbox
    // took the request) is stopped at the view's deadline, on the app's
    // clock: one failure, TimedOut, which may have reached the server; the
    // engine's own report of the stop is not a second end, the connection is
    // closed and nothing is sent again. The view's next load runs as any other.
    void aStalledLoadStopsAtItsDeadline()
    {
        SandboxFixture sandbox;
        QVERIFY(sandbox.isRunning());
        sandbox->addRoute("/test/stalled.html", [](const SandboxRequest &, SandboxState &) {
            return SandboxServer::page(200, QStringLiteral("支付"), QStringLiteral("<p id=\"message\">投资成功</p>"));
        });
        sandbox->addRoute("/test/next.html", [](const SandboxRequest &, SandboxState &) {
            return SandboxServer::page(200, QStringLiteral("下一页"), QStringLiteral("<p>ok</p>"));
        });
        HoldingProxy holding(sandbox);
        CuttingProxy &proxy = holding.proxy;
        QVERIFY(proxy.isRunning());
        proxy.hold(QStringLiteral("/test/stalled.html"));

        QList<Navigation> navigations;
        auto view = makeView(navigations, 15);
        QSignalSpy started(view.get(), &WebView::loadStarted);
        QSignalSpy finished(view.get(), &WebView::loadFinished);
        QSignalSpy failed(view.get(), &WebView::loadFailed);
        view->load(QUrl(proxy.baseUrl() + "test/stalled.html"));
        QTRY_COMPARE_WITH_TIMEOUT(proxy.heldCount(), 1, 30000);
        QCOMPARE(started.size(), 1);

        Clock::advance(14.9);
        QVERIFY(finished.isEmpty() && failed.isEmpty());
        Clock::advance(0.2);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(0).toBool(), false);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().at(0).toInt(), int(WebView::TimedOut));
        QCOMPARE(failed.first().at(1).toBool(), false);
        QVERIFY(WebView::mayHaveReachedServer(WebView::TimedOut));
        QTRY_COMPARE_WITH_TIMEOUT(proxy.heldClosedCount(), 1, 10000);
        QTest::qWait(300); // room for the engine's report of the stop, or a second attempt
        QCOMPARE(finished.size(), 1);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(sandbox->requestsTo("/test/stalled.html").size(), 1);

        // The words put on the page stay until the next load starts; that
        // load ends by itself, and its deadline, passed later, says nothing.
        view->showMessage(QStringLiteral("结果未知，请稍后查看"));
        QCOMPARE(view->message(), QStringLiteral("结果未知，请稍后查看"));
        view->load(QUrl(proxy.baseUrl() + "test/next.html"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 30000);
        QCOMPARE(finished.last().at(0).toBool(), true);
        QVERIFY(view->message().isEmpty());
        Clock::advance(20);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(view->title(), QStringLiteral("下一页"));
    }

    // A page whose document has arrived and can be used (its DOM is ready)
    // is not stopped at its deadline while a picture or a script it loads
    // asynchronously is held: no failure, and the held request still open.
    // Its own anchors and history entries are no new load, and its scripts
    // see nothing of what tells the view. A script the parser waits for
    // keeps the document from being ready: that page is stopped at its
    // deadline as one whose document never came.
    void aUsablePageOutlivesItsDeadline_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("a picture") << "/images/bank/icbc.png" << false;
        QTest::newRow("a script loaded asynchronously") << "/test/async.js" << false;
        QTest::newRow("a script the parser waits for") << "/test/blocking.js" << true;
    }
    void aUsablePageOutlivesItsDeadline()
    {
        QFETCH(QString, held);
        QFETCH(bool, stopped);
        SandboxFixture sandbox;
        QVERIFY(sandbox.isRunning());
        sandbox->addRoute("/test/usable.html", [](const SandboxRequest &, SandboxState &) {
            return SandboxReply{200,
                                "<!DOCTYPE html><html><head><meta charset='utf-8'><title>支付</title><script>"
                                "document.addEventListener('DOMContentLoaded', function () {"
                                " location.hash = 'pay'; history.pushState({}, '', '#step2');"
                                " document.title = typeof qt === 'undefined' ? '可用' : 'qt'; });"
                                "</script></head><body><img src='/images/bank/icbc.png' width='40' height='40'>"
                                "<form method='post' action='/test/paid.html'><input id='tradepwd' type='password'>"
                                "<button id='submit'>确认支付</button></form>"
                                "<script async src='/test/async.js'></script><script src='/test/blocking.js'></script>"
                                "</body></html>",
                                "text/html; charset=utf-8"};
        });
        for (const char *script : {"/test/async.js", "/test/blocking.js"}) {
            sandbox->addRoute(script, [](const SandboxRequest &, SandboxState &) {
                return SandboxReply{200, "var loaded = true;", "text/javascript"};
            });
        }
        HoldingProxy holding(sandbox);
        CuttingProxy &proxy = holding.proxy;
        QVERIFY(proxy.isRunning());
        proxy.hold(held);

        QList<Navigation> navigations;
        auto view = makeView(navigations, 15);
        QSignalSpy ready(view.get(), &WebView::documentReady);
        QSignalSpy finished(view.get(), &WebView::loadFinished);
        QSignalSpy failed(view.get(), &WebView::loadFailed);
        view->load(QUrl(proxy.baseUrl() + "test/usable.html"));
        QTRY_COMPARE_WITH_TIMEOUT(proxy.heldCount(), 1, 30000);
        if (!stopped)
            QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 1, 30000);

        Clock::advance(15.1);
        if (stopped) {
            QCOMPARE(failed.size(), 1);
            QCOMPARE(failed.first().at(0).toInt(), int(WebView::TimedOut));
            QVERIFY(ready.isEmpty());
            QTRY_COMPARE_WITH_TIMEOUT(proxy.heldClosedCount(), 1, 10000);
            return;
        }
        QTest::qWait(300); // room for a stop to close the held request
        QVERIFY(failed.isEmpty());
        QVERIFY(finished.isEmpty());
        QCOMPARE(ready.size(), 1);
        QCOMPARE(proxy.heldClosedCount(), 0);
        QCOMPARE(view->title(), QStringLiteral("可用"));
        QCOMPARE(sandbox->requestsTo("/test/usable.html").size(), 1);
    }

    // A ready page that follows a link bringing no new document (an answer
    // with no content, a file, a place in the page itself) is still the page
    // on screen and still ready: the view says so (the load it reported for
    // that navigation has its document ready, or has ended well), and the
    // deadline, passed later, stops nothing. Also while a picture of the
    // page is still on its way, for a file (the engine tells of no answer
    // without content while the page is loading: that one is not in the table).
    void aNavigationWithNoDocumentKeepsThePageReady_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("pictureHeld");
        QTest::newRow("no content (204)") << "/test/nothing" << false;
        QTest::newRow("a file") << "/test/statement.zip" << false;
        QTest::newRow("a place in the page") << "#terms" << false;
        QTest::newRow("a file, while its picture is on its way") << "/test/statement.zip" << true;
        QTest::newRow("a place in the page, while its picture is on its way") << "#terms" << true;
    }
    void aNavigationWithNoDocumentKeepsThePageReady()
    {
        QFETCH(QString, link);
        QFETCH(bool, pictureHeld);
        SandboxFixture sandbox;
        QVERIFY(sandbox.isRunning());
        sandbox->addRoute("/test/ready.html", [link](const SandboxRequest &, SandboxState &) {
            return SandboxReply{200,
                                ("<!DOCTYPE html><html><head><meta charset='utf-8'><title>支付</title></head><body>"
                                 "<img src='/images/bank/icbc.png' width='40' height='40'>"
                                 "<p><a id='link' href='" + link + "'>对账单</a></p>"
                                 "<form method='post' action='/test/paid.html'><input id='tradepwd' type='password'></form>"
                                 "<p id='terms' style='margin-top:2000px'>条款</p></body></html>").toUtf8(),
                                "text/html; charset=utf-8"};
        });
        sandbox->addRoute("/test/nothing", [](const SandboxRequest &, SandboxState &) {
            return SandboxReply{204, QByteArray(), "text/plain"};
        });
        addStatementZip(sandbox);
        HoldingProxy holding(sandbox);
        CuttingProxy &proxy = holding.proxy;
        QVERIFY(proxy.isRunning());
        if (pictureHeld)
            proxy.hold(QStringLiteral("/images/bank/icbc.png"));

        QList<Navigation> navigations;
        auto view = makeView(navigations, 15);
        auto *engineView = qobject_cast<EngineWebView *>(view.get());
        QVERIFY(engineView);
        QSignalSpy started(view.get(), &WebView::loadStarted);
        QSignalSpy ready(view.get(), &WebView::documentReady);
        QSignalSpy finished(view.get(), &WebView::loadFinished);
        QSignalSpy failed(view.get(), &WebView::loadFailed);
        view->load(QUrl(proxy.baseUrl() + "test/ready.html"));
        // Ready while its picture is held; once loaded, the engine's end
        // may come before the document says it is ready.
        if (pictureHeld) {
            QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 1, 30000);
            QTRY_COMPARE_WITH_TIMEOUT(proxy.heldCount(), 1, 30000);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        }

        engineView->runJavaScript(QStringLiteral("document.getElementById('link').click();"));
        if (link.startsWith(QLatin1Char('#')))
            QTRY_COMPARE_WITH_TIMEOUT(view->url().fragment(), link.mid(1), 30000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(sandbox->requestsTo(link).size(), 1, 30000);
        // Every load the view reported has its document ready, or has ended.
        QTRY_VERIFY_WITH_TIMEOUT(started.size() == (pictureHeld ? ready.size() : finished.size()), 30000);

        Clock::advance(15.1);
        QVERIFY(failed.isEmpty());
        for (const QList<QVariant> &end : std::as_const(finished))
            QVERIFY(end.at(0).toBool());
        QCOMPARE(view->url().path(), QStringLiteral("/test/ready.html"));
        QCOMPARE(view->title(), QStringLiteral("支付"));
        QCOMPARE(proxy.heldClosedCount(), 0);
        QCOMPARE(sandbox->requestsTo("/test/ready.html").size(), 1);
    }

    // A page cannot make the load that replaces it look ready: it leaves for
    // a page whose answer is held while it is still loading itself (the
    // engine reports no start of that load), even making itself a new
    // document, or taking a file in a frame of its own (a download that is
    // not the awaited navigation's end), while the next one is awaited; that
    // load is the view's next, and it is stopped at its deadline.
    void anEarlierPageCannotMakeTheNextLoadReady_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("pictureHeld"); // the first page still loading when it leaves
        QTest::addColumn<bool>("madeAnew"); // it becomes a document of its own (no title) after leaving
        QTest::addColumn<bool>("takesFile"); // a frame of it takes /test/statement.zip after leaving
        const QString submit = QStringLiteral("document.getElementById('pay').submit();");
        QTest::newRow("leaves as its DOM gets ready")
            << "document.addEventListener('DOMContentLoaded', function () { location.href = '/test/stalled.html'; });"
            << false << false << false;
        QTest::newRow("posts its form as it finishes loading")
            << "window.addEventListener('load', function () { " + submit + " });" << false << false << false;
        QTest::newRow("posts its form while its picture is on its way")
            << "document.addEventListener('DOMContentLoaded', function () { setTimeout(function () { " + submit
                   + " }, 500); });"
            << true << false << false;
        QTest::newRow("posts its form, then becomes a javascript: page")
            << "document.addEventListener('DOMContentLoaded', function () { setTimeout(function () { " + submit
                   + " setTimeout(function () { location.href = 'javascript:\"<p>新</p>\"'; }, 200); }, 500); });"
            << true << true << false;
        QTest::newRow("posts its form, then a frame of it takes a file")
            << "window.addEventListener('load', function () { " + submit
                   + " var frame = document.createElement('iframe'); frame.src = '/test/statement.zip';"
                     " document.body.appendChild(frame); });"
            << false << false << true;
    }
    void anEarlierPageCannotMakeTheNextLoadReady()
    {
        QFETCH(QString, script);
        QFETCH(bool, pictureHeld);
        QFETCH(bool, madeAnew);
        QFETCH(bool, takesFile);
        SandboxFixture sandbox;
        QVERIFY(sandbox.isRunning());
        sandbox->addRoute("/test/leaves.html", [script](const SandboxRequest &, SandboxState &) {
            return SandboxReply{200,
                                ("<!DOCTYPE html><html><head><meta charset='utf-8'><title>离开</title></head><body>"
                                 "<img src='/images/bank/icbc.png' width='40' height='40'>"
                                 "<form id='pay' method='post' action='/test/stalled.html'><input name='money' value='1'></form>"
                                 "<script>" + script + "</script></body></html>").toUtf8(),
                                "text/html; charset=utf-8"};
        });
        sandbox->addRoute("/test/stalled.html", [](const SandboxRequest &, SandboxState &) {
            return SandboxServer::page(200, QStringLiteral("支付"), QStringLiteral("<p id=\"message\">投资成功</p>"));
        });
        addStatementZip(sandbox);
        HoldingProxy holding(sandbox);
        CuttingProxy &proxy = holding.proxy;
        QVERIFY(proxy.isRunning());
        proxy.hold(QStringLiteral("/test/stalled.html"));
        if (pictureHeld)
            proxy.hold(QStringLiteral("/images/bank/icbc.png"));

        QList<Navigation> navigations;
        auto view = makeView(navigations, 15);
        QSignalSpy started(view.get(), &WebView::loadStarted);
        QSignalSpy ready(view.get(), &WebView::documentReady);
        QSignalSpy failed(view.get(), &WebView::loadFailed);
        // The view's reports in order: S a load started, R the load under way is ready.
        QString reports;
        connect(view.get(), &WebView::loadStarted, this, [&reports] { reports += u'S'; });
        connect(view.get(), &WebView::documentReady, this, [&reports] { reports += u'R'; });
        // The load under way was never reported ready: the first page's
        // report may come before it leaves (SRS) or arrive late, once the
        // next load is under way, and be dropped (SS); never SSR.
        const auto underWayNeverReady = [&reports] { return !reports.mid(reports.lastIndexOf(u'S')).contains(u'R'); };
        view->load(QUrl(proxy.baseUrl() + "test/leaves.html"));
        QTRY_COMPARE_WITH_TIMEOUT(sandbox->requestsTo("/test/stalled.html").size(), 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(proxy.heldCount(), pictureHeld ? 2 : 1, 30000);
        // The first page's doings, each as the view is told of it: the way to
        // the next page through the policy, then its own new document.
        const auto toStalled = [&navigations] {
            for (const Navigation &n : std::as_const(navigations)) {
                if (n.isMainFrame && n.url.path() == QLatin1String("/test/stalled.html"))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(toStalled(), 30000);
        if (takesFile) {
            QTRY_COMPARE_WITH_TIMEOUT(sandbox->requestsTo("/test/statement.zip").size(), 1, 30000);
            QTest::qWait(300); // room for the engine to tell of the download
        }
        if (madeAnew)
            QTRY_VERIFY_WITH_TIMEOUT(view->title() != QStringLiteral("离开"), 30000);
        // The first page's load started, and the next one's when the view
        // took the post for a load of its own.
        QVERIFY(started.size() == 1 || started.size() == 2);
        QVERIFY2(underWayNeverReady(), qPrintable(reports));
        QVERIFY(ready.size() < started.size());

        QVERIFY(failed.isEmpty());
        Clock::advance(15.1);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.last().at(0).toInt(), int(WebView::TimedOut));
        QTRY_COMPARE_WITH_TIMEOUT(proxy.heldClosedCount(), pictureHeld ? 2 : 1, 10000);
        QVERIFY2(underWayNeverReady(), qPrintable(reports));
        QVERIFY(ready.size() < started.size());
    }

    // A ready page that leaves for another is no longer on screen once the
    // other's document is: while that document is not ready (its parser
    // waits for a held script), its own way to a file is no navigation from
    // a ready page, and does not make it look ready; it is stopped at its
    // deadline.
    void theNextPageCannotTakeTheReadinessOfTheOneItReplaced()
    {
        SandboxFixture sandbox;
        QVERIFY(sandbox.isRunning());
        sandbox->addRoute("/test/ready.html", [](const SandboxRequest &, SandboxState &) {
            return SandboxServer::page(200, QStringLiteral("支付"),
                                       QStringLiteral("<p><a id=\"link\" href=\"/test/next.html\">下一步</a></p>"));
        });
        sandbox->addRoute("/test/next.html", [](const SandboxRequest &, SandboxState &) {
            return SandboxReply{200,
                                "<!DOCTYPE html><html><head><meta charset='utf-8'><title>下一步</title></head><body>"
                                "<script>location.href = '/test/statement.zip';</script>"
                                "<script src='/test/blocking.js'></script></body></html>",
                                "text/html; charset=utf-8"};
        });
        addStatementZip(sandbox);
        sandbox->addRoute("/test/blocking.js", [](const SandboxRequest &, SandboxState &) {
            return SandboxReply{200, "var loaded = true;", "text/javascript"};
        });
        HoldingProxy holding(sandbox);
        CuttingProxy &proxy = holding.proxy;
        QVERIFY(proxy.isRunning());
        proxy.hold(QStringLiteral("/test/blocking.js"));

        QList<Navigation> navigations;
        auto view = makeView(navigations, 15);
        auto *engineView = qobject_cast<EngineWebView *>(view.get());
        QVERIFY(engineView);
        QSignalSpy started(view.get(), &WebView::loadStarted);
        QSignalSpy ready(view.get(), &WebView::documentReady);
        QSignalSpy finished(view.get(), &WebView::loadFinished);
        QSignalSpy failed(view.get(), &WebView::loadFailed);
        view->load(QUrl(proxy.baseUrl() + "test/ready.html"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        const qsizetype readyBefore = ready.size();
        engineView->runJavaScript(QStringLiteral("document.getElementById('link').click();"));
        QTRY_COMPARE_WITH_TIMEOUT(proxy.heldCount(), 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(sandbox->requestsTo("/test/statement.zip").size(), 1, 30000);
        QTest::qWait(300); // room for the engine to tell of the download
        QCOMPARE(view->url().path(), QStringLiteral("/test/next.html"));
        QCOMPARE(started.size(), 2);
        QCOMPARE(ready.size(), readyBefore);

        Clock::advance(15.1);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().at(0).toInt(), int(WebView::TimedOut));
        QTRY_COMPARE_WITH_TIMEOUT(proxy.heldClosedCount(), 1, 10000);
        QCOMPARE(ready.size(), readyBefore);
    }

    // Every view of the engine hears of every download, in the order the
    // views were made. One closed as it is told of a download (its screen
    // went) leaves the download's page gone for the views told after it: the
    // engine can no longer say whose page it was, and asking it reads what is
    // gone. The download is no remaining view's: one awaiting a page of its
    // own is not made ready by it, and is stopped at its deadline.
    void aDownloadWhosePageIsGoneIsNoViewsOwn()
    {
        SandboxFixture sandbox;
        QVERIFY(sandbox.isRunning());
        sandbox->addRoute("/test/ready.html", [](const SandboxRequest &, SandboxState &) {
            return SandboxServer::page(200, QStringLiteral("支付"),
                                       QStringLiteral("<p><a id=\"file\" href=\"/test/statement.zip\">对账单</a></p>"
                                                      "<p><a id=\"next\" href=\"/test/stalled.html\">下一步</a></p>"));
        });
        addStatementZip(sandbox);
        sandbox->addRoute("/test/stalled.html", [](const SandboxRequest &, SandboxState &) {
            return SandboxServer::page(200, QStringLiteral("下一步"), QStringLiteral("<p>ok</p>"));
        });
        HoldingProxy holding(sandbox);
        CuttingProxy &proxy = holding.proxy;
        QVERIFY(proxy.isRunning());
        proxy.hold(QStringLiteral("/test/stalled.html"));

        QList<Navigation> navigations;
        auto closing = makeView(navigations, 15);
        auto remaining = makeView(navigations, 15);
        QSignalSpy ready(remaining.get(), &WebView::documentReady);
        QSignalSpy finished(remaining.get(), &WebView::loadFinished);
        QSignalSpy failed(remaining.get(), &WebView::loadFailed);
        QSignalSpy closingFinished(closing.get(), &WebView::loadFinished);
        remaining->load(QUrl(proxy.baseUrl() + "test/ready.html"));
        closing->load(QUrl(proxy.baseUrl() + "test/ready.html"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(closingFinished.size(), 1, 30000);
        const qsizetype readyBefore = ready.size();
        qobject_cast<EngineWebView *>(remaining.get())
            ->runJavaScript(QStringLiteral("document.getElementById('next').click();"));
        QTRY_COMPARE_WITH_TIMEOUT(proxy.heldCount(), 1, 30000);

        // The closing view, made first, is told first: it goes then, before
        // the remaining one is told.
        QWidget *closingPage = closing->findChild<QWidget *>(QStringLiteral("webEngineView"));
        QWidget *remainingPage = remaining->findChild<QWidget *>(QStringLiteral("webEngineView"));
        QVERIFY(closingPage && remainingPage);
        Relay closeOnTelling;
        QVERIFY(QObject::connect(closingPage, SIGNAL(downloadHeard()), &closeOnTelling, SLOT(relay())));
        connect(&closeOnTelling, &Relay::relayed, this, [&closing] { closing.reset(); });
        QSignalSpy heard(remainingPage, SIGNAL(downloadHeard()));
        QVERIFY(heard.isValid());
        qobject_cast<EngineWebView *>(closing.get())
            ->runJavaScript(QStringLiteral("document.getElementById('file').click();"));
        QTRY_COMPARE_WITH_TIMEOUT(heard.size(), 1, 30000);
        QVERIFY(!closing);

        QCOMPARE(ready.size(), readyBefore);
        QVERIFY(failed.isEmpty());
        Clock::advance(15.1);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().at(0).toInt(), int(WebView::TimedOut));
        QCOMPARE(ready.size(), readyBefore);
    }

    void aRefusedConnectionNeverReachedTheServer()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();

        QList<Navigation> navigations;
        auto view = makeView(navigations);
        QSignalSpy failed(view.get(), &WebView::loadFailed);
        view->load(QUrl(QStringLiteral("https://127.0.0.1:%1/app/invest/doInvest.html").arg(port)));
        QTRY_VERIFY_WITH_TIMEOUT(!failed.isEmpty(), 30000);
        QCOMPARE(failed.first().at(0).toInt(), int(WebView::CannotConnectToHost));
        QVERIFY(!WebView::mayHaveReachedServer(failed.first().at(0).toInt()));
    }

    void returnLinkReachesThePolicyAndIsCancelled_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QUrl>("returnUrl");
        QTest::addColumn<int>("expectedType"); // -1: not checked
        // The sandbox's page follows its link from the load handler, which the
        // engine counts as a client redirect.
        QTest::newRow("sandbox page") << "sandbox/return.html" << QUrl("mobile:finish") << -1;
        QTest::newRow("tapped link") << "test/tapped.html" << QUrl("mobile:finish?resCode=1")
                                     << int(WebView::NavigationType::LinkClicked);
    }
    void returnLinkReachesThePolicyAndIsCancelled()
    {
        QFETCH(QString, path);
        QFETCH(QUrl, returnUrl);
        QFETCH(int, expectedType);
        SandboxFixture sandbox;
        QVERIFY(sandbox.isRunning());
        sandbox->addRoute("/test/tapped.html", [](const SandboxRequest &, SandboxState &) {
            return SandboxReply{200,
                                "<html><body><a id='done' href='mobile:finish?resCode=1'>完成</a><script>"
                                "window.addEventListener('load', function () {"
                                " setTimeout(function () { document.getElementById('done').click(); }, 50); });"
                                "</script></body></html>",
                                "text/html; charset=utf-8"};
        });
        const QUrl page(sandbox.baseUrl() + path);

        QList<Navigation> navigations;
        auto view = makeView(navigations);
        QSignalSpy started(view.get(), &WebView::loadStarted);
        QSignalSpy finished(view.get(), &WebView::loadFinished);
        QSignalSpy failed(view.get(), &WebView::loadFailed);
        view->load(page);

        auto returned = [&] {
            for (const Navigation &n : navigations)
                if (n.url.scheme() == "mobile")
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(returned(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 10000);
        QTest::qWait(300); // room for a wrongly committed navigation to show

        QCOMPARE(navigations.first().url, page);
        QCOMPARE(navigations.first().type, WebView::NavigationType::Typed);
        const Navigation &back = navigations.last();
        QCOMPARE(back.url, returnUrl);
        if (expectedType >= 0)
            QCOMPARE(int(back.type), expectedType);
        QVERIFY(back.isMainFrame);

        // Cancelled: the page stays, and the refused navigation is no load of its own.
        QCOMPARE(view->url(), page);
        QCOMPARE(started.size(), 1);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(0).toBool(), true);
        QVERIFY(failed.isEmpty());
        QCOMPARE(sandbox->requestsTo("/" + path).size(), 1);
    }

    // A sandbox page's form goes out once: a second click while the first
    // submission is on its way (its answer takes a while) sends nothing.
    void sandboxFormIsSentOnce()
    {
        SandboxFixture sandbox;
        QVERIFY(sandbox.isRunning());
        sandbox->addRoute("/test/form.html", [](const SandboxRequest &, SandboxState &) {
            return SandboxServer::page(
                200, QStringLiteral("确认"),
                QStringLiteral("<form method=\"post\" action=\"/test/sent.html\">"
                               "<input type=\"hidden\" name=\"money\" value=\"12.50\">"
                               "<button type=\"submit\" id=\"go\">确认提现</button></form>\n"
                               "<script>window.addEventListener('load', function () {"
                               " var go = document.getElementById('go'); go.click();"
                               " setTimeout(function () { go.click(); }, 100); });</script>"));
        });
        sandbox->addRoute("/test/sent.html", [](const SandboxRequest &, SandboxState &) {
            QThread::msleep(500);
            return SandboxServer::page(200, QStringLiteral("完成"), QStringLiteral("<p id=\"message\">已提交</p>"));
        });
        QList<Navigation> navigations;
        auto view = makeView(navigations);
        view->load(QUrl(sandbox.baseUrl() + "test/form.html"));
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("完成"), 30000);
        QTest::qWait(300); // room for a second submission to arrive
        QCOMPARE(sandbox->requestsTo("/test/sent.html").size(), 1);
    }
};

// The application is made as the app makes it: nothing is prepared for the
// web engine before it exists (the plug-in brings what the engine needs).
int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Chromium refuses to run its sandbox as root (containers, CI).
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestWebView tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QUORVEL_WEB_ENGINE_CHECKED(QTest::qExec(&tc, argc, argv));
}

#include "tst_webview.moc"
