/*
 * Hosts a server web page under a back button and a spinner, and filters what it may load.
 * viewDidLoad builds the view, connects load start, document-ready, finish and failure, and loads
 * m_url only when it is an http(s) address with a host. shouldStartLoad allows return links only
 * when tapped on a page whose scheme, host and port match the production or image server, and then
 * returnToApp pops back. Load failures go through showLoadFailure. failureText reports an unknown
 * outcome instead of a network error when the page acts on the server and the request may have
 * arrived.
 */
#include "NVWebViewVC.h"

#include "core/NvAppLogger.h"
#include "core/NvAppService.h"
#include "core/NvLogMask.h"
#include "core/UIImage_UIImageExtras.h"
#include "platform/BarButtonItem.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/WebView.h"
#include "ui/UiImage.h"

#include <QWidget>

namespace {

bool isWebScheme(const QUrl &url)
{
    // Lower-cased, so "HTTPS" counts as a web scheme as well.
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool sameServer(const QUrl &page, const QString &server)
{
    const QUrl base(server);
    // An unset or malformed server setting matches no page.
    if (!base.isValid() || base.host().isEmpty() || !isWebScheme(base))
        return false;
    auto port = [](const QUrl &u) { return u.port(u.scheme().toLower() == QLatin1String("https") ? 443 : 80); };
    return page.host().compare(base.host(), Qt::CaseInsensitive) == 0 && port(page) == port(base) &&
           page.scheme().toLower() == base.scheme().toLower();
}

} // namespace

NVWebViewVC::NVWebViewVC(QObject *parent) : NVRootViewController(parent) {}

NVWebViewVC::~NVWebViewVC() = default;

void NVWebViewVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();

    // The 8 x 15 arrow where every other screen has its back arrow (15 points
    // in, centred on the title), with a finger-sized area around it.
    auto *back = new Button;
    back->setObjectName(QStringLiteral("webBackButton"));
    back->setFixedSize(30, 30);
    back->setImage(QPixmap::fromImage(
        UIImageExtras::TransformtoSize(UiImage::named(QStringLiteral("backBtn")), QSizeF(8, 15))));
    // Goes through goBackAction, which walks the page's own history before leaving the screen.
    connect(back, &Button::touchUpInside, this, &NVWebViewVC::goBackAction);
    navigationItem()->setLeftItem(new BarButtonItem(back));

    m_webView = WebView::create(view());
    m_webView->setObjectName(QStringLiteral("webView"));
    m_webView->setGeometry(view()->rect());
    m_webView->navigationPolicy = [this](const QUrl &url, bool isMainFrame) {
        const bool linkClicked = m_webView && m_webView->navigationType() == WebView::NavigationType::LinkClicked;
        return shouldStartLoad(url, linkClicked, isMainFrame);
    };
    connect(m_webView, &WebView::loadStarted, this, &NVWebViewVC::webViewDidStartLoad);
    // The page can be used once its document is ready: no spinner over it
    // while a picture or a script is still on its way.
    connect(m_webView, &WebView::documentReady, this, &NVWebViewVC::webViewDidFinishLoad);
    // A failed finish does nothing here; the failure arrives through loadFailed and didFailLoad.
    connect(m_webView, &WebView::loadFinished, this, [this](bool ok) {
        if (ok)
            webViewDidFinishLoad();
    });
    connect(m_webView, &WebView::loadFailed, this, &NVWebViewVC::didFailLoad);
    // Must be set before load() below so that it covers the first request.
    if (m_actsOnServer)
        m_webView->setLoadDeadline(moneyPageDeadline());
    m_webView->show();

    // StrictMode rejects a malformed string, and the validity check below catches it.
    const QUrl address(m_url, QUrl::StrictMode);
    // An address a server gave: only what the line keeps of it is masked.
    NvAppLogger::sharedInstance().traceWithFormat(
        QStringLiteral("webview'url: = %1").arg(NvLogMask::maskedUrlForLine(m_url, NvAppService::kMaximumLoggedCharacters)),
        NvAppLogger::Masked::Yes);
    if (!address.isValid() || !isWebScheme(address) || address.host().isEmpty()) {
        qWarning("NVWebViewVC: not an http(s) address, nothing loaded");
        return;
    }
    m_webView->load(address);
}

void NVWebViewVC::viewDidLayoutSubviews()
{
    NVRootViewController::viewDidLayoutSubviews();
    if (m_webView)
        m_webView->setGeometry(view()->rect());
}

void NVWebViewVC::viewWillAppear(bool animated)
{
    NVRootViewController::viewWillAppear(animated);
    // Clears any spinner left by this page or by the screen beneath on both appear and disappear.
    Hud::hide();
}

void NVWebViewVC::viewWillDisappear(bool animated)
{
    NVRootViewController::viewWillDisappear(animated);
    Hud::hide();
}

bool NVWebViewVC::isOwnServerPage(const QUrl &page)
{
    // Rejects non-web schemes and host-less addresses before any server is compared.
    if (!isWebScheme(page) || page.host().isEmpty())
        return false;
    const NvAppService &service = NvAppService::sharedInstance();
    return sameServer(page, service.productionServer()) || sameServer(page, service.imageServer());
}

bool NVWebViewVC::shouldStartLoad(const QUrl &url, bool linkClicked, bool isMainFrame)
{
    if (url.scheme() == WebView::returnScheme()) {
        // A return link counts only when the user tapped it on one of our own pages.
        if (linkClicked && m_webView && isOwnServerPage(m_webView->url()))
            returnToApp(url);
        else
            qWarning("NVWebViewVC: return link ignored (not tapped on the platform's own page)");
        return true; // the web view never follows it
    }
    // Only main-frame loads are filtered: frames inside the page may use any scheme, and "about:"
    // (for example about:blank) stays allowed.
    if (isMainFrame && !isWebScheme(url) && url.scheme() != QLatin1String("about")) {
        qWarning("NVWebViewVC: refused a page that is not http(s): %s", qPrintable(url.scheme()));
        return false;
    }
    return true;
}

void NVWebViewVC::returnToApp(const QUrl &url)
{
    qInfo("NVWebViewVC: return link %s",
          qPrintable(NvLogMask::maskedUrlForLine(url.toString(), NvAppService::kMaximumLoggedCharacters)));
    // Set first, so failures caused by the pop that follows are not reported.
    m_returned = true;
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    const QList<ViewController *> stack = nav->viewControllers();
    const int n = int(stack.size());
    // Example: with the stack [root, opener, web], n is 3, so the pop goes to stack[0] and removes
    // both the web page and its opener. With [root, A, opener, web] it goes to A.
    if (n >= 3)
        nav->popTo(stack.at(n - 3), true);
    else
        nav->popToRoot(true);
}

void NVWebViewVC::goBackAction()
{
    // With forbiddenGoBack set, the first tap always leaves the screen, whatever the page's
    // history.
    if (m_webView && m_webView->canGoBack() && !m_forbiddenGoBack) {
        m_webView->goBack();
        return;
    }
    if (NavigationController *nav = navigationController())
        nav->pop(true);
}

void NVWebViewVC::requestNow()
{
    const QUrl address(m_url, QUrl::StrictMode);
    // Reloads the stored m_url rather than the page currently shown.
    if (m_webView && address.isValid() && isWebScheme(address))
        m_webView->load(address);
}

void NVWebViewVC::webViewDidStartLoad() { Hud::showSpinner(); }

void NVWebViewVC::webViewDidFinishLoad() { Hud::hide(); }

void NVWebViewVC::didFailLoad(int errorCode, bool cancelled)
{
    // Once a return link has ended the flow, failures of the page are no longer reported.
    if (m_returned)
        return;
    showLoadFailure(m_webView, errorCode, cancelled, m_actsOnServer, m_outcomeRecords);
}

QString NVWebViewVC::failureText(int errorCode, bool actsOnServer, const QString &outcomeRecords)
{
    // Example: an unknown outcome requires both actsOnServer and an error that may have reached
    // the server; otherwise the text is the network error. With records "投资记录", the text then
    // names that screen.
    if (!actsOnServer || !WebView::mayHaveReachedServer(errorCode))
        return QStringLiteral("网络错误");
    if (outcomeRecords.isEmpty())
        return QStringLiteral("结果未知，请稍后查看");
    return QStringLiteral("结果未知，请在%1中查看").arg(outcomeRecords);
}

void NVWebViewVC::showLoadFailure(WebView *view, int errorCode, bool cancelled, bool actsOnServer,
                                  const QString &outcomeRecords)
{
    // Either sign of cancellation is enough to stay silent.
    if (cancelled || errorCode == WebView::Cancelled)
        return;
    const QString text = failureText(errorCode, actsOnServer, outcomeRecords);
    if (view)
        view->showMessage(text);
    // The same test as in failureText: a plain error, shown in the HUD, ends here.
    if (!actsOnServer || !WebView::mayHaveReachedServer(errorCode)) {
        Hud::showError(text);
        return;
    }
    qWarning("NVWebViewVC: the page failed (%d) after its request may have reached the server: outcome unknown",
             errorCode);
    // The page shows the words too (when it is in view).
    Hud::showLastingInfo(text, view ? view->findChild<QWidget *>(QStringLiteral("webViewMessage")) : nullptr);
}

double NVWebViewVC::moneyPageDeadline()
{
    // A page of the money flows is sent as such a call would be: it may pay.
    return NvAppService::sharedInstance().deadlineMs(NvAppService::Kind::Post) / 1000.0;
}

QString NVWebViewVC::urlEncodedString(const QString &text)
{
    // The first set is left unescaped and the second is always escaped. So "a b&c" becomes
    // "a%20b%26c", and "~" stays as it is.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArray("-._~"), QByteArray("!*'();:@&=+$,/?%#[]")));
}
