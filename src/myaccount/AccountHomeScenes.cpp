#include "MyAccountScenes.h"

void registerAccountHomeScenes()
{
}
