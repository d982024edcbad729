/*
 * Converts between colours and hexadecimal text or separate components. Hex text loses every '#',
 * is read by scanHex into a 32-bit number, and is split into three bytes that go to colorWithR,
 * which scales 0-255 components to 0-1 and clamps them. Taking a colour apart always goes through
 * rgbaArray, so red, green, blue, alpha, hexString and changeAlpha all see an invalid colour as
 * four zeros.
 */
#include "UIColor_Palette.h"

#include "core/TextScan.h"

#include <cmath>

namespace Palette {

namespace {

// Reads like a hexadecimal scanner: white space, optional 0x/0X, then the
// longest run of digits; saturates at 32 bits.
quint32 scanHex(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    // The prefix is skipped only when a hex digit follows it, so "0x" or "0xg" reads the leading
    // 0, stops at the x and gives 0.
    if (i + 1 < text.size() && text.at(i) == u'0' && (text.at(i + 1) == u'x' || text.at(i + 1) == u'X')
        && i + 2 < text.size() && TextScan::hexDigit(text.at(i + 2)) >= 0) {
        i += 2;
    }
    quint64 value = 0;
    bool overflow = false;
    for (; i < text.size(); ++i) {
        const int d = TextScan::hexDigit(text.at(i));
        if (d < 0)
            break;
        value = value * 16 + quint64(d);
        // Capping at each step keeps value * 16 + 15 inside 64 bits, however many digits follow.
        if (value > 0xffffffffull) {
            overflow = true;
            value = 0xffffffffull;
        }
    }
    return overflow ? 0xffffffffu : quint32(value);
}

} // namespace

QColor colorFromHexString(const QString &text)
{
    return colorFromHexString(text, 1.0);
}

QColor colorFromHexString(const QString &text, double alpha)
{
    QString digits = text;
    digits.remove(u'#');
    const quint32 value = scanHex(digits);
    return colorWithR((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff, alpha);
}

QColor colorWithR(double red, double green, double blue, double alpha)
{
    // Out-of-range components are pinned to the scale, as the platform colour does.
    auto unit = [](double v) { return float(qBound(0.0, std::isnan(v) ? 0.0 : v, 1.0)); };
    return QColor::fromRgbF(unit(red / 255.0), unit(green / 255.0), unit(blue / 255.0), unit(alpha));
}

QColor colorFromRGBAArray(const QList<float> &components)
{
    if (components.size() < 4)
        return QColor::fromRgbF(0, 0, 0, 0);
    return colorWithR(components.at(0), components.at(1), components.at(2), components.at(3));
}

QList<float> rgbaArray(const QColor &color)
{
    if (!color.isValid())
        return {0.f, 0.f, 0.f, 0.f};
    float r = 0, g = 0, b = 0, a = 0;
    color.toRgb().getRgbF(&r, &g, &b, &a);
    return {r, g, b, a};
}

QString hexString(const QColor &color)
{
    const QList<float> rgba = rgbaArray(color);
    auto byte = [](float component) {
        const float scaled = component * 255.0f;
        // Example: a component of 0.5 scales to 127.5, truncates to 127 and is written "7f"; alpha
        // is never written.
        return QStringLiteral("%1").arg(uint(std::trunc(qBound(0.0f, scaled, 255.0f))), 2, 16, QLatin1Char('0'));
    };
    return QStringLiteral("#%1%2%3").arg(byte(rgba.at(0)), byte(rgba.at(1)), byte(rgba.at(2)));
}

float red(const QColor &color) { return rgbaArray(color).at(0); }
float green(const QColor &color) { return rgbaArray(color).at(1); }
float blue(const QColor &color) { return rgbaArray(color).at(2); }
float alpha(const QColor &color) { return rgbaArray(color).at(3); }

QColor changeAlpha(const QColor &color, double alpha)
{
    const QList<float> rgba = rgbaArray(color);
    // Components go back to 0-255 because colorFromRGBAArray hands them to colorWithR, which
    // divides by 255 again.
    return colorFromRGBAArray({rgba.at(0) * 255.0f, rgba.at(1) * 255.0f, rgba.at(2) * 255.0f, float(alpha)});
}

} // namespace Palette
