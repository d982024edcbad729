#pragma once

#include <QString>

class Button;

// A count-down for any button, kept in values attached to the button: the
// disabled title counts the seconds left ("%ld秒后重试" unless a format is
// set), and at the end the button takes the enabled state given to
// setButtonEnable() (disabled when none was given) and the end title.
namespace CountDown {

void startCountDown(Button *button, double seconds);
// The tick format; "%ld" (or "%zd", "%d") stands for the seconds left.
void setFormatString(Button *button, const QString &format);
void setEndCountDownTitle(Button *button, const QString &title);
void setButtonEnable(Button *button, bool enable);
// One tick (the timer's action).
void countdownTimer(Button *button);

} // namespace CountDown
