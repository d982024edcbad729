/*
 * Gives each controller a lazily built view, a containment tree of child controllers, one modal
 * presentation link per containment root, and an appearance state machine. view() builds the
 * widget through the overridable loadView() and installs a filter that runs the layout hooks on
 * each resize. present() and dismiss() work on the root reached through m_parentVC, slide the
 * presented view in or out over the window's height, and pair beginAppearanceTransition() with
 * endAppearanceTransition() on the controllers that come and go. The destructor cuts links in both
 * directions, so QObject children dying afterwards find no pointer back into it.
 */
#include "ViewController.h"

#include "Animation.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "PlatformHooks.h"
#include "TabBarController.h"
#include "TableView.h"
#include "Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

// Calls the layout hooks around every resize of the view without taking the
// controller's own eventFilter() away from subclasses.
class ViewController::ViewEventFilter : public QObject
{
public:
    // The owner is the filter's QObject parent, so the filter never outlives the controller it
    // calls.
    explicit ViewEventFilter(ViewController *owner) : QObject(owner), m_owner(owner) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returning false lets the resize go on to the view as usual.
        if (event->type() == QEvent::Resize && watched == m_owner->m_view) {
            m_owner->viewWillLayoutSubviews();
            m_owner->viewDidLayoutSubviews();
        }
        return false;
    }

private:
    ViewController *m_owner;
};

ViewController::ViewController(QObject *parent) : QObject(parent) {}

ViewController::~ViewController()
{
    // The tables in our view ask and build nothing from here on: their data
    // sources and delegates are often our derived parts, already gone.
    if (m_view)
        TableView::beginTeardown(m_view);
    // Children and presented controllers are QObject children and die after
    // this body: cut their links back to us first, our derived parts are gone.
    for (ViewController *child : std::as_const(m_children))
        child->m_parentVC = nullptr;
    m_children.clear();
    // The presented controller's back link is cleared whether or not it dies with this one.
    if (m_presented) {
        m_presented->m_presenting = nullptr;
        if (m_presented->parent() != this) { // owned elsewhere: at least take its view off the window
            TableView::beginTeardown(m_presented->m_view);
            delete m_presented->m_view.data();
        }
        m_presented = nullptr;
    }
    if (m_presenting) {
        if (m_presenting->m_presented == this)
            m_presenting->m_presented = nullptr;
        m_presenting = nullptr;
    }
    // detachChild() takes this off the parent's list and runs the parent's childRemoved().
    if (m_parentVC)
        m_parentVC->detachChild(this);
    // QPointer::data() is null once the widget was deleted elsewhere, and deleting null does
    // nothing.
    delete m_view.data();
}

QWidget *ViewController::loadView()
{
    auto *widget = new QWidget;
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
    return widget;
}

QWidget *ViewController::view()
{
    if (m_view)
        return m_view;
    // A loadView() that calls view() gets null and a warning instead of a second view being built.
    if (m_loadingView) {
        qWarning("ViewController: view() asked for while loadView() builds it (%s)", metaObject()->className());
        return nullptr;
    }
    m_loadingView = true;
    QWidget *widget = loadView();
    // A loadView() that returns null falls back to the base class's plain white widget.
    if (!widget)
        widget = ViewController::loadView();
    m_loadingView = false;
    // The class name becomes the object name only when loadView() has not set one.
    if (widget->objectName().isEmpty())
        widget->setObjectName(QString::fromLatin1(metaObject()->className()));
    m_view = widget;
    // The view is stored before viewDidLoad() runs, so the hook may call view() freely.
    widget->installEventFilter(new ViewEventFilter(this));
    viewDidLoad();
    Q_EMIT viewLoaded();
    return m_view;
}

void ViewController::setTitle(const QString &title)
{
    // An unchanged title returns early, so no tab refresh or titleChanged signal is sent.
    if (m_title == title)
        return;
    m_title = title;
    navigationItem()->setTitle(title);
    m_tabBarItem.title = title;
    // A tab bar controller that is the direct parent shows this title in its tab, so it redraws.
    if (auto *tabs = qobject_cast<TabBarController *>(m_parentVC))
        tabs->refreshTabBar();
    Q_EMIT titleChanged(title);
}

NavigationItem *ViewController::navigationItem()
{
    if (!m_navigationItem)
        m_navigationItem = new NavigationItem(this);
    return m_navigationItem;
}

void ViewController::setTabBarItem(const TabBarItem &item)
{
    m_tabBarItem = item;
    if (auto *tabs = qobject_cast<TabBarController *>(m_parentVC))
        tabs->refreshTabBar();
}

void ViewController::addChildViewController(ViewController *child)
{
    // A null child, this controller itself, or a child already here does nothing. A child of
    // another container is moved.
    if (!child || child == this || child->m_parentVC == this)
        return;
    if (child->m_parentVC)
        child->removeFromParentViewController();
    // QObject parenting makes the container own the child, so deleting the container deletes it.
    child->setParent(this);
    child->m_parentVC = this;
    m_children.append(child);
}

void ViewController::removeFromParentViewController()
{
    if (!m_parentVC)
        return;
    ViewController *parentVC = m_parentVC;
    parentVC->detachChild(this);
    // The QObject parent is dropped only while it is still the container, so an owner set
    // elsewhere is kept.
    if (parent() == parentVC)
        setParent(nullptr);
}

void ViewController::detachChild(ViewController *child)
{
    // A controller not in the list is ignored, so childRemoved() runs once per removal.
    if (!m_children.removeOne(child))
        return;
    child->m_parentVC = nullptr;
    childRemoved(child);
}

NavigationController *ViewController::navigationController() const
{
    // Walks up the containment chain, nearest ancestor first; presentation links are not followed.
    for (ViewController *p = m_parentVC; p; p = p->m_parentVC) {
        if (auto *nav = qobject_cast<NavigationController *>(p))
            return nav;
    }
    return nullptr;
}

TabBarController *ViewController::tabBarController() const
{
    for (ViewController *p = m_parentVC; p; p = p->m_parentVC) {
        if (auto *tabs = qobject_cast<TabBarController *>(p))
            return tabs;
    }
    return nullptr;
}

ViewController *ViewController::containmentRoot() const
{
    auto *root = const_cast<ViewController *>(this);
    while (root->m_parentVC)
        root = root->m_parentVC;
    return root;
}

ViewController *ViewController::presentingViewController() const
{
    // Presentation links live only on the containment root, so any controller inside a presented
    // container answers for the whole of it.
    return containmentRoot()->m_presenting;
}

ViewController *ViewController::presentedViewController() const
{
    return containmentRoot()->m_presented;
}

void ViewController::disposeLater(ViewController *controller, QObject *formerOwner)
{
    if (!controller)
        return;
    // Releases a controller still parented to the owner it leaves, but only when no container or
    // presenter holds it. The queued call then deletes it on a later pass of the event loop.
    if (formerOwner && controller->parent() == formerOwner && !controller->m_parentVC && !controller->m_presenting)
        controller->setParent(nullptr);
    QPointer<ViewController> guard(controller);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guard] {
            // Checked again when the queued call runs: a controller adopted, added as a child or
            // presented again in the meantime stays alive.
            if (guard && !guard->parent() && !guard->m_parentVC && !guard->m_presenting) {
                // Before any destructor runs, ours or the derived screen's:
                // the screen's tables stop asking it anything now.
                TableView::beginTeardown(guard->m_view);
                delete guard.data();
            }
        },
        Qt::QueuedConnection);
}

void ViewController::addPopup(QWidget *popup)
{
    // Entries are QPointers, so those whose widget was deleted read null and are pruned on each
    // add.
    m_popups.removeAll(nullptr);
    if (popup && !m_popups.contains(popup))
        m_popups.append(popup);
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    if (appearing) {
        // A repeat in the same direction is ignored, so hooks run once per transition. A call in
        // the opposite direction mid-transition starts the new direction.
        if (m_appearance == Appearance::Appeared || m_appearance == Appearance::Appearing)
            return;
        loadViewIfNeeded();
        m_appearance = Appearance::Appearing;
        m_transitionAnimated = animated;
        PlatformHooks::pageWillAppear(QString::fromLatin1(metaObject()->className()));
        viewWillAppear(animated);
    } else {
        if (m_appearance == Appearance::Disappeared || m_appearance == Appearance::Disappearing)
            return;
        m_appearance = Appearance::Disappearing;
        m_transitionAnimated = animated;
        PlatformHooks::pageWillDisappear(QString::fromLatin1(metaObject()->className()));
        viewWillDisappear(animated);
    }
    // The children reached are remembered, so endAppearanceTransition() ends exactly those even if
    // appearanceChildren() changes meanwhile.
    m_forwarded.clear();
    for (ViewController *child : appearanceChildren()) {
        if (child) {
            m_forwarded.append(child);
            child->beginAppearanceTransition(appearing, animated);
        }
    }
}

void ViewController::endAppearanceTransition()
{
    // Taken out first: a hook that starts another transition fills a fresh list, not this one.
    const auto forwarded = std::exchange(m_forwarded, {});
    if (m_appearance == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        viewDidAppear(m_transitionAnimated);
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear(m_transitionAnimated);
    } else {
        // With no transition under way, nothing is ended and the remembered children are dropped.
        return;
    }
    for (const auto &child : forwarded) {
        if (child)
            child->endAppearanceTransition();
    }
}

void ViewController::contentReplaced()
{
    // A close runs its asker's cancel, which may close, delete or open others:
    // only those open now are of the content replaced.
    const QList<QPointer<QWidget>> popups = m_popups;
    for (const QPointer<QWidget> &popup : popups) {
        // Popups already deleted or hidden are skipped.
        if (!popup || popup->isHidden())
            continue;
        popup->close();
        // One that ignores the close is no longer this screen's to close.
        if (popup)
            m_popups.removeAll(popup.data());
    }
}

void ViewController::present(ViewController *controller, bool animated, std::function<void()> completion)
{
    if (!controller || controller == this)
        return;
    // Running transitions are finished first, so the links read below are settled.
    Window::finishTransitions();
    ViewController *context = containmentRoot();
    // One presentation per root. A root already presenting, or a controller already presented or
    // contained elsewhere, is refused. A refused controller that nothing owns is still deleted
    // later.
    if (context->m_presented || controller->m_presenting || controller->m_parentVC) {
        qWarning("ViewController: %s is already presenting (or %s is shown elsewhere); presentation refused",
                 context->metaObject()->className(), controller->metaObject()->className());
        if (!controller->parent() && !controller->m_parentVC && !controller->m_presenting)
            disposeLater(controller);
        return;
    }

    // The presenting root takes QObject ownership of what it presents.
    controller->setParent(context);
    context->m_presented = controller;
    controller->m_presenting = context;
    // Only a presenter on screen gets disappear hooks now and appear hooks on dismissal. The flag
    // is kept on the presented controller for dismiss().
    const bool contextShown = context->m_appearance == Appearance::Appeared
        || context->m_appearance == Appearance::Appearing;
    controller->m_presenterWasShown = contextShown;

    Window *window = Window::instance();
    QWidget *presentedView = controller->view();
    window->showPresentedView(presentedView);

    if (contextShown)
        context->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);

    QPointer<ViewController> self(controller);
    QPointer<ViewController> presenter(context);
    const int height = window->height();
    // p runs from 0 to 1: at 0 the view sits one window height below, at 1 it sits at y 0. With
    // height 800 and p 0.25 it is at y 600.
    auto step = [self, height](double p) {
        if (self && self->m_view)
            self->m_view->move(0, int((1.0 - p) * height));
    };
    // QPointer guards, since either controller may be deleted before the animation ends.
    auto done = [self, presenter, contextShown, completion] {
        if (self)
            self->endAppearanceTransition();
        if (presenter && contextShown) {
            presenter->endAppearanceTransition();
            // Covered for good: the presenter's view leaves the screen until dismissal.
            if (presenter->m_presented == self && presenter->m_view) {
                presenter->m_view->hide();
                presenter->m_coveredByPresentation = true;
            }
        }
        if (completion)
            completion();
    };
    if (animated) {
        // The view is put off screen before the first frame, so it does not flash at its final
        // place.
        step(0.0);
        Window::trackTransition(Animation::run(presentedView, 0.35, step, done));
    } else {
        step(1.0);
        done();
    }
}

void ViewController::dismiss(bool animated, std::function<void()> completion)
{
    Window::finishTransitions();
    ViewController *context = containmentRoot();
    ViewController *presenter = nullptr;
    ViewController *target = nullptr;
    if (context->m_presented) {
        presenter = context;
        target = context->m_presented;
    } else if (context->m_presenting) {
        presenter = context->m_presenting;
        target = context;
    } else {
        if (completion)
            completion();
        return;
    }

    QList<ViewController *> chain;
    // Follows presentations stacked on the target, so a dismissal from any point takes down
    // everything above it. Only the topmost gets disappear hooks.
    for (ViewController *vc = target; vc; vc = vc->m_presented)
        chain.append(vc);
    ViewController *top = chain.last();
    // Read before the links are cut below.
    const bool presenterReturns = target->m_presenterWasShown;

    // The presenter's view, hidden while covered, comes back before any hook runs.
    if (presenter->m_coveredByPresentation) {
        presenter->m_coveredByPresentation = false;
        if (presenter->m_view)
            presenter->m_view->show();
    }
    // A lock among what leaves ends now, before anyone hears a hook: the
    // screens beneath come into view as after any dismissal, taking input,
    // and the keyboard focus goes back to the field that had it (shown again
    // just above, so it can take it).
    if (Window::hasInstance()) {
        for (ViewController *vc : chain)
            Window::instance()->presentedViewLeaving(vc->m_view);
    }
    top->beginAppearanceTransition(false, animated);
    if (presenterReturns)
        presenter->beginAppearanceTransition(true, animated);

    // The links go now, so the presenter can present again from its hooks.
    presenter->m_presented = nullptr;
    target->m_presenting = nullptr;

    QPointer<ViewController> topGuard(top);
    QPointer<ViewController> presenterGuard(presenter);
    QList<QPointer<ViewController>> chainGuards;
    for (ViewController *vc : chain)
        chainGuards.append(vc);
    QPointer<QWidget> topView = top->m_view;
    const int height = Window::instance()->height();
    // The reverse of present(): at p 0 the view is at y 0, and at p 1 it has moved a full window
    // height down.
    auto step = [topView, height](double p) {
        if (topView)
            topView->move(0, int(p * height));
    };
    auto done = [topGuard, presenterGuard, chainGuards, presenterReturns, completion] {
        if (presenterGuard && presenterReturns)
            presenterGuard->endAppearanceTransition();
        if (topGuard)
            topGuard->endAppearanceTransition();
        for (const auto &vc : chainGuards) {
            if (vc && vc->m_view && Window::hasInstance())
                Window::instance()->removePresentedView(vc->m_view);
        }
        // Only the first of the chain is disposed of. Those presented on it have it as their
        // QObject parent and go with it.
        if (!chainGuards.isEmpty() && chainGuards.first())
            disposeLater(chainGuards.first(), presenterGuard.data());
        if (completion)
            completion();
    };
    // Without animation, or with no view left to move, the ending steps run at once.
    if (animated && topView) {
        Window::trackTransition(Animation::run(topView, 0.35, step, done));
    } else {
        done();
    }
}
