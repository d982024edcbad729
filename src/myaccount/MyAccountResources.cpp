/*
 * Registers the module's Qt resources once and builds paths under ":/myaccount/".
 */
#include "MyAccountResources.h"

static void initMyAccountQrc()
{
    // A function-local static makes Q_INIT_RESOURCE run once, even across threads.
    static const bool done = [] {
        Q_INIT_RESOURCE(myaccount);
        return true;
    }();
    Q_UNUSED(done);
}

namespace MyAccountResources {

void init() { initMyAccountQrc(); }

QString path(const QString &fileName)
{
    // Calling init here means callers of path need no prior setup.
    init();
    return QStringLiteral(":/myaccount/") + fileName;
}

} // namespace MyAccountResources
