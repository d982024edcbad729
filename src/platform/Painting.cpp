/*
 * Builds gradients and painter paths for paint code, in widget coordinates. linearGradient maps
 * unit-square points onto a rect, and trimmedPath cuts a path down to a fraction of its flattened
 * length. drawRing strokes a whole or partial circle from circlePath, using the exact arc when the
 * rect is square and trimmedPath when it is not. arrowPath and chevronPath only return outlines,
 * which the caller fills or strokes itself.
 */
#include "Painting.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace Painting {

QLinearGradient linearGradient(const QRectF &rect, const QList<QColor> &colors, QPointF startPoint,
                               QPointF endPoint, const QList<qreal> &locations)
{
    // Maps a unit point onto rect: with rect (10,20,100,50), the point (0.5,1) becomes (60,70).
    const auto at = [&rect](QPointF unit) {
        return QPointF(rect.left() + unit.x() * rect.width(), rect.top() + unit.y() * rect.height());
    };
    QLinearGradient gradient(at(startPoint), at(endPoint));
    const int n = int(colors.size());
    for (int i = 0; i < n; ++i) {
        // Even spread: three colours sit at 0, 0.5 and 1, and a single colour sits at 0.
        qreal position = n == 1 ? 0.0 : qreal(i) / (n - 1);
        // Locations are used only when there is exactly one per colour; any other count falls back
        // to even spacing. Each location is clamped into 0..1.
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
    // An empty or reversed range gives an empty path, and so does an empty input path.
    if (strokeEnd <= strokeStart || path.isEmpty())
        return {};
    // The full range returns the input itself, so its curves are kept rather than replaced by the
    // flattened polygons.
    if (strokeStart <= 0.0 && strokeEnd >= 1.0)
        return path;
    // Measured once on the flattened path (Qt's own curve tolerance), then cut
    // in one walk: asking the path for points at lengths measures the whole
    // curve again for every point.
    const QList<QPolygonF> polygons = path.toSubpathPolygons();
    qreal total = 0;
    for (const QPolygonF &polygon : polygons) {
        for (qsizetype i = 1; i < polygon.size(); ++i)
            total += QLineF(polygon.at(i - 1), polygon.at(i)).length();
    }
    // A path whose flattened length is zero, with all points on one spot, has nothing to cut.
    if (total <= 0)
        return {};
    // The fractions become distances along the path: a total of 200 with 0.25..0.75 gives from 50
    // and to 150.
    const qreal from = strokeStart * total;
    const qreal to = strokeEnd * total;
    QPainterPath out;
    bool drawing = false;
    qreal at = 0;
    for (const QPolygonF &polygon : polygons) {
        drawing = false; // every subpath starts afresh, gaps stay gaps
        // The at < to test ends the walk once the cut's end is passed, so later segments and
        // subpaths add nothing.
        for (qsizetype i = 1; i < polygon.size() && at < to; ++i) {
            const QLineF segment(polygon.at(i - 1), polygon.at(i));
            const qreal length = segment.length();
            const qreal end = at + length;
            // Segments that end before from, and zero-length segments, are skipped, but their
            // length still moves at forward.
            if (end > from && length > 0) {
                if (!drawing) {
                    // The first kept segment of a subpath opens where from falls inside it: with
                    // at 40, length 20 and from 50 this gives 0.5, the segment's midpoint. Later
                    // segments open at their start.
                    out.moveTo(segment.pointAt(std::max<qreal>(0, (from - at) / length)));
                    drawing = true;
                }
                // Each kept segment runs to its end, or to where to falls if that comes first:
                // with at 140, length 20 and to 150 it stops at 0.5.
                out.lineTo(segment.pointAt(std::min<qreal>(1, (to - at) / length)));
            }
            at = end;
        }
    }
    return out;
}

QPainterPath circlePath(const QRectF &rect)
{
    QPainterPath path;
    // Starts at top centre, which is angle 90 (12 o'clock) in Qt's counterclockwise angles; the
    // negative sweep then runs clockwise on screen.
    path.moveTo(rect.center().x(), rect.top());
    path.arcTo(rect, 90, -360);
    return path;
}

void drawRing(QPainter &painter, const QRectF &rect, qreal lineWidth, const QColor &color, qreal strokeEnd,
              Qt::PenCapStyle cap)
{
    strokeEnd = std::clamp(strokeEnd, 0.0, 1.0);
    // A zero fraction or an empty rect draws nothing.
    if (strokeEnd <= 0.0 || rect.isEmpty())
        return;
    QPainterPath ring;
    if (strokeEnd >= 1.0) {
        ring = circlePath(rect);
    } else if (qFuzzyCompare(rect.width(), rect.height())) {
        // On a circle a fraction of the length is the same fraction of the
        // turn: the arc itself, no measuring.
        ring.moveTo(rect.center().x(), rect.top());
        // For example, strokeEnd 0.25 sweeps -90 degrees and ends at 3 o'clock.
        ring.arcTo(rect, 90, -360 * strokeEnd);
    } else {
        // On an ellipse a fraction of the arc length is not the same fraction of the angle, so the
        // path is measured and trimmed instead.
        ring = trimmedPath(circlePath(rect), 0.0, strokeEnd);
    }
    // save() and restore() keep the caller's pen, brush and render hints unchanged.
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
    // dir is the unit vector for the angle, and normal is perpendicular to it. With y growing
    // down, 90 degrees gives (0,1).
    const QPointF dir(std::cos(a), std::sin(a));
    const QPointF normal(-dir.y(), dir.x());
    // The base centre lies length behind the tip: tip (0,0), length 10 and angle 0 give base
    // (-10,0), with corners (-10, ±width/2).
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
    // Each case joins two corners of one side to the middle of the opposite side. Any other
    // ArrowType, such as NoArrow, falls to the default and draws the right-pointing shape.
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
