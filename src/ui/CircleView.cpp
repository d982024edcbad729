/*
 * Draws a progress ring: a full background track, then a coloured arc whose share of the ring is
 * m_strokeEnd, clamped to 0..1. Both parts are drawn only when their colour is valid. The ring's
 * rectangle is computed once from the height at construction, so later resizes do not move or grow
 * it.
 */
#include "ui/CircleView.h"

#include "platform/Painting.h"

#include <QPainter>

CircleView::CircleView(QWidget *parent)
    : QWidget(parent)
{
    addCircleLayer();
}

CircleView::CircleView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
    addCircleLayer();
}

void CircleView::addCircleLayer()
{
    // The radius is half the height minus the 2-point inset. A 40-high view gives r = 18 and a
    // 36×36 square at (2, 2).
    const qreal r = height() / 2.0 - 2;
    m_circleRect = QRectF(2, 2, 2 * r, 2 * r);
}

void CircleView::setStrokeColor(const QColor &color)
{
    m_strokeColor = color;
    update();
}

void CircleView::setBackgroundStrokeColor(const QColor &color)
{
    m_backgroundStrokeColor = color;
    update();
}

void CircleView::setStrokeEnd(qreal strokeEnd, bool animated)
{
    if (animated) {
        animateToStrokeEnd(strokeEnd);
        return;
    }
    m_strokeEnd = strokeEnd;
    update();
}

void CircleView::animateToStrokeEnd(qreal strokeEnd)
{
    // No caller animates the ring; the value is left as it is.
    Q_UNUSED(strokeEnd);
}

void CircleView::paintEvent(QPaintEvent *)
{
    // A height of 4 or less gives a zero or negative size, and nothing is drawn.
    if (m_circleRect.width() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_backgroundStrokeColor.isValid())
        Painting::drawRing(painter, m_circleRect, 4, m_backgroundStrokeColor, 1.0);
    if (m_strokeColor.isValid() && m_strokeEnd > 0)
        Painting::drawRing(painter, m_circleRect, 4, m_strokeColor, qBound<qreal>(0, m_strokeEnd, 1));
}
