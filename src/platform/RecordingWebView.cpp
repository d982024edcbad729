/*
 * Every navigation, whether from load(), reload(), goBack() or a simulated page action, is put to
 * decideNavigation() and logged with its answer. An allowed main-frame navigation updates the URL
 * and back list, then calls reportStarted(). A file-level QPointer remembers the latest
 * constructed double and becomes null when that view is destroyed.
 */
#include "RecordingWebView.h"

namespace {

QPointer<RecordingWebView> &lastCreated()
{
    static QPointer<RecordingWebView> view;
    return view;
}

} // namespace

RecordingWebView::RecordingWebView(QWidget *parent)
    : WebView(parent)
{
    setObjectName(QStringLiteral("recordingWebView"));
    lastCreated() = this;
}

RecordingWebView::~RecordingWebView() = default;

void RecordingWebView::install()
{
    WebView::setFactoryForTests([](QWidget *parent) -> WebView * { return new RecordingWebView(parent); });
}

void RecordingWebView::uninstall()
{
    WebView::setFactoryForTests({});
    lastCreated() = nullptr;
}

RecordingWebView *RecordingWebView::last()
{
    return lastCreated().data();
}

bool RecordingWebView::navigate(const QUrl &url, NavigationType type, bool isMainFrame, bool pushHistory)
{
    // The policy handler may delete this view; the guard lets each later step bail out instead of
    // touching freed members.
    QPointer<RecordingWebView> self(this);
    const bool allowed = decideNavigation(url, type, isMainFrame);
    if (!self)
        return allowed;
    m_decisions.append({url, type, isMainFrame, allowed});
    // Blocked or subframe navigations are only recorded; they never change the URL or history, and
    // they start no load.
    if (!allowed || !isMainFrame)
        return allowed;
    if (pushHistory && m_url.isValid())
        m_back.append(m_url);
    const bool changed = m_url != url;
    m_url = url;
    if (changed)
        Q_EMIT urlChanged(url);
    // A urlChanged slot may also delete the view, so self is checked again.
    if (self)
        reportStarted();
    return allowed;
}

void RecordingWebView::load(const QUrl &url)
{
    m_loads.append(url);
    navigate(url, NavigationType::Typed, true, true);
}

void RecordingWebView::stop()
{
    ++m_stops;
}

void RecordingWebView::reload()
{
    ++m_reloads;
    if (m_url.isValid())
        navigate(m_url, NavigationType::Reload, true, false);
}

void RecordingWebView::goBack()
{
    ++m_goBacks;
    if (m_back.isEmpty())
        return;
    const QUrl previous = m_back.last();
    QPointer<RecordingWebView> self(this);
    const bool allowed = decideNavigation(previous, NavigationType::BackForward, true);
    if (!self)
        return;
    m_decisions.append({previous, NavigationType::BackForward, true, allowed});
    if (allowed) {
        // The entry leaves the back list only when the policy allows it, so a blocked back keeps
        // canGoBack() as it was; urlChanged is emitted even if the URL is unchanged.
        m_back.removeLast();
        m_url = previous;
        Q_EMIT urlChanged(previous);
        if (self)
            reportStarted();
    }
}

bool RecordingWebView::simulateNavigation(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // Reloads and redirects replace the current page without pushing it onto the back list; every
    // other type pushes.
    return navigate(url, type, isMainFrame, type != NavigationType::Reload && type != NavigationType::Redirect);
}

void RecordingWebView::simulateDocumentReady()
{
    reportDocumentReady();
}

void RecordingWebView::simulateLoadFinished()
{
    reportFinished();
}

void RecordingWebView::simulateLoadFailed(int errorCode, bool cancelled)
{
    reportFailure(errorCode, cancelled);
}

void RecordingWebView::simulateTitle(const QString &title)
{
    m_title = title;
    Q_EMIT titleChanged(title);
}
