/*
 * Wraps the three account-service calls of the forgotten-login-password flow and turns each answer
 * into a success flag for the caller's callback. The step-1 code check also extracts the session
 * id, which the step-2 reset must carry in sessionId together with phone_or_email.
 */
#include "ForgetPasswordViewModel.h"

#include "api/P2PAccountService.h"

QString ForgetPasswordViewModel::getCodeMessage(const QString &phone)
{
    return phone.isEmpty() ? QStringLiteral("手机密码不能为空") : QString();
}

void ForgetPasswordViewModel::getResetPwdCode(const QString &phone, std::function<void(bool ok)> done)
{
    P2PAccountService::getResetPwdCodeWithPhone(
        phone, [done](const std::optional<QJsonObject> &, const NvAppError &error) { done(error.isSuccess()); });
}

void ForgetPasswordViewModel::checkResetPwdCode(const QString &code, const QString &phone,
                                                std::function<void(bool ok, const QString &sessionId)> done)
{
    P2PAccountService::checkResetPwdWithCode(
        code, phone, [done](const std::optional<QJsonObject> &data, const NvAppError &error) {
            // A missing answer body or a missing key gives an empty session id, so ok can be true
            // while the id is empty.
            const QString sessionId = data ? data->value(QStringLiteral("sessionId")).toVariant().toString() : QString();
            done(error.isSuccess(), sessionId);
        });
}

void ResetPasswordViewModel::resetPassword(const QString &password, std::function<void(bool ok)> done) const
{
    P2PAccountService::resetPwdWithNewPwd(password, sessionId, phone_or_email,
                                          [done](const std::optional<QJsonObject> &, const NvAppError &error) {
                                              done(error.isSuccess());
                                          });
}
