#include "InvestScenes.h"

void registerPurchaseScenes()
{
}
