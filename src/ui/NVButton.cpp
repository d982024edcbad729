/*
 * Styles a Button with the theme's button colour, corner radius 5 and a white normal title.
 */
#include "ui/NVButton.h"

#include "core/NvAppSkinColor.h"

NVButton::NVButton(QWidget *parent)
    : Button(parent)
{
    // Buttons built in code get the same style.
    awakeFromNib();
}

NVButton::NVButton(const QString &title, QWidget *parent)
    : Button(title, parent)
{
    awakeFromNib();
}

void NVButton::awakeFromNib()
{
    setBackgroundColor(NvAppSkinColor::sharedInstance().buttongroundColor());
    setCornerRadius(5);
    setTitleColor(Qt::white, Normal);
}

NVButton *NVButton::buttonWithType(QWidget *parent) { return new NVButton(parent); }
