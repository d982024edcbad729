#pragma once

#include "ImageDiskCache.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkReply;

// Downloads images for image views and buttons, with a memory cache (QCache,
// by decoded size) in front of a disk cache under Library/Caches/images
// (ImageDiskCache: one file per URL, holding the bytes as they came, so that a
// larger view can later decode more of them; bounded in size, the least
// recently used removed first, and a picture older than its age fetched
// again). Only http and https URLs are loaded, through the app's HTTP client
// on a connection pool of their own, each within kTimeoutMs. Concurrent
// requests for one URL share a single download. An image larger than any
// screen of the app shows (kMaximumSide pixels a side, told by its header) is
// refused before a pixel of it is decoded. The disk cache's files are read and
// written on a thread of their own, one at a time; pictures are decoded off
// the main thread too.
//
// A load may say how its view draws the image (a Fit): the image is then
// decoded no larger than that view shows it, so a banner of 320 x 160 points
// holds 320 x 160 pixels of a 4096 x 4096 picture, not 64 MB. The memory cache
// keeps one decode per URL, the largest asked for; a later load that needs more
// decodes the cached bytes again. Only the loads whose context still lives
// count: a picture is decoded for them alone, and not at all when none is left.
//
// Callbacks run on the main thread: a memory hit answers inside load(); a
// picture from the disk or the network when it is decoded. A failed or
// refused load answers a null image (later, never inside load()). No callback
// runs once its context is destroyed.
class ImageDownloader : public QObject
{
    Q_OBJECT
public:
    using Callback = std::function<void(const QImage &image, const QUrl &url)>;

    // How a view draws an image: into a rectangle of `pixels` device pixels,
    // stretched to it (IgnoreAspectRatio), fitted inside it (KeepAspectRatio)
    // or covering it (KeepAspectRatioByExpanding). Without a size: the whole
    // picture, pixel for pixel.
    struct Fit {
        QSize pixels;
        Qt::AspectRatioMode aspect = Qt::IgnoreAspectRatio;
    };
    // What a load answers: the decoded image (null when the load failed or was
    // refused) and the size of the picture it shows, in pixels, which a
    // smaller decode stands for.
    struct Picture {
        QImage image;
        QSize size;
    };
    using PictureCallback = std::function<void(const Picture &picture)>;

    // The size a picture of `source` pixels is decoded to for a fit: as many
    // pixels as the rectangle shows of it, never more than the picture has.
    static QSize decodedSize(const QSize &source, const Fit &fit);

    ~ImageDownloader() override;

    static ImageDownloader &shared();
    // Forgets the memory cache and every pending callback, once the disk's
    // work asked for is done (a fresh start for tests).
    static void resetShared();

    // The whole picture.
    void load(const QUrl &url, QObject *context, Callback callback);
    // Decoded at least as large as `fit` needs; it may come larger (the same
    // picture decoded for a larger view, shared with it).
    void load(const QUrl &url, const Fit &fit, QObject *context, PictureCallback callback);

    // The decode the memory cache holds for the URL, while it is younger than
    // the disk cache's age; null when absent.
    QImage cachedImage(const QUrl &url);
    // Bytes of the decoded images the memory cache holds.
    qint64 memoryCacheBytes() const { return m_memory.totalCost(); }
    void clearMemoryCache();
    // Empties the disk cache, after the file work already asked for.
    void clearDiskCache();
    // Where the disk cache keeps the URL's picture (the file may not exist).
    QString diskCachePath(const QUrl &url) const;

    static bool isLoadable(const QUrl &url); // http or https with a host

    // Downloads started since creation (tests check that hits make none).
    int downloadCount() const { return m_downloads; }
    // Decodes finished since creation (tests check that nothing is decoded
    // for nobody).
    int decodeCount() const { return m_decodes; }
    // How long a download may take, from its start, before it fails.
    static constexpr int kTimeoutMs = 10000;
    static constexpr int kMaximumSide = 4096;
    void setTimeout(int seconds) { m_timeoutMs = seconds * 1000; }
    int timeoutMs() const { return m_timeoutMs; }
    // Runs on the decoding thread before each decode asked for from now on
    // (tests hold a decode there and watch the main thread go on).
    void setDecodeHookForTests(std::function<void()> hook) { m_decodeHook = std::move(hook); }
    bool hasDecodeHookForTests() const { return bool(m_decodeHook); }

private:
    explicit ImageDownloader(QObject *parent = nullptr);
    struct Waiter {
        bool guarded = false;
        QPointer<QObject> context;
        Fit fit;
        PictureCallback callback;
        bool decoding = false; // its fit is in the decode under way
        bool alive() const { return !guarded || !context.isNull(); }
    };
    // A decode in the memory cache, with when its bytes were fetched.
    struct Cached {
        Picture picture;
        qint64 fetchedAt = 0;
    };
    // Where the bytes of a decode came from.
    enum class Origin { Disk, Download, Again };
    // The memory cache's decode for the key, unless older than the age.
    const Cached *fresh(const QString &key);
    // Forgets the key's waiters whose context is gone; false when none is left
    // (the key then waits for nothing).
    bool dropGone(const QString &key);
    std::shared_ptr<ImageDiskCache> diskCache();
    void readDisk(const QString &key);
    void diskRead(const QString &key, const std::optional<ImageDiskCache::Entry> &entry);
    void store(const QString &key, const QByteArray &bytes, qint64 fetchedAt, bool checkHeader);
    void download(const QString &key, const QUrl &url);
    void finished(QNetworkReply *reply, const QString &key);
    // The fits to decode for: the waiters' (marked as being decoded for) and
    // the cached decode's, so that a new decode can replace it.
    QList<Fit> fitsToDecode(const QString &key, QList<Waiter> &waiters) const;
    void decodeLater(const QString &key, const QByteArray &bytes, Origin origin, qint64 fetchedAt);
    void decoded(const QString &key, const QByteArray &bytes, const Picture &picture, Origin origin, qint64 fetchedAt);
    void keep(const QString &key, const Picture &picture, qint64 fetchedAt);
    static bool covers(const Picture &picture, const Fit &fit);
    static void answer(const QList<Waiter> &waiters, const Picture &picture);

    QCache<QString, Cached> m_memory;
    QHash<QString, QList<Waiter>> m_pending;
    QHash<QString, QPointer<QNetworkReply>> m_replies;
    int m_downloads = 0;
    int m_decodes = 0;
    int m_timeoutMs = kTimeoutMs;
    std::function<void()> m_decodeHook;
    // Few at a time: each large image takes tens of megabytes while decoded.
    QThreadPool m_decoders;
    // One at a time, in the order asked: a read after a write sees it.
    QThreadPool m_disk;
    // Used on m_disk's thread only; made anew when the app home moves.
    std::shared_ptr<ImageDiskCache> m_diskCache;
    ImageDiskCache::Bound m_bound;
};
