#include "core/NvAppSkinColor.h"
#include "core/UIImage_RTTint.h"
#include "core/UIImage_Tint.h"
#include "core/UIImage_UIImageExtras.h"
#include "platform/AppHome.h"
#include "platform/ImageDiskCache.h"
#include "platform/ImageDownloader.h"
#include "platform/ImageView.h"
#include "platform/MainQueue.h"
#include "support/SandboxFixture.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTimeZone>
#include <QTimer>
#include <QtEndian>

#include <sys/resource.h>

#include <atomic>
#include <limits>
#include <memory>
#include <mutex>

namespace {

QImage filled(int w, int h, const QColor &colour, qreal dpr = 1.0)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    image.setDevicePixelRatio(dpr);
    return image;
}

bool near(const QColor &actual, const QColor &expected, int tolerance = 2)
{
    return qAbs(actual.red() - expected.red()) <= tolerance && qAbs(actual.green() - expected.green()) <= tolerance
        && qAbs(actual.blue() - expected.blue()) <= tolerance && qAbs(actual.alpha() - expected.alpha()) <= tolerance;
}

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A picture that does not compress: its file is about three bytes a pixel.
QByteArray noisePng(int side, quint32 seed)
{
    QImage image(side, side, QImage::Format_RGB888);
    QRandomGenerator random(seed);
    for (int y = 0; y < side; ++y)
        random.fillRange(reinterpret_cast<quint32 *>(image.scanLine(y)), side * 3 / 4);
    return pngOf(image);
}

// Processor time of the whole process (every thread), in ms.
qint64 processorMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000
        + (qint64(usage.ru_utime.tv_usec) + usage.ru_stime.tv_usec) / 1000;
}

qint64 folderBytes(const QString &path)
{
    qint64 total = 0;
    for (const QFileInfo &info : QDir(path).entryInfoList(QDir::Files | QDir::Hidden))
        total += info.size();
    return total;
}

QString sha1Of(const QByteArray &name)
{
    return QString::fromLatin1(QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex());
}

} // namespace

#define QVERIFY_PIXEL(image, x, y, colour)                                                                         \
    QVERIFY2(near((image).pixelColor(x, y), colour),                                                                \
             qPrintable(QStringLiteral("pixel (%1,%2) is %3/%4").arg(x).arg(y)                                      \
                            .arg((image).pixelColor(x, y).name()).arg((image).pixelColor(x, y).alpha())))

class TestImages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tintLeavesTransparencyAlone()
    {
        const QImage clear = filled(12, 8, Qt::transparent, 2.0);
        const QImage tinted = RTTint::rt_tintedImageWithColor(clear, Qt::red);
        QCOMPARE(tinted.size(), clear.size());
        QCOMPARE(tinted.devicePixelRatio(), 2.0);
        for (int y = 0; y < tinted.height(); ++y)
            for (int x = 0; x < tinted.width(); ++x)
                QCOMPARE(tinted.pixelColor(x, y).alpha(), 0);
    }

    void levelMixesTheColourIn()
    {
        const QImage tinted = RTTint::rt_tintedImageWithColor(filled(4, 4, Qt::white), Qt::red, 0.5);
        QVERIFY_PIXEL(tinted, 0, 0, QColor(255, 128, 128));
        QVERIFY_PIXEL(tinted, 3, 3, QColor(255, 128, 128));
        const QImage untouched = RTTint::rt_tintedImageWithColor(filled(4, 4, Qt::white), Qt::red, 0.0);
        QVERIFY_PIXEL(untouched, 2, 2, QColor(Qt::white));
    }

    void insetsPaintOnlyTheMiddle()
    {
        const QImage tinted = RTTint::rt_tintedImageWithColor(filled(100, 100, Qt::white), Qt::blue,
                                                              QMarginsF(10, 10, 10, 10));
        QVERIFY_PIXEL(tinted, 9, 50, QColor(Qt::white));
        QVERIFY_PIXEL(tinted, 10, 10, QColor(Qt::blue));
        QVERIFY_PIXEL(tinted, 89, 89, QColor(Qt::blue));
        QVERIFY_PIXEL(tinted, 90, 50, QColor(Qt::white));
        QVERIFY_PIXEL(tinted, 50, 90, QColor(Qt::white));

        // Insets are in points: on a 2x image they cover twice the pixels.
        const QImage retina = RTTint::rt_tintedImageWithColor(filled(100, 100, Qt::white, 2.0), Qt::blue,
                                                              QMarginsF(10, 10, 10, 10));
        QVERIFY_PIXEL(retina, 19, 50, QColor(Qt::white));
        QVERIFY_PIXEL(retina, 20, 50, QColor(Qt::blue));
    }

    void rectOutsideTheImagePaintsNothing()
    {
        const QImage tinted = RTTint::rt_tintedImageWithColor(filled(10, 10, Qt::white), Qt::red,
                                                              QRectF(20, 20, 5, 5));
        QVERIFY_PIXEL(tinted, 9, 9, QColor(Qt::white));
    }

    void lightenAndDarken()
    {
        const QImage grey = filled(20, 20, QColor(100, 100, 100));
        QVERIFY_PIXEL(RTTint::rt_darkenWithLevel(grey, 1.0), 5, 5, NvAppSkinColor::sharedInstance().mainColor());
        QVERIFY_PIXEL(RTTint::rt_darkenWithLevel(grey, 1.0, QMarginsF(2, 2, 2, 2)), 5, 5, QColor(Qt::black));
        QVERIFY_PIXEL(RTTint::rt_darkenRect(grey, QRectF(0, 0, 10, 10), 1.0), 5, 5, QColor(Qt::black));
        QVERIFY_PIXEL(RTTint::rt_darkenRect(grey, QRectF(0, 0, 10, 10), 1.0), 15, 15, QColor(100, 100, 100));
        QVERIFY_PIXEL(RTTint::rt_lightenWithLevel(grey, 1.0), 5, 5, QColor(Qt::white));
        QVERIFY_PIXEL(RTTint::rt_lightenRect(grey, QRectF(10, 10, 10, 10), 1.0), 5, 5, QColor(100, 100, 100));
    }

    void recolouringKeepsASoftEdge()
    {
        QImage icon = filled(4, 1, QColor(30, 200, 60));
        icon.setPixelColor(0, 0, QColor(30, 200, 60, 128));
        icon.setPixelColor(3, 0, QColor(0, 0, 0, 0));
        const QImage flat = Tint::imageWithTintColor(icon, QColor(255, 0, 0));
        QCOMPARE(flat.deviceIndependentSize(), icon.deviceIndependentSize());
        QVERIFY_PIXEL(flat, 0, 0, QColor(255, 0, 0, 128));
        QVERIFY_PIXEL(flat, 1, 0, QColor(255, 0, 0));
        QCOMPARE(flat.pixelColor(3, 0).alpha(), 0);

        const QImage shaded = Tint::imageWithGradientTintColor(icon, QColor(255, 0, 0));
        QCOMPARE(shaded.pixelColor(3, 0).alpha(), 0);
        QVERIFY(qAbs(shaded.pixelColor(0, 0).alpha() - 128) <= 2);
    }

    void resizeStretches()
    {
        QImage source = filled(20, 20, Qt::white);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 10; ++x)
                source.setPixelColor(x, y, Qt::black);
        const QImage small = UIImageExtras::TransformtoSize(source, QSizeF(8, 15));
        QCOMPARE(small.deviceIndependentSize(), QSizeF(8, 15));
        QVERIFY_PIXEL(small, 0, 7, QColor(Qt::black));
        QVERIFY_PIXEL(small, 7, 7, QColor(Qt::white));

        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^\\d+\\.\\d{6}$")));
        const QImage icon = UIImageExtras::IcontoSize(source, QSizeF(8, 15));
        QCOMPARE(icon.size(), QSize(8, 15));
        QCOMPARE(icon.devicePixelRatio(), 1.0);
    }
    // --- pictures from the network: decodes and the disk cache ---

    // Two views ask for one picture at two sizes and one (or both) goes while
    // it downloads: the picture is decoded for the views still there, once,
    // and the downloader then rests; a view that comes later is answered.
    void aGoneViewIsNeverDecodedFor_data()
    {
        QTest::addColumn<bool>("smallGoes");
        QTest::addColumn<bool>("largeGoes");
        QTest::addColumn<int>("decodes");
        QTest::addColumn<int>("decodesAfter"); // with a new large view
        QTest::newRow("the larger view goes") << false << true << 1 << 2;
        QTest::newRow("the smaller view goes") << true << false << 1 << 1; // a memory hit
        QTest::newRow("both go") << true << true << 0 << 1;
    }
    void aGoneViewIsNeverDecodedFor()
    {
        QFETCH(bool, smallGoes);
        QFETCH(bool, largeGoes);
        QFETCH(int, decodes);
        QFETCH(int, decodesAfter);
        TestAppHome home;
        ImageDownloader::resetShared();
        SandboxFixture sandbox;
        QVERIFY(sandbox.isRunning());
        const QByteArray png = noisePng(600, 1);
        // The download is held until the views are gone.
        auto arrived = std::make_shared<std::atomic<bool>>(false);
        auto release = std::make_shared<QSemaphore>();
        sandbox->addRoute("/img/picture.png", [png, arrived, release](const SandboxRequest &, SandboxState &) {
            *arrived = true;
            release->tryAcquire(1, 5000);
            return SandboxReply{200, png, "image/png"};
        });
        const QUrl url(sandbox.baseUrl() + "img/picture.png");
        ImageDownloader &images = ImageDownloader::shared();

        auto small = std::make_unique<ImageView>();
        small->resize(40, 40);
        small->setImageUrl(url);
        auto large = std::make_unique<ImageView>();
        large->resize(300, 300);
        large->setImageUrl(url);
        QTRY_VERIFY(*arrived);
        if (smallGoes)
            small.reset();
        if (largeGoes)
            large.reset();
        release->release();

        // Answered, or (for nobody) kept on the disk for the next view.
        if (small)
            QTRY_COMPARE(small->image().size(), QSize(40, 40));
        if (large)
            QTRY_COMPARE(large->image().size(), QSize(300, 300));
        QTRY_VERIFY(QFile::exists(images.diskCachePath(url)));
        QCOMPARE(images.decodeCount(), decodes);

        // Then the downloader rests: nothing decoded, no processor taken.
        QElapsedTimer wall;
        wall.start();
        const qint64 before = processorMs();
        QEventLoop rest; // as the app's own loop turns (QTest::qWait sleeps between its turns)
        QTimer::singleShot(400, &rest, &QEventLoop::quit);
        rest.exec();
        const qint64 spent = processorMs() - before;
        QVERIFY2(spent < wall.elapsed() / 4,
                 qPrintable(QStringLiteral("%1 ms of processor in %2 ms of rest").arg(spent).arg(wall.elapsed())));
        QCOMPARE(images.decodeCount(), decodes);

        // A new large view still gets its picture, without a download.
        ImageView again;
        again.resize(300, 300);
        again.setImageUrl(url);
        QTRY_COMPARE(again.image().size(), QSize(300, 300));
        QCOMPARE(images.decodeCount(), decodesAfter);
        QCOMPARE(images.downloadCount(), 1);
        QCOMPARE(sandbox->requestsTo("/img/picture.png").size(), 1);
        ImageDownloader::resetShared();
    }

    // The disk cache holds what its setting allows (1 MB here, pictures of
    // about 300 KB): the least recently used go first, and a picture read
    // again from the disk counts as used.
    void theDiskCacheStaysWithinItsBound()
    {
        TestAppHome home;
        qputenv("QUORVEL_IMAGE_CACHE_MB", "1");
        const auto unset = qScopeGuard([] { qunsetenv("QUORVEL_IMAGE_CACHE_MB"); });
        ImageDownloader::resetShared();
        SandboxFixture sandbox;
        QVERIFY(sandbox.isRunning());
        QList<QUrl> urls;
        for (int i = 0; i < 5; ++i) {
            const QByteArray png = noisePng(320, quint32(i + 10));
            QVERIFY(png.size() > 300 * 1000 && png.size() < 320 * 1024);
            const QString path = QStringLiteral("/img/%1.png").arg(i);
            sandbox->addRoute(path, [png](const SandboxRequest &, SandboxState &) {
                return SandboxReply{200, png, "image/png"};
            });
            urls << QUrl(sandbox.baseUrl() + path.mid(1));
        }
        const auto load = [](const QUrl &url) {
            bool answered = false;
            ImageDownloader::shared().load(url, nullptr, [&](const QImage &image, const QUrl &) {
                answered = !image.isNull();
            });
            return QTest::qWaitFor([&] { return answered; }, 10000);
        };
        const auto kept = [&](int i) { return QFile::exists(ImageDownloader::shared().diskCachePath(urls[i])); };

        for (int i = 0; i < 3; ++i) {
            QVERIFY(load(urls[i]));
            QTRY_VERIFY(kept(i));
        }
        // The first is read again from the disk (the memory cache gone).
        ImageDownloader::resetShared();
        QVERIFY(load(urls[0]));
        QCOMPARE(ImageDownloader::shared().downloadCount(), 0);
        for (int i = 3; i < 5; ++i) {
            QVERIFY(load(urls[i]));
            QTRY_VERIFY(kept(i));
        }
        QTRY_VERIFY(!kept(1) && !kept(2));
        QVERIFY(kept(0));
        QVERIFY(kept(3));
        QVERIFY(kept(4));
        const QString folder = QFileInfo(ImageDownloader::shared().diskCachePath(urls[0])).absolutePath();
        QVERIFY(folder.startsWith(home.path() + "/Library/Caches/"));
        QVERIFY2(folderBytes(folder) <= 1024 * 1024, qPrintable(QString::number(folderBytes(folder))));
        ImageDownloader::resetShared();
    }

    // What an earlier run left is brought within the bound when the cache is
    // first used, the least recently used first: the order of use outlives
    // the app. What the cache did not write is never served.
    void theDiskCacheKeepsItsOrderAcrossRuns()
    {
        TestAppHome home;
        const QString folder = home.path() + "/Library/Caches/images";
        const QString a = sha1Of("a"), b = sha1Of("b"), c = sha1Of("c"), d = sha1Of("d");
        const QByteArray bytes(100 * 1000, 'x');
        const qint64 day = 24 * 3600 * 1000;
        const qint64 t0 = QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc()).toMSecsSinceEpoch();
        {
            ImageDiskCache cache(folder, {1000 * 1000, ImageDiskCache::kMaximumAgeMs});
            QVERIFY(cache.write(a, bytes, t0));
            QVERIFY(cache.write(b, bytes, t0 + 1000));
            QVERIFY(cache.write(c, bytes, t0 + 2000));
            QVERIFY(cache.read(a, t0 + 3000)); // a is now the most recently used
            QCOMPARE(cache.totalBytes(), qint64(3 * (bytes.size() + 16)));
        }
        // Left by a write cut short, and by an app that wrote bytes bare.
        QVERIFY(AppHome::writeFileAtomically(folder + "/" + c + ".Ab12Cd", "half"));
        QVERIFY(AppHome::writeFileAtomically(folder + "/" + d, pngOf(filled(4, 4, Qt::red))));
        {
            QFile bare(folder + "/" + d);
            QVERIFY(bare.open(QIODevice::ReadOnly));
            QVERIFY(bare.setFileTime(QDateTime::fromMSecsSinceEpoch(t0 + 4000), QFileDevice::FileModificationTime));
        }

        // Room for two of the three pictures: b, used longest ago, goes.
        ImageDiskCache cache(folder, {2 * (bytes.size() + 16) + 1000, ImageDiskCache::kMaximumAgeMs});
        const qint64 now = t0 + 5000;
        QVERIFY(!cache.read(d, now)); // not of this cache: gone
        QVERIFY(!QFile::exists(folder + "/" + d));
        QVERIFY(!QFile::exists(folder + "/" + c + ".Ab12Cd"));
        QVERIFY(!cache.read(b, now));
        QVERIFY(!QFile::exists(folder + "/" + b));
        QVERIFY(cache.read(c, now));
        const std::optional<ImageDiskCache::Entry> kept = cache.read(a, now);
        QVERIFY(kept);
        QCOMPARE(kept->bytes, bytes);
        QCOMPARE(kept->fetchedAt, t0);
        QVERIFY(folderBytes(folder) <= cache.bound().bytes);

        // A picture larger than the whole cache is not kept; nor what the
        // key held before it.
        QVERIFY(cache.write(c, QByteArray(cache.bound().bytes, 'y'), now));
        QVERIFY(!QFile::exists(folder + "/" + c));
        QVERIFY(!cache.read(c, now));

        // Fresh for the age (a week), then no more; a clock put back makes
        // a picture from its future stale too.
        QVERIFY(cache.read(a, t0 + 7 * day - 1));
        QVERIFY(!cache.read(a, t0 + 7 * day));
        QVERIFY(!cache.read(a, t0 - 1));
    }

    // The stamp in a file's header is read as the file says it: one the
    // cache could not have written (before its era, from the future, or so
    // far off that its age would overflow) makes the picture stale, never
    // fresh for ever; it is fetched again and the new copy is served.
    void theDiskCacheTrustsOnlyStampsItCouldHaveWritten_data()
    {
        const qint64 now = QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc()).toMSecsSinceEpoch();
        const qint64 day = 24 * 3600 * 1000;
        QTest::addColumn<qint64>("now");
        QTest::addColumn<qint64>("stamp");
        QTest::addColumn<bool>("fresh");
        QTest::newRow("INT64_MIN") << now << std::numeric_limits<qint64>::min() << false;
        QTest::newRow("INT64_MAX") << now << std::numeric_limits<qint64>::max() << false;
        QTest::newRow("-1") << now << qint64(-1) << false;
        QTest::newRow("0") << now << qint64(0) << false;
        QTest::newRow("now + 1 day") << now << now + day << false;
        QTest::newRow("now - 8 days") << now << now - 8 * day << false;
        QTest::newRow("now - 1 day") << now << now - day << true;
        QTest::newRow("now") << now << now << true;
        // A clock far in the future: the age of a stamp near the other end overflows.
        QTest::newRow("INT64_MIN, now INT64_MAX") << std::numeric_limits<qint64>::max()
                                                  << std::numeric_limits<qint64>::min() << false;
        QTest::newRow("-1, now INT64_MAX") << std::numeric_limits<qint64>::max() << qint64(-1) << false;
    }

    void theDiskCacheTrustsOnlyStampsItCouldHaveWritten()
    {
        QFETCH(qint64, now);
        QFETCH(qint64, stamp);
        QFETCH(bool, fresh);
        TestAppHome home;
        const QString folder = home.path() + "/Library/Caches/images";
        const QString key = sha1Of("stamped");
        const QByteArray bytes = pngOf(filled(4, 4, Qt::red));
        const ImageDiskCache::Bound bound{1000 * 1000, ImageDiskCache::kMaximumAgeMs};
        {
            ImageDiskCache cache(folder, bound);
            QVERIFY(cache.write(key, bytes, QDateTime(QDate(2026, 3, 1), QTime(9, 0), QTimeZone::utc()).toMSecsSinceEpoch()));
        }
        // The stamp follows the format's 8-byte mark, big-endian.
        QFile file(folder + "/" + key);
        QVERIFY(file.open(QIODevice::ReadWrite));
        char big[8];
        qToBigEndian<qint64>(stamp, big);
        QVERIFY(file.seek(8));
        QCOMPARE(file.write(big, 8), qint64(8));
        file.close();

        ImageDiskCache cache(folder, bound);
        const std::optional<ImageDiskCache::Entry> entry = cache.read(key, now);
        QCOMPARE(bool(entry), fresh);
        if (fresh) {
            QCOMPARE(entry->fetchedAt, stamp);
            QCOMPARE(entry->bytes, bytes);
            return;
        }
        QVERIFY(!cache.read(key, now)); // a second look is no hit either
        const QByteArray again = pngOf(filled(4, 4, Qt::blue));
        const qint64 fetched = qMin(now, QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc()).toMSecsSinceEpoch());
        QVERIFY(cache.write(key, again, fetched));
        const std::optional<ImageDiskCache::Entry> refetched = cache.read(key, fetched);
        QVERIFY(refetched);
        QCOMPARE(refetched->bytes, again);
    }

    // A picture replaced at its address (an avatar) is fetched again once
    // older than the cache's age, from the memory cache as from the disk.
    void aPictureOlderThanTheAgeIsFetchedAgain_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("relaunch"); // the memory cache gone: from the disk
        QTest::addColumn<bool>("fetched");
        QTest::newRow("6 days, memory") << 6 << false << false;
        QTest::newRow("6 days, disk") << 6 << true << false;
        QTest::newRow("8 days, memory") << 8 << false << true;
        QTest::newRow("8 days, disk") << 8 << true << true;
    }
    void aPictureOlderThanTheAgeIsFetchedAgain()
    {
        QFETCH(int, days);
        QFETCH(bool, relaunch);
        QFETCH(bool, fetched);
        TestAppHome home;
        Clock::setManual(true);
        const auto realClock = qScopeGuard([] { Clock::setManual(false); });
        Clock::setCurrentMSecsSinceEpoch(QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc()).toMSecsSinceEpoch());
        ImageDownloader::resetShared();
        SandboxFixture sandbox;
        QVERIFY(sandbox.isRunning());
        auto lock = std::make_shared<std::mutex>();
        auto served = std::make_shared<QByteArray>(pngOf(filled(8, 8, Qt::green)));
        sandbox->addRoute("/img/avatar.png", [lock, served](const SandboxRequest &, SandboxState &) {
            std::lock_guard guard(*lock);
            return SandboxReply{200, *served, "image/png"};
        });
        const QUrl url(sandbox.baseUrl() + "img/avatar.png");
        const auto load = [&url] {
            QImage answer;
            ImageDownloader::shared().load(url, nullptr, [&](const QImage &image, const QUrl &) { answer = image; });
            (void)QTest::qWaitFor([&] { return !answer.isNull(); }, 10000);
            return answer;
        };

        QCOMPARE(load().pixelColor(0, 0), QColor(Qt::green));
        QTRY_VERIFY(QFile::exists(ImageDownloader::shared().diskCachePath(url)));
        {
            std::lock_guard guard(*lock);
            *served = pngOf(filled(8, 8, Qt::blue));
        }
        Clock::setCurrentMSecsSinceEpoch(Clock::currentMSecsSinceEpoch() + qint64(days) * 24 * 3600 * 1000);
        if (relaunch)
            ImageDownloader::resetShared();
        QCOMPARE(load().pixelColor(0, 0), fetched ? QColor(Qt::blue) : QColor(Qt::green));
        QCOMPARE(sandbox->requestsTo("/img/avatar.png").size(), fetched ? 2 : 1);
        if (fetched) {
            // The new picture is what the disk holds from then on.
            ImageDownloader::resetShared();
            QCOMPARE(load().pixelColor(0, 0), QColor(Qt::blue));
            QCOMPARE(sandbox->requestsTo("/img/avatar.png").size(), 2);
        }
        ImageDownloader::resetShared();
    }
};

QUORVEL_TEST_MAIN(TestImages)
#include "tst_images.moc"
