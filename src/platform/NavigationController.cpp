/*
 * Manages a stack of child view controllers and shows the top one's view under a NavigationBar
 * inside a ContainerView. push, popToIndex and setViewControllers change m_stack and the child
 * list, start and end appearance transitions, slide the views, then update the bar and the tab
 * bar. Each starts with Window::finishTransitions, so any earlier tracked animation completes
 * before the stack changes again. Views are only attached once this controller's view is loaded;
 * before that only the stack and bar item change, and viewDidLoad attaches the top view. An
 * application-wide event filter turns a rightward drag from the left edge into an animated pop.
 */
#include "NavigationController.h"

#include "Animation.h"
#include "ContainerView.h"
#include "NavigationBar.h"
#include "NavigationItem.h"
#include "TabBarController.h"
#include "Window.h"

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>

namespace {
// Length of the push and pop slide animations.
constexpr double kSlideSeconds = 0.35;
// Width of the left-edge strip, in px, where a press can start the swipe back.
constexpr int kEdgeWidth = 20;
} // namespace

// Hands every application event to the owner's edgeSwipeEvent; as the owner's QObject child it is
// destroyed with it.
class NavigationController::EdgeSwipeFilter : public QObject
{
public:
    explicit EdgeSwipeFilter(NavigationController *owner) : QObject(owner), m_owner(owner) {}
    bool eventFilter(QObject *watched, QEvent *event) override { return m_owner->edgeSwipeEvent(watched, event); }

private:
    NavigationController *m_owner;
};

NavigationController::NavigationController(ViewController *root, QObject *parent) : ViewController(parent)
{
    if (root) {
        addChildViewController(root);
        m_stack.append(root);
    }
}

NavigationController::~NavigationController()
{
    // The filter sees every event of the application, including those sent
    // while the views below are destroyed: it must not reach this controller
    // once its destruction has begun.
    if (m_edgeFilter) {
        // If the application object is already gone, there is no filter to remove.
        if (qApp)
            qApp->removeEventFilter(m_edgeFilter);
        delete m_edgeFilter;
        m_edgeFilter = nullptr;
    }
}

QWidget *NavigationController::loadView()
{
    auto *host = new ContainerView;
    host->setAutoFillBackground(true);
    QPalette pal = host->palette();
    pal.setColor(QPalette::Window, Qt::white);
    host->setPalette(pal);
    // Hands relayout() to the container as its layout function.
    host->setLayoutFunction([this] { relayout(); });
    return host;
}

void NavigationController::viewDidLoad()
{
    // The bar is created before the top view is attached, because attach() raises it above
    // content. A back image set before the view loaded is applied here.
    m_bar = new NavigationBar(view());
    if (!m_backImage.isNull())
        m_bar->setBackIndicatorImage(m_backImage);
    connect(m_bar, &NavigationBar::backTapped, this, [this] { backButtonTapped(); });
    if (ViewController *top = topViewController()) {
        attach(top);
        top->view()->show();
    }
    updateBar();
    relayout();
    // Installed only once, however often the view loads.
    if (!m_edgeFilter) {
        m_edgeFilter = new EdgeSwipeFilter(this);
        qApp->installEventFilter(m_edgeFilter);
    }
}

NavigationBar *NavigationController::navigationBar()
{
    // Loads the view first, because the bar only exists once viewDidLoad has run.
    loadViewIfNeeded();
    return m_bar;
}

ViewController *NavigationController::visibleViewController() const
{
    ViewController *top = topViewController();
    // A controller presented by the top one counts as visible in its place.
    if (top && top->presentedViewController())
        return top->presentedViewController();
    return top;
}

QList<ViewController *> NavigationController::appearanceChildren() const
{
    // Only the top controller is given as this controller's child for appearance purposes.
    if (ViewController *top = topViewController())
        return {top};
    return {};
}

void NavigationController::childRemoved(ViewController *child)
{
    const bool wasTop = child == topViewController();
    m_stack.removeAll(child);
    // If the top child goes away while the view is loaded, the controller now on top is attached
    // and shown at once.
    if (wasTop && isViewLoaded()) {
        if (ViewController *top = topViewController()) {
            attach(top);
            top->view()->show();
        }
        updateBar();
    }
}

bool NavigationController::isShown() const
{
    return appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
}

QRect NavigationController::contentRect() const
{
    const QWidget *host = m_view;
    if (!host)
        return {};
    // When the bar is hidden or translucent, content starts under it at y = 0. Otherwise a 375 ×
    // 667 host gives (0, 64, 375, 603).
    const int top = (m_barHidden || m_translucent) ? 0 : NavigationBar::kHeight;
    return QRect(0, top, host->width(), std::max(0, host->height() - top));
}

void NavigationController::attach(ViewController *controller)
{
    if (!isViewLoaded() || !controller)
        return;
    QWidget *v = controller->view();
    if (v->parentWidget() != m_view)
        v->setParent(m_view);
    v->setGeometry(contentRect());
    // Keeps the bar above the newly attached content view.
    if (m_bar)
        m_bar->raise();
}

void NavigationController::relayout()
{
    if (!m_bar || !m_view)
        return;
    m_bar->setGeometry(0, 0, m_view->width(), NavigationBar::kHeight);
    m_bar->setVisible(!m_barHidden);
    const QRect r = contentRect();
    for (ViewController *vc : std::as_const(m_stack)) {
        // Views already taken out of this container are left alone.
        if (vc->isViewLoaded() && vc->view()->parentWidget() == m_view)
            vc->view()->setGeometry(r);
    }
    m_bar->raise();
}

void NavigationController::updateBar()
{
    if (!m_bar)
        return;
    ViewController *top = topViewController();
    // The back button is offered whenever the stack is deeper than one.
    m_bar->setItem(top ? top->navigationItem() : nullptr, m_stack.size() > 1);
}

void NavigationController::updateTabBar()
{
    if (TabBarController *tabs = tabBarController())
        tabs->updateTabBarVisibility();
}

void NavigationController::push(ViewController *controller, bool animated)
{
    // Refuses null, a controller already in the stack, and this controller itself.
    if (!controller || m_stack.contains(controller) || controller == this)
        return;
    // One page at a time: a second push while one slides in comes from the
    // same tap acting twice (a double click, an answer that opens the page
    // the tap already opened), never from the person asking for two pages.
    if (m_pushing && m_pushing->state() == QAbstractAnimation::Running) {
        qWarning("NavigationController: %s pushed while %s is still coming in; push refused",
                 controller->metaObject()->className(),
                 topViewController() ? topViewController()->metaObject()->className() : "nothing");
        // A refused controller with neither a QObject parent nor a parent view controller is
        // handed to disposeLater.
        if (!controller->parent() && !controller->parentViewController())
            disposeLater(controller);
        return;
    }
    Window::finishTransitions();
    ViewController *from = topViewController();
    addChildViewController(controller);
    m_stack.append(controller);
    updateTabBar();
    // Before the view loads, only the stack and the bar item change.
    if (!isViewLoaded()) {
        updateBar();
        return;
    }
    attach(controller);
    QPointer<QWidget> toView = controller->view();
    QPointer<QWidget> fromView = from ? from->view() : nullptr;
    toView->show();
    toView->raise();
    m_bar->raise();

    const bool shown = isShown();
    Q_EMIT willShowViewController(controller, animated);
    // Appearance callbacks happen only while this controller is itself appearing or visible.
    if (shown) {
        if (from)
            from->beginAppearanceTransition(false, animated);
        controller->beginAppearanceTransition(true, animated);
    }
    updateBar();

    QPointer<ViewController> fromGuard(from);
    QPointer<ViewController> toGuard(controller);
    QPointer<NavigationController> self(this);
    const QRect r = contentRect();
    // p runs from 0 to 1. At width 375 and p = 0.5, the new view is at x = 187 and the old one at
    // x = −56 (30% of its travel).
    auto step = [toView, fromView, r](double p) {
        if (toView)
            toView->move(r.x() + int((1.0 - p) * r.width()), r.y());
        if (fromView)
            fromView->move(r.x() - int(p * r.width() * 0.3), r.y());
    };
    // The old view is hidden and put back at the content origin, so it sits in place when a pop
    // shows it again.
    auto done = [self, fromGuard, toGuard, fromView, shown, animated, r] {
        if (fromView) {
            fromView->hide();
            fromView->move(r.topLeft());
        }
        if (shown) {
            if (fromGuard)
                fromGuard->endAppearanceTransition();
            if (toGuard)
                toGuard->endAppearanceTransition();
        }
        if (self && toGuard)
            Q_EMIT self->didShowViewController(toGuard, animated);
    };
    if (animated) {
        step(0.0);
        // Kept so a second push can see that this animation is still running.
        m_pushing = Animation::run(toView, kSlideSeconds, step, done);
        Window::trackTransition(m_pushing);
    } else {
        step(1.0);
        done();
    }
}

ViewController *NavigationController::pop(bool animated)
{
    if (m_stack.size() < 2)
        return nullptr;
    // Removes only the top controller, the single entry in the returned list; value(0) gives null
    // when nothing was removed.
    return popToIndex(int(m_stack.size()) - 2, animated).value(0);
}

QList<ViewController *> NavigationController::popTo(ViewController *controller, bool animated)
{
    // A controller not in the stack gives index −1, and the top one gives the last index; both
    // return an empty list.
    return popToIndex(int(m_stack.indexOf(controller)), animated);
}

QList<ViewController *> NavigationController::popToRoot(bool animated) { return popToIndex(0, animated); }

QList<ViewController *> NavigationController::popToIndex(int index, bool animated)
{
    // The index must leave at least one controller above it to remove.
    if (index < 0 || index >= m_stack.size() - 1)
        return {};
    Window::finishTransitions();
    ViewController *from = topViewController();
    ViewController *to = m_stack.at(index);
    const QList<ViewController *> removed = m_stack.mid(index + 1);
    const bool shown = isShown();

    QPointer<QWidget> toView;
    QPointer<QWidget> fromView;
    if (isViewLoaded()) {
        attach(to);
        toView = to->view();
        fromView = from->isViewLoaded() ? from->view() : nullptr;
        toView->show();
        // The leaving view is raised above the returning one so it slides off over it.
        if (fromView)
            fromView->raise();
        m_bar->raise();
    }
    Q_EMIT willShowViewController(to, animated);
    // The stack is already the new one when the screens hear of the change
    // (a screen coming back looks at its depth), but the popped ones keep
    // their navigation controller until they have heard they disappear.
    for (ViewController *vc : removed)
        m_stack.removeOne(vc);
    if (shown) {
        from->beginAppearanceTransition(false, animated);
        to->beginAppearanceTransition(true, animated);
    }
    // This controller stays the popped ones' QObject parent until the
    // transition is over, then gives them up.
    for (ViewController *vc : removed)
        detachChild(vc);
    updateBar();
    updateTabBar();

    QList<QPointer<ViewController>> removedGuards;
    for (ViewController *vc : removed)
        removedGuards.append(vc);
    QPointer<ViewController> fromGuard(from);
    QPointer<ViewController> toGuard(to);
    QPointer<NavigationController> self(this);
    const QRect r = contentRect();
    // Mirror of push: the old view slides out to the right while the returning one moves in from
    // 30% to the left.
    auto step = [toView, fromView, r](double p) {
        if (fromView)
            fromView->move(r.x() + int(p * r.width()), r.y());
        if (toView)
            toView->move(r.x() - int((1.0 - p) * r.width() * 0.3), r.y());
    };
    auto done = [self, removedGuards, fromGuard, toGuard, shown, animated, r, toView] {
        if (toView)
            toView->move(r.topLeft());
        for (const auto &vc : removedGuards) {
            // Only views still inside this container are hidden and unparented.
            if (vc && vc->isViewLoaded() && self && vc->view()->parentWidget() == self->m_view) {
                vc->view()->hide();
                vc->view()->setParent(nullptr);
            }
        }
        if (shown) {
            if (fromGuard)
                fromGuard->endAppearanceTransition();
            if (toGuard)
                toGuard->endAppearanceTransition();
        }
        for (const auto &vc : removedGuards) {
            if (vc)
                disposeLater(vc, self.data());
        }
        if (self && toGuard)
            Q_EMIT self->didShowViewController(toGuard, animated);
    };
    // Without a loaded view on the leaving controller there is nothing to slide, so the change
    // finishes at once.
    if (animated && fromView) {
        step(0.0);
        Window::trackTransition(Animation::run(fromView, kSlideSeconds, step, done));
    } else {
        step(1.0);
        done();
    }
    return removed;
}

void NavigationController::setViewControllers(const QList<ViewController *> &controllers, bool animated)
{
    Window::finishTransitions();
    QList<ViewController *> list;
    for (ViewController *vc : controllers) {
        // Drops null, this controller and duplicates; [A, B, A] becomes [A, B] with B on top.
        if (vc && vc != this && !list.contains(vc))
            list.append(vc);
    }
    ViewController *oldTop = topViewController();
    ViewController *newTop = list.isEmpty() ? nullptr : list.last();
    QList<ViewController *> removed;
    for (ViewController *vc : std::as_const(m_stack)) {
        if (!list.contains(vc))
            removed.append(vc);
    }
    const bool shown = isShown();
    const bool topChanges = oldTop != newTop;
    // Appearance transitions happen only when the top controller changes; animated is only passed
    // on to them, since nothing slides here.
    if (shown && topChanges && oldTop)
        oldTop->beginAppearanceTransition(false, animated);

    for (ViewController *vc : removed) {
        m_stack.removeOne(vc);
        detachChild(vc);
    }
    for (ViewController *vc : list) {
        if (vc->parentViewController() != this)
            addChildViewController(vc);
    }
    m_stack = list;
    // The child list takes the new stack's order as well as its members.
    m_children = list;
    updateTabBar();

    if (isViewLoaded() && newTop) {
        attach(newTop);
        newTop->view()->show();
        newTop->view()->raise();
        m_bar->raise();
    }
    if (shown && topChanges && newTop)
        newTop->beginAppearanceTransition(true, animated);
    updateBar();
    if (isViewLoaded()) {
        for (ViewController *vc : std::as_const(m_stack)) {
            // Only the new top's view stays visible among those in this container.
            if (vc != newTop && vc->isViewLoaded() && vc->view()->parentWidget() == m_view)
                vc->view()->hide();
        }
    }
    for (ViewController *vc : removed) {
        if (vc->isViewLoaded() && vc->view()->parentWidget() == m_view) {
            vc->view()->hide();
            vc->view()->setParent(nullptr);
        }
    }
    if (shown && topChanges) {
        if (oldTop)
            oldTop->endAppearanceTransition();
        if (newTop)
            newTop->endAppearanceTransition();
    }
    for (ViewController *vc : removed)
        disposeLater(vc, this);
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated)
{
    // The bar shows or hides at once, whatever animated says.
    Q_UNUSED(animated);
    if (m_barHidden == hidden)
        return;
    m_barHidden = hidden;
    // Content moves up under the bar or down below it to fill the new contentRect.
    relayout();
}

void NavigationController::setBarTranslucent(bool translucent)
{
    if (m_translucent == translucent)
        return;
    m_translucent = translucent;
    relayout();
}

void NavigationController::setBackIndicatorImage(const QPixmap &image)
{
    m_backImage = image;
    if (m_bar)
        m_bar->setBackIndicatorImage(image);
}

void NavigationController::backButtonTapped()
{
    ViewController *top = topViewController();
    // A back action on the top item replaces the default pop.
    if (top && top->navigationItem()->backAction()) {
        const auto action = top->navigationItem()->backAction();
        action();
        return;
    }
    pop(true);
}

bool NavigationController::edgeSwipeEvent(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Only presses and releases matter; the swipe is judged from where the press and the release
    // happen.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return false;
    if (!m_interactivePop || m_stack.size() < 2 || !m_view || !m_view->isVisible())
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // Only events for this controller's view or widgets inside it count.
    if (!widget || (widget != m_view && !m_view->isAncestorOf(widget)))
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QPoint p = m_view->mapFromGlobal(mouse->globalPosition().toPoint());
    if (type == QEvent::MouseButtonPress) {
        // The same press reaches us once per widget it propagates through.
        m_edgeTracking = p.x() <= kEdgeWidth;
        m_edgeStart = p;
        return false;
    }
    if (!m_edgeTracking)
        return false;
    m_edgeTracking = false;
    const int dx = p.x() - m_edgeStart.x();
    const int dy = std::abs(p.y() - m_edgeStart.y());
    // Example at width 375: the threshold is max(80, 93) = 93. A press at x 5 released at x 110
    // with dy 20 gives dx 105, so the top controller is popped.
    if (dx >= std::max(80, m_view->width() / 4) && dy < dx)
        pop(true);
    // Never consumes the event, so widgets still get their clicks.
    return false;
}
