#include "ImageDownloader.h"

#include "AppHome.h"
#include "Network.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <QtMath>

#include <climits>
#include <memory>

Q_LOGGING_CATEGORY(lcImages, "quorvel.images")

namespace {
// Decoding more pixels than this on the main thread would hold up the screen.
constexpr qint64 kInlineDecodePixels = 1024 * 1024;
constexpr int kMemoryCacheBytes = 32 * 1024 * 1024;

std::unique_ptr<ImageDownloader> &sharedInstance()
{
    static std::unique_ptr<ImageDownloader> instance;
    return instance;
}

// Bytes of a decoded image, the memory cache's cost unit.
int costOf(const QImage &image)
{
    return int(qMin<qint64>(image.sizeInBytes(), INT_MAX));
}

// The size the image's header declares (invalid when it tells none).
QSize declaredSize(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

bool fitsAScreen(const QSize &size)
{
    return !size.isValid()
        || (size.width() <= ImageDownloader::kMaximumSide && size.height() <= ImageDownloader::kMaximumSide);
}

// The one size that serves every fit: the largest each needs, side by side.
QSize neededSize(const QSize &source, const QList<ImageDownloader::Fit> &fits)
{
    QSize needed(0, 0);
    for (const ImageDownloader::Fit &fit : fits)
        needed = needed.expandedTo(ImageDownloader::decodedSize(source, fit));
    return needed.isEmpty() ? source : needed;
}

// The picture decoded for the fits, null for what is not an image, or is
// larger than any screen of the app shows: refused by its header, before its
// pixels take memory. Safe on any thread.
ImageDownloader::Picture decodePicture(const QByteArray &bytes, const QList<ImageDownloader::Fit> &fits)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (!fitsAScreen(stored))
        return {};
    // For a format whose header tells no size: no more than the largest
    // allowed image takes, at four bytes a pixel.
    reader.setAllocationLimit(int(qint64(ImageDownloader::kMaximumSide) * ImageDownloader::kMaximumSide * 4 / (1024 * 1024)));
    // Sizes are as the picture is shown; the reader scales before it turns.
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    const QSize source = turned ? stored.transposed() : stored;
    if (source.isValid()) {
        const QSize target = neededSize(source, fits);
        if (target != source)
            reader.setScaledSize(turned ? target.transposed() : target);
    }
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    return {image, source.isValid() ? source : image.size()};
}

QString cacheDir()
{
    const QString dir = AppHome::caches() + QStringLiteral("/images");
    QDir().mkpath(dir);
    return dir;
}

} // namespace

ImageDownloader &ImageDownloader::shared()
{
    auto &instance = sharedInstance();
    if (!instance)
        instance.reset(new ImageDownloader);
    return *instance;
}

void ImageDownloader::resetShared()
{
    sharedInstance().reset();
}

ImageDownloader::ImageDownloader(QObject *parent)
    : QObject(parent)
{
    // Views hold the images they show; this keeps what they let go of, for
    // the next view of the same picture.
    m_memory.setMaxCost(kMemoryCacheBytes);
    m_decoders.setMaxThreadCount(2);
}

ImageDownloader::~ImageDownloader()
{
    // No decode outlives the downloader: what they posted goes with it.
    m_decoders.clear();
    m_decoders.waitForDone();
    for (const QPointer<QNetworkReply> &reply : std::as_const(m_replies)) {
        if (reply) {
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
        }
    }
}

bool ImageDownloader::isLoadable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString ImageDownloader::diskCachePath(const QUrl &url) const
{
    const QByteArray hash = QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha1).toHex();
    return cacheDir() + QLatin1Char('/') + QString::fromLatin1(hash);
}

QSize ImageDownloader::decodedSize(const QSize &source, const Fit &fit)
{
    if (source.isEmpty() || fit.pixels.isEmpty())
        return source;
    if (fit.aspect == Qt::IgnoreAspectRatio)
        return source.boundedTo(fit.pixels);
    const qreal kx = qreal(fit.pixels.width()) / source.width();
    const qreal ky = qreal(fit.pixels.height()) / source.height();
    const qreal k = fit.aspect == Qt::KeepAspectRatio ? qMin(kx, ky) : qMax(kx, ky);
    if (k >= 1)
        return source;
    // Up to the next whole pixel, so that the decode fills the rectangle.
    const auto side = [k](int length) { return qBound(1, qCeil(length * k - 1e-6), length); };
    return {side(source.width()), side(source.height())};
}

bool ImageDownloader::covers(const Picture &picture, const Fit &fit)
{
    const QSize needed = decodedSize(picture.size, fit);
    return !picture.image.isNull() && picture.image.width() >= needed.width()
        && picture.image.height() >= needed.height();
}

QImage ImageDownloader::cachedImage(const QUrl &url)
{
    const QString key = QString::fromUtf8(url.toEncoded());
    if (const Picture *hit = m_memory.object(key))
        return hit->image;
    QFile file(diskCachePath(url));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const Picture picture = decodePicture(file.readAll(), {});
    keep(key, picture);
    return picture.image;
}

void ImageDownloader::keep(const QString &key, const Picture &picture)
{
    if (picture.image.isNull())
        return;
    // One decode per URL: a smaller one than what is cached adds nothing.
    if (const Picture *cached = m_memory.object(key)) {
        if (cached->image.width() >= picture.image.width() && cached->image.height() >= picture.image.height())
            return;
    }
    // What is larger than the whole cache is not kept (QCache drops it).
    m_memory.insert(key, new Picture(picture), costOf(picture.image));
}

void ImageDownloader::clearMemoryCache()
{
    m_memory.clear();
}

void ImageDownloader::clearDiskCache()
{
    QDir(cacheDir()).removeRecursively();
}

void ImageDownloader::answer(const QList<Waiter> &waiters, const Picture &picture)
{
    for (const Waiter &w : waiters) {
        if (w.alive() && w.callback)
            w.callback(picture);
    }
}

void ImageDownloader::load(const QUrl &url, QObject *context, Callback callback)
{
    load(url, Fit{}, context, [callback = std::move(callback), url](const Picture &picture) {
        if (callback)
            callback(picture.image, url);
    });
}

void ImageDownloader::load(const QUrl &url, const Fit &fit, QObject *context, PictureCallback callback)
{
    Waiter waiter{context != nullptr, context, fit, std::move(callback)};
    if (!isLoadable(url)) {
        QMetaObject::invokeMethod(
            this, [waiter] { answer({waiter}, Picture{}); }, Qt::QueuedConnection);
        return;
    }

    const QString key = QString::fromUtf8(url.toEncoded());
    if (const Picture *hit = m_memory.object(key); hit && covers(*hit, fit)) {
        // A copy: the callback may load again and so replace the cached one.
        const Picture picture = *hit;
        answer({waiter}, picture);
        return;
    }

    auto pending = m_pending.find(key);
    if (pending != m_pending.end()) {
        // Decoded for with the others; or, when a decode is already under
        // way for smaller fits, once more after it.
        pending->append(waiter);
        return;
    }

    QFile file(diskCachePath(url));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        const QSize size = declaredSize(bytes);
        if (size.isValid() && qint64(size.width()) * size.height() <= kInlineDecodePixels) {
            QList<Waiter> waiters{waiter};
            const Picture picture = decodePicture(bytes, fitsToDecode(key, waiters));
            if (!picture.image.isNull()) {
                keep(key, picture);
                answer(waiters, picture);
                return;
            }
        } else {
            m_pending.insert(key, {waiter});
            decodeLater(key, bytes, Origin::Disk);
            return;
        }
    }
    m_pending.insert(key, {waiter});
    download(key, url);
}

QList<ImageDownloader::Fit> ImageDownloader::fitsToDecode(const QString &key, QList<Waiter> &waiters) const
{
    QList<Fit> fits;
    for (Waiter &w : waiters) {
        if (!w.alive())
            continue;
        w.decoding = true;
        fits << w.fit;
    }
    if (const Picture *cached = m_memory.object(key))
        fits << Fit{cached->image.size(), Qt::IgnoreAspectRatio};
    return fits;
}

void ImageDownloader::download(const QString &key, const QUrl &url)
{
    QNetworkReply *reply = Network::get(QNetworkRequest(url), Network::Rules::images(m_timeoutMs));
    ++m_downloads;
    m_replies.insert(key, reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply, key] { finished(reply, key); });
}

void ImageDownloader::decodeLater(const QString &key, const QByteArray &bytes, Origin origin)
{
    const QList<Fit> fits = fitsToDecode(key, m_pending[key]);
    m_decoders.start([this, key, bytes, fits, origin] {
        const Picture picture = decodePicture(bytes, fits);
        // Back on the main thread; the destructor waits for this job, so
        // `this` is still there to post to.
        QMetaObject::invokeMethod(
            this, [this, key, bytes, picture, origin] { decoded(key, bytes, picture, origin); },
            Qt::QueuedConnection);
    });
}

void ImageDownloader::decoded(const QString &key, const QByteArray &bytes, const Picture &picture, Origin origin)
{
    const QUrl url = QUrl::fromEncoded(key.toUtf8());
    if (picture.image.isNull() && origin == Origin::Disk) {
        // The cached file no longer decodes: fetch it again.
        download(key, url);
        return;
    }
    QList<Waiter> waiters = m_pending.take(key);
    if (picture.image.isNull()) {
        qCWarning(lcImages) << "not an image, or larger than a screen shows:" << url;
        answer(waiters, picture);
        return;
    }
    keep(key, picture);
    if (origin == Origin::Download && !AppHome::writeFileAtomically(diskCachePath(url), bytes))
        qCWarning(lcImages) << "could not write the image cache for" << url;
    // Those who came while it decoded, needing more, get a decode of their own.
    QList<Waiter> answered;
    QList<Waiter> later;
    for (const Waiter &w : std::as_const(waiters))
        (w.decoding || covers(picture, w.fit) ? answered : later) << w;
    if (!later.isEmpty()) {
        m_pending.insert(key, later);
        decodeLater(key, bytes, Origin::Again);
    }
    answer(answered, picture);
}
void ImageDownloader::finished(QNetworkReply *reply, const QString &key)
{
    reply->deleteLater();
    m_replies.remove(key);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300 && !Network::answerTooLarge(reply)) {
        decodeLater(key, Network::body(reply), Origin::Download);
        return;
    }
    const QUrl url = QUrl::fromEncoded(key.toUtf8());
    qCWarning(lcImages) << "image download failed:" << url << status << reply->errorString();
    answer(m_pending.take(key), Picture{});
}
