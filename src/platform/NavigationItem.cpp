/*
 * Keeps a screen's bar contents and emits changed() whenever any of them changes, including when
 * an owned bar item changes or is destroyed. The left and right setters take each new item as a
 * child through adopt(), then pass the previous list to release(), which deletes later only the
 * items that are no longer on either side. The title widget is held through a guarded pointer, so
 * it reads as null once it is destroyed elsewhere.
 */
#include "NavigationItem.h"

#include "BarButtonItem.h"

#include <QWidget>

NavigationItem::NavigationItem(QObject *parent) : QObject(parent) {}

NavigationItem::~NavigationItem()
{
    // The guarded pointer reads null if the widget is already gone, and the delete then does
    // nothing.
    delete m_titleView.data();
}

void NavigationItem::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT changed();
}

void NavigationItem::setTitleView(QWidget *view)
{
    if (m_titleView == view)
        return;
    if (m_titleView)
        m_titleView->deleteLater();
    m_titleView = view;
    Q_EMIT changed();
}

void NavigationItem::adopt(const QList<BarButtonItem *> &items)
{
    for (BarButtonItem *item : items) {
        if (!item)
            continue;
        item->setParent(this);
        connect(item, &BarButtonItem::changed, this, &NavigationItem::changed, Qt::UniqueConnection);
        // An item destroyed from outside drops out of both lists; changed() is emitted only if it
        // was still listed, so a released item that is deleted later emits nothing.
        connect(item, &QObject::destroyed, this, [this, item] {
            const bool had = m_left.removeAll(item) + m_right.removeAll(item) > 0;
            if (had)
                Q_EMIT changed();
        });
    }
}

// Example: A is on the left, and setRightItems({}) runs with A also on the right. A is kept,
// because m_left still holds it.
void NavigationItem::release(const QList<BarButtonItem *> &items, const QList<BarButtonItem *> &keep)
{
    for (BarButtonItem *item : items) {
        if (item && !keep.contains(item) && !m_left.contains(item) && !m_right.contains(item))
            item->deleteLater();
    }
}

void NavigationItem::setLeftItem(BarButtonItem *item)
{
    setLeftItems(item ? QList<BarButtonItem *>{item} : QList<BarButtonItem *>{});
}

void NavigationItem::setLeftItems(const QList<BarButtonItem *> &items)
{
    const auto old = m_left;
    m_left = items;
    // Null entries are dropped, so leftItem() and rightItem() never answer a null placeholder.
    m_left.removeAll(nullptr);
    adopt(m_left);
    release(old, m_left);
    Q_EMIT changed();
}

void NavigationItem::setRightItem(BarButtonItem *item)
{
    setRightItems(item ? QList<BarButtonItem *>{item} : QList<BarButtonItem *>{});
}

void NavigationItem::setRightItems(const QList<BarButtonItem *> &items)
{
    const auto old = m_right;
    m_right = items;
    m_right.removeAll(nullptr);
    adopt(m_right);
    release(old, m_right);
    Q_EMIT changed();
}

void NavigationItem::setHidesBackButton(bool hides)
{
    if (m_hidesBackButton == hides)
        return;
    m_hidesBackButton = hides;
    Q_EMIT changed();
}
