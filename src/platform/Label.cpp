#include "Label.h"

#include <QLabel>

namespace Label {

QLabel *make(QWidget *parent, const QString &name, int pixelSize, const QColor &color)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    label->setPalette(palette);
    return label;
}

} // namespace Label
