/*
 * Draws the nine-dot preview from one colour per dot: transparent paints a white ring, and any
 * other colour paints a filled disc outlined in the same colour. resultArr colours the listed dots
 * and schedules one callback, with this widget as context, that turns just those dots back into
 * rings a second later.
 */
#include "AlipaySubItem.h"

#include "platform/MainQueue.h"

#include <QPainter>

AlipaySubItem::AlipaySubItem(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(50, 50);
    m_colors.fill(Qt::transparent);
}

QRect AlipaySubItem::dotFrame(int index)
{
    const int r = index / 3, c = index % 3;
    // Dots sit on a 15 grid starting at 3. For example, index 4 is at (18, 18), 12 wide.
    return QRect(3 + 15 * c, 3 + 15 * r, 12, 12);
}

void AlipaySubItem::resultArr(const QStringList &indices, const QColor &fillColor)
{
    QList<int> lit;
    for (int i = 0; i < 9; ++i) {
        // Matches whole strings, so "10" or an empty item lights nothing.
        if (indices.contains(QString::number(i))) {
            drawCircle(i, fillColor);
            lit.append(i);
        }
    }
    if (lit.isEmpty())
        return;
    MainQueue::after(1.0, this, [this, lit] {
        for (int i : lit)
            drawCleanCircle(i);
    });
}

void AlipaySubItem::drawCircle(int index, const QColor &color)
{
    m_colors.at(size_t(index)) = color;
    update();
}

void AlipaySubItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 9; ++i) {
        const QColor color = m_colors.at(size_t(i));
        const bool clear = color.alpha() == 0;
        // The dot is masked to a circle of diameter 10 at (1, 1).
        const QRectF circle = QRectF(dotFrame(i)).adjusted(1, 1, -1, -1).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(clear ? QColor(Qt::white) : color, 1));
        p.setBrush(clear ? QBrush(Qt::NoBrush) : QBrush(color));
        p.drawEllipse(circle);
    }
}
