#include "WebEnginePageView.h"

#include <QSslCertificate>
#include <QWebEngineCertificateError>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>

namespace {

int kindOf(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked: return WebEngine::LinkClicked;
    case QWebEnginePage::NavigationTypeTyped: return WebEngine::Typed;
    case QWebEnginePage::NavigationTypeFormSubmitted: return WebEngine::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward: return WebEngine::BackForward;
    case QWebEnginePage::NavigationTypeReload: return WebEngine::Reload;
    case QWebEnginePage::NavigationTypeRedirect: return WebEngine::Redirect;
    case QWebEnginePage::NavigationTypeOther: return WebEngine::Other;
    }
    return WebEngine::Other;
}

int domainOf(QWebEngineLoadingInfo::ErrorDomain domain)
{
    switch (domain) {
    case QWebEngineLoadingInfo::InternalErrorDomain: return WebEngine::InternalError;
    case QWebEngineLoadingInfo::ConnectionErrorDomain: return WebEngine::ConnectionError;
    case QWebEngineLoadingInfo::CertificateErrorDomain: return WebEngine::CertificateError;
    case QWebEngineLoadingInfo::HttpErrorDomain: return WebEngine::HttpError;
    case QWebEngineLoadingInfo::DnsErrorDomain: return WebEngine::DnsError;
    case QWebEngineLoadingInfo::HttpStatusCodeDomain: return WebEngine::HttpStatusCode;
    default: return WebEngine::OtherError;
    }
}

} // namespace

ClientWebEnginePage::ClientWebEnginePage(QWebEngineProfile *profile, WebEngine::PageClient *client, QObject *parent)
    : QWebEnginePage(profile, parent)
    , m_client(client)
{
}

bool ClientWebEnginePage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (!m_client)
        return false;
    const bool accepted = m_client->pageNavigationRequested(url, kindOf(type), isMainFrame);
    if (!accepted && isMainFrame) {
        m_refused.append(url);
        while (m_refused.size() > 16)
            m_refused.removeFirst();
    }
    return accepted;
}

bool ClientWebEnginePage::wasRefused(const QUrl &url) const
{
    return m_refused.contains(url);
}

void ClientWebEnginePage::forgetRefused(const QUrl &url)
{
    m_refused.removeOne(url);
}

WebEnginePageView::WebEnginePageView(QWebEngineProfile *profile, WebEngine::PageClient *client, QWidget *parent)
    : QWebEngineView(parent)
    , m_client(client)
    , m_page(new ClientWebEnginePage(profile, client, this))
{
    setObjectName(QStringLiteral("webEngineView"));
    setPage(m_page);
    connect(m_page, &QWebEnginePage::loadingChanged, this, &WebEnginePageView::onLoadingChanged);
    connect(m_page, &QWebEnginePage::certificateError, this, &WebEnginePageView::onCertificateError);
    connect(m_page, &QWebEnginePage::titleChanged, this, [this](const QString &title) {
        if (m_client)
            m_client->pageTitleChanged(title);
    });
    connect(m_page, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) {
        if (m_client)
            m_client->pageUrlChanged(url);
    });
}

WebEnginePageView::~WebEnginePageView()
{
    // No calls back into the app while the page goes away.
    m_client = nullptr;
    m_page->detach();
    m_page->disconnect(this);
    // The page has to go before the view it is shown in.
    setPage(nullptr);
    delete m_page;
}

void WebEnginePageView::load(const QUrl &url) { m_page->load(url); }
QUrl WebEnginePageView::url() const { return m_page->url(); }
QString WebEnginePageView::title() const { return m_page->title(); }
void WebEnginePageView::stop() { m_page->triggerAction(QWebEnginePage::Stop); }
void WebEnginePageView::reload() { m_page->triggerAction(QWebEnginePage::Reload); }
bool WebEnginePageView::canGoBack() const { return m_page->history()->canGoBack(); }
void WebEnginePageView::goBack() { m_page->triggerAction(QWebEnginePage::Back); }
void WebEnginePageView::runJavaScript(const QString &script) { m_page->runJavaScript(script); }

void WebEnginePageView::onLoadingChanged(const QWebEngineLoadingInfo &info)
{
    if (!m_client)
        return;
    // The engine still reports a start and a stop for a navigation the app
    // refused; for the app it never happened. When it cut short the load of
    // the page on screen (a script following a link while the page was still
    // loading), that load has ended for the app all the same.
    if (m_page->wasRefused(info.url())) {
        if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus) {
            m_page->forgetRefused(info.url());
            if (m_loadInProgress && !m_page->isLoading()) {
                m_loadInProgress = false;
                m_client->pageLoadSucceeded();
            }
        }
        return;
    }
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        m_loadInProgress = true;
        m_client->pageLoadStarted();
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        m_loadInProgress = false;
        m_client->pageLoadSucceeded();
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        m_loadInProgress = false;
        m_client->pageLoadFailed(info.errorCode(), domainOf(info.errorDomain()), true);
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        m_loadInProgress = false;
        m_client->pageLoadFailed(info.errorCode(), domainOf(info.errorDomain()), false);
        break;
    }
}

void WebEnginePageView::onCertificateError(QWebEngineCertificateError error)
{
    // Only a chain from an authority the engine does not know may be vouched
    // for by the app (its configured CA); every other certificate fault
    // (expired, wrong host, revoked, weak...) stays fatal.
    if (m_client && error.type() == QWebEngineCertificateError::CertificateAuthorityInvalid && error.isOverridable()) {
        QList<QByteArray> chain;
        const auto certificates = error.certificateChain();
        for (const QSslCertificate &c : certificates)
            chain.append(c.toDer());
        if (m_client->pageUntrustedCertificate(error.url(), chain)) {
            error.acceptCertificate();
            return;
        }
    }
    error.rejectCertificate();
}
