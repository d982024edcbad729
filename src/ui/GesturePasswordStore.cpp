/*
 * Holds the installed store in a file-level pointer. The async questions get defaults that ignore
 * the context and answer synchronously, before returning.
 */
#include "GesturePasswordStore.h"

#include "core/NvAppUserProfile.h"

namespace {
GesturePasswordStore *g_store = nullptr;
}

GesturePasswordStore *GesturePasswordStore::shared()
{
    return g_store;
}

void GesturePasswordStore::setShared(GesturePasswordStore *store)
{
    g_store = store;
}

void GesturePasswordStore::isFirstInputAsync(const QString &pattern, QObject *, Answer done)
{
    done(isFirstInput(pattern));
}

void GesturePasswordStore::isSecondInputRightAsync(const QString &pattern, QObject *, Answer done)
{
    done(isSecondInputRight(pattern));
}

void GesturePasswordStore::valideInputStrAsync(const QString &pattern, QObject *, Answer done)
{
    done(valideInputStr(pattern));
}

QString GesturePasswordStore::touchIdKey()
{
    // The key is "touchId" followed by the user id, so a user id of 42 gives "touchId42" and each
    // user keeps a separate flag.
    return QStringLiteral("touchId") + NvAppUserProfile::sharedInstance().userId();
}
