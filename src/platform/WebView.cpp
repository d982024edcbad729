/*
 * Picks the concrete view and keeps the deadline bookkeeping shared by every view. create() asks
 * the test factory first, then the engine plug-in, and falls back to a view that fails each load.
 * Subclasses report each main-frame load through the report* methods, which update m_load,
 * m_loading, m_documentReady and m_endedByDeadline. deadlinePassed() reads those fields to decide
 * whether to stop the load. decideNavigation() wraps the navigation policy and enforces the
 * refusal of return links.
 */
#include "WebView.h"

#include "EngineWebView.h"
#include "Label.h"
#include "MainQueue.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// A function-local static that holds an empty function until setFactoryForTests() fills it.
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
        // Queued, so loadFailed arrives on a later event-loop turn, after load() has returned.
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
    // An empty std::function tests false, so without a test factory the real engine is tried.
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

// Anything not listed counts as possibly sent. For example, TimedOut (-1001) falls to the default
// and gives true.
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
    // Saved and restored so that navigationType() gives this type only while the policy runs. A
    // nested call restores the outer type.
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
    // Checked after the policy, so the policy still sees return links, but they are refused
    // whatever it answered.
    if (url.scheme().compare(returnScheme(), Qt::CaseInsensitive) == 0)
        return false;
    return allowed;
}

void WebView::reportStarted()
{
    // The deadline captures this number. If load 3 schedules its deadline and load 4 starts first,
    // m_load is 4 when the timer fires, and deadlinePassed(3) returns without acting.
    const quint64 load = ++m_load;
    m_loading = true;
    m_documentReady = false;
    m_endedByDeadline = false;
    showMessage({});
    if (m_loadDeadline > 0)
        MainQueue::after(m_loadDeadline, this, [this, load] { deadlinePassed(load); });
    Q_EMIT loadStarted();
}

void WebView::reportDocumentReady()
{
    // Once per load, and only while a load is under way.
    if (!m_loading || m_documentReady)
        return;
    m_documentReady = true;
    Q_EMIT documentReady();
}

void WebView::reportFinished()
{
    // The deadline already reported this load. The flag stays set until the next reportStarted()
    // clears it.
    if (m_endedByDeadline)
        return;
    m_loading = false;
    Q_EMIT loadFinished(true);
}

void WebView::reportFailure(int errorCode, bool cancelled)
{
    if (m_endedByDeadline)
        return;
    m_loading = false;
    Q_EMIT loadFinished(false);
    Q_EMIT loadFailed(errorCode, cancelled);
}

void WebView::deadlinePassed(quint64 load)
{
    // A page that can be used is not taken away for a picture or a script
    // that is slow to come.
    if (load != m_load || !m_loading || m_documentReady)
        return;
    qWarning("WebView: the page did not load within %.0f s: stopped", m_loadDeadline);
    // The engine's report of the stop (a cancelled load) is not this load's
    // end for the app: the deadline is, and it is reported once.
    m_endedByDeadline = true;
    m_loading = false;
    QPointer<WebView> self(this);
    // stop() may report a cancel synchronously, which m_endedByDeadline drops. It may also delete
    // the view, so self is checked after each step.
    stop();
    if (!self)
        return;
    Q_EMIT loadFinished(false);
    if (self)
        Q_EMIT loadFailed(TimedOut, false);
}

void WebView::showMessage(const QString &text)
{
    if (text.isEmpty()) {
        if (m_message)
            m_message->hide();
        return;
    }
    if (!m_message) {
        m_message = new Label::WrappingLabel(this);
        m_message->setObjectName(QStringLiteral("webViewMessage"));
        m_message->setTextFormat(Qt::PlainText);
        m_message->setWordWrap(true);
        m_message->setAlignment(Qt::AlignCenter);
        m_message->setContentsMargins(24, 24, 24, 24);
        // Over whatever the engine left of the page.
        m_message->setAutoFillBackground(true);
        QPalette palette = m_message->palette();
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, QColor(0x66, 0x66, 0x66));
        m_message->setPalette(palette);
        QFont font = m_message->font();
        font.setPixelSize(15);
        m_message->setFont(font);
    }
    m_message->setText(text);
    // Covers the whole view; resizeEvent() keeps it that way.
    m_message->setGeometry(rect());
    m_message->raise();
    m_message->show();
}

QString WebView::message() const
{
    // A hidden message reads as empty, as after showMessage({}).
    return m_message && !m_message->isHidden() ? m_message->text() : QString();
}

void WebView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_message)
        m_message->setGeometry(rect());
}
