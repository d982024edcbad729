#pragma once

#include <QFont>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>

// How a text is fitted into the room a label or a card gives it: what a
// figure is, the one-line rule for plain and rich text, and the one choice
// of the lines of a wrapped text, whole or its first lines, of any length.
class QFontMetricsF;
class QTextDocument;

namespace TextFitting {

// The font's size in pixels, whether it was set in pixels or in points.
int pixelSizeOf(const QFont &font);
// Whether the text fits the width: measured to fractions of a pixel, with
// the ink of its last glyph where that reaches past the glyph's advance.
// What the width of a line is, for every text fitted here.
bool fitsWidth(const QFontMetricsF &metrics, const QString &text, int width);

// A figure: a sign ("+", "-", "−") standing right before the digits
// (not after a digit, where it joins two figures into one, nor after a
// figure's unit, where it is a range's dash: "12.00元-9,876.00元" is two
// amounts, not a negative one), the digits, and
// every mark joined between digits: "," "." ":" "/" "-" "~", or, in a number
// grouped by spaces (a card's number, "1 234 567"), one space before each
// group of three or four digits after a first group of at most four. A "%"
// or "‰" right after the last digit belongs to it. "-1,234,567.89",
// "2024-06-01", "12:30:45", "2027/01/10", "8.50%" and the range
// "100.00~200,000.00" are each one figure. A figure is never cut, never
// broken over two lines and never partly replaced by "…"; only a range's two
// amounts may part, on two lines, after its "~" or dash.
struct Figure {
    qsizetype start = 0;
    qsizetype end = 0; // one past its last character
    bool operator==(const Figure &other) const = default;
};
// The figures of the text, in order.
QList<Figure> figures(const QString &text);

// Whether a text may end (in "…", or cut) between text[at - 1] and text[at]:
// not inside a figure, not inside a surrogate pair.
bool mayCutAt(const QString &text, qsizetype at);
// Whether a line may end there: where a cut may, after a range's sign
// ("~", "-", "～" or "至") between two amounts ("12,345,678.00元-" and
// "9,876,543,210,000.00元"), and not between a figure and its unit
// ("19.56元", "12 个月") nor before a range's sign, so that no line starts
// with a unit, a "至" or a dash that reads as a minus.
bool mayBreakAt(const QString &text, qsizetype at);
// Whether the text holds no line break of any kind ("\n", "\r", U+2028,
// U+2029 and the other separators).
bool isOneLine(const QString &text);
// Whether the text holds a figure: as figures() finds them, every digit
// belongs to one, so any digit is enough and nothing else is.
bool holdsFigure(const QString &text);

// The smallest pixel size a figure shrinks to from the given size.
int figureFloor(int givenPixelSize);

// The largest pixel size from the font's own down to minimumPixelSize at
// which the text fits the width; minimumPixelSize when none does.
int fittingPixelSize(const QFont &font, const QString &text, int width, int minimumPixelSize);

// One line of text fitted into a room.
struct Line {
    QString text;        // what is drawn: the text, its lines joined by "\n", or a start of it ending in "…"
    int pixelSize = 0;   // the size it is drawn at
    bool cut = false;    // the text ends in "…" in place of the rest
    bool operator==(const Line &other) const = default;
};

// A one-line text in a room of width x height at the font's size. A text that
// fits is drawn as it is. A text that holds a figure shrinks, at most down to
// `floorPixelSize`; where even that is too wide it breaks into as many lines
// as the room's height holds, between words and figures, or else ends in "…"
// before or after a figure, never inside one. A text that holds one figure
// never loses it: where "…" would take it, the text shrinks below the floor
// until the figure shows whole (a figure with its unit, "1,888.88元", shows
// whole, unit and all, and never reads "…"). Any other text ends in "…"
// where the room ends, at its own size.
Line fitLine(const QFont &font, const QString &text, int width, int height, int floorPixelSize);

// The lines of a text wrapped at the width, as a label that wraps shows it,
// chosen here and only measured by Qt: at the text's own line breaks, and
// elsewhere only where the script lets a line end (between words, around
// ideographs, after spaces, as a text layout would) and mayBreakAt() lets it
// too, so that no figure is broken, none parted from its unit (a space
// between them or not) and no line starts with a range's dash. Each line is
// the longest that fits the width. A run no line may end inside (a figure
// with its unit, a word, a server's code or transaction number) that fits a
// line of its own starts one; a run wider than the whole width breaks where
// the width ends, between two characters, on each of its lines: no line is
// wider than the width but a character wider than it, alone on its line.
// Every label that wraps, and every card, shows these lines, whatever its
// text holds: none is drawn past the label's sides. The cost follows the
// text's length.
QStringList wrappedLines(const QString &text, const QFont &font, int width);

// The one way markup becomes a document here: no margin, the font as the
// default, laid out on one line (no text width).
void loadDocument(QTextDocument &document, const QString &html, const QFont &font);

// A rich one-line text (a document of one line, from markup) in a room of
// the width, by the rule of fitLine(): the whole document scaled down to fit
// (no smaller than floorPixelSize's share of the font's size, unless it holds
// one figure that would otherwise be lost), or, past that, the document cut
// where no figure is cut, ending in "…".
struct RichLine {
    bool fits = true;     // the document fits as it is: drawn as any label draws it
    qreal scale = 1;      // the scale the document is drawn at
    bool cut = false;     // it ends in "…" in place of the rest
    QSizeF size;          // the drawn size, scale applied
    QString plain;        // the plain text of what is drawn
    // What is drawn when it does not fit as it is, at `scale`: the document,
    // cut where it ends.
    std::shared_ptr<QTextDocument> document;
};
RichLine fitRichLine(const QString &html, const QFont &font, int width, int floorPixelSize);

// The first lines of a wrapped text in at most maxLines lines of the width:
// the first lines wrappedLines() makes of the whole text; where the text
// needs more, the last line ends in "…" (never inside a figure) and *cut (if
// given) is set. The lines are chosen from a start of the text little longer
// than they are, so a message of any length and shape from a server costs
// what its first lines cost.
class LineFitter
{
public:
    QStringList lines(const QString &text, const QFont &font, int width, int maxLines, bool *cut = nullptr);
    // The characters this fitter has read for where lines may end and has
    // measured so far: what its work costs.
    qint64 charactersRead() const { return m_charactersRead; }

private:
    qint64 m_charactersRead = 0;
};

} // namespace TextFitting
