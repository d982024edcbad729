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
// the child appears, see PopupFocus) and the HUD, which lets touches through.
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
    // Puts a widget over everything but the HUD, sized to the window, and shows it.
    void addOverlay(QWidget *widget);

    HudView *hudView() const { return m_hud; }
    // (Re)connects Hud to this window's HUD view, e.g. after Hud::reset().
    void installHudPresenter();

    // Screen transitions never overlap: a new one first finishes the running ones.
    static void trackTransition(QAbstractAnimation *animation);
    static void finishTransitions();

    // Layers of modal presentations (used by ViewController).
    void showPresentedView(QWidget *view);
    void removePresentedView(QWidget *view);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    Window();
    ~Window() override;
    void raiseLayers();

    QPointer<ViewController> m_root;
    QList<QPointer<QWidget>> m_presentedViews;
    QWidget *m_overlay = nullptr;
    HudView *m_hud = nullptr;
};
