/*
 * Holds observer entries in registration order and a log of the latest posts. post() records the
 * notification, then calls each matching handler whose observer still exists. Entries of destroyed
 * observers are skipped, and either removeObserver call purges them.
 */
#include "NotificationCenter.h"

#include <algorithm>

namespace {
// The log keeps the latest posts only: a long-running app posts many.
constexpr qsizetype kLogLimit = 64;
} // namespace

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(QObject *observer, const QString &name, Handler handler)
{
    if (!observer || !handler)
        return;
    m_entries.push_back({m_nextId++, observer, name, std::move(handler)});
}

void NotificationCenter::removeObserver(QObject *observer)
{
    std::erase_if(m_entries, [observer](const Entry &e) { return e.observer == observer || e.observer.isNull(); });
}

void NotificationCenter::removeObserver(QObject *observer, const QString &name)
{
    std::erase_if(m_entries, [&](const Entry &e) { return (e.observer == observer && e.name == name) || e.observer.isNull(); });
}

void NotificationCenter::post(const QString &name, const QVariant &object, const QVariantMap &userInfo)
{
    const Notification n{name, object, userInfo};
    m_log.append(n);
    if (m_log.size() > kLogLimit)
        m_log.removeFirst();
    // Handlers may add or remove observers: walk a snapshot of ids.
    std::vector<quint64> ids;
    for (const auto &e : m_entries)
        if (e.name == name)
            ids.push_back(e.id);
    // Each id is looked up again. A handler removed by an earlier handler is not called, and one
    // added during this post waits for the next post.
    for (quint64 id : ids) {
        auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry &e) { return e.id == id; });
        if (it == m_entries.end() || it->observer.isNull())
            continue;
        // The handler is copied before the call: if it removes its own entry, erasing from the
        // vector would destroy the function while it runs.
        Handler h = it->handler;
        h(n);
    }
}

int NotificationCenter::observerCount(const QString &name) const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [&](const Entry &e) { return e.name == name && !e.observer.isNull(); }));
}

void NotificationCenter::reset()
{
    m_entries.clear();
    m_log.clear();
}
