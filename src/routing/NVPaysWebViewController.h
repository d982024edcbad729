#pragma once

#include "platform/ViewController.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

class WebView;

// The payment channel's own web page: loads the signed page of `apiUrl` with
// `parma`; a tapped "mobile:" link on one of the platform's pages ends it:
// its query's pairs are posted as "WEB_RESULT" (when "resCode" is given),
// "resMsg" is shown in the "提醒" alert, and the stack pops to its root. A
// failed load before that, or one that outlives the money pages' deadline
// (NVWebViewVC::moneyPageDeadline), leaves the payment's outcome unknown (see
// NVWebViewVC::failureText).
class NVPaysWebViewController : public ViewController
{
    Q_OBJECT
public:
    explicit NVPaysWebViewController(QObject *parent = nullptr);

    QVariantMap parma;
    QString apiUrl;
    WebView *webView() const { return m_webView; }

    // webView:shouldStartLoadWithRequest:navigationType:
    bool shouldStartLoad(const QUrl &url, bool linkClicked);
    // The pairs after the first "?", split at "&" and "=", not decoded; a later key wins.
    static QVariantMap resultPairs(const QString &url);

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    QPointer<WebView> m_webView;
    bool m_returned = false;
};
