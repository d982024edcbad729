/*
 * Decides whether an edit to the phone, SMS code or new password field may go through, and for
 * each allowed edit recomputes which buttons are enabled. The checks go through
 * Validation::validationType with a rule selector. The caller applies an edit only when a
 * should-change method returns true, then reads the enabled flags. startCountDown drives the
 * get-code button's timer and titles.
 */
#include "AccessFieldRules.h"

#include "core/NSString_Validation.h"
#include "ui/NVCountDownButton.h"

#include <QPointer>

namespace {
// Rule selectors passed to Validation::validationType, one per field kind.
constexpr int kMobileRule = 0;
constexpr int kPasswordRule = 6;
constexpr int kCodeRule = 9;
} // namespace

bool PhoneCodeFilter::isPhoneValid(const QString &phone) { return Validation::validationType(phone, kMobileRule); }
bool PhoneCodeFilter::isCodeValid(const QString &code) { return Validation::validationType(code, kCodeRule); }

bool PhoneCodeFilter::shouldChangePhone(const QString &proposed, const QString &code, bool countingDown)
{
    // An over-long edit is refused before any flag changes, so the buttons keep their state.
    if (proposed.length() > kPhoneMaxLength)
        return false;
    if (isPhoneValid(proposed)) {
        // During a count-down a valid number leaves the get-code flag as it was rather than
        // setting it.
        if (!countingDown)
            m_getCodeEnabled = true;
        m_nextEnabled = isCodeValid(code);
    } else {
        m_getCodeEnabled = false;
        m_nextEnabled = false;
    }
    return true;
}

bool PhoneCodeFilter::shouldChangeCode(const QString &proposed, const QString &phone)
{
    if (proposed.length() > kCodeMaxLength)
        return false;
    m_nextEnabled = isCodeValid(proposed) && isPhoneValid(phone);
    return true;
}

QString PhoneCodeFilter::tickTitle(int secondsLeft) { return QStringLiteral("剩余%1秒").arg(secondsLeft); }

void PhoneCodeFilter::startCountDown(NVCountDownButton *button, QObject *owner, std::function<void()> ended)
{
    button->startCountDownWithSecond(kCountDownSeconds);
    button->countDownChanging([](NVCountDownButton *, int second) { return tickTitle(second); });
    // The guard goes null once owner is destroyed, so ended is skipped then, while the button
    // still gets its end title.
    QPointer<QObject> guard(owner);
    button->countDownFinished([guard, ended = std::move(ended)](NVCountDownButton *, int) {
        if (guard && ended)
            ended();
        return endTitle();
    });
}

bool NewPasswordFilter::isPasswordValid(const QString &password)
{
    return Validation::validationType(password, kPasswordRule);
}

bool NewPasswordFilter::shouldChange(const QString &proposed, const QString &replacement)
{
    // Only a replacement that is exactly one space is refused; pasted text that contains spaces
    // passes this check.
    if (replacement == QLatin1String(" "))
        return false;
    if (proposed.length() > kMaxLength)
        return false;
    m_enabled = isPasswordValid(proposed);
    return true;
}
