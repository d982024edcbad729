#pragma once

#include <QString>

#include <functional>

// What the pay-password forms decide without widgets: the shared input
// filter, the order of their field messages and their server calls. The
// facade Base64-encodes every password (and the ID-card tail) it sends.
namespace PayPasswordInput {

inline constexpr int kMaxLength = 16;       // every pay-password field
inline constexpr int kIdCardTailLength = 6; // the last characters of the ID card number

// A lone typed space is refused, so is a result longer than maxLength.
bool accepts(const QString &proposed, const QString &replacement, int maxLength = kMaxLength);
// 8 to 16 characters with a Latin letter and a digit.
bool isPasswordValid(const QString &password);

} // namespace PayPasswordInput

// The forgotten pay password: ID-card tail, SMS code, new password twice.
class ForgetPayPwdViewModel
{
public:
    static constexpr int kCountDownSeconds = 60;
    static QString tickTitle(int secondsLeft) { return QStringLiteral("剩余%1秒").arg(secondsLeft); }
    static QString endTitle() { return QStringLiteral("重新获取"); }
    static QString sentMessage() { return QStringLiteral("发送成功"); }
    static QString successMessage() { return QStringLiteral("重置成功"); }

    // "您绑定的手机号:" with the masked number, "--" while none is known.
    static QString phoneText(const QString &hidePhone);

    // The first problem of the form as its message, or an empty text.
    static QString validate(const QString &idCard, const QString &code, const QString &password,
                            const QString &again);

    // ok with the masked mobile number of the security state.
    static void getSecurityInfo(std::function<void(bool ok, const QString &hidePhone)> done);
    static void getResetPaypwdCode(std::function<void(bool ok)> done);
    // Sends the repetition as the new password (validate() made them equal).
    static void resetPaypwd(const QString &idCard, const QString &code, const QString &again,
                            std::function<void(bool ok)> done);
};

// The first pay password, typed twice.
class SetPayPasswordViewModel
{
public:
    static bool buttonActive(const QString &first, const QString &second);
    static QString validate(const QString &first, const QString &second);
    // ok with the server's message.
    static void setPayPassword(const QString &second, std::function<void(bool ok, const QString &message)> done);
};

// Changing the pay password: the current one, the new one twice.
class ResetPayWordViewModel
{
public:
    static bool buttonActive(const QString &oldPassword, const QString &newPassword, const QString &again);
    static QString validate(const QString &oldPassword, const QString &newPassword, const QString &again);
    // ok with the server's message.
    static void modifyPaypwd(const QString &newPassword, const QString &oldPassword,
                             std::function<void(bool ok, const QString &message)> done);
};
