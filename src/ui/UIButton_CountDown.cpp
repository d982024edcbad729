/*
 * Runs a count-down on any button, keeping every value as a dynamic property on the button and the
 * timer as a named child of it, so a second start reuses the same timer and everything is
 * destroyed with the button. startCountDown saves the normal title and the seconds, then a
 * repeating timer with a 1.0 interval calls countdownTimer. Each tick lowers the stored count and
 * writes the disabled title. When the count reaches zero or less, the tick stops the timer and
 * applies the stored enable flag and the end title or start title.
 */
#include "ui/UIButton_CountDown.h"

#include "platform/Button.h"
#include "platform/MainQueue.h"

#include <QRegularExpression>
#include <QVariant>

namespace {

const char kStartTitle[] = "nvCountDownStartTitle";
const char kRemaining[] = "nvCountDownRemaining";
const char kEnable[] = "nvCountDownEnable";
const char kEndTitle[] = "nvCountDownEndTitle";
const char kFormat[] = "nvCountDownFormat";
const char kTimerName[] = "nvCountDownTimer";

RepeatingTimer *timerOf(Button *button)
{
    // Only direct children with this object name are searched, so a timer belonging to another
    // widget inside the button is never taken for this one.
    return button->findChild<RepeatingTimer *>(QLatin1String(kTimerName), Qt::FindDirectChildrenOnly);
}

// The number goes in where the format's integer placeholder is; the format is
// never handed to printf, so a stray "%" cannot misread arguments.
QString fillFormat(const QString &format, long value)
{
    // Only the first placeholder is replaced, so "%ld秒后重试" with 59 gives "59秒后重试". "%lld" is
    // matched whole because the two-letter "ld" alternative fails on its second "l".
    static const QRegularExpression placeholder(QStringLiteral("%(ld|zd|lld|d|@)"));
    QString text = format;
    const QRegularExpressionMatch match = placeholder.match(text);
    if (match.hasMatch())
        text.replace(match.capturedStart(), match.capturedLength(), QString::number(value));
    return text;
}

} // namespace

namespace CountDown {

void startCountDown(Button *button, double seconds)
{
    if (!button)
        return;
    button->setProperty(kStartTitle, button->title(Button::Normal));
    button->setProperty(kRemaining, seconds);
    RepeatingTimer *timer = timerOf(button);
    if (!timer) {
        timer = new RepeatingTimer(button);
        timer->setObjectName(QLatin1String(kTimerName));
    }
    // The disabled title stays blank until the first tick writes the count, one timer interval
    // later.
    button->setTitle(QString(), Button::Disabled);
    timer->start(1.0, [button] { countdownTimer(button); });
}

void setFormatString(Button *button, const QString &format)
{
    if (button)
        button->setProperty(kFormat, format);
}

void setEndCountDownTitle(Button *button, const QString &title)
{
    if (button)
        button->setProperty(kEndTitle, title);
}

void setButtonEnable(Button *button, bool enable)
{
    if (!button)
        return;
    // While a count is running (stored count non-zero) the flag is only stored; the final tick
    // applies it.
    if (button->property(kRemaining).toDouble() == 0.0)
        button->setEnabled(enable);
    button->setProperty(kEnable, enable);
}

void countdownTimer(Button *button)
{
    if (!button)
        return;
    // A start at 3 stores 2 and then 1, each tick showing the number, and the third tick reaches 0
    // and ends the count. A start at 60 therefore shows 59 first.
    const double remaining = button->property(kRemaining).toDouble() - 1.0;
    // Ends at zero or below, so a fractional start cannot tick on for ever.
    if (remaining > 0.0) {
        const QVariant format = button->property(kFormat);
        const QString pattern = format.isValid() ? format.toString() : QStringLiteral("%ld秒后重试");
        // Converting to long truncates, so 2.5 seconds left shows as "2".
        button->setTitle(fillFormat(pattern, long(remaining)), Button::Disabled);
    } else {
        if (RepeatingTimer *timer = timerOf(button))
            timer->stop();
        // If setButtonEnable was never called, the property is invalid and toBool() gives false,
        // so the button ends disabled.
        button->setEnabled(button->property(kEnable).toBool());
        const QVariant endTitle = button->property(kEndTitle);
        if (endTitle.isValid()) {
            // The end title replaces both states. Without one, only the disabled title goes back
            // to the start title; the normal title was never changed.
            button->setTitle(endTitle.toString(), Button::Disabled);
            button->setTitle(endTitle.toString(), Button::Normal);
        } else {
            button->setTitle(button->property(kStartTitle).toString(), Button::Disabled);
        }
    }
    // The count is also stored after the end, so a whole-number start leaves 0 and later
    // setButtonEnable calls take effect at once.
    button->setProperty(kRemaining, remaining);
}

} // namespace CountDown
