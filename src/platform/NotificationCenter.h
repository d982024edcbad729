#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <vector>

struct Notification {
    QString name;
    QVariant object;      // what the poster passes as the notification's object (a text, a number...)
    QVariantMap userInfo;
};

// The app's default notification centre. Observers are called synchronously,
// on the posting (main) thread, in the order they registered. An observer is a
// QObject: when it is destroyed its registrations go with it.
class NotificationCenter
{
public:
    using Handler = std::function<void(const Notification &)>;

    static NotificationCenter &defaultCenter();

    void addObserver(QObject *observer, const QString &name, Handler handler);
    void removeObserver(QObject *observer);
    void removeObserver(QObject *observer, const QString &name);
    void post(const QString &name, const QVariant &object = {}, const QVariantMap &userInfo = {});

    int observerCount(const QString &name) const;
    // The latest posts since the last clear (a few dozen at most), oldest
    // first; tests read it.
    const QList<Notification> &postedLog() const { return m_log; }
    void clearPostedLog() { m_log.clear(); }
    // Forgets every observer and the log (a fresh start for tests).
    void reset();

private:
    struct Entry {
        quint64 id;
        QPointer<QObject> observer;
        QString name;
        Handler handler;
    };
    std::vector<Entry> m_entries;
    QList<Notification> m_log;
    quint64 m_nextId = 1;
};
