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
    QPointer<WebView> m_webView;
};
