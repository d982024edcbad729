/*
 * Acts as a container controller whose view hosts the selected child's view above a TabBar pinned
 * to the bottom. m_tabs holds the tabs and m_selected the chosen one. setViewControllers() and
 * setSelectedIndex() wrap their changes in begin/end appearance transitions while the controller
 * is on screen, then call showSelected() to parent, size and show the selected view and hide the
 * others. relayout() places the bar and every hosted view, and the content is shortened by the
 * bar's height only while isTabBarShown().
 */
#include "TabBarController.h"

#include "ContainerView.h"
#include "NavigationController.h"
#include "TabBar.h"
#include "Window.h"

#include <QWidget>

TabBarController::TabBarController(QObject *parent) : ViewController(parent) {}

QWidget *TabBarController::loadView()
{
    auto *host = new ContainerView;
    host->setAutoFillBackground(true);
    QPalette pal = host->palette();
    pal.setColor(QPalette::Window, Qt::white);
    host->setPalette(pal);
    // The container calls this back when it lays out, so a resize of the view re-places the bar
    // and the tab views.
    host->setLayoutFunction([this] { relayout(); });
    return host;
}

void TabBarController::viewDidLoad()
{
    // The bar exists only once the view is loaded; the methods that touch m_tabBar check it for
    // null because they can run before that.
    m_tabBar = new TabBar(view());
    connect(m_tabBar, &TabBar::tabTapped, this, [this](int index) { tapTab(index); });
    refreshTabBar();
    showSelected();
    relayout();
}

TabBar *TabBarController::tabBar()
{
    loadViewIfNeeded();
    return m_tabBar;
}

void TabBarController::setViewControllers(const QList<ViewController *> &controllers)
{
    // Any window transition still under way is finished before the tabs change.
    Window::finishTransitions();
    ViewController *oldSelected = selectedViewController();
    // Appearing counts as shown, so a change made in mid-appearance still gets balanced appearance
    // calls.
    const bool shown = appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
    QList<ViewController *> list;
    // Null entries, this controller itself and duplicates are dropped, and the first occurrence
    // keeps its place.
    for (ViewController *vc : controllers) {
        if (vc && vc != this && !list.contains(vc))
            list.append(vc);
    }
    const QList<ViewController *> old = m_tabs;
    m_tabs.clear(); // childRemoved() must not reshuffle while we replace everything
    for (ViewController *vc : old) {
        if (!list.contains(vc)) {
            // Controllers no longer in the list are detached, taken out of this view if hosted
            // here, and handed to disposeLater() instead of being deleted at once.
            detachChild(vc);
            if (vc->isViewLoaded() && vc->view()->parentWidget() == m_view) {
                vc->view()->hide();
                vc->view()->setParent(nullptr);
            }
            disposeLater(vc, this);
        }
    }
    for (ViewController *vc : list) {
        if (vc->parentViewController() != this)
            addChildViewController(vc);
    }
    m_tabs = list;
    // m_children is kept equal to the tab list, so the base class sees exactly the tabs as
    // children.
    m_children = list;
    // An index still in range is kept even if it now names a different controller: with selection
    // 2 and a new list of three, the new list's third tab is selected.
    if (m_selected < 0 || m_selected >= m_tabs.size())
        m_selected = m_tabs.isEmpty() ? -1 : 0;
    ViewController *newSelected = selectedViewController();
    if (shown && oldSelected != newSelected) {
        // Only an old selection that is still a tab gets a disappear call; one dropped from the
        // list was already detached above.
        if (oldSelected && list.contains(oldSelected))
            oldSelected->beginAppearanceTransition(false, false);
        if (newSelected)
            newSelected->beginAppearanceTransition(true, false);
    }
    refreshTabBar();
    showSelected();
    updateTabBarVisibility();
    // The end calls come after the views are swapped, so each controller finishes its transition
    // with its view already shown or hidden.
    if (shown && oldSelected != newSelected) {
        if (oldSelected && list.contains(oldSelected))
            oldSelected->endAppearanceTransition();
        if (newSelected)
            newSelected->endAppearanceTransition();
    }
}

ViewController *TabBarController::selectedViewController() const
{
    return (m_selected >= 0 && m_selected < m_tabs.size()) ? m_tabs.at(m_selected) : nullptr;
}

void TabBarController::setSelectedIndex(int index)
{
    // Out of range or already selected: nothing changes and no signal is sent.
    if (index < 0 || index >= m_tabs.size() || index == m_selected)
        return;
    Window::finishTransitions();
    ViewController *from = selectedViewController();
    ViewController *to = m_tabs.at(index);
    const bool shown = appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
    // The new tab's view is loaded only when this controller's view is, so that showSelected() has
    // a view to host.
    if (isViewLoaded())
        to->loadViewIfNeeded();
    if (shown) {
        if (from)
            from->beginAppearanceTransition(false, false);
        to->beginAppearanceTransition(true, false);
    }
    m_selected = index;
    showSelected();
    if (m_tabBar)
        m_tabBar->setSelectedIndex(index);
    updateTabBarVisibility();
    if (shown) {
        if (from)
            from->endAppearanceTransition();
        to->endAppearanceTransition();
    }
    // Emitted for every change of selection made here, including those that come from tapTab().
    Q_EMIT selectedIndexChanged(index);
}

bool TabBarController::tapTab(int index)
{
    if (index < 0 || index >= m_tabs.size())
        return false;
    if (!shouldSelect(index))
        return false;
    // Tapping the selected tab never selects it again: a navigation stack is popped to its root
    // and any other controller is left as it is; didSelect() runs in both cases.
    if (index == m_selected) {
        if (auto *nav = qobject_cast<NavigationController *>(m_tabs.at(index)))
            nav->popToRoot(true);
    } else {
        setSelectedIndex(index);
    }
    didSelect(index);
    return true;
}

bool TabBarController::shouldSelect(int index)
{
    Q_UNUSED(index);
    return true;
}

void TabBarController::setTabBarItem(int index, const TabBarItem &item)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    // The item is stored on the tab's controller, so it moves with that controller if the tabs are
    // reordered.
    m_tabs.at(index)->m_tabBarItem = item;
    refreshTabBar();
}

TabBarItem TabBarController::tabBarItem(int index) const
{
    return (index >= 0 && index < m_tabs.size()) ? m_tabs.at(index)->tabBarItem() : TabBarItem();
}

void TabBarController::refreshTabBar()
{
    if (!m_tabBar)
        return;
    QList<TabBarItem> items;
    for (ViewController *vc : std::as_const(m_tabs))
        items.append(vc->tabBarItem());
    m_tabBar->setItems(items);
    // Sent again after setItems(), which may have clamped the bar's own index.
    m_tabBar->setSelectedIndex(m_selected);
}

void TabBarController::setTabBarHidden(bool hidden)
{
    m_tabBarHidden = hidden;
    updateTabBarVisibility();
}

bool TabBarController::selectedStackHidesBar() const
{
    auto *nav = qobject_cast<NavigationController *>(selectedViewController());
    if (!nav)
        return false;
    const auto stack = nav->viewControllers();
    // The root is never pushed, so its flag does not count.
    for (int i = 1; i < stack.size(); ++i) {
        // Any pushed controller in the stack hides the bar, not only the one on top.
        if (stack.at(i)->hidesBottomBarWhenPushed())
            return true;
    }
    return false;
}

bool TabBarController::isTabBarShown() const { return !m_tabBarHidden && !selectedStackHidesBar(); }

void TabBarController::updateTabBarVisibility()
{
    if (!m_tabBar)
        return;
    relayout();
}

QRect TabBarController::contentRect() const
{
    if (!m_view)
        return {};
    const int bar = isTabBarShown() ? TabBar::kHeight : 0;
    // For a 667px-high view with the bar shown, the content is 618px high; with the bar hidden it
    // takes the full height, and it is never negative.
    return QRect(0, 0, m_view->width(), std::max(0, m_view->height() - bar));
}

void TabBarController::showSelected()
{
    if (!isViewLoaded())
        return;
    ViewController *selected = selectedViewController();
    if (selected) {
        QWidget *v = selected->view();
        // A tab's view joins this container the first time it is selected, not when the tab is
        // added.
        if (v->parentWidget() != m_view)
            v->setParent(m_view);
        v->setGeometry(contentRect());
        v->show();
    }
    for (ViewController *vc : std::as_const(m_tabs)) {
        // Only views hosted here are hidden; a tab view that lives elsewhere is left alone.
        if (vc != selected && vc->isViewLoaded() && vc->view()->parentWidget() == m_view)
            vc->view()->hide();
    }
    // Raised last so the bar stays above a view that was just added.
    if (m_tabBar)
        m_tabBar->raise();
}

void TabBarController::relayout()
{
    if (!m_tabBar || !m_view)
        return;
    const bool shown = isTabBarShown();
    // The bar is placed at the bottom edge even while hidden, so showing it again needs only
    // setVisible().
    m_tabBar->setGeometry(0, m_view->height() - TabBar::kHeight, m_view->width(), TabBar::kHeight);
    m_tabBar->setVisible(shown);
    const QRect r = contentRect();
    // Every hosted tab view gets the content rect, not just the selected one, so a hidden view
    // already has the right size when it is shown again.
    for (ViewController *vc : std::as_const(m_tabs)) {
        if (vc->isViewLoaded() && vc->view()->parentWidget() == m_view)
            vc->view()->setGeometry(r);
    }
    m_tabBar->raise();
}

QList<ViewController *> TabBarController::appearanceChildren() const
{
    // Only the selected tab is reported as an appearance child.
    if (ViewController *selected = selectedViewController())
        return {selected};
    return {};
}

void TabBarController::childRemoved(ViewController *child)
{
    const int index = int(m_tabs.indexOf(child));
    if (index < 0)
        return;
    m_tabs.removeAt(index);
    // Removing a tab before the selected one shifts the index so it stays on the same controller,
    // and removing the selected last tab moves to the new last. With A B C and C selected (2),
    // removing A gives 1 (still C), and removing C gives 1 (now B). Emptying the list gives -1.
    if (m_selected >= m_tabs.size() || index < m_selected)
        m_selected = std::max(m_tabs.isEmpty() ? -1 : 0, m_selected - 1);
    refreshTabBar();
    showSelected();
}
