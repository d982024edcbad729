// Start-up against the sandbox: the order of the launch steps and requests,
// the white cover and the introduction check at 1.0 s, the lock at launch,
// the sharing SDKs; the introduction pages themselves.
#include "api/ExtraService.h"
#include "core/NvAppLogger.h"
#include "core/NvAppService.h"
#include "core/NvAppUserProfile.h"
#include "platform/AppHome.h"
#include "platform/Animation.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/ImageView.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/Settings.h"
#include "platform/SocialShare.h"
#include "platform/Storyboard.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "shell/AppDelegate.h"
#include "shell/AppPwdManageService.h"
#include "shell/CustomTabBarVC.h"
#include "shell/KovraIntroduceView.h"
#include "shell/ShellScenes.h"
#include "support/Contrast.h"
#include "support/SandboxFixture.h"
#include "support/ScopedEnv.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"
#include "ui/SetpasswordViewController.h"

#include <QAbstractAnimation>
#include <QFile>

#include <memory>

namespace {

// A fixed start for the manual clock, set in init, so every test's timed steps begin from the same
// clock reading and advance from it only through Clock::advance.
constexpr qint64 kT0 = 1'700'000'000'000;

// Runs queued calls first, then deferred deletions, both at once, so a test can check that an
// object is gone without spinning an event loop. The order matters: a queued call may itself
// schedule a deleteLater, and the second pass then handles it.
void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Counts only visible introduction views under the window. A view hidden on exit but not yet
// deleted is left out, so the count is what the user sees.
QList<KovraIntroduceView *> introViews()
{
    QList<KovraIntroduceView *> found;
    for (KovraIntroduceView *v : Window::instance()->findChildren<KovraIntroduceView *>())
        if (v->isVisible())
            found.append(v);
    return found;
}

} // namespace

// Launch tests against one sandbox server shared by the whole case. Each test gets a fresh app
// home, a clock set to kT0 and reset singletons.
class TestStartup : public QObject
{
    Q_OBJECT
private:
    // Created once in initTestCase and destroyed in cleanupTestCase. Between tests only its
    // recorded requests and overrides are cleared, not the server itself.
    std::unique_ptr<SandboxFixture> m_sandbox;
    // A fresh home per test. It is reset last in cleanup, after the singletons that read or write
    // under it.
    std::unique_ptr<TestAppHome> m_home;
    // Set by launch or directly by a test. It is reset first in cleanup, so its views are gone
    // before the window is reset.
    std::unique_ptr<AppDelegate> m_delegate;

    // Dereferences m_sandbox, so it is only usable between initTestCase and cleanupTestCase.
    SandboxServer &server() { return m_sandbox->server(); }
    // Null whenever the window's root is not the tab bar, for example before launch has run.
    CustomTabBarVC *tabBar() const { return qobject_cast<CustomTabBarVC *>(Window::instance()->rootViewController()); }

    // The full launch with no options. Any delegate from earlier in the test is replaced and
    // destroyed.
    void launch()
    {
        m_delegate = std::make_unique<AppDelegate>();
        QVERIFY(m_delegate->didFinishLaunching({}));
    }
    // Writes only when QUORVEL_SCREENSHOTS names a directory, so ordinary runs leave no files. The
    // result of the save is not checked.
    void saveScreenshot(const QString &name)
    {
        const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
        if (!dir.isEmpty())
            Window::instance()->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

private Q_SLOTS:
    // If the sandbox fails to start here, QTest runs none of the test functions.
    void initTestCase()
    {
        m_sandbox = std::make_unique<SandboxFixture>();
        QVERIFY(m_sandbox->isRunning());
    }
    void cleanupTestCase() { m_sandbox.reset(); }

    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        // Instant animations let fades and pushes finish within the call that starts them, so
        // state can be checked right away.
        Animation::setInstant(true);
        // From here on, timers fire only when a test calls Clock::advance. This gives exact
        // timings such as the cover going at 1.0 s.
        Clock::setManual(true);
        Clock::setCurrentMSecsSinceEpoch(kT0);
        Window::reset();
        Storyboard::clear();
        Hud::reset();
        NotificationCenter::defaultCenter().reset();
        NvAppLogger::resetSharedInstance();
        NvAppUserProfile::resetSharedInstance();
        UserDefaults::resetStandard();
        Bundle::resetForTests();
        SocialShare::resetForTests();
        NvAppService::sharedInstance().resetForTests();
        // Cleared so that lockAtLaunchOverTheIntroduction only passes if this launch installs a
        // token refresh, not one left by an earlier test.
        SetpasswordViewController::setTokenRefresh(nullptr);
        // Registered after Storyboard::clear, which would otherwise drop these scenes.
        registerShellScenes();
        installShellHooks();
        // Leaves only this test's requests for startUpOrder to list.
        server().clearRequests();
        // Drops failures injected by a test, such as the failing server list, so they cannot reach
        // the next test.
        server().clearOverrides();
    }
    void cleanup()
    {
        // The delegate goes first, and pending deletions are flushed before the singletons are
        // reset. That way widgets are destroyed while the services they use still exist.
        m_delegate.reset();
        Window::reset();
        flushDeletions();
        // Returns the clock to real time for code outside these tests.
        Clock::setManual(false);
        Storyboard::clear();
        Bundle::resetForTests();
        NvAppService::setLoginPresenter(nullptr);
        NotificationCenter::defaultCenter().reset();
        NvAppLogger::resetSharedInstance();
        NvAppUserProfile::resetSharedInstance();
        UserDefaults::resetStandard();
        m_home.reset();
    }

    void startUpOrder()
    {
        launch();
        // Log, API client, tab bar root behind the white cover, sharing SDKs.
        QVERIFY(NvAppLogger::sharedInstance().isOpen());
        QVERIFY(QFile::exists(NvAppLogger::logFilePathName()));
        NvAppService &service = NvAppService::sharedInstance();
        QVERIFY(service.useProductionServer());
        QVERIFY(!service.enableMock());
        QCOMPARE(service.productionServer(), Settings::apiServer());
        QCOMPARE(service.developmentServer(), Settings::testServer());
        QCOMPARE(service.appKey(), Settings::appKey());
        QCOMPARE(service.appSecret(), Settings::appSecret());
        QCOMPARE(service.imageServer(), QString());
        CustomTabBarVC *tabs = tabBar();
        QVERIFY(tabs);
        QVERIFY(tabs->isViewLoaded());
        // The four tabs are built at launch, before any tab is selected.
        QCOMPARE(tabs->viewControllers().size(), 4);
        QWidget *cover = m_delegate->coverView();
        QVERIFY(cover);
        // The cover is a child of the tab bar's view and fills it exactly.
        QCOMPARE(cover->parentWidget(), tabs->view());
        QCOMPARE(cover->geometry(), tabs->view()->rect());
        // Being the last child puts it on top of every sibling in stacking order, so it hides the
        // tabs until it is removed.
        QCOMPARE(tabs->view()->children().last(), cover);
        QVERIFY(SocialShare::isWeChatRegistered());
        QCOMPARE(SocialShare::weChatAppId(), Settings::weChatAppId());
        // The second sharing key is expected empty, while its debug flag is still set.
        QCOMPARE(SocialShare::weiboAppKey(), QString());
        QVERIFY(SocialShare::weiboDebugEnabled());

        // The server list goes out first, then the two-step repayment-type download.
        const QString repayTypesPath = AppHome::documentPath(QStringLiteral("repayTypes.plist"));
        // The repayment-type file is the last step of the start-up downloads. Waiting for it means
        // all three requests have been made. The long timeout allows for real round trips to the
        // sandbox.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(repayTypesPath), 15000);
        QStringList paths;
        for (const SandboxRequest &r : server().requests())
            paths.append(r.path);
        // Sorted because the server may receive the three requests in any order. The comparison
        // checks only which paths arrived.
        paths.sort();
        QCOMPARE(paths, (QStringList{"/app/extra/repayTypes.html", "/app/extra/repayTypesData.html",
                                     "/app/extra/servers.html"}));
        // The order the client sent them in (two connections may reach the
        // server in either order): its trace.
        QFile log(NvAppLogger::logFilePathName());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray trace = log.readAll();
        // First occurrences in the client's own log. For example, offsets 120, 480 and 910 pass,
        // while a data request logged before its type list fails.
        const qsizetype servers = trace.indexOf("extra/servers.html");
        const qsizetype repayTypes = trace.indexOf("extra/repayTypes.html");
        const qsizetype repayTypesData = trace.indexOf("extra/repayTypesData.html");
        QVERIFY2(servers >= 0 && servers < repayTypes && repayTypes < repayTypesData, trace.constData());
        // Every start-up request carries a signature that the sandbox accepted.
        for (const SandboxRequest &r : server().requests())
            QVERIFY(r.signatureValid);
        // Empty at launch, as checked above, and filled only after the server list is answered.
        // serverListFailureKeepsTheConfiguredServer shows it stays empty when that reply fails.
        QTRY_COMPARE_WITH_TIMEOUT(service.imageServer().isEmpty(), false, 10000);

        // 1.0 s later: the introduction check, then the cover goes.
        Clock::advance(0.99);
        QVERIFY(m_delegate->coverView() && m_delegate->coverView()->isVisible());
        QVERIFY(introViews().isEmpty());
        Clock::advance(0.01);
        // The cover only reads as null once its pending deletion has run.
        flushDeletions();
        QVERIFY(!m_delegate->coverView());
        QCOMPARE(introViews().size(), 1);
        // The running version is stored under the key as it is spelled, "vresion".
        // introductionOncePerVersion reads it back.
        QCOMPARE(UserDefaults::standard().stringForKey(QStringLiteral("vresion")), Bundle::shortVersion());
        saveScreenshot(QStringLiteral("startup_introduction"));
    }

    void introductionOncePerVersion_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("running");
        QTest::addColumn<bool>("shown");
        // The view is shown whenever the stored version differs from the running one. The "older
        // version" row (1.2 stored, 1.1 running) shows that equality is compared, not order.
        QTest::newRow("first launch") << QVariant() << "1.0" << true;
        QTest::newRow("same version") << QVariant(QStringLiteral("1.0")) << "1.0" << false;
        QTest::newRow("new version") << QVariant(QStringLiteral("1.0")) << "1.1" << true;
        QTest::newRow("older version") << QVariant(QStringLiteral("1.2")) << "1.1" << true;
    }
    void introductionOncePerVersion()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, running);
        QFETCH(bool, shown);
        // Set before the check runs, because the check reads the bundle version.
        Bundle::setVersionForTests(running);
        if (stored.isValid())
            UserDefaults::standard().setValue(QStringLiteral("vresion"), stored);
        m_delegate = std::make_unique<AppDelegate>();
        // Called directly, without launch, so no cover or timer stands between the check and the
        // result.
        m_delegate->checkAppIsNeedShowIntroduceViews();
        QCOMPARE(introViews().size(), shown ? 1 : 0);
        // The key is rewritten to the running version in every row, including the one where
        // nothing is shown.
        QCOMPARE(UserDefaults::standard().stringForKey(QStringLiteral("vresion")), running);
        // The next launch of the same version shows none.
        for (KovraIntroduceView *v : introViews())
            v->onFinishedIntroButtonPressed();
        flushDeletions();
        m_delegate->checkAppIsNeedShowIntroduceViews();
        QVERIFY(introViews().isEmpty());
    }

    // A logged-on user with a pattern is asked at launch; the introduction
    // of a first launch waits under the lock screen.
    void lockAtLaunchOverTheIntroduction()
    {
        NvAppUserProfile &p = NvAppUserProfile::sharedInstance();
        p.setUserId(QStringLiteral("42"));
        p.setOauthToken(QStringLiteral("oauth-42"));
        p.setRefresh_token(QStringLiteral("refresh-42"));
        // Saved with the profile alongside the tokens.
        p.customAttributes()[QStringLiteral("timegoBack")] = qint64(0);
        p.save();
        AppPwdManageService::installAsGestureStore();
        // With a pattern stored, launch asks for it rather than offering to set one.
        AppPwdManageService::setPSW(QStringLiteral("0124"));
        launch();
        // Launch installs the gesture screen's token refresh, since it was cleared in init.
        QVERIFY(SetpasswordViewController::tokenRefresh());
        // At 0.3 s the lock is already presented over the tab bar in Verify mode, before the 1.0 s
        // introduction step.
        Clock::advance(0.3);
        auto *gesture = qobject_cast<SetpasswordViewController *>(tabBar()->presentedViewController());
        QVERIFY(gesture);
        QCOMPARE(gesture->gestureType(), qint64(SetpasswordViewController::Verify));
        Clock::advance(0.7);
        QCOMPARE(introViews().size(), 1);
        // The introduction still appears at 1.0 s, but in the window's overlay layer.
        QVERIFY(Window::instance()->overlayLayer()->isAncestorOf(introViews().first()));
        // The window's centre belongs to the gesture screen, so the lock is what the user sees and
        // touches, with the introduction beneath it.
        QWidget *shown = Window::instance()->childAt(Window::instance()->rect().center());
        QVERIFY(shown == gesture->view() || gesture->view()->isAncestorOf(shown));
        // The start-up downloads still run to their last request while the lock is up.
        QTRY_VERIFY_WITH_TIMEOUT(!server().requestsTo(QStringLiteral("/app/extra/repayTypesData.html")).isEmpty(), 15000);
    }

    void serverListFailureKeepsTheConfiguredServer()
    {
        // Every request for the server list gets a 500 with a message body, so the client never
        // receives a list.
        server().setOverride(QStringLiteral("/app/extra/servers.html"), SandboxServer::fail(500, QStringLiteral("系统繁忙")));
        launch();
        // The repayment-type download still runs after the failed list.
        QTRY_VERIFY_WITH_TIMEOUT(!server().requestsTo(QStringLiteral("/app/extra/repayTypesData.html")).isEmpty(), 15000);
        // The HUD shows the server's own message text.
        QTRY_COMPARE_WITH_TIMEOUT(Hud::current().text, QStringLiteral("系统繁忙"), 10000);
        // The configured servers stay in use, and the image server stays empty because only the
        // list supplies it.
        QCOMPARE(NvAppService::sharedInstance().productionServer(), Settings::apiServer());
        QCOMPARE(NvAppService::sharedInstance().imageServer(), QString());
    }

    void incomingUrlsAreAccepted()
    {
        m_delegate = std::make_unique<AppDelegate>();
        // Accepted with a plain delegate; no launch is needed for this scheme.
        QVERIFY(m_delegate->openUrl(QUrl(QStringLiteral("wx3f9c2a7e1b5d8c04://oauth?code=1"))));
    }

    // --- the introduction pages -----------------------------------------------------

    void guideImagesBySize_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("prefix");
        // Only the 320x480 screen gets the 3_5 picture set. Every taller size in this table shares
        // the 5_5 set.
        QTest::newRow("320x480") << QSize(320, 480) << "guide_3_5_";
        QTest::newRow("320x568") << QSize(320, 568) << "guide_5_5_";
        QTest::newRow("375x667") << QSize(375, 667) << "guide_5_5_";
        QTest::newRow("414x736") << QSize(414, 736) << "guide_5_5_";
    }
    void guideImagesBySize()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, prefix);
        const QStringList names = KovraIntroduceView::guideImagesForScreen(screen);
        // Three pictures, each named by its set's prefix plus a fixed ordinal suffix.
        QCOMPARE(names, (QStringList{prefix + "first_img", prefix + "second_img", prefix + "third_img"}));
    }

    void introductionPages()
    {
        const QSize size = Settings::windowSize();
        auto *intro = new KovraIntroduceView(QRect(QPoint(), size));
        Window::instance()->addOverlay(intro);
        QCOMPARE(intro->pageViews().size(), 3);
        for (int i = 0; i < 3; ++i) {
            ImageView *page = intro->pageViews().at(i);
            // The pages sit side by side at page index times width. At a width of 375 they start
            // at x 0, 375 and 750.
            QCOMPARE(page->geometry(), QRect(i * size.width(), 0, size.width(), size.height()));
            QVERIFY(!page->image().isNull());
            // Only the last page takes touches, which is what lets a tap on it end the
            // introduction.
            QCOMPARE(page->isUserInteractionEnabled(), i == 2);
        }
        // Three widths wide, so scrolling covers exactly the three pages.
        QCOMPARE(intro->scrollView()->contentSize(), QSize(3 * size.width(), size.height()));
        // A 40 by 40 button, 20 points in from the right edge and 30 from the top. At a width of
        // 375 its frame starts at x 315.
        QCOMPARE(intro->closeButton()->geometry(), QRect(size.width() - 60, 30, 40, 40));
        QCOMPARE(intro->closeButton()->title(), QStringLiteral("关闭"));
        saveScreenshot(QStringLiteral("introduction_page1"));
        // Deleted here because this test never exits the view, so nothing else removes it.
        delete intro;
    }

    // The close button's dark grey title reads on every picture: each pixel
    // of the picture behind the button's whole frame gives it a contrast of
    // 4.5:1 or more, on each screen size the pictures are drawn for.
    void closeButtonReadsOnEveryPicture_data()
    {
        QTest::addColumn<QByteArray>("screen");
        QTest::addColumn<int>("page");
        // Three screen sizes times three pages make nine rows, each checked against its own
        // picture.
        for (const char *screen : {"320x480", "320x568", "375x667"}) {
            for (int page = 0; page < 3; ++page)
                QTest::addRow("%s page %d", screen, page + 1) << QByteArray(screen) << page;
        }
    }
    void closeButtonReadsOnEveryPicture()
    {
        QFETCH(QByteArray, screen);
        QFETCH(int, page);
        // Sets the window size for this row only and restores it when the row ends. windowSize is
        // read after it is set, so the view is built at that size.
        const ScopedEnv windowSize("QUORVEL_WINDOW_SIZE", screen);
        const QSize size = Settings::windowSize();
        KovraIntroduceView intro(QRect(QPoint(), size));
        // Scrolls the chosen page under the close button, which stays fixed in the view.
        intro.scrollView()->setContentOffsetX(page * size.width());
        Button *close = intro.closeButton();
        // The platform's dark grey, a third of white.
        const QColor ink = close->titleColor();
        QCOMPARE(ink, QColor(0x55, 0x55, 0x55));

        ImageView *picture = intro.pageViews().at(page);
        // The button's frame expressed in the picture's own coordinates, so the pixels grabbed are
        // the ones the title is drawn over.
        const QRect behind(picture->mapFrom(&intro, close->pos()), close->size());
        // Makes sure the whole frame lies on this one picture, not across two pages or past an
        // edge.
        QVERIFY(picture->rect().contains(behind));
        // grab returns device pixels on a scaled screen. Scaling back to the frame's size compares
        // one pixel per point.
        const QImage pixels = picture->grab(behind).toImage().scaled(behind.size());
        const ScreenTest::WorstContrast worst = ScreenTest::worstContrast(ink, pixels, pixels.rect());
        // On failure, describe names the worst pixel found, so the failing spot can be located.
        QVERIFY2(worst.ratio >= 4.5, qPrintable(worst.describe()));
    }

    void introductionExits_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<double>("alpha");
        QTest::addColumn<bool>("removed");
        // A close fades the view to 0 and removes it. The alpha of 0.5 in the other exit rows is
        // the value at the moment of checking, with animations instant.
        QTest::newRow("close button") << "close" << 0.0 << true;
        QTest::newRow("tap on the last picture") << "tap last" << 0.5 << true;
        QTest::newRow("tap on the first picture") << "tap first" << 1.0 << false;
        // The exit needs more than 20 points past the last page: 21 points exits, 20 points does
        // not.
        QTest::newRow("pulled 21 points past the end") << "pull 21" << 0.5 << true;
        QTest::newRow("pulled 20 points past the end") << "pull 20" << 1.0 << false;
    }
    void introductionExits()
    {
        QFETCH(QString, how);
        QFETCH(double, alpha);
        QFETCH(bool, removed);
        const QSize size = Settings::windowSize();
        QPointer<KovraIntroduceView> intro = new KovraIntroduceView(QRect(QPoint(), size));
        Window::instance()->addOverlay(intro);
        if (how == QLatin1String("close")) {
            QTest::mouseClick(intro->closeButton(), Qt::LeftButton);
        } else if (how.startsWith(QLatin1String("tap"))) {
            // "tap last" picks page 2 and "tap first" picks page 0. Scrolling to the page first
            // puts it under the click point.
            ImageView *page = intro->pageViews().at(how.endsWith(QLatin1String("last")) ? 2 : 0);
            intro->scrollView()->setContentOffsetX(page->x());
            QTest::mouseClick(page, Qt::LeftButton);
        } else {
            // The number after the space, so "pull 21" gives 21. At a width of 375 the offset
            // becomes 750 + 21 = 771.
            const int past = how.section(QLatin1Char(' '), 1).toInt();
            intro->scrollView()->setContentOffsetX(2.0 * size.width() + past);
        }
        // The view still exists right after the gesture, because removal waits for deferred
        // deletion.
        QVERIFY(intro);
        QCOMPARE(intro->alpha(), alpha);
        QCOMPARE(intro->isHidden(), removed);
        flushDeletions();
        // After the flush the pointer is null exactly in the rows that exit, so an exit ends in a
        // deleteLater.
        QCOMPARE(intro.isNull(), removed);
        // Deletes the views that stayed. For removed rows the pointer is null and the delete does
        // nothing.
        delete intro.data();
    }

    // The close button's fade shows on screen: half-way through (the fade
    // held there), the window shows the introduction blended with what lies
    // beneath; at its end the introduction is gone.
    void closeFadesVisibly()
    {
        // Real animations, so an in-between frame can be held and looked at.
        Animation::setInstant(false);
        const QSize size = Settings::windowSize();
        QPointer<KovraIntroduceView> intro = new KovraIntroduceView(QRect(QPoint(), size));
        Window::instance()->addOverlay(intro);
        Window::instance()->show();
        // A grab before the window is exposed would not show what is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(Window::instance()));
        // Centred and 40 points above the bottom, well away from the close button at the top
        // right.
        const QPoint probe(size.width() / 2, size.height() - 40);
        const QColor opaque = Window::instance()->grab().toImage().pixelColor(probe);
        QTest::mouseClick(intro->closeButton(), Qt::LeftButton);
        QAbstractAnimation *fade = nullptr;
        // The close starts an animation among the view's children. The last one found running is
        // taken as the fade.
        for (QAbstractAnimation *running : intro->findChildren<QAbstractAnimation *>()) {
            if (running->state() == QAbstractAnimation::Running)
                fade = running;
        }
        QVERIFY(fade);
        fade->pause();
        // Pausing first stops the clock from moving the fade on, so alpha stays at the half-way
        // value while the window is grabbed.
        fade->setCurrentTime(fade->duration() / 2);
        QVERIFY(intro);
        QVERIFY2(intro->alpha() > 0.05 && intro->alpha() < 0.95, qPrintable(QString::number(intro->alpha())));
        const QColor midway = Window::instance()->grab().toImage().pixelColor(probe);
        QVERIFY2(midway != opaque, qPrintable(midway.name()));
        // Jumps the fade to its end. The view is then either deleted or hidden.
        Animation::finish(fade);
        QVERIFY(!intro || intro->isHidden());
        // Instant animations are restored before the flush, so cleanup runs the same way as in the
        // other tests.
        Animation::setInstant(true);
        flushDeletions();
    }

    // A drag on the last picture pages; it is not a tap.
    void dragPastTheLastPicture()
    {
        const QSize size = Settings::windowSize();
        QPointer<KovraIntroduceView> intro = new KovraIntroduceView(QRect(QPoint(), size));
        Window::instance()->addOverlay(intro);
        // Starts on the last page, the only one that takes touches.
        intro->scrollView()->setContentOffsetX(2.0 * size.width());
        ImageView *last = intro->pageViews().at(2);
        QTest::mousePress(last, Qt::LeftButton, {}, QPoint(200, 300));
        // A 10-point move leaves the view at full alpha, so no exit has begun.
        QTest::mouseMove(last, QPoint(190, 300));
        QVERIFY(intro);
        QCOMPARE(intro->alpha(), 1.0);
        // At 50 points the view is at 0.5 and is deleted on the flush, the same result as the exit
        // rows. No click is sent, so this is not the tap path.
        QTest::mouseMove(last, QPoint(150, 300));
        QVERIFY(intro);
        QCOMPARE(intro->alpha(), 0.5);
        flushDeletions();
        QVERIFY(intro.isNull());
    }
};

QUORVEL_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
