// The base pieces every screen stands on: the app's navigation stack, the
// base screen with its network-problem view, the base table's empty state and
// the HUD front.
#include "platform/Animation.h"
#include "platform/BarButtonItem.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/ImageView.h"
#include "platform/MainQueue.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationItem.h"
#include "platform/Nib.h"
#include "platform/Storyboard.h"
#include "platform/TableViewDataSource.h"
#include "platform/Window.h"
#include "core/NvAppSkinColor.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"
#include "ui/CustomEmptyView.h"
#include "ui/CustomNavigationVC.h"
#include "ui/NVRootViewController.h"
#include "ui/NetworkProblemView.h"
#include "ui/NvHudView.h"
#include "ui/NvTableView.h"

#include <QLabel>
#include <QPointer>

#include <functional>
#include <memory>

namespace {

// Delivers queued meta-calls before deferred deletes, so a deleteLater issued by one of those
// queued calls is still carried out in the same flush; tests call it to make released objects
// really disappear before checking a QPointer.
void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class Screen : public NVRootViewController
{
    Q_OBJECT
public:
    using NVRootViewController::NVRootViewController;
};

// A screen whose loads the test begins and answers.
class Loader : public NVRootViewController
{
public:
    using NVRootViewController::beginContentLoad;
    using NVRootViewController::contentLoaded;
    using NVRootViewController::contentLoadFailed;
};

// Delegate that only counts how often the screen asks it to request again, so a test can see
// whether a refresh tap reached it.
class Requester : public NVRootViewControllerDelegate
{
public:
    int requests = 0;
    void requestNow() override { ++requests; }
};

class RowlessSource : public TableViewDataSource
{
public:
    // Zero rows in every section, so each reload finds nothing and the table's empty-state logic
    // is what runs.
    int numberOfRowsInSection(TableView *, int) override { return 0; }
    TableViewCell *cellForRow(TableView *, const IndexPath &) override { return nullptr; }
};

} // namespace

// Each test starts from a fresh TestAppHome with instant animations and a reset window and HUD, so
// no screen, bar or HUD state leaks into the next test.
class TestBaseScreens : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestAppHome> m_home;

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        // Animations finish at once, which lets a test check the stack or the bar right after an
        // animated push or pop.
        Animation::setInstant(true);
        Window::reset();
        Hud::reset();
    }
    // The window is reset first so the screens it held are queued for deletion, then flushed; the
    // HUD follows, and the app home is released last, after everything the test created is gone.
    void cleanup()
    {
        Window::reset();
        flushDeletions();
        Hud::reset();
        m_home.reset();
    }

    void barIsOpaqueInTheMainColourWithWhiteTitles()
    {
        auto *nav = new CustomNavigationVC(new Screen);
        Window::instance()->setRootViewController(nav);
        NavigationBar *bar = nav->navigationBar();
        QCOMPARE(bar->barColor(), NvAppSkinColor::sharedInstance().mainColor());
        QCOMPARE(bar->titleColor(), QColor(Qt::white));
        QCOMPARE(bar->tintColor(), QColor(Qt::white));
        QVERIFY(!bar->isShadowVisible());
        QVERIFY(!nav->isBarTranslucent());
        QVERIFY(nav->isInteractivePopEnabled());

        // showClearBG makes the bar translucent with a fully transparent colour; setNormalNavBg
        // undoes both and brings back the opaque main colour.
        nav->showClearBG();
        QVERIFY(nav->isBarTranslucent());
        QCOMPARE(bar->barColor().alpha(), 0);
        nav->setNormalNavBg();
        QVERIFY(!nav->isBarTranslucent());
        QCOMPARE(bar->barColor(), NvAppSkinColor::sharedInstance().mainColor());
    }

    // A clear bar lies over the top screen's own content only: while the
    // retry view covers that screen the bar keeps the opaque look over it,
    // the screen still laid out under the bar, and clears once the view goes.
    void clearBarIsOpaqueOverTheRetryView()
    {
        const QColor opaque = NvAppSkinColor::sharedInstance().mainColor();
        auto *root = new Screen;
        auto *nav = new CustomNavigationVC(root);
        Window::instance()->setRootViewController(nav);
        auto *screen = new Screen;
        nav->push(screen, false);
        NavigationBar *bar = nav->navigationBar();
        nav->showClearBG();
        QCOMPARE(bar->barColor().alpha(), 0);

        // With the clear bar on, the top screen's retry view turns the colour opaque, while the
        // bar stays translucent and the screen's view stays at y 0, still under the bar.
        screen->showNetworkProblemView();
        QCOMPARE(bar->barColor(), opaque);
        QVERIFY(nav->isBarTranslucent());
        QCOMPARE(screen->view()->y(), 0);
        // Asked for again while the view lies there (the screen coming back).
        nav->showClearBG();
        QCOMPARE(bar->barColor(), opaque);
        // Dismissing the view lets the earlier clear request show again without a new call.
        screen->dismissNetwrokProblemView();
        QCOMPARE(bar->barColor().alpha(), 0);

        // A screen below the top that fails leaves the top's bar as it is.
        root->showNetworkProblemView();
        QCOMPARE(bar->barColor().alpha(), 0);
        nav->setNormalNavBg();
        QCOMPARE(bar->barColor(), opaque);
        QVERIFY(!nav->isBarTranslucent());
        // Back on it, its clear bar is opaque over its retry view.
        nav->pop(false);
        nav->showClearBG();
        QCOMPARE(bar->barColor(), opaque);
        root->dismissNetwrokProblemView();
        QCOMPARE(bar->barColor().alpha(), 0);
    }

    void backButtonFromTheSecondLevelOn()
    {
        auto *root = new Screen;
        auto *nav = new CustomNavigationVC(root);
        Window::instance()->setRootViewController(nav);
        QVERIFY(!root->navigationItem()->leftItem());

        auto *second = new Screen;
        nav->push(second, true);
        BarButtonItem *back = second->navigationItem()->leftItem();
        QVERIFY(back);
        QVERIFY(!back->image().isNull());
        // The back arrow measures 8 by 15 in device-independent units, whatever the pixel ratio.
        QCOMPARE(back->image().deviceIndependentSize().toSize(), QSize(8, 15));

        // A screen with its own left item keeps it.
        auto *own = new Screen;
        auto *item = new BarButtonItem(QStringLiteral("关闭"));
        own->navigationItem()->setLeftItem(item);
        nav->push(own, true);
        QCOMPARE(own->navigationItem()->leftItem(), item);
        nav->pop(true);

        // After own is popped the stack is root and second again; triggering second's back item
        // pops second and leaves root alone.
        back->trigger();
        QCOMPARE(nav->viewControllers().size(), 1);
        QCOMPARE(nav->topViewController(), root);

        auto *titled = new Screen;
        nav->pushViewController(titled, QStringLiteral("标题"), true);
        QCOMPARE(titled->title(), QStringLiteral("标题"));
    }

    void pushedScreenBringsTheBarBack()
    {
        auto *root = new Screen;
        auto *nav = new CustomNavigationVC(root);
        Window::instance()->setRootViewController(nav);
        nav->setNavigationBarHidden(true);
        // Pushing onto a stack whose bar is hidden shows the bar for the new screen.
        nav->push(new Screen, true);
        QVERIFY(!nav->isNavigationBarHidden());
        // Back at the root, the root decides (it hides the bar again itself).
        nav->setNavigationBarHidden(true);
        nav->pop(true);
        QVERIFY(nav->isNavigationBarHidden());
    }

    void networkProblemView()
    {
        auto *screen = new Screen;
        Window::instance()->setRootViewController(screen);
        screen->showNetworkProblemView();
        // Held in a QPointer so the check after the flush can tell whether the widget was really
        // deleted.
        QPointer<NetworkProblemView> first = screen->networkProblemView();
        QVERIFY(first);
        QCOMPARE(first->parentWidget(), screen->view());
        QCOMPARE(first->networkProblemLabel->text(), QStringLiteral("网络不给力哦！"));
        // A second show reuses the view already there instead of adding another.
        screen->showNetworkProblemView();
        QCOMPARE(screen->networkProblemView(), first.data());
        QCOMPARE(screen->view()->findChildren<NetworkProblemView *>().size(), 1);

        // Refresh without a delegate does nothing; with one it asks again.
        first->refreshButtonView->sendTouchUpInside();
        Requester requester;
        screen->setNvRootViewControllerDelegate(&requester);
        first->refreshButtonView->sendTouchUpInside();
        QCOMPARE(requester.requests, 1);

        // Dismiss clears the screen's reference at once, but the widget only goes once deferred
        // deletions are flushed.
        screen->dismissNetwrokProblemView();
        QVERIFY(!screen->networkProblemView());
        flushDeletions();
        QVERIFY(!first);
        screen->dismissNetwrokProblemView(); // nothing to dismiss
        screen->showNetworkProblemView();
        QVERIFY(screen->networkProblemView());
    }

    // A tap on refresh shows that it is loading, and asks once however often
    // it is tapped meanwhile; the view shown again (the retry failed) takes
    // the next tap. Nobody to ask: nothing loads.
    void refreshShowsLoadingAndAsksOnce()
    {
        auto *screen = new Screen;
        Window::instance()->setRootViewController(screen);
        Window::instance()->show();
        screen->showNetworkProblemView();
        NetworkProblemView *view = screen->networkProblemView();
        QVERIFY(view);
        Button *button = view->refreshButtonView;
        QVERIFY(!view->isLoading());
        QVERIFY(button->isEnabled());
        QCOMPARE(button->currentTitle(), QStringLiteral("重新加载"));

        // No delegate: the tap is dropped and the view stays idle and enabled.
        button->sendTouchUpInside();
        QVERIFY(!view->isLoading());
        QVERIFY(button->isEnabled());

        Requester requester;
        screen->setNvRootViewControllerDelegate(&requester);
        button->sendTouchUpInside();
        QCOMPARE(requester.requests, 1);
        QVERIFY(view->isLoading());
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->currentTitle(), QStringLiteral("加载中…"));
        button->sendTouchUpInside();
        button->sendTouchUpInside();
        // Further taps and a direct refreshButton call while loading all leave the count at 1.
        view->refreshButton();
        QCOMPARE(requester.requests, 1);

        // Showing the view again, as after a failed retry, resets it to idle with the reload
        // title, so the next tap asks a second time.
        screen->showNetworkProblemView();
        QCOMPARE(screen->networkProblemView(), view);
        QVERIFY(!view->isLoading());
        QVERIFY(button->isEnabled());
        QCOMPARE(button->currentTitle(), QStringLiteral("重新加载"));
        button->sendTouchUpInside();
        QCOMPARE(requester.requests, 2);
        // requester lives on the stack and dies at the end of this test, while the screen lives on
        // until cleanup resets the window, so the screen must stop pointing at it.
        screen->setNvRootViewControllerDelegate(nullptr);
    }

    // Of overlapping loads only the newest one's answers run, and none once
    // the screen has gone.
    void onlyTheNewestLoadIsAnswered_data()
    {
        // loads is how many loads are begun, answering is the zero-based load whose handler is
        // called, runs is whether that handler should take effect.
        QTest::addColumn<int>("loads");
        QTest::addColumn<int>("answering");
        QTest::addColumn<bool>("screenGone");
        QTest::addColumn<bool>("runs");
        QTest::newRow("the only load") << 1 << 0 << false << true;
        QTest::newRow("the newest of three") << 3 << 2 << false << true;
        QTest::newRow("an older one") << 3 << 1 << false << false;
        QTest::newRow("the screen gone") << 1 << 0 << true << false;
    }
    void onlyTheNewestLoadIsAnswered()
    {
        QFETCH(int, loads);
        QFETCH(int, answering);
        QFETCH(bool, screenGone);
        QFETCH(bool, runs);
        // Never put in the window, so the test owns the screen and deletes it itself, before
        // answering or at the end.
        auto *screen = new Loader;
        int answered = 0;
        QList<std::function<void(int)>> handlers;
        // Each beginContentLoad starts a newer load; ifNewest wraps the handler so it acts only
        // while its load is still the newest and the screen still exists.
        for (int load = 0; load < loads; ++load)
            handlers << screen->beginContentLoad().ifNewest([&answered](int answer) { answered = answer; });
        if (screenGone)
            delete screen;
        // answered becomes 7 only if the wrapped handler ran; with three loads, answering load 1
        // finds load 2 newer, so answered stays 0 and runs is false.
        handlers.at(answering)(7);
        QCOMPARE(answered == 7, runs);
        if (!screenGone)
            delete screen;
    }

    // A failed load lays the retry view over a screen with nothing on show;
    // content on show stays under a later failure.
    void failedLoadOffersRetryOnlyBeforeContent()
    {
        auto *screen = new Loader;
        Window::instance()->setRootViewController(screen);
        // Nothing is on show yet, so the failure lays the state view over the screen.
        screen->contentLoadFailed();
        QVERIFY(screen->isStateViewShown());
        QVERIFY(!screen->isContentLoaded());
        screen->contentLoaded();
        QVERIFY(!screen->isStateViewShown());
        QVERIFY(screen->isContentLoaded());
        // With content on show, a later failure brings up neither the state view nor the retry
        // view.
        screen->contentLoadFailed();
        QVERIFY(!screen->isStateViewShown());
        QVERIFY(!screen->networkProblemView());
    }

    void emptyState_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("shownText");
        QTest::addColumn<bool>("hasPicture");
        QTest::newRow("defaults") << QString() << QString() << QStringLiteral("没有记录哦") << true;
        QTest::newRow("text and image") << QStringLiteral("暂无红包") << QStringLiteral("default")
                                        << QStringLiteral("暂无红包") << true;
        QTest::newRow("text alone: no picture") << QStringLiteral("暂无记录") << QString()
                                                << QStringLiteral("暂无记录") << false;
        QTest::newRow("image alone is ignored") << QString() << QStringLiteral("default")
                                                << QStringLiteral("没有记录哦") << true;
    }
    void emptyState()
    {
        QFETCH(QString, text);
        QFETCH(QString, image);
        QFETCH(QString, shownText);
        QFETCH(bool, hasPicture);
        NvTableView table;
        RowlessSource source;
        table.setDataSource(&source);
        table.resize(375, 500);
        // isNull rather than isEmpty, so only rows that give a value call the setter and the
        // others keep the defaults.
        if (!text.isNull())
            table.setEmptyText(text);
        if (!image.isNull())
            table.setEmptyImg(image);
        // A new table shows rows (none) with lines on the theme background.
        table.reloadData();
        // The empty view is off by default, so a table with no rows still shows plain separator
        // lines.
        QVERIFY(!table.isEmptyViewVisible());
        QCOMPARE(table.separatorStyle(), TableView::SeparatorStyle::SingleLine);

        table.setShowEmptyView(true);
        table.reloadData();
        QVERIFY(table.isEmptyViewVisible());
        auto *empty = qobject_cast<CustomEmptyView *>(table.emptyView());
        QVERIFY(empty);
        QCOMPARE(empty->emptyLabel->text(), shownText);
        // A picture counts only when loaded and not hidden; text without an image hides it, while
        // an image without text is ignored and the default text and picture stay.
        QCOMPARE(!empty->emptyImage->image().isNull() && !empty->emptyImage->isHidden(), hasPicture);
        QCOMPARE(table.separatorStyle(), TableView::SeparatorStyle::None);
        QCOMPARE(table.backgroundColor(), QColor(Qt::white));
        QVERIFY(table.emptyDataSetShouldAllowScroll());

        table.setShowEmptyView(false);
        table.reloadData();
        QVERIFY(!table.isEmptyViewVisible());
        QCOMPARE(table.separatorStyle(), TableView::SeparatorStyle::SingleLine);
        QCOMPARE(table.backgroundColor(), NvAppSkinColor::sharedInstance().backgroundColor());
    }

    void noSpaceAboveOrBelowTheRows()
    {
        NvTableView table;
        // Header and footer exist yet add no height, so a table with no rows has content height 0.
        QVERIFY(table.tableHeaderView());
        QVERIFY(table.tableFooterView());
        QCOMPARE(table.contentHeight(), 0);
    }

    void hudFront()
    {
        Window::instance();
        // Manual clock, so the error's display time passes only through Clock::advance.
        Clock::setManual(true);
        NvHudView::showErrorWithText(QStringLiteral("请输入交易密码"));
        QCOMPARE(Hud::current(), (Hud::State{Hud::Kind::Error, QStringLiteral("请输入交易密码")}));
        // The error keeps its time (1.5 + 7 × 0.06 = 1.92 s), then the spinner shows.
        NvHudView::showHudViewWithController(nullptr, QStringLiteral("加载中"));
        QCOMPARE(Hud::current(), (Hud::State{Hud::Kind::Error, QStringLiteral("请输入交易密码")}));
        // 1.93 s is just past the error's 1.92 s, so the waiting spinner takes over.
        Clock::advance(1.93);
        Clock::setManual(false);
        QCOMPARE(Hud::current(), (Hud::State{Hud::Kind::Spinner, QStringLiteral("加载中")}));
        QCOMPARE(NvHudView::currentMaskType(), NvHudView::MaskType::None);

        // The black variant shows a spinner without text and a black mask for this HUD only; the
        // default mask type stays None.
        NvHudView::showHudViewWithBlack();
        QCOMPARE(Hud::current(), (Hud::State{Hud::Kind::Spinner, QString()}));
        QCOMPARE(NvHudView::currentMaskType(), NvHudView::MaskType::Black);
        QCOMPARE(NvHudView::defaultMaskType(), NvHudView::MaskType::None);
        NvHudView::dismiss();
        QCOMPARE(Hud::current().kind, Hud::Kind::None);
        QCOMPARE(NvHudView::currentMaskType(), NvHudView::MaskType::None);

        // The next HUD has no mask.
        NvHudView::showHudViewWithText(QStringLiteral("提交中"));
        QCOMPARE(NvHudView::currentMaskType(), NvHudView::MaskType::None);

        // A masked HUD hidden by someone else takes its mask with it.
        NvHudView::showHudViewWithBlack();
        // Hidden through Hud directly rather than NvHudView, and the mask must still go with it.
        Hud::hide();
        QCOMPARE(NvHudView::currentMaskType(), NvHudView::MaskType::None);
        // QTRY_VERIFY polls because the mask widget leaves the window later, not within the hide
        // call.
        QTRY_VERIFY(!Window::instance()->findChild<QWidget *>(QStringLiteral("hudMask")));
    }
};

QUORVEL_TEST_MAIN(TestBaseScreens)
#include "tst_basescreens.moc"
