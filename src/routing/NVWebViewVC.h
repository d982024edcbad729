#pragma once

#include "ui/NVRootViewController.h"

#include <QPointer>
#include <QString>
#include <QUrl>

#include "platform/WebView.h"

// One server page inside the app. A server page of the money flows ends with
// a tapped "mobile:" link, on which the page hands control back to the app by
// popping itself and the screen that opened it. Only such links on pages of
// the platform's own servers count, and only http(s) pages are loaded.
//
// A page that acts on the server (a payment, a card, a setting) may fail after
// the server took its request: the money may have moved while the answer was
// lost on its way. Such a failure leaves the outcome unknown, and the page
// says so and where to look (the screen named by outcomeRecords()), never
// that it failed; only a failure before anything was sent is a network error.
// Such a page waits for its answer no longer than an API call that acts on
// the server (moneyPageDeadline()): a page whose document has not arrived and
// become usable by then is stopped, and its outcome is unknown as well; one
// that is usable stays, however long its pictures or scripts take.
class NVWebViewVC : public NVRootViewController, public NVRootViewControllerDelegate
{
    Q_OBJECT
    Q_PROPERTY(QString url READ url WRITE setUrl)
    Q_PROPERTY(bool forbiddenGoBack READ forbiddenGoBack WRITE setForbiddenGoBack)
public:
    explicit NVWebViewVC(QObject *parent = nullptr);
    ~NVWebViewVC() override;

    QString url() const { return m_url; }
    void setUrl(const QString &url) { m_url = url; }
    // YES: the back button leaves the screen at once, whatever the page's history.
    bool forbiddenGoBack() const { return m_forbiddenGoBack; }
    void setForbiddenGoBack(bool forbidden) { m_forbiddenGoBack = forbidden; }
    WebView *webView() const { return m_webView; }
    bool actsOnServer() const { return m_actsOnServer; }
    void setActsOnServer(bool acts) { m_actsOnServer = acts; }
    // The title of the screen that shows the outcome ("投资记录"); empty: none to name.
    QString outcomeRecords() const { return m_outcomeRecords; }
    void setOutcomeRecords(const QString &title) { m_outcomeRecords = title; }

    // What a failed load says: "网络错误", or, for a page that acts on the
    // server and whose request may have reached it, that the outcome is
    // unknown (and where to look, when `outcomeRecords` names a screen).
    static QString failureText(int errorCode, bool actsOnServer, const QString &outcomeRecords);
    // Shows what a failed load of the view says, in the HUD and on the page
    // itself, which the failure left blank, until the next load; a cancelled
    // load gives way to the navigation that replaced it and says nothing. An
    // unknown outcome stays in the HUD as long as the longest message: the
    // person has to look it up before paying again.
    static void showLoadFailure(WebView *view, int errorCode, bool cancelled, bool actsOnServer,
                                const QString &outcomeRecords);
    // Seconds a page that acts on the server waits for its answer: the
    // deadline of the API's calls that act on the server.
    static double moneyPageDeadline();

    void goBackAction();
    // Loads the page again.
    void requestNow() override;

    // webView:shouldStartLoadWithRequest:navigationType: — the return-link rule.
    bool shouldStartLoad(const QUrl &url, bool linkClicked, bool isMainFrame);
    // Whether a page at this address comes from the platform's own servers.
    static bool isOwnServerPage(const QUrl &page);
    // Percent-encodes the text, also "!*'();:@&=+$,/?%#[]".
    static QString urlEncodedString(const QString &text);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void webViewDidStartLoad();
    void webViewDidFinishLoad();
    void didFailLoad(int errorCode, bool cancelled);
    void returnToApp(const QUrl &url);

    QString m_url;
    bool m_forbiddenGoBack = false;
    bool m_actsOnServer = false;
    QString m_outcomeRecords;
    // The page's "mobile:" link ended the flow: its outcome is known.
    bool m_returned = false;
    QPointer<WebView> m_webView;
};
