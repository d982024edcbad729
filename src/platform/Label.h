#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>

class QFont;
class QLabel;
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
// A plain one-line text wider than the label is cut at its tail with "…"
// (the last whole characters that leave room for it), never mid-character
// at the edge. Labels that wrap (word wrap or line breaks) and rich-text
// labels are drawn as before, and a label that shrinks its font to fit
// (fitWidth) is elided only when even its smallest size does not fit. The
// label's text() stays whole. This part is the application's style, a proxy
// of the one in use.
void install();

// A screen's own choice of rich text for one label (rich = false takes it
// back: a reused cell's label that shows plain text again). The screen writes
// the markup itself and escapes every piece it did not write, a server's
// text or a user's (QString::toHtmlEscaped), so that such a piece reads as
// itself and cannot style, break or stretch the label.
void useRichText(QLabel *label, bool rich = true);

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

// The lines a wrapped text shows in at most maxLines lines of the width,
// broken between words or, in a word wider than the line, anywhere; where the
// text needs more, the last line ends in "…" and *cut (if given) is set. The
// lines are those a layout of the whole text makes (QTextLayout, the same wrap
// and width), but only the lines that can show are laid out, each from a piece
// of the text little longer than the line and the line after it, so a message
// of any length and shape from a server costs what its first lines cost, and
// a card that holds it keeps its buttons on the screen.
QStringList fittedLines(const QString &text, const QFont &font, int width, int maxLines, bool *cut = nullptr);
// The characters fittedLines() has handed to text layouts so far: what its
// work costs, for tests to count.
qint64 charactersLaidOut();
// For a wrapping label: the text itself when it fits in the lines, otherwise
// the lines fittedLines() keeps, joined by line breaks.
QString fittedText(const QString &text, const QFont &font, int width, int maxLines);

} // namespace Label
