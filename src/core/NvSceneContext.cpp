/*
 * Keeps a registry of scene contexts in one shared manager. contextWithId looks the id up and
 * creates and registers a context only when none is found, while findContextWithId only looks up.
 * Values live in each context's own map, so close() removes just the registry entry and anyone
 * still holding the pointer can keep reading.
 */
#include "NvSceneContext.h"

#include "NSDictionary_ValueAccess.h"


std::shared_ptr<NvSceneContext> NvSceneContext::contextWithId(const QString &contextId)
{
    auto &manager = NvSceneContextManager::sharedInstance();
    // A second opener with the same id gets the same object, so both fill one dictionary.
    if (auto existing = manager.contextWithId(contextId))
        return existing;
    auto context = std::make_shared<NvSceneContext>(contextId);
    // Registering is what lets findContextWithId see it; an unregistered context would make the
    // reader get null.
    manager.setContext(context, contextId);
    return context;
}

std::shared_ptr<NvSceneContext> NvSceneContext::findContextWithId(const QString &contextId)
{
    return NvSceneContextManager::sharedInstance().contextWithId(contextId);
}

QVariant NvSceneContext::objectForKey(const QString &key) const { return m_dataSet.value(key); }

QString NvSceneContext::stringForKey(const QString &key) const { return ValueAccess::stringValueForKey(m_dataSet, key); }
qint64 NvSceneContext::integerForKey(const QString &key) const { return ValueAccess::integerValueForKey(m_dataSet, key); }
float NvSceneContext::floatForKey(const QString &key) const { return ValueAccess::floatValueForKey(m_dataSet, key); }
bool NvSceneContext::booleanForKey(const QString &key) const { return ValueAccess::booleanValueForKey(m_dataSet, key); }

void NvSceneContext::setObject(const QVariant &value, const QString &key)
{
    // An invalid QVariant, such as a default-constructed one, erases the key, so objectForKey
    // returns an invalid value for it again.
    if (!value.isValid())
        m_dataSet.remove(key);
    else
        m_dataSet.insert(key, value);
}

void NvSceneContext::close() { NvSceneContextManager::sharedInstance().removeContextWithId(m_contextId); }

NvSceneContextManager &NvSceneContextManager::sharedInstance()
{
    // Created on first use and never deleted, so the registry and the contexts it holds are not
    // destroyed at exit.
    static NvSceneContextManager *manager = new NvSceneContextManager; // lives for the process
    return *manager;
}

std::shared_ptr<NvSceneContext> NvSceneContextManager::contextWithId(const QString &contextId) const
{
    return m_allContexts.value(contextId);
}

void NvSceneContextManager::setContext(const std::shared_ptr<NvSceneContext> &context, const QString &contextId)
{
    // A null pointer is ignored rather than stored, so a lookup never finds a registered null; a
    // second context under the same id replaces the first.
    if (!context)
        return;
    m_allContexts.insert(contextId, context);
}

void NvSceneContextManager::removeContextWithId(const QString &contextId) { m_allContexts.remove(contextId); }
