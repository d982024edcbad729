#include "Window.h"

#include "AppLock.h"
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
#include <QApplication>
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

// What a person does to the app: keys, shortcuts, typing through an input
// method, the mouse, the wheel, touches, a pen, a context menu, a drop.
bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::NativeGesture:
        return true;
    default:
        return false;
    }
}

// The widget an event is for: the receiver itself, or the widget a
// shortcut or an action belongs to.
const QWidget *widgetOf(const QObject *receiver)
{
    for (const QObject *object = receiver; object; object = object->parent()) {
        if (object->isWidgetType())
            return static_cast<const QWidget *>(object);
    }
    return nullptr;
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

// Stands for the lock from the moment it is due until it has gone. A
// transparent child over the window that holds the keyboard focus while the
// lock screen has not come (keys sent to it go nowhere, and a shortcut meets
// a focus that overrides it) and swallows the mouse; and, because the focus
// is not the only way in (a widget that grabbed the mouse, a web page's own
// view that takes the focus back), a filter on the whole application that
// drops every input event sent to a widget of the window that is not the
// lock's.
class Window::InputGuard : public QWidget
{
public:
    explicit InputGuard(Window *window) : QWidget(window), m_window(window)
    {
        setObjectName(QStringLiteral("lockInputGuard"));
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::StrongFocus);
        setGeometry(window->rect());
        show();
        raise();
        qApp->installEventFilter(this);
    }

protected:
    bool event(QEvent *event) override
    {
        if (isInput(event->type())) {
            event->accept();
            return true;
        }
        return QWidget::event(event);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!isInput(event->type()))
            return false;
        const QWidget *widget = widgetOf(watched);
        if (!widget || widget->window() != m_window || m_window->takesInputWhileGuarded(widget))
            return false;
        // A shortcut override taken here keeps the key from becoming a
        // shortcut anywhere; the key itself is dropped when it comes.
        event->accept();
        return true;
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
    AppLock &lock = AppLock::instance();
    connect(&lock, &AppLock::lockedChanged, this, [this](bool locked) {
        if (locked)
            guardInput();
        else
            endLock();
    });
    connect(&lock, &AppLock::viewShown, this, &Window::lockShown);
    if (!lock.isUnlocked())
        guardInput();
}

Window::~Window()
{
    // Everything goes: nothing to give back.
    disconnect(&AppLock::instance(), nullptr, this, nullptr);
    m_disabledByLock.clear();
    delete m_guard.data();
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
    AppLock::instance().reset();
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
    if (lockView())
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

void Window::addSystemOverlay(QWidget *widget, const QObject *askedBy)
{
    const AppLock &lock = AppLock::instance();
    addToLayer(lock.isUnlocked() || lock.owns(askedBy) ? m_system : m_overlay, widget);
}

bool Window::isLocked() const { return !AppLock::instance().isUnlocked(); }

QWidget *Window::lockView() const
{
    const AppLock &lock = AppLock::instance();
    return lock.isUnlocked() ? nullptr : lock.view();
}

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

void Window::lockShown(QWidget *view)
{
    if (!view || view != lockView())
        return;
    // What was open is answered by its own cancel, never by a tap that
    // reaches it while the lock shows or after it.
    m_overlay->closeChildren();
    m_system->closeChildren();
    guardInput();
    // From the guard, which holds the focus since the lock was due, and
    // gets it back when the lock goes.
    PopupFocus::takeFocus(view);
    raiseLayers();
}

void Window::guardInput()
{
    if (m_guard)
        return;
    m_guard = new InputGuard(this);
    raiseLayers();
    // Editing ends where the focus is, and the keys go to the guard; the
    // focus goes back there when the guard goes.
    PopupFocus::takeFocus(m_guard);
}

bool Window::takesInputWhileGuarded(const QWidget *widget) const
{
    const auto within = [widget](const QWidget *area) {
        return area && (area == widget || area->isAncestorOf(widget));
    };
    if (within(m_guard) || within(m_hud))
        return true;
    QWidget *lock = lockView();
    if (!lock)
        return false;
    if (within(m_system))
        return true;
    // The lock and what it presents over itself.
    const qsizetype at = m_presentedViews.indexOf(lock);
    for (qsizetype i = at; at >= 0 && i < m_presentedViews.size(); ++i) {
        if (within(m_presentedViews.at(i)))
            return true;
    }
    return within(lock);
}

void Window::endLock()
{
    // Called as the lock turns unlocked, while AppLock still names its screen.
    const QPointer<QWidget> lock = AppLock::instance().view();
    for (const QPointer<QWidget> &widget : std::as_const(m_disabledByLock)) {
        if (widget)
            widget->setEnabled(true);
    }
    m_disabledByLock.clear();
    if (lock)
        PopupFocus::popupClosing(lock);
    if (m_guard) {
        QPointer<InputGuard> guard = m_guard;
        m_guard = nullptr;
        PopupFocus::popupClosing(guard);
        delete guard.data();
    }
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
    if (view == lockView())
        AppLock::instance().release();
    m_presentedViews.removeAll(view);
    view->hide();
    if (view->parentWidget() == this)
        view->setParent(nullptr);
}

void Window::presentedViewLeaving(QWidget *view)
{
    if (view && view == lockView())
        AppLock::instance().release();
}

void Window::raiseLayers()
{
    if (m_overlay->isVisible())
        m_overlay->raise();
    QWidget *lock = lockView();
    if (lock) {
        m_presentedViews.removeAll(nullptr);
        const qsizetype at = m_presentedViews.indexOf(lock);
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
            lock->raise();
        for (QWidget *widget : std::as_const(beneath)) {
            if (widget->isEnabled()) {
                widget->setEnabled(false);
                m_disabledByLock.append(widget);
            }
        }
    }
    if (m_guard) {
        // Right under the lock once it shows; until then over everything
        // but the HUD.
        if (lock)
            m_guard->stackUnder(lock);
        else
            m_guard->raise();
    }
    if (m_system->isVisible() && (lock || !m_guard))
        m_system->raise();
    m_hud->raise();
}

void Window::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_overlay->setGeometry(rect());
    m_system->setGeometry(rect());
    m_hud->setGeometry(rect());
    if (m_guard)
        m_guard->setGeometry(rect());
    if (m_root && m_root->m_view && m_root->m_view->parentWidget() == this)
        m_root->m_view->setGeometry(rect());
    for (const auto &view : std::as_const(m_presentedViews)) {
        if (view)
            view->setGeometry(rect());
    }
}
