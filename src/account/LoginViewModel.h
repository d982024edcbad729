#pragma once

#include <QString>

#include <functional>

// What the login screen decides, without widgets: the input filter, when the
// login button may be tapped, the checks before sending, and the login itself.
class LoginViewModel
{
public:
    static constexpr int kMaxLength = 16;

    enum class Field { Account, Password };
    enum class Outcome {
        Failed,     // the server or the network refused; the error is shown
        Saved,      // logged on and stored: "LoginScuess" is posted
        SaveFailed, // the answer could not be stored; the user stays logged out
    };

    // Letters, digits and CJK ideographs only, at least one.
    static bool isAccountValid(const QString &account);

    // Whether the edit of `field` to `proposed` is allowed (otherText: the
    // other field's text). An allowed edit updates loginEnabled().
    bool shouldChange(Field field, const QString &proposed, const QString &otherText);
    bool loginEnabled() const { return m_loginEnabled; }
    void setLoginEnabled(bool enabled) { m_loginEnabled = enabled; }

    // The message that stops a login before it is sent, or an empty text.
    static QString validationMessage(const QString &account, const QString &password);

    // Sends the login (the password Base64-encoded) and, on success, stores
    // the answer in the profile and posts "LoginScuess".
    static void login(const QString &account, const QString &password, std::function<void(Outcome)> done);

private:
    bool m_loginEnabled = false;
};
