#include "ImageView.h"

#include "ImageDownloader.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

ImageView::ImageView(QWidget *parent)
    : QWidget(parent)
{
    setUserInteractionEnabled(false);
}

void ImageView::setUserInteractionEnabled(bool enabled)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

bool ImageView::isUserInteractionEnabled() const
{
    return !testAttribute(Qt::WA_TransparentForMouseEvents);
}

void ImageView::display(const QImage &image)
{
    m_image = image;
    update();
    Q_EMIT imageChanged();
}

void ImageView::setImage(const QImage &image)
{
    ++m_generation;
    m_url.clear();
    display(image);
}

void ImageView::setImageUrl(const QUrl &url, const QImage &placeholder)
{
    const quint64 generation = ++m_generation;
    m_url = url;
    // A cached image answers inside load(); show the placeholder first so a
    // hit simply replaces it.
    display(placeholder);
    ImageDownloader::shared().load(url, this, [this, generation](const QImage &image, const QUrl &) {
        if (generation != m_generation || image.isNull())
            return;
        display(image);
    });
}

void ImageView::setContentMode(ContentMode mode)
{
    m_mode = mode;
    update();
}

void ImageView::setCornerRadius(qreal radius)
{
    m_radius = qMax<qreal>(0, radius);
    update();
}

QRectF ImageView::targetRect(const QSizeF &imageSize, const QRectF &bounds, ContentMode mode)
{
    if (imageSize.isEmpty())
        return {};
    switch (mode) {
    case ContentMode::ScaleToFill:
        return bounds;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        const QSizeF scaled = imageSize.scaled(bounds.size(), mode == ContentMode::ScaleAspectFit
                                                                   ? Qt::KeepAspectRatio
                                                                   : Qt::KeepAspectRatioByExpanding);
        QRectF r(QPointF(0, 0), scaled);
        r.moveCenter(bounds.center());
        return r;
    }
    case ContentMode::Center: {
        QRectF r(QPointF(0, 0), imageSize);
        r.moveCenter(bounds.center());
        return r;
    }
    }
    return bounds;
}

QSize ImageView::sizeHint() const
{
    if (m_image.isNull())
        return QWidget::sizeHint();
    return (QSizeF(m_image.size()) / m_image.devicePixelRatio()).toSize();
}

void ImageView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = rect();
    if (m_radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(bounds, m_radius, m_radius);
        painter.setClipPath(clip);
    } else {
        painter.setClipRect(bounds);
    }
    const QSizeF imageSize = QSizeF(m_image.size()) / m_image.devicePixelRatio();
    painter.drawImage(targetRect(imageSize, bounds, m_mode), m_image);
}

void ImageView::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ImageView::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tap)
        Q_EMIT tapped();
}
