#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QList>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include "TextFitting.h"

class QFont;
class QWidget;

namespace Label {

// The phone's rules for every QLabel of the application, installed once,
// right after the QApplication is made; calling it again does nothing.
//
// A label shows its text as text: markup in it ("<br>", "<b>", "<table>",
// "&lt;") reads as the characters it is and is laid out as one plain text,
// whatever the text holds and wherever it came from. A label shows rich text
// only where its screen asked for it through useRichText(). A label gets the
// rule when it is polished, which its first size hint or its showing does;
// labels made through make() have it from the start.
//
// A one-line text wider than the label is never cut at the edge. One that
// holds a figure (an amount, a rate, a date, a time) shrinks as far as a
// floor (a quarter below its size; a label that fits its width shrinks only
// as far as its screen asked); past that it breaks into the lines the label's
// height holds, between words and figures, or ends in "…" before or after a
// figure, never inside one. A text with one figure never loses it: it
// shrinks below the floor as far as the figure needs (a label that holds
// only a figure, with or without its unit, never reads "…"). Any other text
// is cut at its tail with "…" (the last whole characters that leave room for
// it). Rich one-line text follows the same rule, its whole document scaled.
// A WrappingLabel that wraps, whatever its text holds, breaks its lines
// where the script lets a line end, but never inside a figure, between a
// figure and its unit (a space between them or not), or before a range's
// dash, and breaks a run no line may end in that is wider than the label
// where its width ends, between two characters (TextFitting::wrappedLines):
// no line is drawn past its sides. It draws those lines as they are, none
// wrapped again, and measures them (below): a layout gives it their
// height. Any other label that wraps (a plain QLabel) is measured by Qt's
// wrap, which a layout that squeezes it reads at another width: it draws the
// chooser's lines that its room holds, the last ending in "…" where the text
// needs more. No label draws a line its room cuts off. A label that does not
// wrap draws a text with line breaks as its own lines, as QLabel does. The
// label's text() stays whole.
// What a label draws is worked out once, when its text, font, room or floor
// has changed, and kept: a paint draws what was kept. This part is the
// application's style, a proxy of the one in use, and its own drawing of rich
// text that does not fit (TextFitting does the fitting).
void install();

// A screen's own choice of rich text for one label (rich = false takes it
// back: a reused cell's label that shows plain text again). The screen writes
// the markup itself and escapes every piece it did not write, a server's
// text or a user's (QString::toHtmlEscaped), so that such a piece reads as
// itself and cannot style, break or stretch the label.
void useRichText(QLabel *label, bool rich = true);

// A label that measures what it draws. Where its plain text wraps, the
// lines it draws are the line chooser's (wrappedText()); its size hint, its
// smallest size and its height at a width are those lines' too, so that a
// layout gives it the height of what it draws. QLabel's own measure wraps
// the text by Qt's rule instead, which keeps on one line a run the chooser
// breaks (an address, a transaction's number, a code) and parts what the
// chooser holds together (a figure and its unit): a label measured so cuts
// lines off, or leaves them blank. Every label of the app that wraps is one
// of these; make() makes one. Text that does not wrap, rich text and text a person may
// select are measured as QLabel measures them, and drawn as it draws them.
class WrappingLabel : public QLabel
{
public:
    explicit WrappingLabel(QWidget *parent = nullptr);
    explicit WrappingLabel(const QString &text, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

private:
    // The label's size when it is `width` wide; its preferred size when
    // width < 0.
    QSize sizeForWidth(int width) const;
};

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

// Labels side by side in one row of equal columns (figures under their
// captions), a gap apart, so that two figures never read as one.
constexpr int kColumnGap = 8;
void shareRow(const QList<QWidget *> &columns, const QRect &line, int gap = kColumnGap);

// What a label draws now, by the rule above: its text, or the lines or start
// of it that fit, and the font it is drawn in; for rich text, the plain text
// of what is drawn, the scale of its document and the size it fills (empty
// when the document is drawn as QLabel draws it).
struct Shown {
    QString text;
    QFont font;
    qreal scale = 1;
    QSizeF size;
    bool cut = false;
};
Shown shown(const QLabel *label);

// A seam for tests: the hook is called each time a label's text is fitted
// (a new text, font, room or floor, and a fit-to-width label's size for a
// new text or width), what fitting costs, which paints alone do not add to;
// nullptr takes it away.
void setFittedHook(void (*hook)());

// The text as a label that wraps at the width draws it: its lines
// (TextFitting::wrappedLines) joined by line breaks.
QString wrappedText(const QString &text, const QFont &font, int width);
// The size of those lines as a label draws them: as tall as they are, as
// wide as the widest (no wider than the width, but for a character wider
// than it, alone on its line). What a screen measures to size a row, a card
// or a label that it places itself to such a text; a WrappingLabel measures
// itself so.
QSize wrappedSize(const QString &text, const QFont &font, int width);

// Two labels sharing one line of a row (a name on the left, an amount or a
// date on the right): the right one gets the width its text needs, up to the
// whole line less the gap, the left one what is left of the line.
void shareLine(QLabel *left, QLabel *right, const QRect &line, int gap = 8);

// The lines a wrapped text shows in at most maxLines lines of the width
// (TextFitting::LineFitter): the first lines a label that wraps the whole
// text shows, broken by the same rule; a message of any length and shape
// from a server costs what its first lines cost, and a card that holds it
// keeps its buttons on the screen; where the text needs more, the last line
// ends in "…" and *cut (if given) is set.
QStringList fittedLines(const QString &text, const QFont &font, int width, int maxLines, bool *cut = nullptr);
// For a wrapping label: the text itself when it fits in the lines, otherwise
// the lines fittedLines() keeps, joined by line breaks.
QString fittedText(const QString &text, const QFont &font, int width, int maxLines);

} // namespace Label
