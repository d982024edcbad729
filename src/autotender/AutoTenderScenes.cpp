#include "AutoTenderScenes.h"

void registerAutoTenderScenes()
{
}
