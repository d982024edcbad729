#include "WebEnginePlugin.h"

#include "WebEnginePageView.h"

#include <QApplication>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QtGui/private/qopenglcontext_p.h>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace {

const QByteArray kReturnScheme = QByteArrayLiteral("mobile");

// Registers the return-link scheme. Qt WebEngine takes schemes only until its
// engine starts, which is when the first profile or page is made; the app
// creates neither before this plug-in is loaded, so registering here, at load
// time, is early enough (QApplication may already exist: what matters is the
// engine, not the application object).
bool registerReturnScheme()
{
    if (QWebEngineUrlScheme::schemeByName(kReturnScheme).name() == kReturnScheme)
        return true;
    QWebEngineUrlScheme scheme(kReturnScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(scheme);
    return QWebEngineUrlScheme::schemeByName(kReturnScheme).name() == kReturnScheme;
}

// Return links never load anything: the page hands them to the app, which
// cancels them. The handler only makes the engine treat the scheme as one it
// may navigate to (without it, links to the scheme are blocked unseen).
class ReturnSchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob *job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

} // namespace

WebEnginePlugin::WebEnginePlugin()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        m_error = QStringLiteral("the web view needs a QApplication");
        return;
    }
    // The web view draws through Qt Quick. Drawn by its OpenGL renderer, the
    // first web page would make the app's window an OpenGL window, which the
    // window system does by destroying the window on screen and showing a
    // new one: the whole window goes black until the new one is painted.
    // Drawn by the software renderer, the page is painted into the window as
    // any widget is, and the engine composes in software, as it always did
    // where no OpenGL works; the platform's pages are plain forms that need
    // no GPU. It has to be chosen before the engine makes its first view.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
#if QT_CONFIG(opengl)
    // The engine looks at an OpenGL context shared with the GUI's and
    // crashes without one. The app does not make it at start-up (on machines
    // without a GPU it loads a software rasteriser, tens of megabytes and most
    // of a second, on every launch); it is made here, with the first web page,
    // the way QGuiApplication makes it when asked before it starts. Where no
    // OpenGL works (a headless machine) the context stays invalid and the
    // engine composes in software.
    if (!QOpenGLContext::globalShareContext()) {
        auto *context = new QOpenGLContext(QCoreApplication::instance());
        context->setFormat(QSurfaceFormat::defaultFormat());
        if (!context->create())
            qInfo("web engine: no OpenGL here, composing in software");
        qt_gl_set_global_share_context(context);
    }
#endif
    if (!registerReturnScheme())
        m_error = QStringLiteral("the \"mobile\" scheme could not be registered (the web engine started too early)");
}

QWebEngineProfile *WebEnginePlugin::profile()
{
    if (!m_profile) {
        // In memory only: the server pages are one-off signed forms, and
        // nothing of them should outlive the process on disk.
        m_profile = QWebEngineProfile::defaultProfile();
        if (!m_profile->isOffTheRecord())
            m_profile = new QWebEngineProfile(QCoreApplication::instance());
        m_profile->installUrlSchemeHandler(kReturnScheme, new ReturnSchemeHandler(m_profile));
        // A failed page stays blank and the app says what happened: the
        // engine's own error page is in English and its Reload button would
        // send a signed payment request again.
        m_profile->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    }
    return m_profile;
}

WebEngine::Page *WebEnginePlugin::createPage(QWidget *parent, WebEngine::PageClient *client)
{
    return new WebEnginePageView(profile(), client, parent);
}
