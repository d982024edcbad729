/*
 * Provides one app-wide clock that reads the wall clock normally, or a manual time that only moves
 * when told to. MainQueue::after and RepeatingTimer use Qt timers in real mode. In manual mode
 * they add entries to the ClockScheduler singleton instead. Clock::advance then runs those entries
 * in due-time order, one at a time, inside the call. Entries whose context QObject has been
 * destroyed are dropped before any run or count.
 */
#include "MainQueue.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <vector>

class ClockScheduler
{
public:
    struct Entry {
        quint64 id;
        qint64 due;
        quint64 seq; // keeps entries with the same due time in scheduling order
        QPointer<QObject> context;
        std::function<void()> fn;
        RepeatingTimer *timer = nullptr;
    };

    // Function-local static: every caller shares one scheduler and its entry list.
    static ClockScheduler &instance()
    {
        static ClockScheduler s;
        return s;
    }

    bool manual = false;
    qint64 now = 0;
    quint64 nextId = 1;
    quint64 nextSeq = 1;
    std::vector<Entry> entries;

    quint64 add(qint64 due, QObject *context, std::function<void()> fn, RepeatingTimer *timer)
    {
        const quint64 id = nextId++;
        entries.push_back({id, due, nextSeq++, context, std::move(fn), timer});
        return id;
    }

    void remove(quint64 id)
    {
        entries.erase(std::remove_if(entries.begin(), entries.end(), [id](const Entry &e) { return e.id == id; }),
                      entries.end());
    }

    // Entry contexts are QPointers, so a destroyed context reads as null here and its entry is
    // removed unrun.
    void dropDead()
    {
        entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry &e) { return e.context.isNull(); }),
                      entries.end());
    }

    // Rescans for the earliest entry on each pass instead of sorting once, because a callback may
    // add, remove or kill entries. It ends because a repeating entry comes back at least 1 ms
    // later than the one that ran.
    void advanceTo(qint64 target)
    {
        for (;;) {
            dropDead();
            auto it = std::min_element(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
                return a.due != b.due ? a.due < b.due : a.seq < b.seq;
            });
            if (it == entries.end() || it->due > target)
                break;
            Entry e = std::move(*it);
            entries.erase(it);
            // Keeps now from moving backwards, so callbacks read a time that never decreases.
            now = std::max(now, e.due);
            if (e.timer) {
                // Cleared before fire() so the entry fire() adds gets its own id, and stop() then
                // removes the right one.
                e.timer->m_manualId = 0;
                e.timer->fire(); // reschedules itself when still active
            } else if (e.fn) {
                e.fn();
            }
        }
        // With nothing left to run, time still lands exactly on the target.
        now = std::max(now, target);
    }
};

qint64 Clock::currentMSecsSinceEpoch()
{
    auto &s = ClockScheduler::instance();
    return s.manual ? s.now : QDateTime::currentMSecsSinceEpoch();
}

// Entering manual mode starts from the current wall time. Leaving it discards every pending manual
// entry.
void Clock::setManual(bool manual)
{
    auto &s = ClockScheduler::instance();
    if (manual && !s.manual)
        s.now = QDateTime::currentMSecsSinceEpoch();
    if (!manual)
        s.entries.clear();
    s.manual = manual;
}

bool Clock::isManual() { return ClockScheduler::instance().manual; }

void Clock::setCurrentMSecsSinceEpoch(qint64 ms)
{
    auto &s = ClockScheduler::instance();
    if (!s.manual)
        return;
    const qint64 delta = ms - s.now;
    s.now = ms;
    // Pending work keeps its remaining delay: delays are durations, not dates.
    for (auto &e : s.entries)
        e.due += delta;
}

void Clock::advance(double seconds)
{
    auto &s = ClockScheduler::instance();
    if (!s.manual)
        return;
    // Rounds to the nearest millisecond: 0.0016 s gives 1.6 + 0.5 = 2.1, so 2 ms.
    s.advanceTo(s.now + qint64(seconds * 1000.0 + 0.5));
}

int Clock::pendingCount()
{
    auto &s = ClockScheduler::instance();
    // Dead entries are removed first, so the count covers only work that could still run.
    s.dropDead();
    return int(s.entries.size());
}

namespace MainQueue {

void after(double seconds, QObject *context, std::function<void()> fn)
{
    if (!context || !fn)
        return;
    // Negative delays clamp to 0. A 0 ms entry still waits for advance() in manual mode.
    const qint64 ms = std::max<qint64>(0, qint64(seconds * 1000.0 + 0.5));
    auto &s = ClockScheduler::instance();
    if (s.manual) {
        s.add(s.now + ms, context, std::move(fn), nullptr);
        return;
    }
    QTimer::singleShot(int(ms), context, std::move(fn));
}

} // namespace MainQueue

RepeatingTimer::RepeatingTimer(QObject *context)
    : QObject(context)
{
}

RepeatingTimer::~RepeatingTimer()
{
    stop();
}

void RepeatingTimer::start(double intervalSeconds, std::function<void()> fn)
{
    stop();
    // At least 1 ms: a zero interval would make advanceTo run the same timer forever.
    m_intervalMs = std::max<qint64>(1, qint64(intervalSeconds * 1000.0 + 0.5));
    m_fn = std::move(fn);
    auto &s = ClockScheduler::instance();
    if (s.manual) {
        // The timer is its own context, so once it is destroyed its entry is dropped.
        m_manualId = s.add(s.now + m_intervalMs, this, {}, this);
        return;
    }
    // The QTimer is created once, as a child of this object, and reused by later starts.
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &RepeatingTimer::fire);
    }
    m_timer->start(int(m_intervalMs));
}

void RepeatingTimer::stop()
{
    if (m_timer)
        m_timer->stop();
    if (m_manualId) {
        ClockScheduler::instance().remove(m_manualId);
        m_manualId = 0;
    }
    m_fn = nullptr;
}

bool RepeatingTimer::isActive() const
{
    return (m_timer && m_timer->isActive()) || m_manualId != 0;
}

void RepeatingTimer::fire()
{
    if (!m_fn)
        return;
    auto &s = ClockScheduler::instance();
    // Only when no QTimer was ever created. The next entry is added before the callback runs, so a
    // stop() inside the callback can remove it through m_manualId.
    if (s.manual && !m_timer)
        m_manualId = s.add(s.now + m_intervalMs, this, {}, this);
    auto fn = m_fn; // the callback may stop or restart the timer
    fn();
}
