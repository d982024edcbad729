#include "InvestScenes.h"

void registerTransferScenes()
{
}
