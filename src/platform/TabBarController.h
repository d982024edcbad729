#pragma once

#include "ViewController.h"

class TabBar;

// Tabs along the bottom, one child controller per tab; only the selected
// one's view is built and shown. A tap on a tab asks shouldSelect() first
// (it may refuse, e.g. a login gate); tapping the selected tab again takes
// a navigation stack back to its root. The tab bar hides when asked to or
// while the selected navigation stack holds a screen that hides it.
class TabBarController : public ViewController
{
    Q_OBJECT
public:
    explicit TabBarController(QObject *parent = nullptr);

    // Takes ownership; selects the first tab (or keeps the index when valid).
    void setViewControllers(const QList<ViewController *> &controllers);
    QList<ViewController *> viewControllers() const { return m_tabs; }

    int selectedIndex() const { return m_selected; }
    // A programmatic selection: shouldSelect() is not asked.
    void setSelectedIndex(int index);
    ViewController *selectedViewController() const;

    // The user's tap on a tab; answers whether the tab was selected.
    bool tapTab(int index);

    TabBar *tabBar();
    // The item of the tab at index (stored on the tab's controller).
    void setTabBarItem(int index, const TabBarItem &item);
    TabBarItem tabBarItem(int index) const;

    void setTabBarHidden(bool hidden);
    bool isTabBarHidden() const { return m_tabBarHidden; }
    // Whether the bar shows now (not hidden and no pushed screen hides it).
    bool isTabBarShown() const;
    void updateTabBarVisibility();
    void refreshTabBar();

Q_SIGNALS:
    void selectedIndexChanged(int index);

protected:
    virtual bool shouldSelect(int index);
    virtual void didSelect(int index) { Q_UNUSED(index); }

    QWidget *loadView() override;
    void viewDidLoad() override;
    QList<ViewController *> appearanceChildren() const override;
    void childRemoved(ViewController *child) override;

private:
    void relayout();
    void showSelected();
    QRect contentRect() const;
    bool selectedStackHidesBar() const;

    QList<ViewController *> m_tabs;
    int m_selected = -1;
    TabBar *m_tabBar = nullptr;
    bool m_tabBarHidden = false;
};
