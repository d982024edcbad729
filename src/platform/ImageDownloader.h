#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

#include <functional>

class QNetworkReply;

// Downloads images for image views and buttons, with a memory cache (QCache,
// by decoded size) in front of a disk cache under Library/Caches/images (one
// file per URL, named by the SHA-1 of the URL). Only http and https URLs are
// loaded, through the app's HTTP client on a connection pool of their own, each
// within kTimeoutMs. Concurrent requests for one URL share a single download.
// An image larger than any screen of the app shows (kMaximumSide pixels a
// side, told by its header) is refused before a pixel of it is decoded.
// Downloads, and large images from the disk cache, are decoded off the main
// thread.
//
// Callbacks run on the main thread: a memory hit, or a small image from the
// disk, answers inside load(); a download when it is decoded. A failed or
// refused load answers a null image (later, never inside load()). No callback
// runs once its context is destroyed.
class ImageDownloader : public QObject
{
    Q_OBJECT
public:
    using Callback = std::function<void(const QImage &image, const QUrl &url)>;

    ~ImageDownloader() override;

    static ImageDownloader &shared();
    // Forgets the memory cache and every pending callback (a fresh start for tests).
    static void resetShared();

    void load(const QUrl &url, QObject *context, Callback callback);

    // A cached image (memory, then disk) without any download; null when absent.
    QImage cachedImage(const QUrl &url);
    void clearMemoryCache();
    void clearDiskCache();
    QString diskCachePath(const QUrl &url) const;

    static bool isLoadable(const QUrl &url); // http or https with a host

    // Downloads started since creation (tests check that hits make none).
    int downloadCount() const { return m_downloads; }
    // How long a download may take, from its start, before it fails.
    static constexpr int kTimeoutMs = 10000;
    static constexpr int kMaximumSide = 4096;
    void setTimeout(int seconds) { m_timeoutMs = seconds * 1000; }
    int timeoutMs() const { return m_timeoutMs; }

private:
    explicit ImageDownloader(QObject *parent = nullptr);
    struct Waiter {
        bool guarded = false;
        QPointer<QObject> context;
        Callback callback;
    };
    void download(const QString &key, const QUrl &url);
    void finished(QNetworkReply *reply, const QString &key);
    void decodeLater(const QString &key, const QByteArray &bytes, bool downloaded);
    void decoded(const QString &key, const QByteArray &bytes, const QImage &image, bool downloaded);
    static void answer(const QList<Waiter> &waiters, const QImage &image, const QUrl &url);

    QCache<QString, QImage> m_memory;
    QHash<QString, QList<Waiter>> m_pending;
    QHash<QString, QPointer<QNetworkReply>> m_replies;
    int m_downloads = 0;
    int m_timeoutMs = kTimeoutMs;
    // Few at a time: each large image takes tens of megabytes while decoded.
    QThreadPool m_decoders;
};
