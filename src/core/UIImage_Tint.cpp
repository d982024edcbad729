/*
 * Recolours an image by filling its point-sized bounds with the colour in a new buffer at the main
 * screen's scale, then drawing the image over that fill with the chosen blend mode. Destination-in
 * keeps the colour only where the image has alpha. Other modes blend first and then need a second
 * destination-in pass to cut the result back to the image's shape.
 */
#include "UIImage_Tint.h"

#include "ScreenScale.h"

namespace Tint {

QImage imageWithTintColor(const QImage &image, const QColor &color)
{
    return imageWithTintColor(image, color, QPainter::CompositionMode_DestinationIn);
}

QImage imageWithGradientTintColor(const QImage &image, const QColor &color)
{
    return imageWithTintColor(image, color, QPainter::CompositionMode_Overlay);
}

QImage imageWithTintColor(const QImage &image, const QColor &color, QPainter::CompositionMode blendMode)
{
    if (image.isNull())
        return QImage();
    const qreal scale = ScreenScale::mainScreenScale();
    const QSizeF points = image.deviceIndependentSize();
    QImage result((points * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(scale);
    result.fill(Qt::transparent);
    const QRectF bounds(QPointF(0, 0), points);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(bounds, color);
    painter.setCompositionMode(blendMode);
    painter.drawImage(bounds, image);
    if (blendMode != QPainter::CompositionMode_DestinationIn) {
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(bounds, image);
    }
    painter.end();
    return result;
}

} // namespace Tint
