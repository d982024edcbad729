#include "AppPalette.h"

#include <QApplication>
#include <QPalette>

namespace AppPalette {

// The style's own blue under white reads at 3.7:1 only; this darker blue
// gives white 5.4:1.
QColor selection() { return QColor(0x2f, 0x6e, 0xa8); }
QColor selectedText() { return QColor(Qt::white); }

void install()
{
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Highlight, selection());
    palette.setColor(QPalette::HighlightedText, selectedText());
    QApplication::setPalette(palette);
}

} // namespace AppPalette
