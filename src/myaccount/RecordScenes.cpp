#include "MyAccountScenes.h"

void registerRecordScenes()
{
}
