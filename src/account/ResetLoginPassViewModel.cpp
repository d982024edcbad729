/*
 * Implements the login-password form's rules as static functions plus one server call.
 * shouldChange gates each edit, buttonActive and validationMessage judge the three texts, and
 * resetOldPassword forwards to UserService.
 */
#include "ResetLoginPassViewModel.h"

#include "api/UserService.h"
#include "core/NvAppError.h"

bool ResetLoginPassViewModel::shouldChange(const QString &proposed, const QString &replacement)
{
    // Only a replacement that is exactly one space is refused; a paste that contains spaces passes
    // this check.
    if (replacement == QLatin1String(" "))
        return false;
    // proposed is the text after the edit. With kMaxLength at 16, a 16-character result passes and
    // a 17-character one fails.
    return proposed.size() <= kMaxLength;
}

bool ResetLoginPassViewModel::buttonActive(const QString &oldPassword, const QString &newPassword,
                                           const QString &repeated)
{
    return !oldPassword.isEmpty() && !newPassword.isEmpty() && !repeated.isEmpty();
}

QString ResetLoginPassViewModel::validationMessage(const QString &oldPassword, const QString &newPassword,
                                                   const QString &repeated)
{
    if (oldPassword.isEmpty())
        return QStringLiteral("请填写旧登录密码");
    if (newPassword.isEmpty())
        return QStringLiteral("请填写新登录密码");
    // An empty repetition with a filled new password ends here, with the mismatch message.
    if (newPassword != repeated)
        return QStringLiteral("两次密码输入不一致");
    return {};
}

void ResetLoginPassViewModel::resetOldPassword(const QString &oldPassword, const QString &newPassword,
                                               std::function<void(bool ok, const QString &message)> done)
{
    // done is moved into the callback, and an empty done is simply not called.
    UserService::resetOldPassword(oldPassword, newPassword, [done = std::move(done)](const NvAppError &error) {
        if (done)
            done(error.isSuccess(), error.errMessage());
    });
}
