#include "Painting.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace Painting {

QLinearGradient linearGradient(const QRectF &rect, const QList<QColor> &colors, QPointF startPoint,
                               QPointF endPoint, const QList<qreal> &locations)
{
    const auto at = [&rect](QPointF unit) {
        return QPointF(rect.left() + unit.x() * rect.width(), rect.top() + unit.y() * rect.height());
    };
    QLinearGradient gradient(at(startPoint), at(endPoint));
    const int n = int(colors.size());
    for (int i = 0; i < n; ++i) {
        qreal position = n == 1 ? 0.0 : qreal(i) / (n - 1);
        if (locations.size() == n)
            position = std::clamp(locations.at(i), 0.0, 1.0);
        gradient.setColorAt(position, colors.at(i));
    }
    return gradient;
}

QPainterPath trimmedPath(const QPainterPath &path, qreal strokeStart, qreal strokeEnd)
{
    strokeStart = std::clamp(strokeStart, 0.0, 1.0);
    strokeEnd = std::clamp(strokeEnd, 0.0, 1.0);
    if (strokeEnd <= strokeStart || path.isEmpty())
        return {};
    if (strokeStart <= 0.0 && strokeEnd >= 1.0)
        return path;
    // Sample along the length finely enough for smooth curves.
    const qreal length = path.length();
    const int steps = std::max(8, int(length * (strokeEnd - strokeStart) / 1.5));
    QPainterPath out;
    for (int i = 0; i <= steps; ++i) {
        const qreal fraction = strokeStart + (strokeEnd - strokeStart) * i / steps;
        const QPointF p = path.pointAtPercent(path.percentAtLength(fraction * length));
        if (i == 0)
            out.moveTo(p);
        else
            out.lineTo(p);
    }
    return out;
}

QPainterPath circlePath(const QRectF &rect)
{
    QPainterPath path;
    path.moveTo(rect.center().x(), rect.top());
    path.arcTo(rect, 90, -360);
    return path;
}

void drawRing(QPainter &painter, const QRectF &rect, qreal lineWidth, const QColor &color, qreal strokeEnd,
              Qt::PenCapStyle cap)
{
    const QPainterPath ring = trimmedPath(circlePath(rect), 0.0, strokeEnd);
    if (ring.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, lineWidth, Qt::SolidLine, cap, Qt::RoundJoin));
    painter.drawPath(ring);
    painter.restore();
}

QPainterPath arrowPath(QPointF tip, qreal length, qreal width, qreal angleDegrees)
{
    const qreal a = qDegreesToRadians(angleDegrees);
    const QPointF dir(std::cos(a), std::sin(a));
    const QPointF normal(-dir.y(), dir.x());
    const QPointF base = tip - dir * length;
    QPainterPath path;
    path.moveTo(tip);
    path.lineTo(base + normal * (width / 2));
    path.lineTo(base - normal * (width / 2));
    path.closeSubpath();
    return path;
}

QPainterPath chevronPath(const QRectF &r, Qt::ArrowType direction)
{
    QPainterPath path;
    switch (direction) {
    case Qt::LeftArrow:
        path.moveTo(r.right(), r.top());
        path.lineTo(r.left(), r.center().y());
        path.lineTo(r.right(), r.bottom());
        break;
    case Qt::UpArrow:
        path.moveTo(r.left(), r.bottom());
        path.lineTo(r.center().x(), r.top());
        path.lineTo(r.right(), r.bottom());
        break;
    case Qt::DownArrow:
        path.moveTo(r.left(), r.top());
        path.lineTo(r.center().x(), r.bottom());
        path.lineTo(r.right(), r.top());
        break;
    case Qt::RightArrow:
    default:
        path.moveTo(r.left(), r.top());
        path.lineTo(r.right(), r.center().y());
        path.lineTo(r.left(), r.bottom());
        break;
    }
    return path;
}

} // namespace Painting
