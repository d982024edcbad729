/*
 * Shared styling helpers for the automatic-investing screens. They work through widget palettes
 * and Button setters, so the rest of the code can set colours in one call.
 */
#include "AutoTenderLook.h"

#include "core/NvAppSkinColor.h"
#include "platform/Button.h"
#include "platform/Window.h"

#include <QWidget>

namespace AutoTenderLook {

QString balanceHtml(const QString &money, bool colour)
{
    // The money is escaped before it goes into HTML, so characters such as '<' in it cannot break
    // the markup.
    const QString escaped = money.toHtmlEscaped();
    const QString shown = colour ? QStringLiteral("<span style=\"color:%1\">%2</span>").arg(orange().name(), escaped) : escaped;
    return QStringLiteral("您的可用余额: %1元").arg(shown);
}

void styleOptionButton(Button *button)
{
    button->setCornerRadius(5);
    QFont font = button->font();
    font.setPixelSize(13);
    button->setFont(font);
    // Ends in the unselected state, so every newly styled button starts grey.
    setOptionSelected(button, false);
}

void setOptionSelected(Button *button, bool selected)
{
    const QColor colour = selected ? NvAppSkinColor::sharedInstance().auxiliaryColor() : darkGray();
    button->setBorder(0.5, selected ? NvAppSkinColor::sharedInstance().auxiliaryColor() : lightGray());
    button->setTitleColor(colour);
    // The title colour is set for both the normal and the Selected state, so setSelected cannot
    // switch it to some other colour.
    button->setTitleColor(colour, Button::Selected);
    button->setSelected(selected);
}

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

void setFillColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Base, color);
    widget->setPalette(palette);
    // Without autofill the Window colour set above is not painted behind the widget.
    widget->setAutoFillBackground(true);
}

int screenWidth(const QWidget *view)
{
    Q_UNUSED(view);
    // The view argument is ignored; the width comes from the main window, and 375 is used when
    // that width is 0 or less.
    const int width = Window::instance()->width();
    return width > 0 ? width : 375;
}

} // namespace AutoTenderLook
