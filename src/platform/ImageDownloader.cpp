#include "ImageDownloader.h"

#include "AppHome.h"
#include "MainQueue.h"
#include "Network.h"
#include "Settings.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <QtMath>

#include <climits>
#include <memory>

Q_LOGGING_CATEGORY(lcImages, "quorvel.images")

namespace {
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

// Whether the bytes begin as a picture the app would show: what is kept
// without a decode is checked at least this far.
bool looksLikeAPicture(const QByteArray &bytes)
{
    const QSize size = declaredSize(bytes);
    return size.isValid() && fitsAScreen(size);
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

// Where the disk cache lives; only a path: the folder is made by the first
// write, off the main thread.
QString diskFolder()
{
    return AppHome::cachesPath() + QStringLiteral("/images");
}

// The disk cache's name for a URL.
QString diskKey(const QString &key)
{
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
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
    , m_bound(ImageDiskCache::Bound::configured())
{
    // Views hold the images they show; this keeps what they let go of, for
    // the next view of the same picture.
    m_memory.setMaxCost(kMemoryCacheBytes);
    m_decoders.setMaxThreadCount(2);
    m_disk.setMaxThreadCount(1);
}

ImageDownloader::~ImageDownloader()
{
    // No decode outlives the downloader: what they posted goes with it. The
    // disk's work is finished, so that what it writes is written whole.
    m_decoders.clear();
    m_decoders.waitForDone();
    m_disk.waitForDone();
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
    return diskFolder() + QLatin1Char('/') + diskKey(QString::fromUtf8(url.toEncoded()));
}

std::shared_ptr<ImageDiskCache> ImageDownloader::diskCache()
{
    const QString folder = diskFolder();
    if (!m_diskCache || m_diskCache->folder() != folder)
        m_diskCache = std::make_shared<ImageDiskCache>(folder, m_bound);
    return m_diskCache;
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

const ImageDownloader::Cached *ImageDownloader::fresh(const QString &key)
{
    const Cached *hit = m_memory.object(key);
    if (!hit)
        return nullptr;
    if (ImageDiskCache::isFresh(hit->fetchedAt, Clock::currentMSecsSinceEpoch(), m_bound.maximumAgeMs))
        return hit;
    m_memory.remove(key);
    return nullptr;
}

QImage ImageDownloader::cachedImage(const QUrl &url)
{
    const Cached *hit = fresh(QString::fromUtf8(url.toEncoded()));
    return hit ? hit->picture.image : QImage();
}

void ImageDownloader::keep(const QString &key, const Picture &picture, qint64 fetchedAt)
{
    if (picture.image.isNull())
        return;
    // One decode per URL: a smaller one of the same bytes adds nothing.
    if (const Cached *cached = m_memory.object(key)) {
        const QImage &image = cached->picture.image;
        if (cached->fetchedAt >= fetchedAt && image.width() >= picture.image.width()
            && image.height() >= picture.image.height())
            return;
    }
    // What is larger than the whole cache is not kept (QCache drops it).
    m_memory.insert(key, new Cached{picture, fetchedAt}, costOf(picture.image));
}

void ImageDownloader::clearMemoryCache()
{
    m_memory.clear();
}

void ImageDownloader::clearDiskCache()
{
    m_disk.start([cache = diskCache()] { cache->clear(); });
}

void ImageDownloader::answer(const QList<Waiter> &waiters, const Picture &picture)
{
    for (const Waiter &w : waiters) {
        if (w.alive() && w.callback)
            w.callback(picture);
    }
}

bool ImageDownloader::dropGone(const QString &key)
{
    const auto pending = m_pending.find(key);
    if (pending == m_pending.end())
        return false;
    pending->removeIf([](const Waiter &w) { return !w.alive(); });
    if (!pending->isEmpty())
        return true;
    m_pending.erase(pending);
    return false;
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
    if (const Cached *hit = fresh(key); hit && covers(hit->picture, fit)) {
        // A copy: the callback may load again and so replace the cached one.
        const Picture picture = hit->picture;
        answer({waiter}, picture);
        return;
    }

    auto pending = m_pending.find(key);
    if (pending != m_pending.end()) {
        // Decoded for with the others; or, when a decode is already under
        // way for smaller fits, once more after it. Rows that scroll past
        // while it comes leave no trail.
        pending->removeIf([](const Waiter &w) { return !w.alive(); });
        pending->append(waiter);
        return;
    }
    m_pending.insert(key, {waiter});
    readDisk(key);
}

void ImageDownloader::readDisk(const QString &key)
{
    const qint64 now = Clock::currentMSecsSinceEpoch();
    m_disk.start([this, cache = diskCache(), name = diskKey(key), key, now] {
        const std::optional<ImageDiskCache::Entry> entry = cache->read(name, now);
        // Back on the main thread; the destructor waits for this job, so
        // `this` is still there to post to.
        QMetaObject::invokeMethod(
            this, [this, key, entry] { diskRead(key, entry); }, Qt::QueuedConnection);
    });
}

void ImageDownloader::diskRead(const QString &key, const std::optional<ImageDiskCache::Entry> &entry)
{
    if (!dropGone(key))
        return;
    if (entry)
        decodeLater(key, entry->bytes, Origin::Disk, entry->fetchedAt);
    else
        download(key, QUrl::fromEncoded(key.toUtf8()));
}

void ImageDownloader::store(const QString &key, const QByteArray &bytes, qint64 fetchedAt, bool checkHeader)
{
    m_disk.start([this, cache = diskCache(), home = Settings::appHome(), name = diskKey(key), key, bytes, fetchedAt,
                  checkHeader] {
        // An app home that went meanwhile (a test's, at its end) is not made again.
        if ((checkHeader && !looksLikeAPicture(bytes)) || !QFileInfo::exists(home))
            return;
        if (!cache->write(name, bytes, fetchedAt)) {
            QMetaObject::invokeMethod(
                this,
                [key] {
                    qCWarning(lcImages) << "could not write the image cache for" << QUrl::fromEncoded(key.toUtf8());
                },
                Qt::QueuedConnection);
        }
    });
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
    if (const Cached *cached = m_memory.object(key))
        fits << Fit{cached->picture.image.size(), Qt::IgnoreAspectRatio};
    return fits;
}

void ImageDownloader::download(const QString &key, const QUrl &url)
{
    QNetworkReply *reply = Network::get(QNetworkRequest(url), Network::Rules::images(m_timeoutMs));
    ++m_downloads;
    m_replies.insert(key, reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply, key] { finished(reply, key); });
}

void ImageDownloader::decodeLater(const QString &key, const QByteArray &bytes, Origin origin, qint64 fetchedAt)
{
    const QList<Fit> fits = fitsToDecode(key, m_pending[key]);
    m_decoders.start([this, key, bytes, fits, origin, fetchedAt, hook = m_decodeHook] {
        if (hook)
            hook();
        const Picture picture = decodePicture(bytes, fits);
        // Back on the main thread; the destructor waits for this job, so
        // `this` is still there to post to.
        QMetaObject::invokeMethod(
            this, [this, key, bytes, picture, origin, fetchedAt] { decoded(key, bytes, picture, origin, fetchedAt); },
            Qt::QueuedConnection);
    });
}

void ImageDownloader::decoded(const QString &key, const QByteArray &bytes, const Picture &picture, Origin origin,
                              qint64 fetchedAt)
{
    ++m_decodes;
    const QUrl url = QUrl::fromEncoded(key.toUtf8());
    // Only the views still there decide what comes next: one that went while
    // the picture came neither waits for it nor asks for another decode.
    const bool waited = dropGone(key);
    if (picture.image.isNull() && origin == Origin::Disk) {
        // The cached file no longer decodes: fetch it again, if still wanted.
        if (waited)
            download(key, url);
        return;
    }
    QList<Waiter> waiters = m_pending.take(key);
    if (picture.image.isNull()) {
        qCWarning(lcImages) << "not an image, or larger than a screen shows:" << url;
        answer(waiters, picture);
        return;
    }
    keep(key, picture, fetchedAt);
    if (origin == Origin::Download)
        store(key, bytes, fetchedAt, false);
    // Those who came while it decoded, needing more, get a decode of their own.
    QList<Waiter> answered;
    QList<Waiter> later;
    for (const Waiter &w : std::as_const(waiters))
        (w.decoding || covers(picture, w.fit) ? answered : later) << w;
    if (!later.isEmpty()) {
        m_pending.insert(key, later);
        decodeLater(key, bytes, Origin::Again, fetchedAt);
    }
    answer(answered, picture);
}

void ImageDownloader::finished(QNetworkReply *reply, const QString &key)
{
    reply->deleteLater();
    m_replies.remove(key);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300 && !Network::answerTooLarge(reply)) {
        const QByteArray bytes = Network::body(reply);
        const qint64 now = Clock::currentMSecsSinceEpoch();
        if (dropGone(key))
            decodeLater(key, bytes, Origin::Download, now);
        else
            store(key, bytes, now, true); // for the next view that shows it; nobody to decode for now
        return;
    }
    const QUrl url = QUrl::fromEncoded(key.toUtf8());
    qCWarning(lcImages) << "image download failed:" << url << status << reply->errorString();
    answer(m_pending.take(key), Picture{});
}
