#pragma once

#include "AccessFieldRules.h"

#include <QString>

#include <functional>

// The forgotten login password, step 1: the registered number and the SMS
// code; an accepted code answers the one-time session id of the reset.
class ForgetPasswordViewModel : public PhoneCodeFilter
{
public:
    // "手机密码不能为空" for an empty number, else empty.
    static QString getCodeMessage(const QString &phone);

    static void getResetPwdCode(const QString &phone, std::function<void(bool ok)> done);
    // ok with the answer's "sessionId".
    static void checkResetPwdCode(const QString &code, const QString &phone,
                                  std::function<void(bool ok, const QString &sessionId)> done);
};

// The forgotten login password, step 2: the new password, sent once with
// the session id of step 1.
class ResetPasswordViewModel : public NewPasswordFilter
{
public:
    QString phone_or_email;
    QString sessionId;

    static QString successMessage() { return QStringLiteral("密码重置成功!"); }
    void resetPassword(const QString &password, std::function<void(bool ok)> done) const;
};
