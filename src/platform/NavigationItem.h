#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class BarButtonItem;
class QWidget;

// What a screen shows in the navigation bar while it is on top of the stack:
// its title (or a custom title widget), left and right items, whether the
// automatic back button shows, and what that back button does.
// The item owns its bar items and title widget.
class NavigationItem : public QObject
{
    Q_OBJECT
public:
    explicit NavigationItem(QObject *parent = nullptr);
    ~NavigationItem() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title);

    // A widget in place of the title text (e.g. a segmented control); owned.
    QWidget *titleView() const { return m_titleView; }
    void setTitleView(QWidget *view);

    // The first left/right item (or nullptr); setting one replaces all on that side.
    BarButtonItem *leftItem() const { return m_left.value(0); }
    void setLeftItem(BarButtonItem *item);
    QList<BarButtonItem *> leftItems() const { return m_left; }
    void setLeftItems(const QList<BarButtonItem *> &items);

    BarButtonItem *rightItem() const { return m_right.value(0); }
    void setRightItem(BarButtonItem *item);
    QList<BarButtonItem *> rightItems() const { return m_right; }
    void setRightItems(const QList<BarButtonItem *> &items);

    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides);

    // What the automatic back button does for this screen; empty = pop.
    std::function<void()> backAction() const { return m_backAction; }
    void setBackAction(std::function<void()> action) { m_backAction = std::move(action); }

    // The text the next screen's back button would carry. Kept for screens
    // that set it; the bar itself shows the back arrow without text.
    QString backButtonTitle() const { return m_backTitle; }
    void setBackButtonTitle(const QString &title) { m_backTitle = title; }

Q_SIGNALS:
    void changed();

private:
    void adopt(const QList<BarButtonItem *> &items);
    void release(const QList<BarButtonItem *> &items, const QList<BarButtonItem *> &keep);

    QString m_title;
    QPointer<QWidget> m_titleView;
    QList<BarButtonItem *> m_left;
    QList<BarButtonItem *> m_right;
    bool m_hidesBackButton = false;
    std::function<void()> m_backAction;
    QString m_backTitle;
};
