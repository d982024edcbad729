#include "WebView.h"

#include "EngineWebView.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

WebView::Factory &testFactory()
{
    static WebView::Factory factory;
    return factory;
}

// Stands in when the engine plug-in is missing: says so and fails every load.
class UnavailableWebView : public WebView
{
public:
    UnavailableWebView(QWidget *parent, const QString &reason)
        : WebView(parent)
    {
        auto *layout = new QVBoxLayout(this);
        auto *label = new QLabel(QStringLiteral("无法显示网页"), this);
        label->setAlignment(Qt::AlignCenter);
        label->setToolTip(reason);
        layout->addWidget(label);
    }
    void load(const QUrl &url) override
    {
        m_url = url;
        QMetaObject::invokeMethod(this, [this] { reportFailure(UnsupportedUrl, false); }, Qt::QueuedConnection);
    }
    QUrl url() const override { return m_url; }
    QString title() const override { return {}; }
    void stop() override {}
    void reload() override { load(m_url); }
    bool canGoBack() const override { return false; }
    void goBack() override {}

private:
    QUrl m_url;
};

} // namespace

WebView::WebView(QWidget *parent)
    : QWidget(parent)
{
}

WebView *WebView::create(QWidget *parent)
{
    if (const Factory &factory = testFactory())
        return factory(parent);
    if (WebView *real = EngineWebView::create(parent))
        return real;
    return new UnavailableWebView(parent, EngineWebView::loadError());
}

void WebView::setFactoryForTests(Factory factory)
{
    testFactory() = std::move(factory);
}

QString WebView::engineError()
{
    return EngineWebView::loadError();
}

bool WebView::mayHaveReachedServer(int errorCode)
{
    switch (errorCode) {
    case BadUrl:
    case UnsupportedUrl:
    case CannotFindHost:
    case CannotConnectToHost:
    case NotConnectedToInternet:
    case ServerCertificateUntrusted:
        return false;
    default:
        return true;
    }
}

bool WebView::decideNavigation(const QUrl &url, NavigationType type, bool isMainFrame)
{
    const NavigationType previous = m_pendingType;
    m_pendingType = type;
    bool allowed = true;
    if (navigationPolicy) {
        // The policy may close the screen that owns this view: keep the
        // function alive while it runs and do not touch a deleted view.
        QPointer<WebView> self(this);
        const NavigationPolicy policy = navigationPolicy;
        allowed = policy(url, isMainFrame);
        if (!self)
            return false;
    }
    m_pendingType = previous;
    if (url.scheme().compare(returnScheme(), Qt::CaseInsensitive) == 0)
        return false;
    return allowed;
}

void WebView::reportFailure(int errorCode, bool cancelled)
{
    Q_EMIT loadFinished(false);
    Q_EMIT loadFailed(errorCode, cancelled);
}
