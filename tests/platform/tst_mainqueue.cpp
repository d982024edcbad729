/*
 * Checks the main-thread scheduler against a clock that moves only when told. init turns the
 * manual clock on before each test, and cleanup turns it off after. While it is on, only
 * Clock::advance and Clock::setCurrentMSecsSinceEpoch move time, so one-shot delays and
 * RepeatingTimer ticks fire at exact, checkable moments. The last test turns manual mode off
 * itself, to see a zero delay wait for the real event loop.
 */
#include "platform/MainQueue.h"
#include "support/TestMain.h"

#include <QApplication>

class TestMainQueue : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { Clock::setManual(true); }
    void cleanup() { Clock::setManual(false); }

    void delaysFireInOrderWhenTimeAdvances()
    {
        QObject context;
        QStringList calls;
        MainQueue::after(1.0, &context, [&] { calls << QStringLiteral("1.0"); });
        MainQueue::after(0.3, &context, [&] { calls << QStringLiteral("0.3"); });
        MainQueue::after(0.3, &context, [&] { calls << QStringLiteral("0.3b"); });
        // 0.29 s leaves both 0.3 s delays just short of due. The next 0.01 s reaches 0.3 exactly,
        // and the two equal delays fire in the order they were scheduled.
        Clock::advance(0.29);
        QVERIFY(calls.isEmpty());
        Clock::advance(0.01);
        QCOMPARE(calls, QStringList({"0.3", "0.3b"}));
        Clock::advance(5);
        QCOMPARE(calls, QStringList({"0.3", "0.3b", "1.0"}));
        // Fired delays leave nothing queued.
        QCOMPARE(Clock::pendingCount(), 0);
    }

    void destroyedContextNeverGetsACall()
    {
        bool called = false;
        auto *context = new QObject;
        MainQueue::after(0.1, context, [&] { called = true; });
        auto *timer = new RepeatingTimer(context);
        timer->start(1.0, [&] { called = true; });
        // The context goes before any time passes, so neither the one-shot delay nor the timer's
        // ticks may run, even across 10 s.
        delete context;
        Clock::advance(10);
        QVERIFY(!called);
    }

    void delayScheduledInsideACallbackRunsWithinTheSameAdvance()
    {
        QObject context;
        qint64 firedAt = 0;
        const qint64 start = Clock::currentMSecsSinceEpoch();
        MainQueue::after(0.1, &context, [&] {
            MainQueue::after(0.5, &context, [&] { firedAt = Clock::currentMSecsSinceEpoch(); });
        });
        // The inner delay is scheduled at 0.1 s and is due at 0.6 s. The single 1.0 s advance runs
        // it at its own due time, 600 ms after start, and the clock still ends at 1000 ms.
        Clock::advance(1.0);
        QCOMPARE(firedAt - start, qint64(600));
        QCOMPARE(Clock::currentMSecsSinceEpoch() - start, qint64(1000));
    }

    void repeatingTimerTicksUntilStopped()
    {
        QObject context;
        RepeatingTimer timer(&context);
        int ticks = 0;
        timer.start(1.0, [&] {
            if (++ticks == 3)
                timer.stop();
        });
        // 2.5 s brings the ticks at 1 s and 2 s. The third tick, at 3 s, stops the timer from
        // inside its own callback, and the next 10 s bring no fourth.
        Clock::advance(2.5);
        QCOMPARE(ticks, 2);
        QVERIFY(timer.isActive());
        Clock::advance(10);
        QCOMPARE(ticks, 3);
        QVERIFY(!timer.isActive());
    }

    void clockCanBeSetBackwards()
    {
        const qint64 start = Clock::currentMSecsSinceEpoch();
        Clock::setCurrentMSecsSinceEpoch(start - 60000);
        QCOMPARE(Clock::currentSecsSinceEpoch(), (start - 60000) / 1000);
    }

    void realModeUsesTheEventLoop()
    {
        Clock::setManual(false);
        QObject context;
        bool called = false;
        // Even a 0.0 s delay is never run inside after(); it waits for the event loop, which QTRY
        // spins for up to 1000 ms.
        MainQueue::after(0.0, &context, [&] { called = true; });
        QVERIFY(!called);
        QTRY_VERIFY_WITH_TIMEOUT(called, 1000);
    }
};

QUORVEL_TEST_MAIN(TestMainQueue)
#include "tst_mainqueue.moc"
