#pragma once

// What a person would call a broken screen, found from the widget tree of a
// shown window and checked against a picture of it: a text that needs more
// room than its label (or button, or the placeholder of a field) gives it and
// is cut at the edge, a text drawn over another text, and a picture or button
// drawn over a text. Texts a scroll view moved out of sight, or that sit in a
// scroll view beneath a fixed bar, are not faults: they scroll.

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

namespace ScreenTest {

// The faults under root, one line each ("cut: ...", "over: ...", "not drawn:
// ...", "figure cut: ..." where a line a label draws holds part of a figure,
// "…" takes part of one, or a text's one figure is not shown (figureFault()
// of LabelText.h, which finds figures with a pattern of its own), "touch:
// ..." where two figures on a line stand closer than a few pixels and read
// as one); empty when the screen is sound. With a picture of root's window, each
// text must also have left ink where the tree says it lies.
QStringList textFaults(QWidget *root, const QImage &windowPicture = {});

// What the screen shows of the widget's window (a real window's picture, not
// a repaint of the tree).
QImage windowPicture(QWidget *widget);

// The window's picture once the screen shows what the window's widgets
// paint (the picture is a rendering of its tree), waited for up to 5 s; where
// it never is, the test fails here with a message and the last picture is
// returned.
QImage shownPicture(QWidget *widget);

// The texts on show under root (labels, button titles, the placeholders of
// empty fields), each with where its glyphs land in the window, cut to what
// is on show.
struct ShownText {
    QWidget *widget = nullptr;
    QString text;
    QRect ink;
};
QList<ShownText> shownTexts(QWidget *root);

} // namespace ScreenTest
