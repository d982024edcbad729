#include "EngineWebView.h"

#include "Settings.h"
#include "TrustedCa.h"

#include <QDir>
#include <QLoggingCategory>
#include <QPluginLoader>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcWeb, "quorvel.web")

namespace {

struct PluginState {
    bool tried = false;
    WebEngine::Factory *factory = nullptr;
    QString error;
};

PluginState &plugin()
{
    static PluginState s;
    return s;
}

WebEngine::Factory *loadFactory()
{
    auto &s = plugin();
    if (s.tried)
        return s.factory;
    s.tried = true;
    // QPluginLoader adds the platform's prefix and suffix to the base name.
    const QString path = QDir(Settings::pluginDir()).filePath(QStringLiteral("quorvel_webengine"));
    // Never unloaded: the engine cannot be torn down and started again.
    auto *loader = new QPluginLoader(path);
    QObject *root = loader->instance();
    if (!root) {
        s.error = loader->errorString();
        qCWarning(lcWeb) << "web engine plug-in not loaded:" << s.error;
        return nullptr;
    }
    auto *factory = qobject_cast<WebEngine::Factory *>(root);
    if (!factory) {
        s.error = QStringLiteral("%1 is not the web engine plug-in").arg(loader->fileName());
        qCWarning(lcWeb) << s.error;
        return nullptr;
    }
    const QString initError = factory->initializationError();
    if (!initError.isEmpty()) {
        s.error = initError;
        qCWarning(lcWeb) << "web engine unusable:" << initError;
        return nullptr;
    }
    s.factory = factory;
    return factory;
}

} // namespace

EngineWebView *EngineWebView::create(QWidget *parent)
{
    WebEngine::Factory *factory = loadFactory();
    if (!factory)
        return nullptr;
    return new EngineWebView(parent, factory);
}

QString EngineWebView::loadError()
{
    return plugin().error;
}

EngineWebView::EngineWebView(QWidget *parent, WebEngine::Factory *factory)
    : WebView(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_page = factory->createPage(this, this);
    layout->addWidget(m_page->widget());
}

EngineWebView::~EngineWebView()
{
    // The page calls back into this object: it goes first.
    WebEngine::Page *page = m_page;
    m_page = nullptr;
    delete page;
}

void EngineWebView::load(const QUrl &url) { m_page->load(url); }
QUrl EngineWebView::url() const { return m_page->url(); }
QString EngineWebView::title() const { return m_page->title(); }
void EngineWebView::stop() { m_page->stop(); }
void EngineWebView::reload() { m_page->reload(); }
bool EngineWebView::canGoBack() const { return m_page->canGoBack(); }
void EngineWebView::goBack() { m_page->goBack(); }
void EngineWebView::runJavaScript(const QString &script) { m_page->runJavaScript(script); }

bool EngineWebView::pageNavigationRequested(const QUrl &url, int kind, bool isMainFrame)
{
    if (!m_page)
        return false;
    const auto type = (kind >= WebEngine::LinkClicked && kind <= WebEngine::Other) ? NavigationType(kind)
                                                                                   : NavigationType::Other;
    return decideNavigation(url, type, isMainFrame);
}

void EngineWebView::pageLoadStarted()
{
    if (m_page)
        reportStarted();
}

void EngineWebView::pageDocumentReady()
{
    if (!m_page)
        return;
    takeFreeKeyboardFocus();
    reportDocumentReady();
}

void EngineWebView::pageLoadSucceeded()
{
    if (!m_page)
        return;
    takeFreeKeyboardFocus();
    reportFinished();
}

void EngineWebView::takeFreeKeyboardFocus()
{
    // A page shown while no widget of the window has the keyboard (the
    // screen that opened it put its fields away) takes it, as a phone's web
    // page does: what a person types goes to the field the page focused.
    // A field of the app that has the keyboard keeps it.
    QWidget *window = this->window();
    if (!isVisible() || !window || window->focusWidget())
        return;
    m_page->widget()->setFocus(Qt::OtherFocusReason);
}

void EngineWebView::pageLoadFailed(int code, int domain, bool stopped)
{
    if (!m_page)
        return;
    // The server answered with an error status: its page is on screen.
    if (domain == WebEngine::HttpStatusCode && !stopped) {
        reportFinished();
        return;
    }
    const int error = stopped ? int(Cancelled) : errorCodeFor(code, domain);
    reportFailure(error, error == Cancelled);
}

void EngineWebView::pageTitleChanged(const QString &title)
{
    if (m_page)
        Q_EMIT titleChanged(title);
}

void EngineWebView::pageUrlChanged(const QUrl &url)
{
    if (m_page)
        Q_EMIT urlChanged(url);
}

bool EngineWebView::pageUntrustedCertificate(const QUrl &url, const QList<QByteArray> &derChain)
{
    const bool trusted = TrustedCa::vouchesFor(derChain, url.host(), Settings::caFile());
    if (!trusted)
        qCWarning(lcWeb) << "untrusted certificate refused for" << url.host();
    return trusted;
}

int EngineWebView::errorCodeFor(int engineCode, int domain)
{
    if (domain == WebEngine::CertificateError)
        return ServerCertificateUntrusted;
    switch (engineCode) {
    case -3:   // aborted
        return Cancelled;
    case -7:   // timed out
    case -118: // connection timed out
        return TimedOut;
    case -105: // name not resolved
    case -137: // name resolution failed
        return CannotFindHost;
    case -102: // connection refused
    case -104: // connection failed
    case -109: // address unreachable
        return CannotConnectToHost;
    case -100: // connection closed
    case -101: // connection reset
    case -324: // closed before any byte of the answer
    case -354: // closed before the whole body (Content-Length)
    case -355: // closed before the last chunk
    case -357: // closed inside the answer's head
        return NetworkConnectionLost;
    case -106: // internet disconnected
        return NotConnectedToInternet;
    case -300: // invalid URL
        return BadUrl;
    case -301: // disallowed scheme
    case -302: // unknown scheme
        return UnsupportedUrl;
    default:
        if (engineCode <= -200 && engineCode > -300)
            return ServerCertificateUntrusted;
        return UnknownError;
    }
}
