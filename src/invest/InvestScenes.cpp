/*
 * Registers every group of investing screens in one call.
 */
#include "InvestScenes.h"

void registerInvestScenes()
{
    registerProductListScenes();
    registerProductDetailScenes();
    registerPurchaseScenes();
    registerTransferScenes();
}
