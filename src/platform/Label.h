#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace Label {

// A label as the screens set them up: an object name (tests find widgets by
// it), a font size in pixels and a text colour. The colour goes into both
// foreground roles: inside a scroll area's viewport (a table's header, say)
// labels inherit the Base background role and draw with Text, not WindowText.
QLabel *make(QWidget *parent, const QString &name, int pixelSize, const QColor &color);

// The largest pixel size, from the font's own down to minimumPixelSize, at
// which the text fits on one line of the width; minimumPixelSize when none does.
int fittingPixelSize(const QFont &font, const QString &text, int width, int minimumPixelSize);

// The phone's "adjusts font size to fit width": whenever the label's one-line
// text is wider than the label (new text, new width), its font shrinks, at
// most down to minimumPixelSize, and grows back to the size it was given when
// the text fits again. A size set later by the screen is the new size given.
void fitWidth(QLabel *label, int minimumPixelSize);

// Two labels sharing one line of a row (a name on the left, an amount or a
// date on the right): the right one gets the width its text needs, up to the
// whole line less the gap, the left one what is left of the line.
void shareLine(QLabel *left, QLabel *right, const QRect &line, int gap = 8);

} // namespace Label
