#include "api/FacadeSupport.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace Facade {

void completeWithoutSending(std::function<void(const NvAppError &)> complete)
{
    // Later, never inside the caller's own call, like every answer; shown like
    // every other failure, since callers only restore their controls.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [complete = std::move(complete)] {
            const NvAppError error = NvAppError::withCode(kMissingArgument, QString::fromUtf8(kMissingArgumentMessage));
            NvAppError::showErrorMessage(error);
            complete(error);
        },
        Qt::QueuedConnection);
}

} // namespace Facade
