#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// How a text is fitted into the room a label or a card gives it: the one-line
// rule for figures (an amount, a rate, a date) and the engine that lays out
// the first lines of a wrapped text of any length.
class QFontMetricsF;

namespace TextFitting {

// The font's size in pixels, whether it was set in pixels or in points.
int pixelSizeOf(const QFont &font);
// Whether the text, measured to fractions of a pixel, fits the width.
bool fitsWidth(const QFontMetricsF &metrics, const QString &text, int width);

// Whether a line may end between text[at - 1] and text[at] without cutting a
// figure: not between two digits, not at a separator or point between digits
// ("1,234.56"), not before the "%" of a rate, not inside a surrogate pair.
bool mayCutAt(const QString &text, qsizetype at);
// Whether the text holds a figure (a digit).
bool holdsFigure(const QString &text);

// The smallest pixel size a figure shrinks to from the given size.
int figureFloor(int givenPixelSize);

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
// before or after a figure, never inside one. Any other text ends in "…"
// where the room ends, at its own size.
Line fitLine(const QFont &font, const QString &text, int width, int height, int floorPixelSize);

// The first lines of a wrapped text in at most maxLines lines of the width,
// broken between words or, in a word wider than the line, anywhere; where the
// text needs more, the last line ends in "…" (never inside a figure) and *cut
// (if given) is set. The lines are those a layout of the whole text makes
// (QTextLayout, the same wrap and width), but only the lines that can show are
// laid out, each from a piece of the text little longer than the line and the
// line after it, so a message of any length and shape from a server costs what
// its first lines cost.
class LineFitter
{
public:
    QStringList lines(const QString &text, const QFont &font, int width, int maxLines, bool *cut = nullptr);
    // The characters this fitter has handed to text layouts so far: what its
    // work costs.
    qint64 charactersLaidOut() const { return m_charactersLaidOut; }

private:
    qint64 m_charactersLaidOut = 0;
};

} // namespace TextFitting
