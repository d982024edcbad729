#include "Contrast.h"

#include <algorithm>
#include <cmath>

namespace ScreenTest {

double luminance(const QColor &colour)
{
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString WorstContrast::describe() const
{
    return QStringLiteral("%1:1 at %2,%3 over %4").arg(ratio, 0, 'f', 2).arg(at.x()).arg(at.y()).arg(behind.name());
}

WorstContrast worstContrast(const QColor &ink, const QImage &picture, const QRect &area)
{
    WorstContrast worst;
    const QRect box = area.intersected(picture.rect());
    const double alpha = ink.alphaF();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor behind = picture.pixelColor(x, y);
            const QColor drawn = QColor::fromRgbF(float(ink.redF() * alpha + behind.redF() * (1 - alpha)),
                                                  float(ink.greenF() * alpha + behind.greenF() * (1 - alpha)),
                                                  float(ink.blueF() * alpha + behind.blueF() * (1 - alpha)));
            const double ratio = contrast(drawn, behind);
            if (ratio < worst.ratio) {
                worst.ratio = ratio;
                worst.at = QPoint(x, y);
                worst.behind = behind;
            }
        }
    }
    return worst;
}

} // namespace ScreenTest
