/*
 * Exercises the platform's view-controller layer: navigation stacks, modal presentation, tab
 * controllers, paged containers, storyboards, nibs and the window overlay. Recorder subclasses
 * append each lifecycle hook to the test's shared log, so a test sets up a hierarchy, clears the
 * log, drives one transition and compares the log with an exact expected sequence. init() creates
 * a fresh TestAppHome, makes animations instant and resets the singleton Window before each test.
 * cleanup() resets the window, runs posted deletions and clears the Storyboard, Nib and
 * PlatformHooks registries, so no test sees another's controllers or registrations.
 */
#include "platform/Animation.h"
#include "platform/BarButtonItem.h"
#include "platform/Button.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/Nib.h"
#include "platform/PagedContainer.h"
#include "platform/PlatformHooks.h"
#include "platform/SegmentedControl.h"
#include "platform/Storyboard.h"
#include "platform/TabBar.h"
#include "platform/TabBarController.h"
#include "platform/Window.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QPointer>

#include <memory>

namespace {

// Writes every lifecycle call as "<name>.<hook>" into a shared log.
class Recorder : public ViewController
{
    Q_OBJECT
public:
    // The name doubles as the title, which the navigation-bar and tab tests read back. The log
    // pointer is not owned and must outlive the controller.
    Recorder(const QString &name, QStringList *log) : m_name(name), m_log(log) { setTitle(name); }

protected:
    // viewDidLoad is logged too, so expectations can show that a controller's view is built only
    // when it first becomes visible, before any appearance hook.
    void viewDidLoad() override { *m_log << m_name + QStringLiteral(".viewDidLoad"); }
    // The animated flag is ignored: the log records only the order of hooks.
    void viewWillAppear(bool) override { *m_log << m_name + QStringLiteral(".viewWillAppear"); }
    void viewDidAppear(bool) override { *m_log << m_name + QStringLiteral(".viewDidAppear"); }
    void viewWillDisappear(bool) override { *m_log << m_name + QStringLiteral(".viewWillDisappear"); }
    void viewDidDisappear(bool) override { *m_log << m_name + QStringLiteral(".viewDidDisappear"); }

private:
    QString m_name;
    QStringList *m_log;
};

// A screen of two Recorder pages "P0" and "P1" switched by a segmented control.
class PagedScreen : public ViewController
{
    Q_OBJECT
public:
    explicit PagedScreen(QStringList *log) : m_log(log) {}
    // Both pointers stay null until viewDidLoad runs, so tests read them only after the screen has
    // been pushed and its view built.
    PagedContainer *paged = nullptr;
    SegmentedControl *control = nullptr;

protected:
    // The control and the host widget are parented to view(), and the PagedContainer gets the two
    // pages and the control, so tapping a segment switches pages and drives the pages' appearance
    // hooks.
    void viewDidLoad() override
    {
        control = new SegmentedControl({QStringLiteral("P0"), QStringLiteral("P1")}, view());
        auto *host = new QWidget(view());
        paged = new PagedContainer(this, host, control,
                                   {new Recorder(QStringLiteral("P0"), m_log), new Recorder(QStringLiteral("P1"), m_log)});
    }

private:
    QStringList *m_log;
};

// Refuses index 2 through shouldSelect and counts each refusal, so a test can check that a tap on
// that tab is blocked while a selection made from code still lands there.
class GateTabs : public TabBarController
{
    Q_OBJECT
public:
    int refused = 0;

protected:
    bool shouldSelect(int index) override
    {
        if (index == 2) {
            ++refused;
            return false;
        }
        return true;
    }
};

// Queued meta-calls are delivered first so that any deleteLater they issue is already posted when
// the DeferredDelete pass runs; afterwards QPointers to the deleted controllers read null.
void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList hooks(const QString &name, std::initializer_list<const char *> calls)
{
    QStringList out;
    for (const char *call : calls)
        out << name + QLatin1Char('.') + QLatin1String(call);
    return out;
}

} // namespace

class TestViewControllers : public QObject
{
    Q_OBJECT
private:
    // Recreated for every test in init() and dropped last in cleanup(), after the window and
    // registries are reset.
    std::unique_ptr<TestAppHome> m_home;
    // Every Recorder of a test writes here; init() empties it so each test starts with no entries.
    QStringList m_log;

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        Animation::setInstant(true);
        Window::reset();
        m_log.clear();
    }
    // Window::reset runs before flushDeletions, so any deletions the reset posts are carried out
    // while m_log still exists.
    void cleanup()
    {
        Window::reset();
        flushDeletions();
        Storyboard::clear();
        Nib::clear();
        PlatformHooks::reset();
        m_home.reset();
    }

    // Each row names a setup and the exact hook order expected from the single transition that
    // follows it. In a push or pop, the leaving screen's did-hook precedes the arriving screen's
    // did-hook. In a present, B.viewDidAppear precedes A.viewDidDisappear, and in a dismiss,
    // A.viewDidAppear precedes B.viewDidDisappear. "completion" always comes after every hook.
    void lifecycleOrder_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("push") << "push"
                              << QStringList{"B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear",
                                             "A.viewDidDisappear", "B.viewDidAppear"};
        QTest::newRow("pop") << "pop"
                             << QStringList{"B.viewWillDisappear", "A.viewWillAppear", "B.viewDidDisappear",
                                            "A.viewDidAppear"};
        // With the stack A, B, C, only the top screen C and the root A hear hooks; B is removed
        // silently.
        QTest::newRow("popToRoot skips the middle") << "popToRoot"
                                                    << QStringList{"C.viewWillDisappear", "A.viewWillAppear",
                                                                   "C.viewDidDisappear", "A.viewDidAppear"};
        QTest::newRow("present") << "present"
                                 << QStringList{"B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear",
                                                "B.viewDidAppear", "A.viewDidDisappear", "completion"};
        QTest::newRow("dismiss by the presented") << "dismissPresented"
                                                  << QStringList{"B.viewWillDisappear", "A.viewWillAppear",
                                                                 "A.viewDidAppear", "B.viewDidDisappear", "completion"};
        QTest::newRow("dismiss by the presenter") << "dismissPresenter"
                                                  << QStringList{"B.viewWillDisappear", "A.viewWillAppear",
                                                                 "A.viewDidAppear", "B.viewDidDisappear", "completion"};
        QTest::newRow("tab switch") << "tabSwitch"
                                    << QStringList{"B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear",
                                                   "A.viewDidDisappear", "B.viewDidAppear"};
        QTest::newRow("push inside a tab") << "pushInTab"
                                           << QStringList{"B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear",
                                                          "A.viewDidDisappear", "B.viewDidAppear"};
        // A presents from inside a tab's stack. The hooks go to A and L, while the presentation
        // itself is hosted by the tab controller, as the body checks.
        QTest::newRow("a tab's screen presents a navigation stack")
            << "presentNavFromTab"
            << QStringList{"L.viewDidLoad", "A.viewWillDisappear", "L.viewWillAppear", "L.viewDidAppear",
                           "A.viewDidDisappear", "completion"};
        QTest::newRow("the presented stack's screen dismisses it")
            << "dismissNavFromInside"
            << QStringList{"L.viewWillDisappear", "A.viewWillAppear", "A.viewDidAppear", "L.viewDidDisappear",
                           "completion"};
        // A presents B and B presents C. Dismissing from A removes both, yet only the top screen C
        // and A log hooks, and B stays silent.
        QTest::newRow("dismissing the lower of two presentations")
            << "dismissChain"
            << QStringList{"C.viewWillDisappear", "A.viewWillAppear", "A.viewDidAppear", "C.viewDidDisappear",
                           "completion"};
    }

    // The setup transitions run before m_log.clear(), so only the transition under test is
    // compared. The completion lambda logs "completion", which pins when it runs relative to the
    // hooks.
    void lifecycleOrder()
    {
        QFETCH(QString, scenario);
        QFETCH(QStringList, expected);
        auto *a = new Recorder(QStringLiteral("A"), &m_log);
        auto *b = new Recorder(QStringLiteral("B"), &m_log);
        Window *window = Window::instance();
        const auto completion = [this] { m_log << QStringLiteral("completion"); };

        // pop and popToRoot push B first; popToRoot also pushes C for a three-deep stack. C is
        // deleted in the other cases because it never enters the stack and has no owner.
        if (scenario == "push" || scenario == "pop" || scenario == "popToRoot") {
            auto *nav = new NavigationController(a);
            window->setRootViewController(nav);
            if (scenario != "push")
                nav->push(b, true);
            auto *c = new Recorder(QStringLiteral("C"), &m_log);
            if (scenario == "popToRoot")
                nav->push(c, true);
            else
                delete c;
            m_log.clear();
            // pop returns the removed controller. popToRoot returns the removed list, here B and
            // C, hence size 2.
            if (scenario == "push")
                nav->push(b, true);
            else if (scenario == "pop")
                QCOMPARE(nav->pop(true), b);
            else
                QCOMPARE(nav->popToRoot(true).size(), 2);
        } else if (scenario == "present" || scenario == "dismissPresented" || scenario == "dismissPresenter") {
            window->setRootViewController(a);
            if (scenario != "present")
                a->present(b, true);
            m_log.clear();
            if (scenario == "present")
                a->present(b, true, completion);
            else if (scenario == "dismissPresented")
                b->dismiss(true, completion);
            else
                a->dismiss(true, completion);
        } else if (scenario == "dismissChain") {
            window->setRootViewController(a);
            auto *c = new Recorder(QStringLiteral("C"), &m_log);
            // Non-animated presentations build the chain at once, so only the animated dismissal
            // below is logged.
            a->present(b, false);
            b->present(c, false);
            m_log.clear();
            a->dismiss(true, completion);
            // The top-most controller being A again shows that both B and C were dismissed.
            QCOMPARE(window->topMostViewController(), a);
        } else if (scenario == "tabSwitch") {
            // No index is set before the switch; the expected B.viewDidLoad shows B's view is
            // built only when its tab is selected.
            auto *tabs = new TabBarController;
            tabs->setViewControllers({a, b});
            window->setRootViewController(tabs);
            m_log.clear();
            tabs->setSelectedIndex(1);
        } else if (scenario == "pushInTab") {
            auto *tabs = new TabBarController;
            auto *nav = new NavigationController(a);
            tabs->setViewControllers({nav});
            window->setRootViewController(tabs);
            m_log.clear();
            nav->push(b, true);
        } else if (scenario == "presentNavFromTab" || scenario == "dismissNavFromInside") {
            // These scenarios do not use B, and nothing owns it, so it is deleted here.
            delete b;
            auto *tabs = new TabBarController;
            auto *nav = new NavigationController(a);
            tabs->setViewControllers({nav});
            window->setRootViewController(tabs);
            auto *l = new Recorder(QStringLiteral("L"), &m_log);
            auto *loginNav = new NavigationController(l);
            if (scenario == "dismissNavFromInside")
                a->present(loginNav, true);
            m_log.clear();
            if (scenario == "presentNavFromTab") {
                a->present(loginNav, true, completion);
                // Presenting from A, which sits inside a navigation stack inside a tab, records
                // the presentation on the tab controller and makes it L's presenter.
                QCOMPARE(tabs->presentedViewController(), loginNav);
                QCOMPARE(l->presentingViewController(), tabs);
            } else {
                l->dismiss(true, completion);
                // Dismissing from L, the root of the presented stack, clears the tab controller's
                // presentation.
                QVERIFY(!tabs->presentedViewController());
            }
        } else {
            QFAIL("unknown scenario");
        }
        QCOMPARE(m_log, expected);
    }

    // Runs one push with real, shortened animations to show that the will-hooks fire at once and
    // the did-hooks only when the animation ends.
    void animatedTransitionsRunTheDidHooksAtTheEnd()
    {
        Animation::setInstant(false);
        Animation::setSpeedFactor(0.1); // 35 ms
        auto *a = new Recorder(QStringLiteral("A"), &m_log);
        auto *b = new Recorder(QStringLiteral("B"), &m_log);
        auto *nav = new NavigationController(a);
        Window::instance()->setRootViewController(nav);
        m_log.clear();
        nav->push(b, true);
        // Right after an animated push, only the load and the two will-hooks have run.
        QCOMPARE(m_log, (QStringList{"B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear"}));
        // QTRY_COMPARE spins the event loop until the two did-hooks arrive, giving five entries.
        QTRY_COMPARE(m_log.size(), 5);
        QCOMPARE(m_log.last(), QStringLiteral("B.viewDidAppear"));
        // A new transition first finishes the running one.
        m_log.clear();
        nav->pop(true);
        auto *c = new Recorder(QStringLiteral("C"), &m_log);
        nav->push(c, false);
        // Only the first four entries are compared: they are the finished pop's hooks, and C's
        // push logs its own hooks after them. The stack then ends as A, C.
        QCOMPARE(m_log.mid(0, 4), (QStringList{"B.viewWillDisappear", "A.viewWillAppear", "B.viewDidDisappear",
                                               "A.viewDidAppear"}));
        QCOMPARE(nav->viewControllers(), (QList<ViewController *>{a, c}));
        // init() restores instant mode for the next test but not the speed factor, so it is put
        // back here.
        Animation::setSpeedFactor(1.0);
    }

    // A page switched to while its screen slides in or out hears what it
    // sees: the page shown once the slide ends has appeared, the other not.
    void pagedContainerSwitchDuringSlide_data()
    {
        // Rows: "push" switches while the screen slides in, "pop" while it slides out, and "shown"
        // after it is fully on screen. The expected lists exclude viewDidLoad, which the test body
        // filters out.
        QTest::addColumn<QString>("slide");
        QTest::addColumn<QList<int>>("switches");
        QTest::addColumn<QStringList>("expected");
        // P0 starts appearing, is switched away from before its did-hook, so it only gets
        // willDisappear and didDisappear; P1 then appears fully once the slide ends.
        QTest::newRow("in, to the second page")
            << "push" << QList<int>{1}
            << QStringList{"P0.viewWillAppear", "P0.viewWillDisappear", "P0.viewDidDisappear", "P1.viewWillAppear",
                           "P1.viewDidAppear"};
        QTest::newRow("in, there and back")
            << "push" << QList<int>{1, 0}
            << QStringList{"P0.viewWillAppear", "P0.viewWillDisappear", "P0.viewDidDisappear", "P1.viewWillAppear",
                           "P1.viewWillDisappear", "P1.viewDidDisappear", "P0.viewWillAppear", "P0.viewDidAppear"};
        // The screen is leaving, so P0 only disappears and P1, never on screen, hears nothing.
        QTest::newRow("out, to the second page")
            << "pop" << QList<int>{1} << QStringList{"P0.viewWillDisappear", "P0.viewDidDisappear"};
        // With no slide running, a switch interleaves as an ordinary transition: both will-hooks,
        // then both did-hooks.
        QTest::newRow("on show, to the second page")
            << "shown" << QList<int>{1}
            << QStringList{"P0.viewWillDisappear", "P1.viewWillAppear", "P0.viewDidDisappear", "P1.viewDidAppear"};
    }
    void pagedContainerSwitchDuringSlide()
    {
        QFETCH(QString, slide);
        QFETCH(QList<int>, switches);
        QFETCH(QStringList, expected);
        // A plain ViewController root makes the paged screen the second entry, so it can slide in
        // and out; the root logs nothing.
        auto *nav = new NavigationController(new ViewController);
        Window::instance()->setRootViewController(nav);
        auto *screen = new PagedScreen(&m_log);
        // A QPointer, so the later checks can see whether the container still exists.
        QPointer<PagedContainer> paged;
        if (slide == QLatin1String("push")) {
            Animation::setInstant(false);
            nav->push(screen, true);
        } else {
            nav->push(screen, false);
            paged = screen->paged;
            // For "shown" and "pop" the screen's initial appearance is cleared, leaving only the
            // pop and the switches.
            m_log.clear();
            if (slide == QLatin1String("pop")) {
                Animation::setInstant(false);
                nav->pop(true);
            }
        }
        paged = screen->paged;
        QVERIFY(paged);
        for (int index : switches)
            screen->control->tapSegment(index);
        // Completes the running slide at once, so the did-hooks it defers are logged before the
        // comparison.
        Window::finishTransitions();
        Animation::setInstant(true);
        QStringList pageHooks;
        // Keeps only page entries and drops their viewDidLoad lines, whose position depends on
        // when each page was loaded.
        for (const QString &line : std::as_const(m_log)) {
            if (line.startsWith(QLatin1String("P")) && !line.endsWith(QLatin1String("viewDidLoad")))
                pageHooks << line;
        }
        QCOMPARE(pageHooks, expected);
        // After the pop the screen is gone from the stack, so page states are not checked.
        if (slide == QLatin1String("pop"))
            return;
        // With two pages, 1 - shown is the other page: for switches {1, 0}, shown is 0 and the
        // other page is 1.
        const int shown = switches.last();
        QCOMPARE(paged->currentIndex(), shown);
        QCOMPARE(paged->page(shown)->appearance(), ViewController::Appearance::Appeared);
        QCOMPARE(paged->page(1 - shown)->appearance(), ViewController::Appearance::Disappeared);
        // Later switches keep the hooks paired.
        m_log.clear();
        screen->control->tapSegment(1 - shown);
        // Four entries: a will- and did-hook for each of the two pages.
        QCOMPARE(m_log.size(), 4);
        QCOMPARE(paged->page(1 - shown)->appearance(), ViewController::Appearance::Appeared);
        QCOMPARE(paged->page(shown)->appearance(), ViewController::Appearance::Disappeared);
    }

    // Pushing into a stack that is not in the window loads neither view. The first view() call
    // loads the view and later calls return the same widget.
    void viewLoadsLazilyOnce()
    {
        auto *nav = new NavigationController;
        auto *a = new Recorder(QStringLiteral("A"), &m_log);
        nav->push(a, false);
        QVERIFY(!a->isViewLoaded());
        QVERIFY(!nav->isViewLoaded());
        QWidget *view = a->view();
        QVERIFY(view);
        QCOMPARE(a->view(), view);
        QCOMPARE(m_log, QStringList{"A.viewDidLoad"});
        delete nav;
        // Deleting the stack logs nothing more, because A never appeared.
        QVERIFY(m_log.size() == 1); // no appearance hooks for what never showed
    }

    // The page callbacks receive "Recorder" rather than a controller's title. The order records A
    // appearing, A being covered, then B appearing.
    void pageHooksSeeEveryAppearance()
    {
        QStringList pages;
        PlatformHooks::setPageWillAppear([&](const QString &name) { pages << "+" + name; });
        PlatformHooks::setPageWillDisappear([&](const QString &name) { pages << "-" + name; });
        auto *a = new Recorder(QStringLiteral("A"), &m_log);
        Window::instance()->setRootViewController(a);
        a->present(new Recorder(QStringLiteral("B"), &m_log), false);
        QCOMPARE(pages, (QStringList{"+Recorder", "-Recorder", "+Recorder"}));
    }

    // A popped controller loses its navigation controller at once and is deleted by the next
    // flush, unless it has been given another parent first.
    void poppedControllersAreDeletedUnlessTakenBack()
    {
        auto *a = new Recorder(QStringLiteral("A"), &m_log);
        auto *nav = new NavigationController(a);
        Window::instance()->setRootViewController(nav);
        QPointer<ViewController> b = new Recorder(QStringLiteral("B"), &m_log);
        nav->push(b, false);
        QCOMPARE(nav->pop(false), b.data());
        QVERIFY(!b->navigationController());
        flushDeletions();
        QVERIFY(b.isNull());

        QObject owner;
        QPointer<ViewController> c = new Recorder(QStringLiteral("C"), &m_log);
        nav->push(c, false);
        // Giving the popped controller another parent before the flush keeps it alive.
        nav->pop(false)->setParent(&owner);
        flushDeletions();
        QVERIFY(!c.isNull());
        // It can be shown again.
        nav->push(c, false);
        QCOMPARE(nav->topViewController(), c.data());
        // The kept controller can be pushed again, and its view is shown.
        QVERIFY(c->view()->isVisible());
    }

    void dismissedControllersAreDeleted()
    {
        auto *a = new Recorder(QStringLiteral("A"), &m_log);
        Window::instance()->setRootViewController(a);
        QPointer<ViewController> b = new Recorder(QStringLiteral("B"), &m_log);
        a->present(b, false);
        // Presenting hides the presenter's view under the presented one.
        QVERIFY(!a->view()->isVisible()); // covered
        QVERIFY(b->view()->isVisible());
        b->dismiss(false);
        QVERIFY(a->view()->isVisible());
        flushDeletions();
        // A dismissed controller is deleted by the next flush, like a popped one.
        QVERIFY(b.isNull());
    }

    void aSecondPresentationIsRefused()
    {
        auto *a = new Recorder(QStringLiteral("A"), &m_log);
        Window::instance()->setRootViewController(a);
        auto *b = new Recorder(QStringLiteral("B"), &m_log);
        a->present(b, false);
        QPointer<ViewController> c = new Recorder(QStringLiteral("C"), &m_log);
        // Presenting from a controller that already presents logs a warning, keeps the first
        // presentation, and the refused controller is deleted on the next flush.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("already presenting"));
        a->present(c, false);
        QCOMPARE(a->presentedViewController(), b);
        flushDeletions();
        QVERIFY(c.isNull());
        // Presenting from the top of the chain works.
        auto *d = new Recorder(QStringLiteral("D"), &m_log);
        // Presenting from the top of the chain, here B, is accepted, and D becomes the top.
        Window::instance()->topMostViewController()->present(d, false);
        QCOMPARE(Window::instance()->topMostViewController(), d);
    }

    void dismissWithNothingPresentedStillCompletes()
    {
        auto *a = new Recorder(QStringLiteral("A"), &m_log);
        Window::instance()->setRootViewController(a);
        bool completed = false;
        // Even with nothing presented, the completion still runs, and does so before dismiss
        // returns.
        a->dismiss(false, [&] { completed = true; });
        QVERIFY(completed);
    }

    void navigationBarShowsBackButtonFromTheSecondScreen()
    {
        auto *a = new Recorder(QStringLiteral("A"), &m_log);
        auto *nav = new NavigationController(a);
        Window::instance()->setRootViewController(nav);
        NavigationBar *bar = nav->navigationBar();
        QCOMPARE(bar->titleText(), QStringLiteral("A"));
        QVERIFY(!bar->isBackButtonShown());
        // With an opaque bar the screen starts just below the bar, at kHeight.
        QCOMPARE(a->view()->geometry().top(), NavigationBar::kHeight); // opaque bar: below it

        auto *b = new Recorder(QStringLiteral("B"), &m_log);
        nav->push(b, false);
        QCOMPARE(bar->titleText(), QStringLiteral("B"));
        QVERIFY(bar->isBackButtonShown());
        // Clicking the back button pops to A.
        QTest::mouseClick(bar->backButton(), Qt::LeftButton);
        QCOMPARE(nav->topViewController(), a);

        // A screen with its own left item keeps it; one that hides the back button has none.
        auto *c = new Recorder(QStringLiteral("C"), &m_log);
        int cancelled = 0;
        // A custom left item replaces the back button; its title is read back through the button's
        // currentTitle.
        c->navigationItem()->setLeftItem(new BarButtonItem(QStringLiteral("取消"), [&] { ++cancelled; }));
        nav->push(c, false);
        QVERIFY(!bar->isBackButtonShown());
        QCOMPARE(bar->leftItemWidgets().size(), 1);
        auto *left = qobject_cast<Button *>(bar->leftItemWidgets().first());
        // Left item buttons are named "navLeftItem" followed by their index, here 0.
        QCOMPARE(left->objectName(), QStringLiteral("navLeftItem0"));
        QVERIFY(left);
        QCOMPARE(left->currentTitle(), QStringLiteral("取消"));
        QTest::mouseClick(left, Qt::LeftButton);
        QCOMPARE(cancelled, 1);
        auto *d = new Recorder(QStringLiteral("D"), &m_log);
        // Hiding the back button leaves the left side empty.
        d->navigationItem()->setHidesBackButton(true);
        nav->push(d, false);
        QVERIFY(!bar->isBackButtonShown());

        // A custom back action replaces the pop.
        nav->pop(false);
        c->navigationItem()->setLeftItems({});
        int backs = 0;
        // With a back action set, a tap on the back button calls it instead of popping, so C stays
        // on top.
        c->navigationItem()->setBackAction([&] { ++backs; });
        QVERIFY(bar->isBackButtonShown());
        QTest::mouseClick(bar->backButton(), Qt::LeftButton);
        QCOMPARE(backs, 1);
        QCOMPARE(nav->topViewController(), c);

        // An item whose action changes the bar (here: pushes) survives its own tap.
        c->navigationItem()->setRightItem(new BarButtonItem(QStringLiteral("下一步"), [&] {
            nav->push(new Recorder(QStringLiteral("E"), &m_log), false);
        }));
        QTest::mouseClick(bar->rightItemWidgets().first(), Qt::LeftButton);
        QCOMPARE(nav->topViewController()->title(), QStringLiteral("E"));
        nav->pop(false);
        // Runs deferred deletions now, so the popped E is deleted before the checks below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Title changes show at once; a hidden or translucent bar gives the screen the whole height.
        c->setTitle(QStringLiteral("新标题"));
        QCOMPARE(bar->titleText(), QStringLiteral("新标题"));
        // A translucent bar lets the screen start at y = 0, under the bar.
        nav->setBarTranslucent(true);
        QCOMPARE(c->view()->geometry().top(), 0);
        nav->setBarTranslucent(false);
        nav->setNavigationBarHidden(true);
        QVERIFY(bar->isHidden());
        // A hidden bar gives the screen the navigation controller's whole rect.
        QCOMPARE(c->view()->geometry(), nav->view()->rect());
    }

    void edgeSwipePops()
    {
        auto *a = new Recorder(QStringLiteral("A"), &m_log);
        auto *nav = new NavigationController(a);
        Window *window = Window::instance();
        window->setRootViewController(nav);
        window->show();
        // The window is shown and exposed before any mouse events are sent.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *b = new Recorder(QStringLiteral("B"), &m_log);
        nav->push(b, false);
        QWidget *target = b->view();
        // Not from the edge: nothing.
        QTest::mousePress(target, Qt::LeftButton, {}, QPoint(100, 200));
        QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(300, 200));
        QCOMPARE(nav->viewControllers().size(), 2);
        // A drag starting at x = 5 counts as an edge swipe and pops B.
        QTest::mousePress(target, Qt::LeftButton, {}, QPoint(5, 200));
        QTest::mouseMove(target, QPoint(120, 205));
        QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(200, 205));
        QCOMPARE(nav->viewControllers().size(), 1);
        // Never beyond the root.
        QTest::mousePress(a->view(), Qt::LeftButton, {}, QPoint(5, 200));
        QTest::mouseRelease(a->view(), Qt::LeftButton, {}, QPoint(200, 205));
        QCOMPARE(nav->topViewController(), a);
    }

    void tabBarHidesWhilePushedScreenAsksForIt()
    {
        auto *tabs = new TabBarController;
        auto *a = new Recorder(QStringLiteral("A"), &m_log);
        auto *nav = new NavigationController(a);
        tabs->setViewControllers({nav, new Recorder(QStringLiteral("T2"), &m_log)});
        Window::instance()->setRootViewController(tabs);
        QVERIFY(tabs->isTabBarShown());
        // While the tab bar shows, the stack's view is shorter than the tab view by
        // TabBar::kHeight.
        QCOMPARE(nav->view()->height(), tabs->view()->height() - TabBar::kHeight);

        auto *b = new Recorder(QStringLiteral("B"), &m_log);
        // Pushing a screen with this flag hides the tab bar and gives the stack the full height.
        b->setHidesBottomBarWhenPushed(true);
        nav->push(b, false);
        QVERIFY(!tabs->isTabBarShown());
        QVERIFY(tabs->tabBar()->isHidden());
        QCOMPARE(nav->view()->height(), tabs->view()->height());
        // A screen pushed above it without the flag keeps the bar hidden.
        nav->push(new Recorder(QStringLiteral("C"), &m_log), false);
        QVERIFY(!tabs->isTabBarShown());
        // The bar returns only when no screen that asked for hiding remains, here after popping to
        // the root.
        nav->popToRoot(false);
        QVERIFY(tabs->isTabBarShown());
        QVERIFY(!tabs->tabBar()->isHidden());
    }

    void tabSelectionCanBeRefused()
    {
        // Four tabs, each a stack around a Recorder titled with the tab's name; GateTabs refuses
        // index 2.
        auto *tabs = new GateTabs;
        QList<ViewController *> roots;
        for (const char *name : {"home", "product", "account", "more"})
            roots << new NavigationController(new Recorder(QString::fromLatin1(name), &m_log));
        tabs->setViewControllers(roots);
        for (int i = 0; i < 4; ++i)
            tabs->setTabBarItem(i, TabBarItem{QStringLiteral("tab%1").arg(i), {}, {}, {}, {}, i});
        Window::instance()->setRootViewController(tabs);
        QSignalSpy changed(tabs, &TabBarController::selectedIndexChanged);

        TabBar *bar = tabs->tabBar();
        QCOMPARE(bar->count(), 4);
        QCOMPARE(bar->items().at(3).title, QStringLiteral("tab3"));
        // A tap on tab 2 is refused: the count rises to 1, the selection stays 0 and no change
        // signal is sent.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->itemRect(2).center());
        QCOMPARE(tabs->refused, 1);
        QCOMPARE(tabs->selectedIndex(), 0);
        QCOMPARE(changed.count(), 0);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->itemRect(1).center());
        QCOMPARE(tabs->selectedIndex(), 1);
        QCOMPARE(changed.count(), 1);
        // Only the selected tab's view is visible in the tab controller.
        QVERIFY(roots.at(1)->view()->isVisibleTo(tabs->view()));
        QVERIFY(!roots.at(0)->view()->isVisibleTo(tabs->view()));
        // Code may select any tab.
        tabs->setSelectedIndex(2);
        QCOMPARE(tabs->selectedIndex(), 2);
        // The visible controller is the root of the third tab's stack, titled "account".
        QCOMPARE(Window::instance()->visibleViewController()->title(), QStringLiteral("account"));

        // Tapping the selected tab again takes its stack back to the root.
        auto *nav = static_cast<NavigationController *>(roots.at(1));
        tabs->setSelectedIndex(1);
        nav->push(new Recorder(QStringLiteral("deep"), &m_log), false);
        // Tapping the tab that is already selected pops its stack to the root; tapTab reports
        // true.
        QVERIFY(tabs->tapTab(1));
        QCOMPARE(nav->viewControllers().size(), 1);
    }

    void storyboardScenes()
    {
        // The trailing true marks "home" as the storyboard's initial scene, which initialScene
        // confirms below.
        Storyboard::registerScene(QStringLiteral("home"), QStringLiteral("home"), [this] {
            return new NavigationController(new Recorder(QStringLiteral("Home"), &m_log));
        }, true);
        Storyboard::registerScene(QStringLiteral("home"), QStringLiteral("Detail"),
                                  [this] { return new Recorder(QStringLiteral("Detail"), &m_log); });
        QVERIFY(Storyboard::hasScene("home", "Detail"));
        QVERIFY(!Storyboard::hasScene("home", "Nope"));
        QCOMPARE(Storyboard::initialScene("home"), QStringLiteral("home"));

        // Nothing puts these controllers into the window, so unique_ptr deletes them at the end of
        // the test.
        std::unique_ptr<ViewController> initial(Storyboard::instantiateInitial("home"));
        QVERIFY(qobject_cast<NavigationController *>(initial.get()));
        std::unique_ptr<ViewController> detail(Storyboard::instantiate("home", "Detail"));
        QVERIFY(detail);
        // The object name comes from the scene identifier; Recorder itself sets only the title.
        QCOMPARE(detail->objectName(), QStringLiteral("Detail"));
        std::unique_ptr<ViewController> again(Storyboard::instantiate("home", "Detail"));
        QVERIFY(again.get() != detail.get()); // a new one each time

        // An unknown scene, an unknown storyboard and a storyboard with no initial scene each log
        // a warning and return null.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no scene \"Nope\""));
        QVERIFY(!Storyboard::instantiate("home", "Nope"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no scene"));
        QVERIFY(!Storyboard::instantiate("missing", "home"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no initial scene"));
        QVERIFY(!Storyboard::instantiateInitial("missing"));
    }

    void nibsBuildTheirObjects()
    {
        // The factory gets the owner passed to Nib::load and returns every object it builds, in
        // order.
        Nib::registerView(QStringLiteral("ShareView"), [](QObject *owner) {
            auto *view = new QLabel(QStringLiteral("share"));
            view->setProperty("owner", QVariant::fromValue(owner));
            return QList<QObject *>{view, new QObject};
        });
        QObject owner;
        const QList<QObject *> objects = Nib::load(QStringLiteral("ShareView"), &owner);
        QCOMPARE(objects.size(), 2);
        QCOMPARE(qobject_cast<QLabel *>(objects.first())->text(), QStringLiteral("share"));
        QCOMPARE(objects.first()->property("owner").value<QObject *>(), &owner);
        // The returned objects have no parent here, so the test deletes them itself.
        qDeleteAll(objects);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no nib"));
        // An unregistered name logs a warning and yields an empty list.
        QVERIFY(Nib::load(QStringLiteral("Nope")).isEmpty());
    }

    void overlayCoversTheWindowOnlyWhileUsed()
    {
        Window *window = Window::instance();
        window->setRootViewController(new Recorder(QStringLiteral("A"), &m_log));
        window->show();
        // The overlay layer is hidden while it holds no visible child.
        QVERIFY(!window->overlayLayer()->isVisible());
        auto *sheet = new QWidget;
        window->addOverlay(sheet);
        QVERIFY(window->overlayLayer()->isVisible());
        // An added overlay is stretched to the window's full rect.
        QCOMPARE(sheet->geometry(), window->rect());
        // Hiding, showing or deleting the overlay toggles the layer with it.
        sheet->hide();
        QVERIFY(!window->overlayLayer()->isVisible());
        sheet->show();
        QVERIFY(window->overlayLayer()->isVisible());
        delete sheet;
        QVERIFY(!window->overlayLayer()->isVisible());
        // Adding and removing overlays leaves the window at its fixed size.
        QCOMPARE(window->size(), QSize(375, 667));
    }
};

QUORVEL_TEST_MAIN(TestViewControllers)
#include "tst_viewcontrollers.moc"
