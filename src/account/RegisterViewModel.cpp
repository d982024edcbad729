/*
 * Wraps the registration account-service calls, reducing each reply to an ok flag, and passes the
 * checked number and code on to step 2 through the scene context.
 */
#include "RegisterViewModel.h"

#include "api/P2PAccountService.h"
#include "core/NvSceneContext.h"

QString RegisterViewModel::getCodeMessage(const QString &phone)
{
    // Any number of 10 characters or fewer is refused: an 11-digit number gives an empty result, a
    // 10-digit one gives the format message.
    return phone.length() <= 10 ? QStringLiteral("手机格式不正确") : QString();
}

void RegisterViewModel::getRegisterCode(const QString &phone, std::function<void(bool ok)> done)
{
    P2PAccountService::getRegisterCodeWithPhone(
        phone, [done](const std::optional<QJsonObject> &, const NvAppError &error) { done(error.isSuccess()); });
}

void RegisterViewModel::checkRegisterCode(const QString &phone, const QString &code, std::function<void(bool ok)> done)
{
    P2PAccountService::checkRegisterCodeWithPhone(
        phone, code, [done](const std::optional<QJsonObject> &, const NvAppError &error) { done(error.isSuccess()); });
}

void RegisterViewModel::saveForNextStep(const QString &phone, const QString &code)
{
    auto context = NvSceneContext::contextWithId(kContextId);
    context->setObject(QVariantMap{{QStringLiteral("phone"), phone}, {QStringLiteral("code"), code}}, kContextKey);
}
