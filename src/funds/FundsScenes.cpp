#include "FundsScenes.h"

void registerFundsScenes()
{
}
