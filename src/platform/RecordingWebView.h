#pragma once

#include "WebView.h"

#include <QList>
#include <QPointer>

// The web view's test double: records what the app asks of it and lets a
// test play the page's part (navigations, finished and failed loads). Signals
// are emitted synchronously, inside the call that causes them.
//
//   RecordingWebView::install();              // every WebView::create() makes one
//   ... open the screen ...
//   auto *view = RecordingWebView::last();
//   view->simulateNavigation(QUrl("mobile:finish"));   // asks navigationPolicy
class RecordingWebView : public WebView
{
    Q_OBJECT
public:
    explicit RecordingWebView(QWidget *parent = nullptr);
    ~RecordingWebView() override;

    // Installs the double as WebView's factory; uninstall() restores the real view.
    static void install();
    static void uninstall();
    // The most recently created double that still exists.
    static RecordingWebView *last();

    // load() asks the policy as a typed navigation; when allowed the URL
    // becomes current and loadStarted() is emitted.
    void load(const QUrl &url) override;
    QUrl url() const override { return m_url; }
    QString title() const override { return m_title; }
    void stop() override;
    void reload() override;
    bool canGoBack() const override { return !m_back.isEmpty(); }
    void goBack() override;

    // What was asked of the view.
    QList<QUrl> loadedUrls() const { return m_loads; }
    int stopCount() const { return m_stops; }
    int reloadCount() const { return m_reloads; }
    int goBackCount() const { return m_goBacks; }
    // Every navigation put to the policy, with its answer.
    struct Decision { QUrl url; NavigationType type; bool isMainFrame; bool allowed; };
    QList<Decision> decisions() const { return m_decisions; }

    // The page's part. A navigation asks the policy; when allowed in the main
    // frame, the current page goes on the back list, the URL becomes current
    // and loadStarted() is emitted. Returns the decision.
    bool simulateNavigation(const QUrl &url, NavigationType type = NavigationType::LinkClicked,
                            bool isMainFrame = true);
    void simulateDocumentReady();                        // documentReady()
    void simulateLoadFinished();                         // loadFinished(true)
    void simulateLoadFailed(int errorCode, bool cancelled = false);
    void simulateTitle(const QString &title);

private:
    bool navigate(const QUrl &url, NavigationType type, bool isMainFrame, bool pushHistory);

    QUrl m_url;
    QString m_title;
    QList<QUrl> m_back;
    QList<QUrl> m_loads;
    QList<Decision> m_decisions;
    int m_stops = 0;
    int m_reloads = 0;
    int m_goBacks = 0;
};
