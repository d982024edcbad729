#pragma once

#include "NvAppServiceResult.h"
#include "NvServiceError.h"

#include <QString>

#include <optional>

// The outcome of an API call as the screens see it: 1 is success, -1 an answer
// that does not map onto the envelope, -2 a transport failure, anything else the
// server's own code. Building one from an answer shows a failure in the HUD and
// posts "TokenInvalid" / "FrozenModuleNotice" for the codes that mean so.
class NvAppError
{
public:
    static constexpr qint64 Success = 1;
    static constexpr qint64 MappingFailed = -1;
    static constexpr qint64 NetworkFailed = -2;

    // initWithServiceResult:Error: — the facades' one way to build the error.
    NvAppError(const std::optional<NvAppServiceResult> &result, const std::optional<NvServiceError> &error);
    // initWithErrorCode:AndErrorMessage: — exactly this code and text; shows and posts nothing.
    static NvAppError withCode(qint64 code, const QString &message);

    qint64 errCode() const { return m_errCode; }
    QString errMessage() const { return m_errMessage; }
    bool isSuccess() const { return m_errCode == Success; }

    // Posts "TokenInvalid" for 259, 260 and 532 and "FrozenModuleNotice" for 545.
    static void filterErrorCode(qint64 code);
    // Shows the error's message in the HUD's error style unless it is a success.
    static void showErrorMessage(const NvAppError &error);

private:
    NvAppError() = default;
    qint64 m_errCode = 0;
    QString m_errMessage;
};
