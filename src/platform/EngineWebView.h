#pragma once

#include "WebEngineInterface.h"
#include "WebView.h"

// The real web view: a page of the quorvel_webengine plug-in inside a
// WebView. The plug-in is looked up once, on the first create(), as
// "quorvel_webengine" in Settings::pluginDir().
class EngineWebView : public WebView, private WebEngine::PageClient
{
    Q_OBJECT
public:
    // nullptr when the plug-in cannot be loaded (loadError() tells why).
    static EngineWebView *create(QWidget *parent);
    static QString loadError();

    ~EngineWebView() override;

    void load(const QUrl &url) override;
    QUrl url() const override;
    QString title() const override;
    void stop() override;
    void reload() override;
    bool canGoBack() const override;
    void goBack() override;

    // Test hook: runs a script in the page.
    void runJavaScript(const QString &script);

    // The platform's URL error code for an engine failure.
    static int errorCodeFor(int engineCode, int domain);

private:
    EngineWebView(QWidget *parent, WebEngine::Factory *factory);

    bool pageNavigationRequested(const QUrl &url, int kind, bool isMainFrame) override;
    void pageLoadStarted() override;
    void pageDocumentReady() override;
    void pageLoadSucceeded() override;
    void pageLoadFailed(int code, int domain, bool stopped) override;
    void pageTitleChanged(const QString &title) override;
    void pageUrlChanged(const QUrl &url) override;
    bool pageUntrustedCertificate(const QUrl &url, const QList<QByteArray> &derChain) override;
    // Gives the page the keyboard when no widget of the window has it.
    void takeFreeKeyboardFocus();

    WebEngine::Page *m_page = nullptr;
};
