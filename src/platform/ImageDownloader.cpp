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

#include <memory>

Q_LOGGING_CATEGORY(lcImages, "quorvel.images")

namespace {
// Decoding more pixels than this on the main thread would hold up the screen.
constexpr qint64 kInlineDecodePixels = 1024 * 1024;

std::unique_ptr<ImageDownloader> &sharedInstance()
{
    static std::unique_ptr<ImageDownloader> instance;
    return instance;
}

// Bytes of a decoded image, the memory cache's cost unit (capped at the cache size).
int costOf(const QImage &image)
{
    return int(qMin<qint64>(image.sizeInBytes(), 64LL * 1024 * 1024));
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

// Null for what is not an image, or is larger than any screen of the app
// shows: refused by its header, before its pixels take memory. Safe on any thread.
QImage decodeImage(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (!fitsAScreen(reader.size()))
        return {};
    // For a format whose header tells no size: no more than the largest
    // allowed image takes, at four bytes a pixel.
    reader.setAllocationLimit(int(qint64(ImageDownloader::kMaximumSide) * ImageDownloader::kMaximumSide * 4 / (1024 * 1024)));
    return reader.read();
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
    m_memory.setMaxCost(64 * 1024 * 1024);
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

QImage ImageDownloader::cachedImage(const QUrl &url)
{
    const QString key = QString::fromUtf8(url.toEncoded());
    if (const QImage *hit = m_memory.object(key))
        return *hit;
    QFile file(diskCachePath(url));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QImage image = decodeImage(file.readAll());
    if (!image.isNull())
        m_memory.insert(key, new QImage(image), costOf(image));
    return image;
}

void ImageDownloader::clearMemoryCache()
{
    m_memory.clear();
}

void ImageDownloader::clearDiskCache()
{
    QDir(cacheDir()).removeRecursively();
}

void ImageDownloader::answer(const QList<Waiter> &waiters, const QImage &image, const QUrl &url)
{
    for (const Waiter &w : waiters) {
        if (w.guarded && w.context.isNull())
            continue;
        if (w.callback)
            w.callback(image, url);
    }
}

void ImageDownloader::load(const QUrl &url, QObject *context, Callback callback)
{
    Waiter waiter{context != nullptr, context, std::move(callback)};
    if (!isLoadable(url)) {
        QMetaObject::invokeMethod(
            this, [waiter, url] { answer({waiter}, QImage(), url); }, Qt::QueuedConnection);
        return;
    }

    const QString key = QString::fromUtf8(url.toEncoded());
    if (const QImage *hit = m_memory.object(key)) {
        answer({waiter}, *hit, url);
        return;
    }

    auto pending = m_pending.find(key);
    if (pending != m_pending.end()) {
        pending->append(waiter);
        return;
    }

    QFile file(diskCachePath(url));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        const QSize size = declaredSize(bytes);
        if (size.isValid() && qint64(size.width()) * size.height() <= kInlineDecodePixels) {
            const QImage image = decodeImage(bytes);
            if (!image.isNull()) {
                m_memory.insert(key, new QImage(image), costOf(image));
                answer({waiter}, image, url);
                return;
            }
        } else {
            m_pending.insert(key, {waiter});
            decodeLater(key, bytes, false);
            return;
        }
    }
    m_pending.insert(key, {waiter});
    download(key, url);
}

void ImageDownloader::download(const QString &key, const QUrl &url)
{
    QNetworkReply *reply = Network::get(QNetworkRequest(url), Network::Rules::images(m_timeoutMs));
    ++m_downloads;
    m_replies.insert(key, reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply, key] { finished(reply, key); });
}

void ImageDownloader::decodeLater(const QString &key, const QByteArray &bytes, bool downloaded)
{
    m_decoders.start([this, key, bytes, downloaded] {
        const QImage image = decodeImage(bytes);
        // Back on the main thread; the destructor waits for this job, so
        // `this` is still there to post to.
        QMetaObject::invokeMethod(
            this, [this, key, bytes, image, downloaded] { decoded(key, bytes, image, downloaded); },
            Qt::QueuedConnection);
    });
}

void ImageDownloader::decoded(const QString &key, const QByteArray &bytes, const QImage &image, bool downloaded)
{
    const QUrl url = QUrl::fromEncoded(key.toUtf8());
    if (image.isNull() && !downloaded) {
        // The cached file no longer decodes: fetch it again.
        download(key, url);
        return;
    }
    if (!image.isNull()) {
        m_memory.insert(key, new QImage(image), costOf(image));
        if (downloaded && !AppHome::writeFileAtomically(diskCachePath(url), bytes))
            qCWarning(lcImages) << "could not write the image cache for" << url;
    } else {
        qCWarning(lcImages) << "not an image, or larger than a screen shows:" << url;
    }
    answer(m_pending.take(key), image, url);
}

void ImageDownloader::finished(QNetworkReply *reply, const QString &key)
{
    reply->deleteLater();
    m_replies.remove(key);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300 && !Network::answerTooLarge(reply)) {
        decodeLater(key, Network::body(reply), true);
        return;
    }
    const QUrl url = QUrl::fromEncoded(key.toUtf8());
    qCWarning(lcImages) << "image download failed:" << url << status << reply->errorString();
    answer(m_pending.take(key), QImage(), url);
}
