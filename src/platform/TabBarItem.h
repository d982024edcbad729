#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

// What the tab bar shows for one tab. Images are drawn as given (never
// tinted by the bar); invalid colours fall back to the bar's defaults.
struct TabBarItem {
    QString title;
    QPixmap image;
    QPixmap selectedImage;
    QColor titleColor;         // not selected; invalid = the bar's grey
    QColor selectedTitleColor; // selected; invalid = the bar's tint colour
    int tag = 0;
};
