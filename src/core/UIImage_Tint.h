#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

// Recolours an icon while keeping its transparency. The result has the icon's
// size in points at the main screen's device pixel ratio.
namespace Tint {

// The icon's shape filled flat with the colour (destination-in).
QImage imageWithTintColor(const QImage &image, const QColor &color);
// The colour with the icon's light and dark shading kept (overlay).
QImage imageWithGradientTintColor(const QImage &image, const QColor &color);
// Any blend mode; the result is always cut back to the icon's own transparency.
QImage imageWithTintColor(const QImage &image, const QColor &color, QPainter::CompositionMode blendMode);

} // namespace Tint
