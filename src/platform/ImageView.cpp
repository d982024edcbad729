/*
 * Shows either a fixed image or one loaded by URL through ImageDownloader's shared instance. Each
 * setImage() or setImageUrl() bumps a generation number that load callbacks compare against, so
 * only answers for the current URL reach display(). m_asked records the largest fit requested, and
 * loadSharpEnough() asks again only when a resize, a mode change or a pixel-ratio change needs
 * more of the picture. paintEvent() lays the image out with targetRect() and clips it to the
 * widget or to its rounded corners.
 */
#include "ImageView.h"

#include "ImageDownloader.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QtMath>

ImageView::ImageView(QWidget *parent)
    : QWidget(parent)
{
    // Off by default, so mouse events pass to the widgets beneath until interaction is enabled.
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

void ImageView::display(const QImage &image, const QSizeF &size)
{
    m_image = image;
    m_imageSize = size;
    update();
    Q_EMIT imageChanged();
}

namespace {

QSizeF pointSize(const QImage &image)
{
    return QSizeF(image.size()) / image.devicePixelRatio();
}

Qt::AspectRatioMode aspectOf(ImageView::ContentMode mode)
{
    switch (mode) {
    case ImageView::ContentMode::ScaleAspectFit:
        return Qt::KeepAspectRatio;
    case ImageView::ContentMode::ScaleAspectFill:
        return Qt::KeepAspectRatioByExpanding;
    default:
        return Qt::IgnoreAspectRatio;
    }
}

// Whether `needed` asks for more of the picture than `asked` gave.
bool asksMore(const ImageDownloader::Fit &needed, const ImageDownloader::Fit &asked)
{
    if (asked.pixels.isEmpty())
        return false; // the whole picture
    // Center needs the whole picture, and a different aspect mode crops differently; otherwise
    // only a larger side asks more, e.g. 320 x 200 after 320 x 160.
    return needed.pixels.isEmpty() || needed.aspect != asked.aspect || needed.pixels.width() > asked.pixels.width()
        || needed.pixels.height() > asked.pixels.height();
}

} // namespace

void ImageView::setImage(const QImage &image)
{
    // Makes answers still due for an earlier URL be discarded.
    ++m_generation;
    m_url.clear();
    m_asked.reset();
    m_showsUrl = false;
    display(image, pointSize(image));
}

void ImageView::setImageUrl(const QUrl &url, const QImage &placeholder)
{
    ++m_generation;
    m_url = url;
    // Cleared so the new URL is asked for even when the view's size has not changed.
    m_asked.reset();
    m_showsUrl = false;
    // A cached image answers inside load(); show the placeholder first so a
    // hit simply replaces it.
    display(placeholder, pointSize(placeholder));
    loadSharpEnough();
}

std::optional<ImageDownloader::Fit> ImageView::fitNow() const
{
    if (rect().isEmpty())
        return std::nullopt;
    if (m_mode == ContentMode::Center)
        return ImageDownloader::Fit{}; // drawn at its own size
    const qreal ratio = devicePixelRatioF();
    // The epsilon keeps floating-point error from adding a pixel: a product a hair above a whole
    // number rounds down to it, while 101 points at ratio 1.25 (126.25) still give 127.
    const auto pixels = [ratio](int points) { return qCeil(points * ratio - 1e-6); };
    return ImageDownloader::Fit{QSize(pixels(width()), pixels(height())), aspectOf(m_mode)};
}

void ImageView::loadSharpEnough()
{
    if (m_url.isEmpty())
        return;
    const std::optional<ImageDownloader::Fit> fit = fitNow();
    if (!fit || (m_asked && !asksMore(*fit, *m_asked)))
        return;
    m_asked = fit;
    const quint64 generation = m_generation;
    ImageDownloader::shared().load(m_url, *fit, this, [this, generation](const ImageDownloader::Picture &picture) {
        // A null image is a failed load, so the placeholder or the earlier decode stays.
        if (generation != m_generation || picture.image.isNull())
            return;
        if (picture.image.size() == picture.size)
            m_asked = ImageDownloader::Fit{}; // all of it: nothing sharper to ask for
        // An answer to an earlier, smaller ask may come after a larger one.
        if (m_showsUrl && m_image.width() >= picture.image.width() && m_image.height() >= picture.image.height())
            return;
        m_showsUrl = true;
        // The layout size is the whole picture's pixel size, not the decode's, so a smaller decode
        // is drawn where the full picture would be.
        display(picture.image, QSizeF(picture.size));
    });
}

void ImageView::setContentMode(ContentMode mode)
{
    m_mode = mode;
    update();
    loadSharpEnough();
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
        // For example, 200 x 100 into 100 x 100 fits as 100 x 50 at y 25, or fills as 200 x 100
        // starting at x -50.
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
    // Reached only by a value outside the enumeration.
    return bounds;
}

QSize ImageView::sizeHint() const
{
    if (m_image.isNull())
        return QWidget::sizeHint();
    // The size is rounded to whole points; for a URL picture it is the full picture's size, not
    // the decode's.
    return m_imageSize.toSize();
}

void ImageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    loadSharpEnough();
}

void ImageView::paintEvent(QPaintEvent *)
{
    // A move to a screen of another pixel ratio shows first here.
    if (!m_url.isEmpty()) {
        const std::optional<ImageDownloader::Fit> fit = fitNow();
        if (fit && m_asked && asksMore(*fit, *m_asked))
            QTimer::singleShot(0, this, [this] { loadSharpEnough(); });
    }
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
        // Aspect-fill and Center can reach past the bounds; the clip keeps drawing inside the
        // widget.
        painter.setClipRect(bounds);
    }
    painter.drawImage(targetRect(m_imageSize, bounds, m_mode), m_image);
}

void ImageView::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ImageView::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap needs a left press and a left release inside the view; a release dragged outside
    // cancels it.
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tap)
        Q_EMIT tapped();
}
