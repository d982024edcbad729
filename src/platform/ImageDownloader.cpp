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

QImage decode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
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
}

ImageDownloader::~ImageDownloader()
{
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
    const QImage image = decode(file.readAll());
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
    const QImage hit = cachedImage(url);
    if (!hit.isNull()) {
        answer({waiter}, hit, url);
        return;
    }

    auto pending = m_pending.find(key);
    if (pending != m_pending.end()) {
        pending->append(waiter);
        return;
    }
    m_pending.insert(key, {waiter});

    // Public pictures, fetched without a token: a CDN may move them to
    // another host. They have their own connections, so that stalled ones
    // never hold up an API call to the same host.
    QNetworkReply *reply = Network::get(QNetworkRequest(url), Network::Rules::images(m_timeoutMs));
    ++m_downloads;
    m_replies.insert(key, reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply, key] { finished(reply, key); });
}

void ImageDownloader::finished(QNetworkReply *reply, const QString &key)
{
    reply->deleteLater();
    m_replies.remove(key);
    const QList<Waiter> waiters = m_pending.take(key);
    const QUrl url = QUrl::fromEncoded(key.toUtf8());

    QImage image;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300 && !Network::answerTooLarge(reply)) {
        const QByteArray bytes = Network::body(reply);
        image = decode(bytes);
        if (!image.isNull()) {
            m_memory.insert(key, new QImage(image), costOf(image));
            if (!AppHome::writeFileAtomically(diskCachePath(url), bytes))
                qCWarning(lcImages) << "could not write the image cache for" << url;
        } else {
            qCWarning(lcImages) << "not an image:" << url;
        }
    } else {
        qCWarning(lcImages) << "image download failed:" << url << status << reply->errorString();
    }
    answer(waiters, image, url);
}
