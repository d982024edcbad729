#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

// A named, process-wide dictionary through which one screen hands values to
// the next: the opener takes (or creates) the context of an agreed id and
// fills it, the opened screen finds it while loading, reads and closes it.
// Whoever still holds a closed context can keep reading it.
class NvSceneContext
{
public:
    NvSceneContext() = default;
    explicit NvSceneContext(const QString &contextId) : m_contextId(contextId) {}

    // The opener's call: the registered context, or a new registered one.
    static std::shared_ptr<NvSceneContext> contextWithId(const QString &contextId);
    // The reader's call: the registered context or null; never creates one.
    static std::shared_ptr<NvSceneContext> findContextWithId(const QString &contextId);

    QVariant objectForKey(const QString &key) const;
    QString stringForKey(const QString &key) const;  // "" when missing
    qint64 integerForKey(const QString &key) const;  // 0 when missing
    float floatForKey(const QString &key) const;     // 0 when missing
    bool booleanForKey(const QString &key) const;    // false when missing
    bool boolForKey(const QString &key) const { return booleanForKey(key); }

    // Storing an invalid value removes the key.
    void setObject(const QVariant &value, const QString &key);
    void setString(const QString &value, const QString &key) { setObject(value, key); }
    void setInteger(qint64 value, const QString &key) { setObject(value, key); }
    void setFloat(float value, const QString &key) { setObject(value, key); }
    void setBoolean(bool value, const QString &key) { setObject(value, key); }
    void setBool(bool value, const QString &key) { setObject(value, key); }

    // Removes the registration under contextId(); the values stay readable here.
    void close();

    QString contextId() const { return m_contextId; }
    void setContextId(const QString &contextId) { m_contextId = contextId; }
    const QVariantMap &dataSet() const { return m_dataSet; }

private:
    QVariantMap m_dataSet;
    QString m_contextId;
};

// The registry of contexts by id.
class NvSceneContextManager
{
public:
    static NvSceneContextManager &sharedInstance();

    std::shared_ptr<NvSceneContext> contextWithId(const QString &contextId) const;
    void setContext(const std::shared_ptr<NvSceneContext> &context, const QString &contextId);
    void removeContextWithId(const QString &contextId);
    int count() const { return int(m_allContexts.size()); }
    // Forgets every context (a fresh start for tests).
    void reset() { m_allContexts.clear(); }

private:
    NvSceneContextManager() = default;
    QMap<QString, std::shared_ptr<NvSceneContext>> m_allContexts;
};
