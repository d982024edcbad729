#pragma once

#include "platform/WebEngineInterface.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

class QWebEngineCertificateError;
class QWebEngineLoadingInfo;

// What the view's own script in a page calls when the page's DOM is ready.
// It is reachable from the application's script world only: the page's
// scripts run in another world and can neither see nor call it.
class DocumentReadyReporter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // `load`: the number the view gave the load whose document this is.
    Q_INVOKABLE void documentReady(double load) { Q_EMIT reported(load); }
Q_SIGNALS:
    void reported(double load);
};

// A page that puts every navigation to the app before it happens.
class ClientWebEnginePage : public QWebEnginePage
{
    Q_OBJECT
public:
    ClientWebEnginePage(QWebEngineProfile *profile, WebEngine::PageClient *client, QObject *parent);
    void detach() { m_client = nullptr; }
    // Main-frame navigations the app refused whose end the engine has not reported yet.
    bool wasRefused(const QUrl &url) const;
    void forgetRefused(const QUrl &url);

Q_SIGNALS:
    // The app let a main-frame navigation go ahead (a load, one of its
    // redirects, or one the page starts): a new document may be on its way.
    void mainFrameNavigationAccepted(const QUrl &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    WebEngine::PageClient *m_client;
    QList<QUrl> m_refused;
};

// The view handed to the app: a QWebEngineView showing a ClientWebEnginePage.
class WebEnginePageView : public QWebEngineView, public WebEngine::Page
{
    Q_OBJECT
public:
    WebEnginePageView(QWebEngineProfile *profile, WebEngine::PageClient *client, QWidget *parent);
    ~WebEnginePageView() override;

    QWidget *widget() override { return this; }
    void load(const QUrl &url) override;
    QUrl url() const override;
    QString title() const override;
    void stop() override;
    void reload() override;
    bool canGoBack() const override;
    void goBack() override;
    void runJavaScript(const QString &script) override;

Q_SIGNALS:
    // For tests only: the engine tells this view of a download (any view's),
    // before the view looks at it. A download the view does not take leaves
    // no other trace; and a test closes a view here, between the engine
    // making a download's request and telling the views made after it.
    void downloadHeard();

protected:
    void childEvent(QChildEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onLoadingChanged(const QWebEngineLoadingInfo &info);
    void onCertificateError(QWebEngineCertificateError error);
    // Numbers the load that starts: every document made from now on carries it.
    void markNewLoad();
    void onMainFrameNavigationAccepted(const QUrl &url);
    void onDocumentReady(double load);
    // The navigation under way ended without a new document (an answer
    // with no content, a file): the ready page it left is the page on screen.
    void keepPageReady();

    WebEngine::PageClient *m_client;
    ClientWebEnginePage *m_page;
    bool m_loadInProgress = false; // a start reported to the app without its end
    // The number of the load under way, and whether its document said it is ready.
    qint64 m_load = 0;
    bool m_documentReady = false;
    // The last load ended with its page shown.
    bool m_lastLoadShown = false;
    // The navigation under way started from a ready page (at m_readyUrl)
    // that no new document has replaced yet.
    bool m_leftReadyPage = false;
    QUrl m_readyUrl;
    // Where the last main-frame navigation this page accepted goes.
    QUrl m_navigationUrl;
    // The app stopped the load under way: its end is no navigation that brought nothing.
    bool m_stopRequested = false;
    // Run in the application's world of each main-frame document as it is
    // made: gives the document the number of the load under way.
    QWebEngineScript m_loadMark;
};
