#pragma once

// How well a text reads against what lies behind it, by the web's contrast
// rule: the relative luminance of each colour, and their ratio (1 to 21).
// 4.5:1 is the floor for a text a person must read, 3:1 for a control that
// is switched off.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

namespace ScreenTest {

double luminance(const QColor &colour);
double contrast(const QColor &a, const QColor &b);

// The least contrast of the ink against any pixel of the picture inside the
// area: an ink that is not opaque is laid over each pixel first, as it is
// drawn. Where it is and what lies there come with it.
struct WorstContrast {
    double ratio = 21;
    QPoint at;
    QColor behind;
    QString describe() const;
};
WorstContrast worstContrast(const QColor &ink, const QImage &picture, const QRect &area);

} // namespace ScreenTest
