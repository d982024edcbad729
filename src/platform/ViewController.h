#pragma once

#include "TabBarItem.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class NavigationController;
class NavigationItem;
class QWidget;
class TabBarController;

// One screen. Its root widget is built on first access of view(): loadView()
// makes it (a plain white widget unless overridden), then viewDidLoad() runs.
//
// Appearance hooks follow the phone's order. Transitions run synchronously
// when they are not animated or when Animation is instant: every hook and
// completion has run when push/pop/present/dismiss returns. Animated, the
// will-hooks run at once and the did-hooks and completion at the end of the
// animation. Orders (A below, B on top):
//   push B on A:     B.viewDidLoad, A.viewWillDisappear, B.viewWillAppear, A.viewDidDisappear, B.viewDidAppear
//   pop B off A:     B.viewWillDisappear, A.viewWillAppear, B.viewDidDisappear, A.viewDidAppear
//   A presents B:    B.viewDidLoad, A.viewWillDisappear, B.viewWillAppear, B.viewDidAppear, A.viewDidDisappear
//   B is dismissed:  B.viewWillDisappear, A.viewWillAppear, A.viewDidAppear, B.viewDidDisappear
// Hooks run only for screens that are (or become) part of what the window
// shows; containers forward them to the children they show.
//
// Ownership: containers own their children (QObject parent); a presenter owns
// what it presents. Popped and dismissed controllers are deleted on the next
// event-loop turn unless the caller gave them a new QObject parent by then.
class ViewController : public QObject
{
    Q_OBJECT
public:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    Q_ENUM(Appearance)

    explicit ViewController(QObject *parent = nullptr);
    ~ViewController() override;

    QWidget *view();
    bool isViewLoaded() const { return !m_view.isNull(); }
    void loadViewIfNeeded() { view(); }

    QString title() const { return m_title; }
    // Also the navigation item's title and the tab bar item's title.
    void setTitle(const QString &title);

    NavigationItem *navigationItem();
    TabBarItem tabBarItem() const { return m_tabBarItem; }
    void setTabBarItem(const TabBarItem &item);

    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBarWhenPushed; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBarWhenPushed = hides; }

    // Containment.
    ViewController *parentViewController() const { return m_parentVC; }
    QList<ViewController *> childViewControllers() const { return m_children; }
    void addChildViewController(ViewController *child);
    void removeFromParentViewController();
    NavigationController *navigationController() const; // nearest ancestor that is one
    TabBarController *tabBarController() const;         // nearest ancestor that is one

    // Full-screen modal presentation inside the window. The presentation runs
    // from the root of this controller's containment tree (like the phone's
    // full-screen presentations); one presentation per presenter, a second
    // one is refused with a warning (and the refused controller, if nobody
    // owns it, deleted).
    void present(ViewController *controller, bool animated, std::function<void()> completion = {});
    // Dismisses what this controller (or its containment root) presented, or,
    // when it presented nothing, the presentation it is part of. Everything
    // presented above goes too. The completion runs after the transition,
    // also when there was nothing to dismiss.
    void dismiss(bool animated, std::function<void()> completion = {});
    ViewController *presentingViewController() const;
    ViewController *presentedViewController() const;

    Appearance appearance() const { return m_appearance; }
    bool isAppeared() const { return m_appearance == Appearance::Appeared; }

    // A pop-up (a picker, a card, a sheet) opened over this screen belongs to
    // the content the screen showed when it opened: its rows and figures were
    // taken from it. Forgotten when it goes.
    void addPopup(QWidget *popup);
    // The screen replaced the content its pop-ups were opened on (a reload
    // answered): the pop-ups still open close at once, each taking
    // QWidget::close() as its own cancel, so nothing they offer is answered
    // against content the screen no longer holds. Only the screen knows when
    // that is: it says so where it replaces the content, whenever that comes
    // (under the lock, after it, or with no lock at all); what it merely
    // redraws (a count-down ticking) closes nothing.
    void contentReplaced();

    // For containers: bracket a child's appearance change. Nested calls in
    // the same direction are ignored, so a child never hears a hook twice.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

Q_SIGNALS:
    void titleChanged(const QString &title);
    void viewLoaded();

protected:
    virtual QWidget *loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated); }
    // Around each resize of the view.
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}

    // The children that share this controller's appearance (containers show
    // only some of theirs). Default: every child.
    virtual QList<ViewController *> appearanceChildren() const { return m_children; }
    // A child was added or removed (containers keep their own bookkeeping here).
    virtual void childRemoved(ViewController *child) { Q_UNUSED(child); }

    // Hands a controller that left its container or presentation over to be
    // deleted on the next event-loop turn, unless someone owns it by then.
    // formerOwner: its QObject parent so far, given up here.
    static void disposeLater(ViewController *controller, QObject *formerOwner = nullptr);
    // The root of this controller's containment tree.
    ViewController *containmentRoot() const;

private:
    friend class NavigationController;
    friend class TabBarController;
    friend class Window;
    class ViewEventFilter;

    void detachChild(ViewController *child);

    QPointer<QWidget> m_view;
    bool m_loadingView = false;
    QString m_title;
    NavigationItem *m_navigationItem = nullptr;
    TabBarItem m_tabBarItem;
    bool m_hidesBottomBarWhenPushed = false;

    ViewController *m_parentVC = nullptr;
    QList<ViewController *> m_children;
    ViewController *m_presented = nullptr;  // what this one presents
    ViewController *m_presenting = nullptr; // who presents this one
    bool m_presenterWasShown = false;       // the presenter was on screen when it presented this one
    bool m_coveredByPresentation = false;   // our view is hidden under what we present

    Appearance m_appearance = Appearance::Disappeared;
    bool m_transitionAnimated = false;
    QList<QPointer<ViewController>> m_forwarded; // children told at begin, told again at end
    QList<QPointer<QWidget>> m_popups;           // see addPopup()
};
