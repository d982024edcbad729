#include "WebEnginePageView.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <QSslCertificate>
#include <QWebChannel>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>

namespace {

const QString kReporterName = QStringLiteral("quorvelDocument");

// The engine's code of a navigation that ended before its document came
// (net::ERR_ABORTED): stopped, or an answer that brought none.
constexpr int kAborted = -3;

// When its DOM is ready, a main-frame document tells the view the number of
// the load it came with (set by the view's mark as the document was made).
// Both scripts run in the application's world, where the page's scripts
// cannot reach: they can neither change the number nor call the reporter,
// and a document made before a load started carries an older number.
QWebEngineScript documentReadyScript()
{
    static const QString source = [] {
        QFile channel(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        if (!channel.open(QIODevice::ReadOnly)) {
            qWarning("web engine: qwebchannel.js not found; money pages are stopped at their deadline even when usable");
            return QString();
        }
        return QString::fromUtf8(channel.readAll())
               + QStringLiteral("\n(function () {\n"
                                "  if (typeof quorvelLoad !== 'number' || typeof qt === 'undefined' || !qt.webChannelTransport)\n"
                                "    return;\n"
                                "  var load = quorvelLoad;\n"
                                "  new QWebChannel(qt.webChannelTransport, function (channel) {\n"
                                "    channel.objects.%1.documentReady(load);\n"
                                "  });\n"
                                "})();\n")
                     .arg(kReporterName);
    }();
    QWebEngineScript script;
    script.setName(QStringLiteral("quorvel-document-ready"));
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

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
    if (accepted && isMainFrame)
        Q_EMIT mainFrameNavigationAccepted(url);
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
    auto *reporter = new DocumentReadyReporter(this);
    connect(reporter, &DocumentReadyReporter::reported, this, &WebEnginePageView::onDocumentReady);
    auto *channel = new QWebChannel(this);
    channel->registerObject(kReporterName, reporter);
    m_page->setWebChannel(channel, QWebEngineScript::ApplicationWorld);
    m_loadMark.setName(QStringLiteral("quorvel-load-mark"));
    m_loadMark.setInjectionPoint(QWebEngineScript::DocumentCreation);
    m_loadMark.setWorldId(QWebEngineScript::ApplicationWorld);
    m_loadMark.setRunsOnSubFrames(false);
    m_loadMark.setSourceCode(QStringLiteral("var quorvelLoad = 0;"));
    m_page->scripts().insert(m_loadMark);
    m_page->scripts().insert(documentReadyScript());
    connect(m_page, &QWebEnginePage::loadingChanged, this, &WebEnginePageView::onLoadingChanged);
    connect(m_page, &ClientWebEnginePage::mainFrameNavigationAccepted, this,
            &WebEnginePageView::onMainFrameNavigationAccepted);
    connect(m_page, &QWebEnginePage::certificateError, this, &WebEnginePageView::onCertificateError);
    connect(m_page, &QWebEnginePage::titleChanged, this, [this](const QString &title) {
        if (m_client)
            m_client->pageTitleChanged(title);
    });
    connect(m_page, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) {
        // Another address on screen: a document came (or the page moved
        // within itself, which no navigation waits for).
        if (url != m_readyUrl)
            m_leftReadyPage = false;
        if (m_client)
            m_client->pageUrlChanged(url);
    });
    // Before the view's own look at it (see downloadHeard).
    connect(profile, &QWebEngineProfile::downloadRequested, this, &WebEnginePageView::downloadHeard);
    // A link to a file becomes a download, which the app does not take: the
    // page that followed it stays. The engine says nothing else of it when
    // the page was still loading (a picture on its way).
    connect(profile, &QWebEngineProfile::downloadRequested, this, [this](QWebEngineDownloadRequest *download) {
        // Told by the address, not by download->page(): the engine's 6.4
        // dereferences a page adapter that may already be gone there. Every
        // view of the profile hears of every download.
        if (m_leftReadyPage && m_loadInProgress && !m_documentReady && download->url() == m_navigationUrl)
            keepPageReady();
    });
}

WebEnginePageView::~WebEnginePageView()
{
    // No calls back into the app while the page goes away.
    m_client = nullptr;
    m_page->detach();
    m_page->disconnect(this);
    m_page->setWebChannel(nullptr);
    // The page has to go before the view it is shown in.
    setPage(nullptr);
    delete m_page;
}

void WebEnginePageView::childEvent(QChildEvent *event)
{
    // The engine draws each page's document into a widget of its own, made
    // anew as the engine needs; each one's focus goes through the filter.
    if (event->added() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
    QWebEngineView::childEvent(event);
}

bool WebEnginePageView::eventFilter(QObject *watched, QEvent *event)
{
    // The engine takes a focus that arrives as a Tab for a Tab into the page:
    // it focuses the page's first field and selects its text. The view gets
    // such a focus whenever the widget that had it goes (the screen the page
    // was opened from slides away, the engine replaces its own widget); the
    // page itself then says which field has the focus (its autofocus, or the
    // field it had), as when a person taps into it.
    if (event->type() == QEvent::FocusIn && watched->parent() == this) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(watched, &plain);
            return true;
        }
    }
    return QWebEngineView::eventFilter(watched, event);
}

void WebEnginePageView::load(const QUrl &url) { m_page->load(url); }
QUrl WebEnginePageView::url() const { return m_page->url(); }
QString WebEnginePageView::title() const { return m_page->title(); }
void WebEnginePageView::stop()
{
    m_stopRequested = true;
    m_page->triggerAction(QWebEnginePage::Stop);
}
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
        m_lastLoadShown = false;
        m_stopRequested = false;
        markNewLoad();
        m_client->pageLoadStarted();
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        m_loadInProgress = false;
        m_lastLoadShown = true;
        m_leftReadyPage = false;
        m_client->pageLoadSucceeded();
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        m_loadInProgress = false;
        // A navigation from a ready page whose answer brought no document
        // (no content, a file) ends as aborted, the page still on screen:
        // for the app that page is ready and its load over, not cancelled.
        if (m_leftReadyPage && !m_stopRequested && info.errorCode() == kAborted && m_page->url() == m_readyUrl) {
            keepPageReady();
            m_lastLoadShown = true;
            if (m_client)
                m_client->pageLoadSucceeded();
            break;
        }
        m_leftReadyPage = false;
        m_client->pageLoadFailed(info.errorCode(), domainOf(info.errorDomain()), true);
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        m_loadInProgress = false;
        m_leftReadyPage = false;
        // The server's page for an error status is shown all the same.
        m_lastLoadShown = info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain;
        m_client->pageLoadFailed(info.errorCode(), domainOf(info.errorDomain()), false);
        break;
    }
}

void WebEnginePageView::markNewLoad()
{
    // The mark reaches the page's renderer before the new document can be
    // made (that needs the server's answer first); a document it misses
    // carries an older number and is not taken for this load's.
    ++m_load;
    m_documentReady = false;
    m_page->scripts().remove(m_loadMark);
    m_loadMark.setSourceCode(QStringLiteral("var quorvelLoad = %1;").arg(m_load));
    m_page->scripts().insert(m_loadMark);
}

void WebEnginePageView::onMainFrameNavigationAccepted(const QUrl &url)
{
    m_navigationUrl = url;
    // The engine reports no start of a navigation that begins while the page
    // on screen is still loading (a form posted as the page finishes, a
    // person's tap while a picture is on its way): for the app it is a new
    // load all the same once that page was ready, and none of its document
    // is ready yet. Before then it belongs to the load under way (its start,
    // a redirect), whose document is not ready either.
    const bool replacesReadyPage = m_loadInProgress && m_documentReady;
    // Whether it brings a new document is known only when its answer comes:
    // until then the ready page it leaves is the one on screen. A redirect
    // of that navigation leaves it still.
    if (m_loadInProgress ? m_documentReady : m_lastLoadShown) {
        m_leftReadyPage = true;
        m_readyUrl = m_page->url();
    }
    m_stopRequested = false;
    markNewLoad();
    if (replacesReadyPage && m_client)
        m_client->pageLoadStarted();
}

void WebEnginePageView::onDocumentReady(double load)
{
    if (!m_client || !m_loadInProgress || m_documentReady || load != double(m_load))
        return;
    m_documentReady = true;
    m_leftReadyPage = false;
    m_client->pageDocumentReady();
}

void WebEnginePageView::keepPageReady()
{
    m_leftReadyPage = false;
    m_documentReady = true;
    if (m_client)
        m_client->pageDocumentReady();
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
