/*
 * Tints an image by copying it into a premultiplied ARGB buffer with the same pixel size and
 * device pixel ratio, then filling a rectangle over it in source-atop mode at the clamped level.
 * Every overload reduces to the four-argument form with the whole image, the image less insets, or
 * a given rect, and with level 1 when none is passed. The lighten and darken families are the same
 * call with a fixed colour.
 */
#include "UIImage_RTTint.h"

#include "NvAppSkinColor.h"

#include <QPainter>

namespace RTTint {

namespace {

QRectF wholeImage(const QImage &image)
{
    // Painter coordinates on an image with a device pixel ratio are in points, so the rect uses
    // the device-independent size and not the pixel size.
    return QRectF(QPointF(0, 0), image.deviceIndependentSize());
}

QRectF lessInsets(const QImage &image, const QMarginsF &insets)
{
    const QSizeF size = image.deviceIndependentSize();
    // Example: a 100×40 point image with insets (10, 5, 10, 5) gives the rect (10, 5, 80, 30);
    // insets wider than the image give a negative size.
    return QRectF(insets.left(), insets.top(), size.width() - insets.left() - insets.right(),
                  size.height() - insets.top() - insets.bottom());
}

} // namespace

QImage rt_tintedImageWithColor(const QImage &image, const QColor &color, const QRectF &rect, qreal level)
{
    if (image.isNull())
        return QImage();
    QImage result(image.size(), QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(image.devicePixelRatio());
    // The new buffer starts uninitialised, and source-atop keeps the destination's alpha, so it
    // must be cleared before the image is drawn.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.drawImage(wholeImage(image), image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.setOpacity(qBound<qreal>(0.0, level, 1.0));
    // A rect that is empty or has a negative size, as oversized insets give, skips the fill and
    // returns an untinted copy.
    if (rect.isValid())
        painter.fillRect(rect, color);
    painter.end();
    return result;
}

QImage rt_tintedImageWithColor(const QImage &image, const QColor &color)
{
    return rt_tintedImageWithColor(image, color, wholeImage(image), 1.0);
}

QImage rt_tintedImageWithColor(const QImage &image, const QColor &color, qreal level)
{
    return rt_tintedImageWithColor(image, color, wholeImage(image), level);
}

QImage rt_tintedImageWithColor(const QImage &image, const QColor &color, const QRectF &rect)
{
    return rt_tintedImageWithColor(image, color, rect, 1.0);
}

QImage rt_tintedImageWithColor(const QImage &image, const QColor &color, const QMarginsF &insets)
{
    return rt_tintedImageWithColor(image, color, lessInsets(image, insets), 1.0);
}

QImage rt_tintedImageWithColor(const QImage &image, const QColor &color, const QMarginsF &insets, qreal level)
{
    return rt_tintedImageWithColor(image, color, lessInsets(image, insets), level);
}

QImage rt_lightenWithLevel(const QImage &image, qreal level)
{
    return rt_tintedImageWithColor(image, Qt::white, wholeImage(image), level);
}

QImage rt_lightenWithLevel(const QImage &image, qreal level, const QMarginsF &insets)
{
    return rt_tintedImageWithColor(image, Qt::white, lessInsets(image, insets), level);
}

QImage rt_lightenRect(const QImage &image, const QRectF &rect, qreal level)
{
    return rt_tintedImageWithColor(image, Qt::white, rect, level);
}

QImage rt_darkenWithLevel(const QImage &image, qreal level)
{
    return rt_tintedImageWithColor(image, NvAppSkinColor::sharedInstance().mainColor(), wholeImage(image), level);
}

QImage rt_darkenWithLevel(const QImage &image, qreal level, const QMarginsF &insets)
{
    return rt_tintedImageWithColor(image, Qt::black, lessInsets(image, insets), level);
}

QImage rt_darkenRect(const QImage &image, const QRectF &rect, qreal level)
{
    return rt_tintedImageWithColor(image, Qt::black, rect, level);
}

} // namespace RTTint
