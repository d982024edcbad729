/*
 * Shows a payment channel's page in a web view that fills the screen, and turns a tapped return
 * link into the end of the flow. viewDidLoad builds the view, installs the navigation policy and
 * starts the load. The policy sends every request through shouldStartLoad, which splits the return
 * link's query with resultPairs, posts and shows the result, and pops the stack. m_returned, set
 * there, keeps a later load failure from showing a message.
 */
#include "NVPaysWebViewController.h"

#include "NVWebViewVC.h"
#include "core/NvAppService.h"
#include "core/NvLogMask.h"
#include "platform/AlertController.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/WebView.h"

NVPaysWebViewController::NVPaysWebViewController(QObject *parent) : ViewController(parent) {}

void NVPaysWebViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_webView = WebView::create(view());
    m_webView->setObjectName(QStringLiteral("webView"));
    m_webView->setGeometry(view()->rect());
    // The second argument (main frame or not) is ignored; the policy checks m_webView because the
    // QPointer may already be null.
    m_webView->navigationPolicy = [this](const QUrl &url, bool) {
        const bool linkClicked = m_webView && m_webView->navigationType() == WebView::NavigationType::LinkClicked;
        return shouldStartLoad(url, linkClicked);
    };
    connect(m_webView, &WebView::loadFailed, this, [this](int errorCode, bool cancelled) {
        // Passes true for actsOnServer, so a failure that may have reached the server reports the
        // outcome as unknown, with no records screen named.
        if (!m_returned)
            NVWebViewVC::showLoadFailure(m_webView, errorCode, cancelled, true, {});
    });
    // Applied unconditionally here, unlike NVWebViewVC, which sets the deadline only when
    // actsOnServer is on.
    m_webView->setLoadDeadline(NVWebViewVC::moneyPageDeadline());
    m_webView->load(QUrl(NvAppService::sharedInstance().urlForWebView(apiUrl, parma)));
    m_webView->show();
}

void NVPaysWebViewController::viewDidLayoutSubviews()
{
    ViewController::viewDidLayoutSubviews();
    if (m_webView)
        m_webView->setGeometry(view()->rect());
}

QVariantMap NVPaysWebViewController::resultPairs(const QString &url)
{
    QVariantMap pairs;
    const qsizetype mark = url.indexOf(QLatin1Char('?'));
    if (mark < 0)
        return pairs;
    // Example: "x?resCode=0&resMsg=ok&&flag" yields {resCode: "0", resMsg: "ok"}. The empty piece
    // is skipped by SkipEmptyParts and "flag" by the size check. "a=b=c" keeps only "b", and
    // "resCode=" stores an empty value.
    for (const QString &pair : url.mid(mark + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const QStringList parts = pair.split(QLatin1Char('='));
        if (parts.size() < 2)
            continue; // a pair without a value carries nothing
        pairs.insert(parts.at(0), parts.at(1));
    }
    return pairs;
}

bool NVPaysWebViewController::shouldStartLoad(const QUrl &url, bool linkClicked)
{
    // Any other scheme, or a return link that was not tapped, loads as usual.
    if (url.scheme() != WebView::returnScheme() || !linkClicked)
        return true;
    // The outcome counts only when tapped on the platform's own page.
    if (!m_webView || !NVWebViewVC::isOwnServerPage(m_webView->url())) {
        qWarning("NVPaysWebViewController: return link ignored (not on the platform's own page)");
        return true;
    }
    // Set before the alert and the pop, so a failure the pop causes is not reported.
    m_returned = true;
    // The fully encoded form keeps "%" escapes intact, so the values in the pairs stay
    // percent-encoded.
    const QString text = url.toString(QUrl::FullyEncoded);
    qInfo("NVPaysWebViewController: %s",
          qPrintable(NvLogMask::maskedUrlForLine(text, NvAppService::kMaximumLoggedCharacters)));
    const QVariantMap pairs = resultPairs(text);
    // Only a non-empty "resCode" is posted; the alert appears either way, with an empty message
    // when "resMsg" is missing.
    if (!pairs.value(QStringLiteral("resCode")).toString().isEmpty())
        NotificationCenter::defaultCenter().post(QStringLiteral("WEB_RESULT"), QVariant::fromValue<QObject *>(this), pairs);
    auto *alert = new AlertController(QStringLiteral("提醒"), pairs.value(QStringLiteral("resMsg")).toString());
    alert->addAction(QStringLiteral("确定"));
    alert->present();
    if (NavigationController *nav = navigationController())
        nav->popToRoot(true);
    return true;
}
