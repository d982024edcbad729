#include "GesturePasswordStore.h"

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
