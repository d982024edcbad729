#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace Label {

// A label as the screens set them up: an object name (tests find widgets by
// it), a font size in pixels and a text colour. The colour goes into both
// foreground roles: inside a scroll area's viewport (a table's header, say)
// labels inherit the Base background role and draw with Text, not WindowText.
QLabel *make(QWidget *parent, const QString &name, int pixelSize, const QColor &color);

} // namespace Label
