#pragma once

#include <QColor>
#include <QList>
#include <QString>

// Colours from hexadecimal text or 0-255 components, and colours taken apart.
// Built colours take red, green and blue on the 0-255 scale and alpha on 0-1;
// taken apart, all four components are on the 0-1 scale.
namespace Palette {

// "#5687be", "5687be", " 0X5687BE": red 0x56, green 0x87, blue 0xbe. Every "#"
// is removed, then the leading hexadecimal number is read (white space and a
// 0x prefix allowed, the rest ignored; no digits gives 0, more than 32 bits
// gives all bits set); bits above 23 are dropped.
QColor colorFromHexString(const QString &text);
QColor colorFromHexString(const QString &text, double alpha);
QColor colorWithR(double red, double green, double blue, double alpha);
// colorWithR from entries 0-3 (0-255, alpha 0-1); fewer than four entries give
// the clear colour.
QColor colorFromRGBAArray(const QList<float> &components);

// Red, green, blue and alpha on 0-1; four zeros for an invalid colour.
QList<float> rgbaArray(const QColor &color);
// "#" and six lower-case hexadecimal digits, each component × 255 truncated.
QString hexString(const QColor &color);
float red(const QColor &color);
float green(const QColor &color);
float blue(const QColor &color);
float alpha(const QColor &color);
QColor changeAlpha(const QColor &color, double alpha);

} // namespace Palette
