#pragma once

// Small look helpers shared by the record and borrower screens.

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace RecordLook {

// A plain-text label with the given object name, pixel size, colour and alignment.
QLabel *label(QWidget *parent, const QString &name, int pixelSize, const QColor &color,
              Qt::Alignment alignment = Qt::AlignLeft);
void setTextColor(QLabel *label, const QColor &color);
void setBackground(QWidget *widget, const QColor &color);

// The phone's system greys, used where the screens ask for them by name.
inline QColor systemLightGray() { return QColor(0xaa, 0xaa, 0xaa); }
inline QColor systemGray() { return QColor(0x80, 0x80, 0x80); }
inline QColor groupTableBackground() { return QColor(0xef, 0xef, 0xf4); }
inline QColor systemOrange() { return QColor(0xff, 0x80, 0x00); }


} // namespace RecordLook
