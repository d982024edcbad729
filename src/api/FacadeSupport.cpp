#include "api/FacadeSupport.h"

#include "platform/Hud.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace Facade {

void noteUnmappedData(const QString &path, int mapping)
{
    if (mapping == NvJson::ModelRejected)
        qWarning("Facade: %s: an amount, rate or time out of range; the data are dropped", qPrintable(path));
}

void completeWithoutSending(std::function<void(const NvAppError &)> complete)
{
    // Later, never inside the caller's own call, like every answer. Nothing is
    // shown: no server said anything, and the caller knows best whether the
    // user should hear of it (a background token refresh should not).
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [complete = std::move(complete)] {
            const NvAppError error = NvAppError::withCode(kMissingArgument, QString::fromUtf8(kMissingArgumentMessage));
            // A spinner put up for this call would otherwise wait for an
            // answer that never comes (callers leave failures to the HUD).
            if (Hud::current().kind == Hud::Kind::Spinner)
                Hud::hide();
            complete(error);
        },
        Qt::QueuedConnection);
}

} // namespace Facade
