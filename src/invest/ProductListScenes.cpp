#include "InvestScenes.h"

void registerProductListScenes()
{
}
