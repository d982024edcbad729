#pragma once

#include "ViewController.h"

#include <QAbstractAnimation>
#include <QPixmap>
#include <QPointer>

class NavigationBar;

// A stack of screens under a navigation bar. The bar shows the top screen's
// navigation item; from the second screen on it shows a back button ("‹" or
// the back indicator image) unless the screen has left items of its own or
// hides the back button. Dragging from the left edge to the right pops too.
//
// With an opaque bar the screens start below the bar; with a translucent bar
// (or a hidden one) they fill the whole area and the bar lies over them.
// While any screen on the stack hides the bottom bar when pushed, the tab bar
// of the enclosing TabBarController is hidden.
class NavigationController : public ViewController
{
    Q_OBJECT
public:
    explicit NavigationController(ViewController *root = nullptr, QObject *parent = nullptr);
    ~NavigationController() override;

    // Refused (and the controller, if nobody owns it, deleted) while an
    // animated push is still sliding in.
    virtual void push(ViewController *controller, bool animated = true);
    // Answers the popped controller (nullptr at the root); see ViewController on ownership.
    virtual ViewController *pop(bool animated = true);
    QList<ViewController *> popTo(ViewController *controller, bool animated = true);
    QList<ViewController *> popToRoot(bool animated = true);
    void setViewControllers(const QList<ViewController *> &controllers, bool animated = false);
    QList<ViewController *> viewControllers() const { return m_stack; }
    ViewController *topViewController() const { return m_stack.isEmpty() ? nullptr : m_stack.last(); }
    // The top screen, or what it presents.
    ViewController *visibleViewController() const;

    NavigationBar *navigationBar();
    void setNavigationBarHidden(bool hidden, bool animated = false);
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setBarTranslucent(bool translucent);
    bool isBarTranslucent() const { return m_translucent; }
    void setBackIndicatorImage(const QPixmap &image);
    void setInteractivePopEnabled(bool enabled) { m_interactivePop = enabled; }
    bool isInteractivePopEnabled() const { return m_interactivePop; }

    // What the back button does: the top screen's own back action when it has
    // one, otherwise pop(true). Subclasses may decide otherwise.
    virtual void backButtonTapped();

Q_SIGNALS:
    void willShowViewController(ViewController *controller, bool animated);
    void didShowViewController(ViewController *controller, bool animated);

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;
    QList<ViewController *> appearanceChildren() const override;
    void childRemoved(ViewController *child) override;

private:
    class EdgeSwipeFilter;
    bool edgeSwipeEvent(QObject *watched, QEvent *event);
    QList<ViewController *> popToIndex(int index, bool animated);
    void attach(ViewController *controller);
    QRect contentRect() const;
    void relayout();
    void updateBar();
    void updateTabBar();
    bool isShown() const;

    QList<ViewController *> m_stack;
    NavigationBar *m_bar = nullptr;
    bool m_barHidden = false;
    bool m_translucent = false;
    bool m_interactivePop = true;
    QPixmap m_backImage;
    // Edge drag in progress.
    bool m_edgeTracking = false;
    QPoint m_edgeStart;
    // The app-wide filter that feeds edgeSwipeEvent; removed before this
    // controller starts to come apart.
    EdgeSwipeFilter *m_edgeFilter = nullptr;
    // The slide of the push in progress, if any.
    QPointer<QAbstractAnimation> m_pushing;
};
