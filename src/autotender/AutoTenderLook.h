#pragma once

#include <QColor>
#include <QString>

class Button;
class QWidget;

// The few system colours and helpers the automatic-investing screens share.
namespace AutoTenderLook {

// The phone's named system colours.
inline QColor orange() { return QColor(255, 128, 0); }
inline QColor darkGray() { return QColor(85, 85, 85); }
inline QColor lightGray() { return QColor(170, 170, 170); }

// "您的可用余额: <money>元" as rich text, the money part in orange when `colour`.
QString balanceHtml(const QString &money, bool colour);

// The option buttons of the form: rounded, thin border; selected ones in the
// theme's auxiliary colour, the others grey.
void styleOptionButton(Button *button);
void setOptionSelected(Button *button, bool selected);

// Text and fill colours that hold wherever the widget sits (inside a table
// the foreground role is Text and the background role Base).
void setTextColor(QWidget *widget, const QColor &color);
void setFillColor(QWidget *widget, const QColor &color);

// Main screen width (points); 375 when nothing is on screen yet.
int screenWidth(const QWidget *view);

} // namespace AutoTenderLook
