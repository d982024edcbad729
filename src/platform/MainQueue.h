#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

// One clock for the whole app. In normal runs it is the system's wall clock and
// delays run on Qt timers. Tests switch it to manual: time then stands still
// until the test advances it, and every delay and repeating timer that falls
// due fires in order, synchronously, inside advance().
class Clock
{
public:
    static qint64 currentMSecsSinceEpoch();
    static qint64 currentSecsSinceEpoch() { return currentMSecsSinceEpoch() / 1000; }

    static void setManual(bool manual);
    static bool isManual();
    // Manual mode only: jump to a point in time (also backwards) without firing timers.
    static void setCurrentMSecsSinceEpoch(qint64 ms);
    // Manual mode only: move time forward, firing what falls due on the way.
    static void advance(double seconds);
    // Manual mode only: number of delays and active repeating timers still waiting.
    static int pendingCount();
};

namespace MainQueue {

// Runs fn on the main thread after the given delay, unless context has been
// destroyed by then. A zero delay still runs later, never inside this call.
void after(double seconds, QObject *context, std::function<void()> fn);

} // namespace MainQueue

// A repeating timer on the app's clock. It lives as a child of its context, so it
// never fires after the context is gone.
class RepeatingTimer : public QObject
{
    Q_OBJECT
public:
    explicit RepeatingTimer(QObject *context);
    ~RepeatingTimer() override;

    void start(double intervalSeconds, std::function<void()> fn);
    void stop();
    bool isActive() const;
    double interval() const { return m_intervalMs / 1000.0; }

private:
    friend class ClockScheduler;
    void fire();

    qint64 m_intervalMs = 0;
    std::function<void()> m_fn;
    class QTimer *m_timer = nullptr; // real mode
    quint64 m_manualId = 0;          // manual mode: scheduler entry
};
