// The first web page of a session, in a real window (xcb under Xvfb, where
// OpenGL works through the X server) with the app's own slide: as the
// engine's view arrives, the window on screen stays the one it was (it is not
// destroyed and made anew, which shows a black window until the new one is
// painted), and no frame grabbed from the tap until the page shows is black.
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/ClickShield.h"
#include "platform/EngineWebView.h"
#include "routing/MoreModulePageJumpMethod.h"
#include "routing/NVWebViewVC.h"
#include "support/ScreenTestApp.h"
#include "ui/NVRootViewController.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QScreen>

using namespace ScreenTest;

namespace {

class Opener : public NVRootViewController
{
    Q_OBJECT
};

// Counts the window's native surfaces going away.
class SurfaceWatch : public QObject
{
public:
    int destroyed = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::PlatformSurface
            && static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType()
                   == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
            ++destroyed;
        return false;
    }
};

// The share of the frame (every 8th pixel each way) that is black or nearly.
int darkPercent(const QImage &frame)
{
    int dark = 0, all = 0;
    for (int y = 0; y < frame.height(); y += 8) {
        for (int x = 0; x < frame.width(); x += 8) {
            const QRgb p = frame.pixel(x, y);
            dark += qRed(p) < 30 && qGreen(p) < 30 && qBlue(p) < 30;
            ++all;
        }
    }
    return all ? dark * 100 / all : 0;
}

} // namespace

class TestFirstWebPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void theWindowStaysAsThePageComes()
    {
        TestApp app;
        QVERIFY(app.sandbox->isRunning());
        auto *opener = new Opener;
        auto *nav = new CustomNavigationVC(opener);
        Window::instance()->setRootViewController(nav);
        auto *open = new Button(opener->view());
        open->setObjectName(QStringLiteral("openPage"));
        open->setTitle(QStringLiteral("资金存管"));
        open->setGeometry(20, 120, 200, 44);
        open->show();
        const QString address = app.sandbox->baseUrl() + QStringLiteral("about/escrow.html");
        QObject::connect(open, &Button::touchUpInside, opener, [opener, address] {
            MoreModulePageJumpMethod::jumpToWebVCFromVC(opener, address, QStringLiteral("资金存管"));
        });
        // The app's own slides, at the phone's speed.
        Animation::setInstant(false);
        auto instant = qScopeGuard([] { Animation::setInstant(true); });
        Window::instance()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window::instance()));
        QWindow *window = Window::instance()->windowHandle();
        const WId shown = window->winId();
        SurfaceWatch watch;
        window->installEventFilter(&watch);

        tap(open);
        QElapsedTimer clock;
        clock.start();
        QList<int> darkFrames; // ms after the tap
        NVWebViewVC *page = nullptr;
        while (clock.elapsed() < 60000) {
            const QRect frame = window->geometry();
            const QImage grabbed = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
            if (darkPercent(grabbed) > 90)
                darkFrames.append(int(clock.elapsed()));
            page = qobject_cast<NVWebViewVC *>(nav->topViewController());
            if (page && page->webView() && page->webView()->title() == QStringLiteral("资金存管")
                && !ClickShield::isCovered(Window::instance()))
                break;
            QTest::qWait(20);
        }
        QVERIFY(page);
        QVERIFY(qobject_cast<EngineWebView *>(page->webView()));
        QCOMPARE(page->webView()->title(), QStringLiteral("资金存管"));
        QCOMPARE(window->winId(), shown);
        QCOMPARE(watch.destroyed, 0);
        QCOMPARE(darkFrames, QList<int>());
        window->removeEventFilter(&watch);
    }
};

QUORVEL_TEST_MAIN(TestFirstWebPage)
#include "tst_firstwebpage.moc"
