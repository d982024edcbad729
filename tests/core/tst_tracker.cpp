/*
 * Tests for the shared NvAppTracker and the platform hooks that feed it: a per-object accept
 * interval that drops repeated taps on a control, UserBehaviorAnalysis::install routing control
 * actions, page appear/disappear and text-field edits to tracker plugins, and the tracker's own
 * add/remove rules for plugins. Time comes from a manual Clock that each tap advances by hand.
 * init and cleanup reset the hooks and the shared tracker, so every test starts with no plugins
 * and no hooks installed. withoutHooksActionsJustPass depends on that reset.
 */
#include "core/NvAppTracker.h"
#include "core/UserBehaviorAnalysis.h"
#include "platform/MainQueue.h"
#include "platform/PlatformHooks.h"
#include "platform/TextField.h"
#include "support/TestMain.h"

namespace {

// Records every callback as "kind:text" in arrival order, so a test can compare the whole
// sequence, including the "added" and "removed" announcements from AddPlugin and RemovePlugin.
struct RecordingPlugin : NvTrackerPlugin {
    QStringList calls;
    void trackEvent(const QString &t) override { calls << QStringLiteral("event:") + t; }
    void trackPageAppear(const QString &t) override { calls << QStringLiteral("appear:") + t; }
    void trackPageDisappear(const QString &t) override { calls << QStringLiteral("disappear:") + t; }
    void onAdded(NvAppTracker *) override { calls << QStringLiteral("added"); }
    void onRemoved(NvAppTracker *) override { calls << QStringLiteral("removed"); }
};

} // namespace

class TestTracker : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // With the clock manual, Clock::advance alone moves time, so the gap between taps is exact
        // rather than depending on how fast the test runs.
        Clock::setManual(true);
        PlatformHooks::reset();
        NvAppTracker::sharedInstance().reset();
    }

    void cleanup()
    {
        Clock::setManual(false);
        PlatformHooks::reset();
        NvAppTracker::sharedInstance().reset();
    }

    // tapsAt holds offsets from the first tap and delivered says whether each tap's action ran. In
    // the second row the window counts from the last accepted tap: 0 passes, 0.4 and 0.9 fall
    // inside 2 s, and 2.5 is 2.5 s after the accepted tap at 0, so it passes. The last row shows a
    // tap exactly 2.0 s later is accepted.
    void duplicateTapFilter_data()
    {
        QTest::addColumn<double>("interval");
        QTest::addColumn<QList<double>>("tapsAt"); // seconds after the first tap
        QTest::addColumn<QList<bool>>("delivered");
        QTest::newRow("no interval") << 0.0 << QList<double>{0, 0.1, 0.2} << QList<bool>{true, true, true};
        QTest::newRow("2 s, three in a second, then 2.5 s") << 2.0 << QList<double>{0, 0.4, 0.9, 2.5}
                                                            << QList<bool>{true, false, false, true};
        QTest::newRow("2 s, exactly at the interval") << 2.0 << QList<double>{0, 2.0} << QList<bool>{true, true};
    }

    void duplicateTapFilter()
    {
        QFETCH(double, interval);
        QFETCH(QList<double>, tapsAt);
        QFETCH(QList<bool>, delivered);
        QObject button;
        AvoidDuplicate::setNv_acceptEventInterval(&button, interval);
        // Taken before any tap, so the accept time recorded on the button can be checked to be no
        // earlier than this.
        const double start = double(Clock::currentMSecsSinceEpoch()) / 1000.0;
        QList<bool> got;
        double at = 0;
        for (double t : tapsAt) {
            // Advances by the difference from the previous offset, so the clock stands at exactly
            // start + t for each tap.
            Clock::advance(t - at);
            at = t;
            bool fired = false;
            // The return value says whether the action ran; fired checks that this matches the
            // lambda actually being called.
            got << PlatformHooks::runControlAction(&button, QStringLiteral("confirm:"), [&] { fired = true; });
            QCOMPARE(fired, got.last());
        }
        QCOMPARE(got, delivered);
        // An interval of 0 disables the filter completely: not even the accept-time property is
        // set on the object.
        if (interval == 0)
            QVERIFY(!button.property("UIControl_acceptEventTime").isValid()); // no time recorded
        else
            QVERIFY(AvoidDuplicate::nv_acceptEventTime(&button) >= start);
    }

    // The second tap falls inside the 2 s window and its action is dropped, yet the plugin still
    // receives both taps as events named by the action string. Tracking happens whether or not the
    // filter lets the action through.
    void droppedTapIsStillTracked()
    {
        UserBehaviorAnalysis::install();
        auto plugin = std::make_shared<RecordingPlugin>();
        NvAppTracker::sharedInstance().AddPlugin(plugin);
        QObject button;
        AvoidDuplicate::setNv_acceptEventInterval(&button, 2.0);
        int delivered = 0;
        PlatformHooks::runControlAction(&button, QStringLiteral("confirm:"), [&] { ++delivered; });
        PlatformHooks::runControlAction(&button, QStringLiteral("confirm:"), [&] { ++delivered; });
        QCOMPARE(delivered, 1);
        QCOMPARE(plugin->calls, (QStringList{"added", "event:confirm:", "event:confirm:"}));
    }

    void pageHooksReportToTheTracker()
    {
        UserBehaviorAnalysis::install();
        auto plugin = std::make_shared<RecordingPlugin>();
        NvAppTracker::sharedInstance().AddPlugin(plugin);
        // Each page hook reaches the plugin with the page name embedded in a fixed sentence, one
        // sentence for appearing and another for disappearing.
        PlatformHooks::pageWillAppear(QStringLiteral("HomePageVC"));
        PlatformHooks::pageWillDisappear(QStringLiteral("HomePageVC"));
        QCOMPARE(plugin->calls, (QStringList{"added", QStringLiteral("appear:您进入了 HomePageVC"),
                                             QStringLiteral("disappear:您离开了 HomePageVC")}));
    }

    // Text fields report their editing as actions, like every other control;
    // what was typed stays out of the report.
    void textFieldActionsAreTracked()
    {
        UserBehaviorAnalysis::install();
        auto plugin = std::make_shared<RecordingPlugin>();
        NvAppTracker::sharedInstance().AddPlugin(plugin);
        TextField field;
        field.setObjectName(QStringLiteral("phoneTextField"));
        field.show();
        // Typing two characters produces two editingChanged events. The loop below then checks
        // that the typed digits appear in no recorded call.
        QTest::keyClicks(&field, QStringLiteral("13"));
        QVERIFY(plugin->calls.contains(QStringLiteral("event:editingChanged")));
        QCOMPARE(plugin->calls.count(QStringLiteral("event:editingChanged")), 2);
        for (const QString &call : std::as_const(plugin->calls))
            QVERIFY2(!call.contains(QStringLiteral("13")), qPrintable(call));
    }

    // Adding the same shared pointer twice keeps one copy and announces it once. Removing a plugin
    // that was never added still calls its onRemoved. A removed plugin receives no later events,
    // while the remaining plugin does.
    void pluginRules()
    {
        auto &tracker = NvAppTracker::sharedInstance();
        auto a = std::make_shared<RecordingPlugin>();
        auto b = std::make_shared<RecordingPlugin>();
        tracker.AddPlugin(a);
        tracker.AddPlugin(a); // once, announced once
        tracker.AddPlugin(b);
        QCOMPARE(tracker.trackerPlugins().size(), size_t(2));
        tracker.trackEvent(QStringLiteral("e"));
        QCOMPARE(a->calls, (QStringList{"added", "event:e"}));
        auto stranger = std::make_shared<RecordingPlugin>();
        tracker.RemovePlugin(stranger); // never added: still told
        QCOMPARE(stranger->calls, QStringList{"removed"});
        tracker.RemovePlugin(a);
        tracker.trackEvent(QStringLiteral("f"));
        QCOMPARE(a->calls, (QStringList{"added", "event:e", "removed"}));
        QCOMPARE(b->calls, (QStringList{"added", "event:e", "event:f"}));
    }

    void withoutHooksActionsJustPass()
    {
        int delivered = 0;
        // With no hooks installed, even a null sender runs the action and returns true. A page
        // hook then does nothing and must not fail.
        QVERIFY(PlatformHooks::runControlAction(nullptr, QStringLiteral("tap:"), [&] { ++delivered; }));
        PlatformHooks::pageWillAppear(QStringLiteral("X"));
        QCOMPARE(delivered, 1);
    }
};

QUORVEL_TEST_MAIN(TestTracker)
#include "tst_tracker.moc"
