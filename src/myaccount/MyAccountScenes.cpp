#include "MyAccountScenes.h"

// Registers home screens, then record screens.
void registerMyAccountScenes()
{
    registerAccountHomeScenes();
    registerRecordScenes();
}
