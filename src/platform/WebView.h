#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;

// The in-app web view. create() gives the real one, which lives in the
// quorvel_webengine plug-in (Qt WebEngine) loaded from Settings::pluginDir()
// on first use, or the test double installed with setFactoryForTests()
// (see RecordingWebView). When the plug-in cannot be loaded, create() gives a
// view that fails every load (engineError() says why).
//
// Signals: loadStarted() when a main-frame load begins; on success
// loadFinished(true); on failure loadFinished(false) and then
// loadFailed(errorCode, cancelled) with the platform's URL error codes.
// An HTTP error status still counts as a finished load: the page shows what
// the server sent.
//
// documentReady() comes between the two when the load's main-frame document
// has arrived and its DOM is ready: the page can be used, while what it loads
// after (pictures, scripts) may still be on its way.
//
// A view given a load deadline stops a main-frame load whose document is not
// ready that long after its start and reports it as failed with TimedOut;
// whatever the engine reports of that load afterwards is dropped. A load
// whose document was ready in time is not stopped for what it loads after:
// it ends when the engine says so. The deadline runs on the app's clock
// (MainQueue).
class WebView : public QWidget
{
    Q_OBJECT
public:
    enum class NavigationType { LinkClicked, Typed, FormSubmitted, BackForward, Reload, Redirect, Other };
    Q_ENUM(NavigationType)
    // The platform's URL error codes.
    enum ErrorCode {
        UnknownError = -1,
        Cancelled = -999,
        BadUrl = -1000,
        TimedOut = -1001,
        UnsupportedUrl = -1002,
        CannotFindHost = -1003,
        CannotConnectToHost = -1004,
        NetworkConnectionLost = -1005,
        NotConnectedToInternet = -1009,
        ServerCertificateUntrusted = -1202,
    };
    Q_ENUM(ErrorCode)

    // The scheme of the server pages' return links ("mobile:..."). Such a
    // navigation is reported to navigationPolicy and then always cancelled.
    static QString returnScheme() { return QStringLiteral("mobile"); }

    using NavigationPolicy = std::function<bool(const QUrl &url, bool isMainFrame)>;
    using Factory = std::function<WebView *(QWidget *parent)>;

    static WebView *create(QWidget *parent = nullptr);
    // Tests: every create() uses the factory; an empty factory restores the real view.
    static void setFactoryForTests(Factory factory);
    // Why the real engine is not available; empty when it loaded (or was not needed yet).
    static QString engineError();
    // Whether the request of a load that failed with this code may have
    // reached the server. Only a failure before anything was sent (no such
    // host, no connection, no network, a refused certificate, an address the
    // view cannot load) proves that it did not; a connection lost, a time-out
    // or an error of no known kind may have come after the server took it.
    static bool mayHaveReachedServer(int errorCode);

    QWidget *widget() { return this; }

    virtual void load(const QUrl &url) = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    virtual void stop() = 0;
    virtual void reload() = 0;
    virtual bool canGoBack() const = 0;
    virtual void goBack() = 0;

    // Seconds from a main-frame load's start to its stop unless its document
    // is ready by then (see above); 0, the default, leaves loads to the
    // engine's own limits.
    void setLoadDeadline(double seconds) { m_loadDeadline = seconds > 0 ? seconds : 0; }
    double loadDeadline() const { return m_loadDeadline; }

    // Shows the text on the view, in place of the page, until the next load
    // starts (a failed load leaves the page blank); an empty text removes it.
    // Plain text, never markup.
    void showMessage(const QString &text);
    QString message() const;

    // Asked before every navigation (also loads started with load()); return
    // false to cancel. Unset: everything but return links is allowed.
    NavigationPolicy navigationPolicy;
    // Inside navigationPolicy: how the navigation being decided came about.
    NavigationType navigationType() const { return m_pendingType; }

Q_SIGNALS:
    void loadStarted();
    void documentReady();
    void loadFinished(bool ok);
    void loadFailed(int errorCode, bool cancelled);
    void titleChanged(const QString &title);
    void urlChanged(const QUrl &url);

protected:
    explicit WebView(QWidget *parent = nullptr);
    // Asks the policy; return links are refused whatever it answers.
    bool decideNavigation(const QUrl &url, NavigationType type, bool isMainFrame);
    // What the views report of a main-frame load, always through these, so
    // that the deadline sees every start and end.
    // loadStarted(); the deadline starts.
    void reportStarted();
    // documentReady() for the load under way; the deadline no longer stops it.
    void reportDocumentReady();
    // loadFinished(true).
    void reportFinished();
    // loadFinished(false) followed by loadFailed().
    void reportFailure(int errorCode, bool cancelled);

    void resizeEvent(QResizeEvent *event) override;

private:
    void deadlinePassed(quint64 load);

    NavigationType m_pendingType = NavigationType::Other;
    double m_loadDeadline = 0;
    // Counts the loads started, so that a deadline fires for its own load only.
    quint64 m_load = 0;
    bool m_loading = false;
    // The current load's document is ready: the deadline leaves it alone.
    bool m_documentReady = false;
    // The deadline ended the current load: the engine's own end of it is not reported.
    bool m_endedByDeadline = false;
    QPointer<QLabel> m_message;
};
