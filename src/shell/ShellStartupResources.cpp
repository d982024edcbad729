/*
 * Registers the shellstartup Qt resource bundle exactly once, however often it is called.
 */
#include "ShellStartupResources.h"

#include <QtGlobal>

static void initQrc()
{
    Q_INIT_RESOURCE(shellstartup);
}

void initShellStartupResources()
{
    static const bool done = [] {
        initQrc();
        return true;
    }();
    Q_UNUSED(done);
}
