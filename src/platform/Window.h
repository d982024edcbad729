#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "ViewController.h"

class HudView;
class QAbstractAnimation;


// The phone's screen: one fixed-size top-level window (Settings::windowSize(),
// 375x667 by default). From bottom to top it holds the root controller's
// view, the views of modal presentations (full-window layers, newest on top),
// the overlay layer (alerts, sheets, introduction pages: it covers the window
// only while it has a visible child; a child's text field takes the focus when
// the child appears, see PopupFocus), the system layer (the platform's own
// prompts, such as the fingerprint check, which the phone draws above every
// screen of the app) and the HUD, which lets touches through.
//
// The lock (AppLock, which owns its state) lies above everything the app
// shows. From the moment it is due until it is unlocked nothing beneath it
// takes a key, a shortcut, a click, a wheel or typing, whatever widget it is
// sent to (a web page's own view included), and the keyboard focus leaves
// the screens at once; it goes back to the widget that had it when the lock
// ends.
//
// Its screen (AppLock::view(), a presented view, see showPresentedView()) is
// the one presentation that lies above the overlay layer. When it comes,
// every pop-up open on the overlay and system layers is closed: each takes
// QWidget::close() as its own cancel, so nothing it asked for is answered on
// the person's behalf (one that ignores the close stays and waits under the
// lock); the keyboard focus moves into the lock. While the lock stands, the
// screens, the presentations and the overlay layer beneath it take no input,
// and a pop-up opened meanwhile on the overlay layer waits under it. What
// the lock itself presents, the lock's own system prompts and the HUD lie
// above it. The lock ends (AppLock::release()) when its screen's dismissal
// begins, before the screens beneath hear they appear (so they come back as
// after any dismissal), or when its view leaves the window.
class Window : public QWidget
{
    Q_OBJECT
public:
    // Created (and shown) on first use; installs the HUD presenter.
    static Window *instance();
    static bool hasInstance();
    // Deletes the window with every controller in it and removes the HUD
    // presenter: a fresh start for tests.
    static void reset();

    // Takes ownership; the previous root disappears and is deleted later.
    void setRootViewController(ViewController *controller);
    ViewController *rootViewController() const { return m_root; }
    // The last controller of the presentation chain that starts at the root.
    ViewController *topMostViewController() const;
    // What the user looks at: topMostViewController() followed down through
    // tab bars (selected tab) and navigation stacks (top screen).
    ViewController *visibleViewController() const;

    QWidget *overlayLayer() const;
    // Puts a widget on the overlay layer, sized to the window, and shows it:
    // over every screen, under the lock screen while that shows.
    void addOverlay(QWidget *widget);
    QWidget *systemLayer() const;
    // The same on the system layer, for a prompt of the platform's own asked
    // for by `askedBy`: over the lock screen when the lock asked for it (see
    // AppLock::owns()); one asked for by a screen beneath waits beneath the
    // lock with the other pop-ups.
    void addSystemOverlay(QWidget *widget, const QObject *askedBy = nullptr);

    // Whether the lock stands (AppLock: not unlocked).
    bool isLocked() const;

    HudView *hudView() const { return m_hud; }
    // (Re)connects Hud to this window's HUD view, e.g. after Hud::reset().
    void installHudPresenter();

    // Screen transitions never overlap: a new one first finishes the running ones.
    static void trackTransition(QAbstractAnimation *animation);
    static void finishTransitions();

    // Layers of modal presentations (used by ViewController).
    void showPresentedView(QWidget *view);
    void removePresentedView(QWidget *view);
    // A presented view starts to leave (its dismissal begins): the lock ends here.
    void presentedViewLeaving(QWidget *view);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Layer;
    class InputGuard;

    Window();
    ~Window() override;
    void addToLayer(Layer *layer, QWidget *widget);
    // Stacks the layers in their order and, while locked, keeps what lies
    // beneath the lock from taking input.
    void raiseLayers();
    // The lock screen, while the lock stands.
    QWidget *lockView() const;
    void lockShown(QWidget *view);
    void guardInput();
    void endLock();
    // Whether input sent to the widget is for the lock (the lock screen, what
    // it presents over itself, the system layer above it, the guard).
    bool takesInputWhileGuarded(const QWidget *widget) const;

    QPointer<ViewController> m_root;
    QList<QPointer<QWidget>> m_presentedViews;
    Layer *m_overlay = nullptr;
    Layer *m_system = nullptr;
    HudView *m_hud = nullptr;
    // What the lock disabled, to enable again when it ends.
    QList<QPointer<QWidget>> m_disabledByLock;
    // Stands for the lock while it stands.
    QPointer<InputGuard> m_guard;
};
