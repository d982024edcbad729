#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QList>
#include <QPainterPath>

class QPainter;

// What the app draws with gradient and shape layers, as small helpers for
// paintEvent(). Coordinates are the widget's (y grows downwards).
namespace Painting {

// A gradient over rect like a gradient layer: start and end in unit
// coordinates of the rect ((0,0) top left, (1,1) bottom right), colours
// spread evenly unless locations (0..1, one per colour) are given.
QLinearGradient linearGradient(const QRectF &rect, const QList<QColor> &colors, QPointF startPoint = {0.5, 0.0},
                               QPointF endPoint = {0.5, 1.0}, const QList<qreal> &locations = {});

// The part of a path between two fractions of its length (a shape layer's
// strokeStart/strokeEnd); 0..1 gives the whole path.
QPainterPath trimmedPath(const QPainterPath &path, qreal strokeStart, qreal strokeEnd);

// A circle inscribed in rect that starts at 12 o'clock and runs clockwise.
QPainterPath circlePath(const QRectF &rect);

// A ring stroked along the circle in rect (the stroke's centre line), from
// 12 o'clock clockwise up to strokeEnd (0..1).
void drawRing(QPainter &painter, const QRectF &rect, qreal lineWidth, const QColor &color, qreal strokeEnd = 1.0,
              Qt::PenCapStyle cap = Qt::RoundCap);

// A filled triangle whose tip sits at tip, pointing along angleDegrees
// (0 = right, 90 = down), length from base to tip and base width given.
QPainterPath arrowPath(QPointF tip, qreal length, qreal width, qreal angleDegrees);

// An open chevron ("›", "‹", "⌄", "⌃") fitted into rect, for stroking.
QPainterPath chevronPath(const QRectF &rect, Qt::ArrowType direction);

} // namespace Painting
