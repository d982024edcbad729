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

QString GesturePasswordStore::touchIdKey()
{
    return QStringLiteral("touchId") + NvAppUserProfile::sharedInstance().userId();
}
