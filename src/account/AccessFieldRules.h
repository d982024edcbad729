#pragma once

#include <QString>

#include <functional>

class NVCountDownButton;
class QObject;

// The input filters of the registration and password-recovery forms.

// A mobile number and an SMS code, with a get-code and a next button.
class PhoneCodeFilter
{
public:
    static constexpr int kPhoneMaxLength = 11;
    static constexpr int kCodeMaxLength = 6;

    static bool isPhoneValid(const QString &phone); // eleven digits, 1 then 3/4/5/7/8
    static bool isCodeValid(const QString &code);   // six digits

    // Whether the edit is allowed; an allowed edit updates the buttons.
    // While the get-code button counts down a valid number does not enable
    // it (a second request would start a second count-down on top).
    bool shouldChangePhone(const QString &proposed, const QString &code, bool countingDown);
    bool shouldChangeCode(const QString &proposed, const QString &phone);

    bool getCodeEnabled() const { return m_getCodeEnabled; }
    void setGetCodeEnabled(bool enabled) { m_getCodeEnabled = enabled; }
    bool nextEnabled() const { return m_nextEnabled; }
    void setNextEnabled(bool enabled) { m_nextEnabled = enabled; }

    // The titles of the get-code button while counting down and at the end.
    static QString tickTitle(int secondsLeft);
    static QString endTitle() { return QStringLiteral("重新获取"); }
    static constexpr int kCountDownSeconds = 60;
    // Runs the button's count-down with these titles; `ended` runs when it
    // is over, unless `owner` has gone by then.
    static void startCountDown(NVCountDownButton *button, QObject *owner, std::function<void()> ended);

private:
    bool m_getCodeEnabled = false;
    bool m_nextEnabled = false;
};

// A new login password: 8 to 16 characters with a letter and a digit.
class NewPasswordFilter
{
public:
    static constexpr int kMaxLength = 16;
    static bool isPasswordValid(const QString &password);

    // A lone typed space and anything over 16 characters are refused; an
    // allowed edit updates buttonEnabled().
    bool shouldChange(const QString &proposed, const QString &replacement);
    bool buttonEnabled() const { return m_enabled; }
    void setButtonEnabled(bool enabled) { m_enabled = enabled; }

private:
    bool m_enabled = false;
};
