/*
 * Builds the screen-facing error from a facade's answer or service error. Mapper codes 1 to 5
 * become -1, any other service error becomes -2, and otherwise the server's own code and text are
 * taken. Every construction through the constructor ends in showErrorMessage, while withCode
 * builds an error with no side effects.
 */
#include "NvAppError.h"

#include "platform/Hud.h"
#include "platform/NotificationCenter.h"

// With neither argument the code is 0 and the message a null text. Since 0 is not Success, the HUD
// still shows an error, with an empty message.
NvAppError::NvAppError(const std::optional<NvAppServiceResult> &result, const std::optional<NvServiceError> &error)
{
    if (error) {
        // Only the mapper's codes mean "the answer arrived but is unusable";
        // transport errors never use 1 to 5.
        if (error->code >= 1 && error->code <= 5) {
            m_errCode = MappingFailed;
            m_errMessage = QStringLiteral("数据转换错误");
        } else {
            m_errCode = NetworkFailed;
            m_errMessage = QStringLiteral("网络错误");
        }
    } else {
        const qint64 code = result ? result->resCode : 0;
        // The notification is posted before the HUD shows anything: resCode 532 posts
        // TokenInvalid, then resMsg is shown as an error.
        filterErrorCode(code);
        m_errCode = code;
        m_errMessage = result ? result->resMsg : QString();
    }
    showErrorMessage(*this);
}

NvAppError NvAppError::withCode(qint64 code, const QString &message)
{
    // Uses the private default constructor, so neither filterErrorCode nor showErrorMessage runs
    // for these.
    NvAppError e;
    e.m_errCode = code;
    e.m_errMessage = message;
    return e;
}

void NvAppError::filterErrorCode(qint64 code)
{
    if (code == 259 || code == 260 || code == 532)
        NotificationCenter::defaultCenter().post(QStringLiteral("TokenInvalid"));
    else if (code == 545)
        NotificationCenter::defaultCenter().post(QStringLiteral("FrozenModuleNotice"));
}

void NvAppError::showErrorMessage(const NvAppError &error)
{
    if (error.errCode() != Success)
        Hud::showError(error.errMessage());
}
