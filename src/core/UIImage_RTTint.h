#pragma once

#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QRectF>

// Paints a colour over an image, or over part of it, with a strength (level,
// 0-1). Only the image's own pixels take the colour (source-atop), in
// proportion to their opacity, so transparent parts stay transparent. Rects and
// insets are in points (the image's size divided by its device pixel ratio).
// Insets are QMarginsF(left, top, right, bottom). The result keeps the image's
// size and device pixel ratio; the receiver is not changed.
namespace RTTint {

QImage rt_tintedImageWithColor(const QImage &image, const QColor &color);
QImage rt_tintedImageWithColor(const QImage &image, const QColor &color, qreal level);
QImage rt_tintedImageWithColor(const QImage &image, const QColor &color, const QRectF &rect);
QImage rt_tintedImageWithColor(const QImage &image, const QColor &color, const QRectF &rect, qreal level);
QImage rt_tintedImageWithColor(const QImage &image, const QColor &color, const QMarginsF &insets);
QImage rt_tintedImageWithColor(const QImage &image, const QColor &color, const QMarginsF &insets, qreal level);

// White.
QImage rt_lightenWithLevel(const QImage &image, qreal level);
QImage rt_lightenWithLevel(const QImage &image, qreal level, const QMarginsF &insets);
QImage rt_lightenRect(const QImage &image, const QRectF &rect, qreal level);

// The whole-image form paints the theme's main colour; the others paint black.
QImage rt_darkenWithLevel(const QImage &image, qreal level);
QImage rt_darkenWithLevel(const QImage &image, qreal level, const QMarginsF &insets);
QImage rt_darkenRect(const QImage &image, const QRectF &rect, qreal level);

} // namespace RTTint
