#pragma once

#include <QString>

class QLabel;
class QWidget;
class TextField;

// The look the funds forms share: the theme background, white rows with a
// caption on the left, framed input rows and small notes.
namespace FundsLook {

void paintBackground(QWidget *view);
TextField *field(const QString &objectName, const QString &placeholder);
// A white, rounded, framed row: caption, the field, an optional trailing widget.
QWidget *framedRow(QWidget *parent, const QString &objectName, const QString &caption, QWidget *field,
                   QWidget *trailing = nullptr);
// A white full-width row of a grouped form: caption on the left, `content` beside it.
QWidget *row(QWidget *parent, const QString &caption, QWidget *content = nullptr, int height = 46);
// The detail text of a row (right-aligned, grey).
QLabel *detailLabel(QWidget *parent, const QString &objectName);
QLabel *noteLabel(QWidget *parent, const QString &text);

} // namespace FundsLook
