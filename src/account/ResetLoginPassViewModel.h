#pragma once

#include <QString>

#include <functional>

// The "修改登录密码" form of a logged-on user: current password, new password
// and its repetition. The server judges the new password's strength.
class ResetLoginPassViewModel
{
public:
    static constexpr int kMaxLength = 16;
    // The delay before the submit button follows an accepted edit.
    static constexpr double kButtonUpdateDelay = 0.01;

    // A lone typed space and results longer than 16 characters are refused.
    static bool shouldChange(const QString &proposed, const QString &replacement);
    // The submit button is active only while all three fields hold text.
    static bool buttonActive(const QString &oldPassword, const QString &newPassword, const QString &repeated);
    // The first problem of the form, in the order the user is told, or "".
    static QString validationMessage(const QString &oldPassword, const QString &newPassword, const QString &repeated);

    static QString title() { return QStringLiteral("修改登录密码"); }
    static QString busyStatus() { return QStringLiteral("处理中"); }

    // Sends the change; ok with the server's message. The error object has
    // already shown a failure.
    static void resetOldPassword(const QString &oldPassword, const QString &newPassword,
                                 std::function<void(bool ok, const QString &message)> done);
};
