/*
 * Carries out every route along one path: find the caller's navigation controller, build or
 * instantiate the destination, apply the title and properties, choose the tab bar, and push with
 * animation. pushScene takes scenes from a storyboard, while pushBuilt, pushWebPage and
 * pushPayPage push screens created in code. pushBuilt deletes a destination it cannot push.
 * presentLogin wraps the login storyboard's first scene in a navigation stack when needed and
 * presents it modally.
 */
#include "ShellRouting.h"

#include "NVWebViewVC.h"
#include "platform/NavigationController.h"
#include "platform/Storyboard.h"
#include "platform/ViewController.h"
#include "ui/CustomNavigationVC.h"

namespace ShellRouting {

namespace {

void applyAndPush(NavigationController *nav, ViewController *destination, const QString &title,
                  const Properties &properties, TabBar tabBar)
{
    // A default-constructed title is null and leaves the destination's title unchanged, while an
    // empty but non-null one clears it.
    if (!title.isNull())
        destination->setTitle(title);
    for (const auto &[name, value] : properties) {
        // QObject::setProperty also returns false when it creates a dynamic property for an
        // undeclared name. The index check therefore limits the warning to declared properties
        // that refused the value.
        if (!destination->setProperty(name, value) &&
            destination->metaObject()->indexOfProperty(name) >= 0)
            qWarning("router: %s refused the value for %s", destination->metaObject()->className(), name);
    }
    // Shown leaves the destination's own setting untouched rather than clearing it.
    if (tabBar == TabBar::Hidden)
        destination->setHidesBottomBarWhenPushed(true);
    nav->push(destination, true);
}

NVWebViewVC *webPage(const QString &url, const QString &title, bool forbiddenGoBack)
{
    auto *page = new NVWebViewVC;
    // Title first, then the properties, as for the storyboard scenes.
    page->setTitle(title);
    page->setForbiddenGoBack(forbiddenGoBack);
    page->setUrl(url);
    return page;
}

} // namespace

ViewController *pushScene(ViewController *from, const QString &storyboard, const QString &scene, const QString &title,
                          const Properties &properties, TabBar tabBar)
{
    // A caller that is null or on no stack shows nothing.
    NavigationController *nav = from ? from->navigationController() : nullptr;
    if (!nav)
        return nullptr;
    // An unknown scene name yields null and nothing is pushed.
    ViewController *destination = Storyboard::instantiate(storyboard, scene);
    if (!destination)
        return nullptr;
    applyAndPush(nav, destination, title, properties, tabBar);
    return destination;
}

ViewController *pushBuilt(ViewController *from, ViewController *destination, const QString &title, TabBar tabBar)
{
    NavigationController *nav = from ? from->navigationController() : nullptr;
    if (!nav || !destination) {
        // pushBuilt owns the destination, so a screen it cannot push is freed here; deleting a
        // null pointer does nothing.
        delete destination;
        return nullptr;
    }
    applyAndPush(nav, destination, title, {}, tabBar);
    return destination;
}

ViewController *pushWebPage(ViewController *from, const QString &url, const QString &title, bool forbiddenGoBack,
                            TabBar tabBar)
{
    // Checked before the page is built, so no page is created only to be deleted.
    if (!from || !from->navigationController())
        return nullptr;
    return pushBuilt(from, webPage(url, title, forbiddenGoBack), title, tabBar);
}

ViewController *pushPayPage(ViewController *from, const QString &url, const QString &title,
                            const QString &outcomeRecords, TabBar tabBar)
{
    if (!from || !from->navigationController())
        return nullptr;
    // Pay pages always forbid going back inside the page.
    NVWebViewVC *page = webPage(url, title, true);
    page->setActsOnServer(true);
    page->setOutcomeRecords(outcomeRecords);
    return pushBuilt(from, page, title, tabBar);
}

ViewController *presentLogin(ViewController *presenter)
{
    if (!presenter)
        return nullptr;
    ViewController *initial = Storyboard::instantiateInitial(QStringLiteral("LoginAndRegister"));
    if (!initial)
        return nullptr;
    // The flow's initial scene may already be its navigation stack.
    ViewController *flow = qobject_cast<NavigationController *>(initial) ? initial : new CustomNavigationVC(initial);
    // Presented animated, with a completion that does nothing.
    presenter->present(flow, true, [] {});
    return flow;
}

} // namespace ShellRouting
