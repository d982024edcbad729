/*
 * Paints one gesture-grid point by hand: a 1-wide ring of the given diameter, a 20-wide dot when
 * filled, and a small white arrow above the dot, all turned together by the point's angle. The
 * widget is larger than the logical frame so the ring and the turned square fit, and painting
 * translates back into frame coordinates. setModel picks the colours, judegeDirectionActionx1 sets
 * the angle once per showing, and frame() gives the grid the turned bounding box to hit-test.
 */
#include "AliPayItem.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {
// Room around the frame: the ring reaches 5 beyond it, the turned square
// about 0.21 of its side.
int marginFor(const QRectF &frame, qreal ringDiameter)
{
    const qreal ring = (ringDiameter - frame.width()) / 2;
    const qreal turned = frame.width() * (std::sqrt(2.0) - 1) / 2;
    // Example: with a frame of 60 and a ring of 70, the ring term is 5 and the turned term is
    // 60*0.414/2≈12.4, so the margin is 13+2=15.
    return int(std::ceil(std::max(ring, turned))) + 2;
}
} // namespace

AliPayItem::AliPayItem(const QRectF &frame, qreal ringDiameter, QWidget *parent)
    : QWidget(parent)
    , m_frame(frame)
    , m_ringDiameter(ringDiameter)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    const int m = marginFor(frame, ringDiameter);
    // The extra 1 in each size covers the fraction lost by flooring the position.
    setGeometry(QRect(QPoint(int(std::floor(frame.x())) - m, int(std::floor(frame.y())) - m),
                      QSize(int(std::ceil(frame.width())) + 2 * m + 1, int(std::ceil(frame.height())) + 2 * m + 1)));
}

void AliPayItem::setModel(int model)
{
    switch (model) {
    case Wrong:
        m_ringColor = QColor::fromRgbF(1, 0, 0, 1);
        m_dotFill = QColor::fromRgbF(1, 0, 0, 1);
        break;
    case Selected:
        m_ringColor = Qt::white;
        m_dotFill = Qt::white;
        break;
    case Normal:
        m_ringColor = Qt::white;
        m_dotFill = Qt::transparent;
        break;
    default:
        return;
    }
    m_model = model;
    update();
}

void AliPayItem::judegeDirectionActionx1(qreal x1, qreal y1, qreal x2, qreal y2, bool isHidden)
{
    if (isHidden) {
        m_arrowVisible = false;
        update();
        return;
    }
    // A zero length or a point at the origin gives no direction, so nothing changes.
    if ((x1 == x2 && y1 == y2) || (x1 == 0 && y1 == 0) || (x2 == 0 && y2 == 0))
        return;
    // Once shown, the arrow keeps its first direction until it is hidden.
    if (m_arrowVisible)
        return;
    const qreal pi = M_PI;
    qreal angle = 0;
    // Angle 0 points up, and each 45-degree step turns clockwise. For example, right and down
    // (x2>x1, y2>y1) gives 3π/4.
    if (x2 == x1)
        angle = y2 < y1 ? 0 : pi;
    else if (x2 > x1)
        angle = y2 < y1 ? pi / 4 : (y2 == y1 ? pi / 2 : 3 * pi / 4);
    else
        angle = y2 > y1 ? -3 * pi / 4 : (y2 == y1 ? -pi / 2 : -pi / 4);
    m_angle = angle;
    m_arrowVisible = true;
    update();
}

QRectF AliPayItem::frame() const
{
    if (m_angle == 0)
        return m_frame;
    // The bounding box of the square turned about its centre.
    QTransform t;
    t.translate(m_frame.center().x(), m_frame.center().y());
    t.rotateRadians(m_angle);
    t.translate(-m_frame.center().x(), -m_frame.center().y());
    return t.mapRect(m_frame);
}

void AliPayItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Work in the point's own coordinates, as the layers do.
    p.translate(m_frame.topLeft() - QPointF(pos()));
    const qreal s = m_frame.width();
    const QPointF c(s / 2, s / 2);
    p.translate(c);
    p.rotate(m_angle * 180.0 / M_PI);
    p.translate(-c);

    const qreal d = m_ringDiameter;
    p.setPen(QPen(m_ringColor, 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF((s - d) / 2, (s - d) / 2, d, d));

    p.setPen(Qt::NoPen);
    if (m_dotFill.alpha() > 0) {
        p.setBrush(m_dotFill);
        p.drawEllipse(QRectF((s - 20) / 2, (s - 20) / 2, 20, 20));
    }

    if (m_arrowVisible) {
        const qreal top = (s - 20) / 2;
        QPainterPath arrow;
        arrow.moveTo(s / 2, top - 10);
        arrow.lineTo(s / 2 - 5, top - 3);
        arrow.lineTo(s / 2 + 5, top - 3);
        arrow.closeSubpath();
        p.fillPath(arrow, Qt::white);
    }
}
