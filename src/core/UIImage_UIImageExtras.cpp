/*
 * Resizes images by redrawing them, smoothly scaled, into a transparent premultiplied buffer of
 * the target point size times a scale; the two public functions differ only in that scale.
 */
#include "UIImage_UIImageExtras.h"

#include "ScreenScale.h"

#include <QPainter>
#include <QtDebug>

namespace UIImageExtras {

namespace {

QImage redraw(const QImage &image, const QSizeF &size, qreal scale)
{
    // An empty size, or a buffer Qt cannot allocate, gives a null image rather than a drawing into
    // nothing.
    if (size.isEmpty())
        return QImage();
    QImage result((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return QImage();
    result.setDevicePixelRatio(scale);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), size), image);
    painter.end();
    return result;
}

} // namespace

QImage TransformtoSize(const QImage &image, const QSizeF &size)
{
    return redraw(image, size, ScreenScale::mainScreenScale());
}

QImage IcontoSize(const QImage &image, const QSizeF &size)
{
    qInfo("%f", ScreenScale::mainScreenScale());
    return redraw(image, size, 1.0);
}

} // namespace UIImageExtras
