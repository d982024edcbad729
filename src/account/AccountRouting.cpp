/*
 * Opens access screens and web pages on the navigation stack of the screen that asks. pushScene
 * and pushUserInfoScene share one helper that instantiates a storyboard scene, configures it and
 * pushes it animated. openWebPage hands off to the opener stored by setWebPageOpener, and pushes a
 * BareWebPage when none is set.
 */
#include "AccountRouting.h"

#include "platform/NavigationController.h"
#include "platform/Storyboard.h"
#include "platform/ViewController.h"
#include "platform/WebView.h"

#include <QUrl>
#include <QVBoxLayout>

namespace AccountRouting {
namespace {

WebPageOpener &opener()
{
    // Empty until setWebPageOpener is called, and an empty function tests false in openWebPage.
    static WebPageOpener fn;
    return fn;
}

// A plain page with the web view, for runs without the shell.
class BareWebPage : public ViewController
{
    Q_OBJECT
public:
    BareWebPage(const QString &url, const QString &title) : m_url(url) { setTitle(title); }

protected:
    void viewDidLoad() override
    {
        auto *layout = new QVBoxLayout(view());
        layout->setContentsMargins(0, 0, 0, 0);
        WebView *web = WebView::create(view());
        web->setObjectName(QStringLiteral("webView"));
        layout->addWidget(web->widget());
        web->load(QUrl(m_url));
    }

private:
    QString m_url;
};

} // namespace

namespace {

ViewController *push(ViewController *from, const QString &storyboard, const QString &identifier, bool hidesTabBar,
                     const std::function<void(ViewController *)> &configure)
{
    // With no screen, no stack or no such scene, nothing is pushed and nullptr is returned;
    // configure runs before the push.
    NavigationController *navigation = from ? from->navigationController() : nullptr;
    if (!navigation)
        return nullptr;
    ViewController *next = Storyboard::instantiate(storyboard, identifier);
    if (!next)
        return nullptr;
    next->setHidesBottomBarWhenPushed(hidesTabBar);
    if (configure)
        configure(next);
    navigation->push(next, true);
    return next;
}

} // namespace

ViewController *pushScene(ViewController *from, const QString &identifier,
                          const std::function<void(ViewController *)> &configure)
{
    return push(from, kStoryboard, identifier, true, configure);
}

ViewController *pushUserInfoScene(ViewController *from, const QString &identifier, const QString &title,
                                  TabBar tabBar)
{
    return push(from, kUserInfoStoryboard, identifier, tabBar == TabBar::Hidden,
                [&title](ViewController *next) {
                    if (!title.isEmpty())
                        next->setTitle(title);
                });
}

void setWebPageOpener(WebPageOpener fn) { opener() = std::move(fn); }

void openWebPage(ViewController *from, const QString &url, const QString &title, WebPage kind)
{
    if (opener()) {
        opener()(from, url, title, kind);
        return;
    }
    // With no opener and no stack, nothing opens; the bare page ignores kind.
    if (NavigationController *navigation = from ? from->navigationController() : nullptr) {
        auto *page = new BareWebPage(url, title);
        page->setHidesBottomBarWhenPushed(true);
        navigation->push(page, true);
    }
}

} // namespace AccountRouting

#include "AccountRouting.moc"
