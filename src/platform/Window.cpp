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

// Covers the window only while one of its children wants to be seen, so that
// an empty overlay never swallows a tap meant for the screen below.
class OverlayLayer : public QWidget
{
public:
    explicit OverlayLayer(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("overlayLayer"));
        hide();
    }

    void updateVisibility()
    {
        bool wanted = false;
        for (QObject *object : children()) {
            auto *child = qobject_cast<QWidget *>(object);
            if (!child || child->isWindow())
                continue;
            const bool explicitlyHidden = child->testAttribute(Qt::WA_WState_ExplicitShowHide)
                && child->testAttribute(Qt::WA_WState_Hidden);
            if (!explicitlyHidden) {
                wanted = true;
                break;
            }
        }
        if (wanted) {
            raise();
            if (s_window && s_window->hudView())
                s_window->hudView()->raise();
        }
        setVisible(wanted);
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
        // toolkit hands it to whatever follows in the tab chain).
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
};

} // namespace

Window::Window()
{
    setObjectName(QStringLiteral("window"));
    setWindowTitle(QStringLiteral("Quorvel"));
    setFixedSize(Settings::windowSize());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    m_overlay = new OverlayLayer(this);
    m_overlay->setGeometry(rect());
    m_hud = new HudView(this);
    m_hud->setGeometry(rect());
}

Window::~Window()
{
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

void Window::addOverlay(QWidget *widget)
{
    if (!widget)
        return;
    widget->setParent(m_overlay);
    widget->setProperty(kFillsWindow, true);
    widget->setGeometry(m_overlay->rect());
    widget->show();
    widget->raise();
    static_cast<OverlayLayer *>(m_overlay)->updateVisibility();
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
    m_presentedViews.removeAll(view);
    view->hide();
    if (view->parentWidget() == this)
        view->setParent(nullptr);
}

void Window::raiseLayers()
{
    auto *overlay = static_cast<OverlayLayer *>(m_overlay);
    if (overlay->isVisible())
        overlay->raise();
    m_hud->raise();
}

void Window::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_overlay->setGeometry(rect());
    m_hud->setGeometry(rect());
    if (m_root && m_root->m_view && m_root->m_view->parentWidget() == this)
        m_root->m_view->setGeometry(rect());
    for (const auto &view : std::as_const(m_presentedViews)) {
        if (view)
            view->setGeometry(rect());
    }
}
