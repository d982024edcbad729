#include "api/FacadeSupport.h"

#include "platform/Hud.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace Facade {

NvAppError answerError(const std::optional<NvAppServiceResult> &envelope,
                       const std::optional<NvServiceError> &transport, int mapping)
{
    // A server that reported a failure is heard as it is; only an answer that
    // claims success is judged by its numbers.
    if (mapping == NvJson::ModelRejected && !transport && envelope && envelope->resCode == NvAppError::Success) {
        qWarning("Facade: the answer holds an amount, rate or time out of range; taken as malformed");
        return NvAppError(std::nullopt, NvServiceError::mapping(NvJson::ModelRejected));
    }
    return NvAppError(envelope, transport);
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
