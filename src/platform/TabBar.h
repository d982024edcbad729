/*
 * Declares the bottom tab bar widget, whose fixed kHeight of 49px TabBarController also subtracts
 * from the content area, along with its items, selection, press tracking and default colours.
 */
#pragma once

#include "TabBarItem.h"

#include <QList>
#include <QWidget>

// The strip of tabs along the bottom (49 high): image above title, equal widths.
class TabBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 49;

    explicit TabBar(QWidget *parent = nullptr);

    void setItems(const QList<TabBarItem> &items);
    QList<TabBarItem> items() const { return m_items; }
    void setItem(int index, const TabBarItem &item);
    int count() const { return int(m_items.size()); }

    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);

    // Selected titles without a colour of their own take the tint colour.
    void setTintColor(const QColor &color);
    QColor tintColor() const { return m_tint; }
    void setUnselectedTitleColor(const QColor &color);
    void setBarColor(const QColor &color);

    QRect itemRect(int index) const;
    int indexAt(const QPoint &pos) const;

    QSize sizeHint() const override { return {375, kHeight}; }

Q_SIGNALS:
    void tabTapped(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QList<TabBarItem> m_items;
    // -1 means no tab is selected; setItems() clamps this value, while setSelectedIndex() stores
    // whatever it is given.
    int m_selected = -1;
    // The tab under the current left press, or -1; mouseReleaseEvent compares against it and then
    // resets it.
    int m_pressed = -1;
    QColor m_tint = QColor(0x00, 0x7a, 0xff);
    QColor m_unselected = QColor(0x92, 0x92, 0x92);
    QColor m_barColor = QColor(0xf7, 0xf7, 0xf7);
};
