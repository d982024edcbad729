/*
 * Checks the banner carousel on the manual clock: a step every 3 s that moves the page on every
 * second step and wraps, a drag that pauses the steps and wraps past either end, taps reported to
 * the delegate with the banner's index and link, pictures kept at the size the banner shows, and
 * the timer leaving with the view. Each test gets a fresh app home in init, and cleanup resets the
 * shared image downloader and returns the clock to real time.
 */
#include "platform/Animation.h"
#include "platform/ImageDownloader.h"
#include "platform/MainQueue.h"
#include "platform/PageControl.h"
#include "platform/Settings.h"
#include "support/SandboxFixture.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"
#include "ui/NVBannnerView.h"
#include "ui/bannerCell.h"
#include "platform/ImageView.h"

#include <QBuffer>
#include <QPointer>
#include <QtMath>

#include <memory>

namespace {

// Keeps each tapped banner's index and link, in the order the taps came.
struct TapRecorder : NVBannerViewDelegate {
    QList<int> indexes;
    QStringList links;
    void bannerTapIndex(int index, const BannerModel &data) override
    {
        indexes << index;
        links << data.link;
    }
};

// Makes count banner models whose first field ends in the banner's index (b0, b1, and so on), with
// an empty second field and titles "banner 0" onward.
std::vector<BannerModel> banners(int count)
{
    std::vector<BannerModel> list;
    for (int i = 0; i < count; ++i)
        list.push_back(BannerModel{QStringLiteral("https://example.invalid/b%1").arg(i), QString(),
                                   QStringLiteral("banner %1").arg(i)});
    return list;
}

} // namespace

class TestBanner : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestAppHome> m_home;
    // The width the tests page by: a content offset of n times this shows page n.
    int w() const { return Settings::windowSize().width(); }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        Animation::setInstant(true);
        Clock::setManual(true);
    }
    void cleanup()
    {
        ImageDownloader::resetShared();
        Clock::setManual(false);
        m_home.reset();
    }

    void timerStepsMoveOnEverySecondStep()
    {
        NVBannnerView banner(QRect(0, 0, w(), 160));
        QCOMPARE(banner.scrollIndex(), 1); // the immediate first step
        banner.setBannerImages(banners(3));
        QCOMPARE(banner.pageControl()->numberOfPages(), 3);
        QCOMPARE(banner.cells().size(), 3);
        QVERIFY(!bannerCell::placeholderImage(QStringLiteral("banner_default")).isNull());
        QVERIFY(!banner.cells().first()->image()->image().isNull()); // the placeholder until a picture comes
        QList<int> pages;
        QList<int> dots;
        // Seven 3-second steps, reading the page and the dot after each one.
        for (int i = 0; i < 7; ++i) {
            Clock::advance(3.0);
            pages << int(banner.contentOffset()) / w();
            dots << banner.pageControl()->currentPage();
        }
        // With three banners the page moves on every second step and wraps from the last to the
        // first, and the dots follow the page.
        QCOMPARE(pages, (QList<int>{1, 1, 2, 2, 0, 0, 1}));
        QCOMPARE(dots, (QList<int>{1, 1, 2, 2, 0, 0, 1}));
    }

    void draggingPausesTheTimer()
    {
        NVBannnerView banner(QRect(0, 0, w(), 160));
        banner.setBannerImages(banners(3));
        Clock::advance(3.0);
        QCOMPARE(banner.contentOffset(), qreal(w()));
        // While the finger is down, the offset stays on page 1 for every step that falls.
        banner.beginDragging();
        Clock::advance(9.0); // three steps fall while the finger is down
        QCOMPARE(banner.contentOffset(), qreal(w()));
        banner.endDragging();
        Clock::advance(3.0); // stepping again: targets page 1 (already shown), then 2
        Clock::advance(3.0);
        QCOMPARE(banner.contentOffset(), qreal(2 * w()));
    }

    void draggingPastTheEndsWraps()
    {
        NVBannnerView banner(QRect(0, 0, w(), 160));
        banner.setBannerImages(banners(3));
        // Starts on the last of three pages, at offset 2w.
        banner.setContentOffset(2 * w(), false);
        banner.beginDragging();
        banner.dragBy(-40); // beyond the last banner
        // Dragging 40 past the last page already sets the dots to the first.
        QCOMPARE(banner.pageControl()->currentPage(), 0);
        banner.endDragging();
        // Once the drag ends, the view settles on page 0 within 0.1 s.
        Clock::advance(0.1);
        QCOMPARE(banner.contentOffset(), 0.0);
        QCOMPARE(banner.scrollIndex(), 0);
        QCOMPARE(banner.pageControl()->currentPage(), 0);

        banner.beginDragging();
        banner.dragBy(30); // before the first banner
        // Dragging 30 before the first banner gives scrollIndex 3, one past the last of three; the
        // banner then settles on the last page, index 2.
        QCOMPARE(banner.scrollIndex(), 3);
        banner.endDragging();
        Clock::advance(0.1);
        QCOMPARE(banner.contentOffset(), qreal(2 * w()));
        QCOMPARE(banner.scrollIndex(), 2);
        QCOMPARE(banner.pageControl()->currentPage(), 2);
    }

    void tapReportsTheBanner()
    {
        NVBannnerView banner(QRect(0, 0, w(), 160));
        TapRecorder recorder;
        banner.tapAt(QPoint(10, 10)); // no delegate, no list: nothing
        banner.setDelegate(&recorder);
        banner.tapAt(QPoint(10, 10)); // empty list: nothing
        QVERIFY(recorder.indexes.isEmpty());
        banner.setBannerImages(banners(3));
        banner.setContentOffset(w(), false);
        banner.show();
        // A real click at (20, 20) on the collection view, with page 1 showing, reports index 1
        // and that banner's link.
        QTest::mouseClick(banner.collectionView(), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(recorder.indexes, QList<int>{1});
        QCOMPARE(recorder.links, QStringList{QStringLiteral("https://example.invalid/b1")});
    }

    // Ten 4096 x 4096 pictures (64 MB each when decoded whole) in a banner of
    // 320 x 160 points keep 320 x 160 pixels each, in the views and the image
    // cache together; when the banner grows they come sharper, decoded again
    // from the bytes on disk, not downloaded again.
    void largePicturesTakeWhatTheBannerShows()
    {
        // The sandbox serves each of the ten pictures at its own path, and the test fails at once
        // when it is not running.
        SandboxFixture sandbox;
        QVERIFY(sandbox.isRunning());
        QByteArray png;
        {
            // One 4096 x 4096 picture filled with a single colour, so its PNG stays small, served
            // at all ten paths.
            QImage picture(4096, 4096, QImage::Format_RGB32);
            picture.fill(QColor(0x3a6ea5));
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(picture.save(&buffer, "PNG"));
        }
        std::vector<BannerModel> list;
        for (int i = 0; i < 10; ++i) {
            const QString path = QStringLiteral("/img/banner%1.png").arg(i);
            sandbox->addRoute(path, [png](const SandboxRequest &, SandboxState &) {
                return SandboxReply{200, png, QStringLiteral("image/png")};
            });
            // The picture's URL is the base URL joined to the path without its leading slash.
            list.push_back(BannerModel{QString(), sandbox.baseUrl() + path.mid(1), QStringLiteral("banner %1").arg(i)});
        }
        NVBannnerView banner(QRect(0, 0, 320, 160));
        banner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&banner));
        banner.setBannerImages(list);
        // Waits until every cell reports the full 4096 x 4096 size of its picture, while the image
        // it holds is decoded smaller.
        const auto allShown = [&banner] {
            for (bannerCell *cell : banner.cells()) {
                if (cell->image()->imageSize() != QSizeF(4096, 4096))
                    return false;
            }
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(allShown(), 60000);

        // Pixels are points times the device pixel ratio, rounded up: at a ratio of 2, 320 x 160
        // becomes 640 x 320.
        const qreal ratio = banner.devicePixelRatioF();
        const auto pixels = [ratio](int w, int h) { return QSize(qCeil(w * ratio), qCeil(h * ratio)); };
        // 320 x 160 x 4 bytes: 204,800 at a ratio of 1.
        const qint64 bytesEach = qint64(pixels(320, 160).width()) * pixels(320, 160).height() * 4;
        qint64 held = ImageDownloader::shared().memoryCacheBytes();
        // The cache holds exactly one banner-sized image per picture.
        QCOMPARE(held, 10 * bytesEach);
        for (bannerCell *cell : banner.cells()) {
            QCOMPARE(cell->image()->image().size(), pixels(320, 160));
            held += cell->image()->image().sizeInBytes();
        }
        // Each view shares its image with the cache, so this counts them
        // twice: 4 MB at a ratio of 1, against 640 MB for the whole pictures.
        QVERIFY2(held <= 2 * 10 * bytesEach, QByteArray::number(held).constData());

        // Growing the view to 375 x 187 asks for sharper images; a download count still at 10
        // shows they came from the bytes on disk.
        banner.resize(375, 187);
        const auto allSharper = [&] {
            for (bannerCell *cell : banner.cells()) {
                if (cell->image()->image().size() != pixels(375, 187))
                    return false;
            }
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(allSharper(), 60000);
        QCOMPARE(ImageDownloader::shared().downloadCount(), 10);
        QCOMPARE(ImageDownloader::shared().memoryCacheBytes(),
                 10 * qint64(pixels(375, 187).width()) * pixels(375, 187).height() * 4);
    }

    void timerGoesWithTheView()
    {
        // Making the view schedules its step on the clock; deleting it must take that step off the
        // pending list, and advancing 6 s afterwards runs no step for the deleted view.
        auto *banner = new NVBannnerView(QRect(0, 0, w(), 160));
        const int pending = Clock::pendingCount();
        delete banner;
        QVERIFY(Clock::pendingCount() < pending);
        Clock::advance(6.0);
    }
};

QUORVEL_TEST_MAIN(TestBanner)
#include "tst_banner.moc"
