#include "InvestScenes.h"

void registerProductDetailScenes()
{
}
