#pragma once

// The contract between the app and the web-engine plug-in (src/webplugin,
// loaded at run time so that the app itself never links Qt WebEngine). Only
// pure interfaces and Qt value types cross it: the plug-in links none of the
// app's libraries, and the app sees nothing of Qt WebEngine.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QtPlugin>

class QWidget;

namespace WebEngine {

// How a navigation came about (the values of WebView::NavigationType).
enum NavigationKind { LinkClicked = 0, Typed, FormSubmitted, BackForward, Reload, Redirect, Other };

// Where a failed load's error code comes from.
enum ErrorDomain { InternalError = 0, ConnectionError, CertificateError, HttpError, DnsError, HttpStatusCode, OtherError };

// Implemented by the app; the page calls it on the main thread.
class PageClient
{
public:
    virtual ~PageClient() = default;
    // Asked before every navigation; false cancels it.
    virtual bool pageNavigationRequested(const QUrl &url, int kind, bool isMainFrame) = 0;
    // A main-frame load begins; also a navigation that the engine counts as
    // part of the load under way when that load's document was ready.
    virtual void pageLoadStarted() = 0;
    // The document of the load last started has arrived and its DOM is
    // ready (what it loads after, pictures and scripts, may still come).
    // Reported once per load at most, and only for the current load's own
    // main-frame document: never for the page it replaces, nor by the page's
    // scripts.
    virtual void pageDocumentReady() = 0;
    virtual void pageLoadSucceeded() = 0;
    // code: the engine's (negative) network error, or the HTTP status for HttpStatusCode.
    virtual void pageLoadFailed(int code, int domain, bool stopped) = 0;
    virtual void pageTitleChanged(const QString &title) = 0;
    virtual void pageUrlChanged(const QUrl &url) = 0;
    // The server's chain (leaf first, DER) was not issued by a CA the engine
    // trusts. Answer true only to proceed with this chain for this host.
    virtual bool pageUntrustedCertificate(const QUrl &url, const QList<QByteArray> &derChain) = 0;
};

// One page with its widget, implemented by the plug-in. Deleting it deletes the widget.
class Page
{
public:
    virtual ~Page() = default;
    virtual QWidget *widget() = 0;
    virtual void load(const QUrl &url) = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    virtual void stop() = 0;
    virtual void reload() = 0;
    virtual bool canGoBack() const = 0;
    virtual void goBack() = 0;
    // Test hook: runs the script in the page (result ignored).
    virtual void runJavaScript(const QString &script) = 0;
};

// The plug-in's root object.
class Factory
{
public:
    virtual ~Factory() = default;
    // Empty when the engine is usable, else why not.
    virtual QString initializationError() const = 0;
    virtual Page *createPage(QWidget *parent, PageClient *client) = 0;
};

} // namespace WebEngine

#define QuorvelWebEngineFactory_iid "com.quorvel.WebEngine.Factory/1.1"
Q_DECLARE_INTERFACE(WebEngine::Factory, QuorvelWebEngineFactory_iid)
