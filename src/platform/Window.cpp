#include "Window.h"

#include "ClickShield.h"
#include "Hud.h"
#include "HudView.h"
#include "NavigationController.h"
#include "PopupFocus.h"
#include "Settings.h"
#include "TabBarController.h"
#include "TableView.h"
#include "ViewController.h"

#include <QAbstractAnimation>
#include <QChildEvent>
#include <QEvent>
#include <QResizeEvent>

namespace {

Window *s_window = nullptr;

QList<QPointer<QAbstractAnimation>> &runningTransitions()
{
    static QList<QPointer<QAbstractAnimation>> list;
    return list;
}

const char kFillsWindow[] = "quorvelFillsWindow";

bool explicitlyHidden(const QWidget *widget)
{
    return widget->testAttribute(Qt::WA_WState_ExplicitShowHide) && widget->testAttribute(Qt::WA_WState_Hidden);
}

} // namespace

// A layer of pop-ups over the screens. It covers the window only while one of
// its children wants to be seen, so that an empty layer never swallows a tap
// meant for the screen below.
class Window::Layer : public QWidget
{
public:
    Layer(Window *window, const QString &name) : QWidget(window), m_window(window)
    {
        setObjectName(name);
        hide();
    }

    // The children that want to be seen (shown, or not yet shown but not hidden).
    QList<QPointer<QWidget>> wantedChildren() const
    {
        QList<QPointer<QWidget>> wanted;
        for (QObject *object : children()) {
            auto *child = qobject_cast<QWidget *>(object);
            if (child && !child->isWindow() && !explicitlyHidden(child))
                wanted.append(child);
        }
        return wanted;
    }

    void updateVisibility()
    {
        const bool wanted = !wantedChildren().isEmpty();
        setVisible(wanted);
        if (wanted)
            m_window->raiseLayers();
    }

    // Closes each child that shows; one that ignores the close stays.
    void closeChildren()
    {
        const QList<QPointer<QWidget>> open = wantedChildren();
        for (const QPointer<QWidget> &child : open) {
            // Closing one may take others with it (a card and its dimming layer).
            if (child && child->parentWidget() == this && !child->isHidden())
                child->close();
        }
        updateVisibility();
    }

    // The topmost child on show takes the focus as when it appeared.
    void focusTopChild()
    {
        const QObjectList list = children();
        for (auto it = list.crbegin(); it != list.crend(); ++it) {
            auto *child = qobject_cast<QWidget *>(*it);
            if (child && !child->isWindow() && child->isVisible()) {
                PopupFocus::popupShown(child);
                return;
            }
        }
    }

protected:
    void childEvent(QChildEvent *event) override
    {
        QWidget::childEvent(event);
        if (event->added() && event->child()->isWidgetType()) {
            event->child()->installEventFilter(this);
            // The child may still be under construction: look at it once it is done.
            QMetaObject::invokeMethod(this, [this] { updateVisibility(); }, Qt::QueuedConnection);
        } else if (event->removed()) {
            updateVisibility();
        }
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched->parent() != this)
            return false;
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            updateVisibility();
        // Every card and alert of the layer: its text field takes the focus
        // when it appears, and the focus goes back when it goes (before the
        // toolkit hands it to whatever follows in the tab chain). Under the
        // lock screen the layer takes no input, so a card shown there leaves
        // the focus in the lock.
        if (!event->spontaneous() && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
            auto *popup = static_cast<QWidget *>(watched);
            if (event->type() == QEvent::Show)
                PopupFocus::popupShown(popup);
            else
                PopupFocus::popupClosing(popup);
        }
        return false;
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        for (QObject *object : children()) {
            auto *child = qobject_cast<QWidget *>(object);
            if (child && child->property(kFillsWindow).toBool())
                child->setGeometry(rect());
        }
    }

private:
    Window *m_window;
};

Window::Window()
{
    setObjectName(QStringLiteral("window"));
    setWindowTitle(QStringLiteral("Quorvel"));
    setFixedSize(Settings::windowSize());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    m_overlay = new Layer(this, QStringLiteral("overlayLayer"));
    m_overlay->setGeometry(rect());
    m_system = new Layer(this, QStringLiteral("systemLayer"));
    m_system->setGeometry(rect());
    m_hud = new HudView(this);
    m_hud->setGeometry(rect());
}

Window::~Window()
{
    // Everything goes: nothing to give back.
    QObject::disconnect(m_lockGone);
    m_lock = nullptr;
    m_disabledByLock.clear();
    // Nothing in the window reloads or builds a list while it comes apart.
    TableView::beginTeardown(this);
    // Controllers first, while the widget tree they refer to is still whole.
    if (m_root) {
        if (m_root->m_presented)
            m_root->m_presented->m_presenting = nullptr;
        delete m_root.data();
    }
    for (const auto &view : std::as_const(m_presentedViews))
        delete view.data();
    if (s_window == this)
        s_window = nullptr;
}

Window *Window::instance()
{
    if (!s_window) {
        s_window = new Window;
        s_window->installHudPresenter();
        // The phone's screen is never hidden; layouts and visibility depend on it.
        s_window->show();
    }
    return s_window;
}

bool Window::hasInstance() { return s_window != nullptr; }

void Window::reset()
{
    finishTransitions();
    Hud::setPresenter({});
    delete s_window;
    s_window = nullptr;
}

void Window::installHudPresenter()
{
    QPointer<HudView> hud(m_hud);
    Hud::setPresenter([hud](const Hud::State &state) {
        if (hud)
            hud->setState(state);
    });
    m_hud->setState(Hud::current());
}

void Window::setRootViewController(ViewController *controller)
{
    if (controller == m_root)
        return;
    finishTransitions();
    ViewController *old = m_root;
    if (old) {
        old->beginAppearanceTransition(false, false);
        old->endAppearanceTransition();
        if (old->m_view)
            old->m_view->hide();
    }
    m_root = controller;
    if (controller) {
        controller->setParent(this);
        QWidget *view = controller->view();
        view->setParent(this);
        view->setGeometry(rect());
        view->lower();
        view->show();
        controller->beginAppearanceTransition(true, false);
        controller->endAppearanceTransition();
    }
    if (old) {
        if (old->m_view)
            old->m_view->setParent(nullptr);
        old->setParent(nullptr);
        ViewController::disposeLater(old);
    }
    if (m_lock)
        raiseLayers();
}

ViewController *Window::topMostViewController() const
{
    ViewController *vc = m_root;
    while (vc && vc->presentedViewController())
        vc = vc->presentedViewController();
    return vc;
}

ViewController *Window::visibleViewController() const
{
    ViewController *vc = topMostViewController();
    for (;;) {
        if (auto *tabs = qobject_cast<TabBarController *>(vc)) {
            if (!tabs->selectedViewController())
                break;
            vc = tabs->selectedViewController();
        } else if (auto *nav = qobject_cast<NavigationController *>(vc)) {
            if (!nav->topViewController())
                break;
            vc = nav->topViewController();
        } else {
            break;
        }
    }
    return vc;
}

QWidget *Window::overlayLayer() const { return m_overlay; }

QWidget *Window::systemLayer() const { return m_system; }

void Window::addOverlay(QWidget *widget) { addToLayer(m_overlay, widget); }

void Window::addSystemOverlay(QWidget *widget) { addToLayer(m_system, widget); }

void Window::addToLayer(Layer *layer, QWidget *widget)
{
    if (!widget)
        return;
    widget->setParent(layer);
    widget->setProperty(kFillsWindow, true);
    widget->setGeometry(layer->rect());
    widget->show();
    widget->raise();
    layer->updateVisibility();
}

void Window::setLockView(QWidget *view)
{
    if (view == m_lock)
        return;
    if (m_lock)
        endLock();
    if (!view)
        return;
    m_lock = view;
    m_lockGone = connect(view, &QObject::destroyed, this, [this] { endLock(); });
    // What was open is answered by its own cancel, never by a tap that
    // reaches it while the lock shows or after it.
    m_overlay->closeChildren();
    m_system->closeChildren();
    Hud::hide();
    PopupFocus::takeFocus(view);
    raiseLayers();
}

void Window::endLock()
{
    QObject::disconnect(m_lockGone);
    const QPointer<QWidget> lock = m_lock;
    m_lock = nullptr;
    for (const QPointer<QWidget> &widget : std::as_const(m_disabledByLock)) {
        if (widget)
            widget->setEnabled(true);
    }
    m_disabledByLock.clear();
    if (lock)
        PopupFocus::popupClosing(lock);
    raiseLayers();
    // A card opened while the lock showed is in front of the person now.
    m_overlay->focusTopChild();
}

void Window::trackTransition(QAbstractAnimation *animation)
{
    if (!animation)
        return;
    auto &list = runningTransitions();
    list.removeAll(nullptr);
    list.append(animation);
    // Like the phone, no touch while one screen slides over another: the
    // second click of a double click must not land on the screen going away.
    if (s_window)
        ClickShield::coverWhile(s_window, animation);
}

void Window::finishTransitions()
{
    auto &list = runningTransitions();
    // Finishing one may start another (a completion that pushes): loop until quiet.
    while (!list.isEmpty()) {
        QPointer<QAbstractAnimation> animation = list.takeFirst();
        if (animation && animation->state() != QAbstractAnimation::Stopped)
            animation->setCurrentTime(animation->totalDuration());
    }
}

void Window::showPresentedView(QWidget *view)
{
    if (!view)
        return;
    m_presentedViews.removeAll(nullptr);
    m_presentedViews.removeAll(view);
    m_presentedViews.append(view);
    view->setParent(this);
    view->setGeometry(rect());
    view->show();
    view->raise();
    raiseLayers();
}

void Window::removePresentedView(QWidget *view)
{
    if (!view)
        return;
    if (view == m_lock)
        endLock();
    m_presentedViews.removeAll(view);
    view->hide();
    if (view->parentWidget() == this)
        view->setParent(nullptr);
}

void Window::presentedViewLeaving(QWidget *view)
{
    if (view && view == m_lock)
        endLock();
}

void Window::raiseLayers()
{
    if (m_overlay->isVisible())
        m_overlay->raise();
    if (m_lock) {
        m_presentedViews.removeAll(nullptr);
        const qsizetype at = m_presentedViews.indexOf(m_lock);
        QList<QWidget *> beneath{m_overlay};
        if (m_root && m_root->m_view && m_root->m_view->parentWidget() == this)
            beneath.append(m_root->m_view);
        for (qsizetype i = 0; i < m_presentedViews.size(); ++i) {
            QWidget *view = m_presentedViews.at(i);
            if (at >= 0 && i >= at)
                view->raise(); // the lock, and what it presents over itself
            else
                beneath.append(view);
        }
        if (at < 0)
            m_lock->raise();
        for (QWidget *widget : std::as_const(beneath)) {
            if (widget->isEnabled()) {
                widget->setEnabled(false);
                m_disabledByLock.append(widget);
            }
        }
    }
    if (m_system->isVisible())
        m_system->raise();
    m_hud->raise();
}

void Window::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_overlay->setGeometry(rect());
    m_system->setGeometry(rect());
    m_hud->setGeometry(rect());
    if (m_root && m_root->m_view && m_root->m_view->parentWidget() == this)
        m_root->m_view->setGeometry(rect());
    for (const auto &view : std::as_const(m_presentedViews)) {
        if (view)
            view->setGeometry(rect());
    }
}
