/*
 * Paints a strip of equal-width tabs from a list of TabBarItem values; each tab shows an optional
 * image with its title below it, or the title centred alone when there is no image. The items, the
 * selected index and the colours are set from outside, and each setter only stores the value and
 * repaints. A left-button press and release on the same tab emit tabTapped(). The selection is
 * never changed here, so the owner decides whether to call setSelectedIndex().
 */
#include "TabBar.h"

#include <QMouseEvent>
#include <QPainter>

TabBar::TabBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tabBar"));
    resize(375, kHeight);
}

void TabBar::setItems(const QList<TabBarItem> &items)
{
    m_items = items;
    // Keeps the selection inside the new list: an empty list makes it -1, and a selection of -1
    // stays -1.
    if (m_selected >= count())
        m_selected = count() - 1;
    update();
}

void TabBar::setItem(int index, const TabBarItem &item)
{
    if (index < 0 || index >= count())
        return;
    m_items[index] = item;
    update();
}

void TabBar::setSelectedIndex(int index)
{
    m_selected = index;
    update();
}

void TabBar::setTintColor(const QColor &color)
{
    m_tint = color;
    update();
}

void TabBar::setUnselectedTitleColor(const QColor &color)
{
    m_unselected = color;
    update();
}

void TabBar::setBarColor(const QColor &color)
{
    m_barColor = color;
    update();
}

QRect TabBar::itemRect(int index) const
{
    if (index < 0 || index >= count())
        return {};
    const int n = count();
    // Integer edges from index*width/n make the widths add up to the full width: for 375px and 4
    // tabs the edges are 0, 93, 187, 281 and 375.
    const int x0 = index * width() / n;
    const int x1 = (index + 1) * width() / n;
    return QRect(x0, 0, x1 - x0, height());
}

int TabBar::indexAt(const QPoint &pos) const
{
    for (int i = 0; i < count(); ++i) {
        if (itemRect(i).contains(pos))
            return i;
    }
    return -1;
}

void TabBar::mousePressEvent(QMouseEvent *event)
{
    // Only the tab under a left press is remembered; any other button clears it, so its release
    // cannot tap.
    m_pressed = event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()) : -1;
}

void TabBar::mouseReleaseEvent(QMouseEvent *event)
{
    const int index = indexAt(event->position().toPoint());
    // Sliding off the pressed tab before releasing cancels the tap.
    if (event->button() == Qt::LeftButton && index >= 0 && index == m_pressed)
        Q_EMIT tabTapped(index);
    m_pressed = -1;
}

void TabBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), m_barColor);
    // A 1px translucent line across the top separates the bar from the content.
    painter.fillRect(QRect(0, 0, width(), 1), QColor(0, 0, 0, 50));
    QFont font = this->font();
    font.setPixelSize(10);
    painter.setFont(font);
    for (int i = 0; i < count(); ++i) {
        const TabBarItem &item = m_items.at(i);
        const bool selected = i == m_selected;
        const QRect r = itemRect(i);
        // The selected image is used only when there is one; otherwise the plain image serves both
        // states.
        const QPixmap image = selected && !item.selectedImage.isNull() ? item.selectedImage : item.image;
        if (!image.isNull()) {
            // Images are fitted into 30x30 with their aspect ratio kept and centred on a 26px band
            // starting at y 5, so a 30px-high image starts at y 3.
            const QSize size = image.deviceIndependentSize().toSize().scaled(30, 30, Qt::KeepAspectRatio);
            painter.drawPixmap(QRect(r.center().x() - size.width() / 2 + 1, 5 + (26 - size.height()) / 2,
                                     size.width(), size.height()),
                               image);
        }
        QColor color = selected ? (item.selectedTitleColor.isValid() ? item.selectedTitleColor : m_tint)
                                : (item.titleColor.isValid() ? item.titleColor : m_unselected);
        painter.setPen(color);
        // With an image the title takes a 14px line at y 33; without one it is centred over the
        // whole tab height.
        const QRect textRect(r.left(), image.isNull() ? 0 : 33, r.width(), image.isNull() ? r.height() : 14);
        painter.drawText(textRect, Qt::AlignCenter, item.title);
    }
}
