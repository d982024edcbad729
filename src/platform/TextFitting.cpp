#include "TextFitting.h"

#include <QAbstractTextDocumentLayout>
#include <QChar>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QList>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace TextFitting {

namespace {

const QChar kEllipsis(0x2026);

bool isSign(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('-') || c == QChar(0x2212);
}

// Marks that join the digits on either side of them into one figure.
bool isJoiningMark(QChar c)
{
    return c == QLatin1Char(',') || c == QLatin1Char('.') || c == QLatin1Char(':') || c == QLatin1Char('/')
           || c == QLatin1Char('-') || c == QLatin1Char('~');
}

bool isPerMark(QChar c)
{
    return c == QLatin1Char('%') || c == QChar(0x2030);
}

// Characters a figure is made of: a run of them bounds every figure in it.
bool isFigurePart(QChar c)
{
    return c.isDigit() || isJoiningMark(c) || isSign(c) || isPerMark(c) || c == QLatin1Char(' ');
}

// The units the app writes after a figure ("1,888.88元", "12 个月", "3笔",
// "1天2时3分4秒"), the longer first where one starts another.
const QStringList &units()
{
    static const QStringList all{QStringLiteral("万元"), QStringLiteral("个月"), QStringLiteral("元"),
                                 QStringLiteral("月"),   QStringLiteral("天"),   QStringLiteral("年"),
                                 QStringLiteral("笔"),   QStringLiteral("期"),   QStringLiteral("个"),
                                 QStringLiteral("张"),   QStringLiteral("次"),   QStringLiteral("时"),
                                 QStringLiteral("分"),   QStringLiteral("秒")};
    return all;
}
constexpr qsizetype kLongestUnit = 2;

// The length of the unit that starts at `at`, 0 when none does.
qsizetype unitLengthAt(const QString &text, qsizetype at)
{
    // Most characters start no unit: one look at the first character.
    static const QString firsts = [] {
        QString all;
        for (const QString &unit : units())
            all += unit.front();
        return all;
    }();
    if (at < 0 || at >= text.size() || !firsts.contains(text.at(at)))
        return 0;
    for (const QString &unit : units()) {
        if (QStringView(text).mid(at).startsWith(unit))
            return unit.size();
    }
    return 0;
}

// Whether a figure's last character stands at `at`: a digit, or its "%"/"‰".
bool figureEndsAt(const QString &text, qsizetype at)
{
    return at >= 0 && at < text.size() && (text.at(at).isDigit() || isPerMark(text.at(at)));
}

// Where the unit that follows a figure and starts at `at` begins its hold
// on the figure (the space between them, if any, or the unit itself), and
// where it ends; nullopt when no unit follows a figure there.
std::optional<std::pair<qsizetype, qsizetype>> unitAfterFigure(const QString &text, qsizetype at)
{
    if (at <= 0 || at >= text.size())
        return std::nullopt;
    const qsizetype length = unitLengthAt(text, at);
    if (length == 0)
        return std::nullopt;
    if (figureEndsAt(text, at - 1))
        return std::pair{at, at + length};
    if (text.at(at - 1) == QLatin1Char(' ') && figureEndsAt(text, at - 2))
        return std::pair{at - 1, at + length};
    return std::nullopt;
}

// Whether a figure, with its unit if it has one, ends right before `at`
// (a space between them allowed).
bool followsFigure(const QString &text, qsizetype at)
{
    if (at > 0 && text.at(at - 1) == QLatin1Char(' '))
        --at;
    if (at <= 0)
        return false;
    if (isPerMark(text.at(at - 1)))
        return true;
    for (qsizetype length = 1; length <= kLongestUnit && length <= at; ++length) {
        if (unitLengthAt(text, at - length) == length && unitAfterFigure(text, at - length))
            return true;
    }
    return false;
}

// The signs that join a range's two amounts: "-", "~", "～" and "至".
bool isRangeSign(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char('~') || c == QChar(0xff5e) || c == QChar(0x81f3);
}

// Whether text[at] is the sign of a range between two amounts: a range sign
// after a figure's unit or "%" ("12,345,678.00元-9,876,543,210,000.00元",
// "1,000.00元 ~ 无限制", "5%-8%", "100 元 至 5,000 元"), before what bounds
// the range. A "-" there is no minus: the range reads as two amounts, not a
// negative one.
bool isRangeDash(const QString &text, qsizetype at)
{
    if (at <= 0 || at + 1 >= text.size())
        return false;
    if (!isRangeSign(text.at(at)))
        return false;
    qsizetype next = at + 1;
    if (text.at(next) == QLatin1Char(' ') && next + 1 < text.size())
        ++next;
    return !text.at(next).isSpace() && followsFigure(text, at);
}

qsizetype digitsEnd(const QString &text, qsizetype at)
{
    while (at < text.size() && text.at(at).isDigit())
        ++at;
    return at;
}

// Whether a figure starts at `at`: a digit that does not follow a digit, or
// a sign right before a digit that does not follow one.
bool figureStartsAt(const QString &text, qsizetype at)
{
    if (at >= text.size() || (at > 0 && text.at(at - 1).isDigit()))
        return false;
    const QChar c = text.at(at);
    return c.isDigit()
           || (isSign(c) && at + 1 < text.size() && text.at(at + 1).isDigit() && !isRangeDash(text, at));
}

// The end of the figure that starts at `at` (figureStartsAt).
qsizetype figureEnd(const QString &text, qsizetype at)
{
    const qsizetype size = text.size();
    qsizetype groupStart = isSign(text.at(at)) ? at + 1 : at;
    qsizetype end = digitsEnd(text, groupStart);
    // A figure is joined by marks, or grouped by spaces, not both.
    bool marked = false;
    bool spaced = false;
    while (end + 1 < size && text.at(end + 1).isDigit()) {
        const QChar between = text.at(end);
        const qsizetype nextEnd = digitsEnd(text, end + 1);
        if (!spaced && isJoiningMark(between)) {
            marked = true;
        } else if (!marked && between == QLatin1Char(' ') && end - groupStart <= 4 && nextEnd - (end + 1) >= 3
                   && nextEnd - (end + 1) <= 4) {
            spaced = true;
        } else {
            break;
        }
        groupStart = end + 1;
        end = nextEnd;
    }
    if (end < size && isPerMark(text.at(end)))
        ++end;
    return end;
}

// The figure that holds the gap before text[at] inside it (start < at < end).
std::optional<Figure> figureAround(const QString &text, qsizetype at)
{
    if (at <= 0 || at >= text.size() || !isFigurePart(text.at(at - 1)) || !isFigurePart(text.at(at)))
        return std::nullopt;
    // Figures lie within runs of their characters: read from the run's start.
    qsizetype from = at - 1;
    while (from > 0 && isFigurePart(text.at(from - 1)))
        --from;
    for (qsizetype i = from; i < at;) {
        if (!figureStartsAt(text, i)) {
            ++i;
            continue;
        }
        const qsizetype end = figureEnd(text, i);
        if (end > at)
            return Figure{i, end};
        i = end;
    }
    return std::nullopt;
}

// Every character that ends a line: "\n", "\r", U+2028, U+2029 and the others.
bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case '\n': case '\r': case '\v': case '\f': case 0x85: case QChar::LineSeparator: case QChar::ParagraphSeparator:
        return true;
    default:
        return false;
    }
}

// Letters and digits of Latin script stick together into a word a line does
// not break (a product's code "QV2405005").
bool isLatinWordPart(QChar c)
{
    return c.isDigit() || (c.unicode() < 0x80 && c.isLetter());
}

QString withoutTrailingSpaces(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// Characters' own advances, each line's first guess of where it ends: each
// kept once measured, as a long text repeats them (an ideograph the font
// lacks is looked up among the fallback fonts at each measure).
class CharacterAdvances
{
public:
    explicit CharacterAdvances(const QFontMetricsF &metrics) : m_metrics(metrics)
    {
        m_ascii.fill(-1);
        m_others.fill({0, -1});
    }
    qreal operator()(QChar c)
    {
        if (c.unicode() < m_ascii.size()) {
            qreal &advance = m_ascii[c.unicode()];
            if (advance < 0)
                advance = m_metrics.horizontalAdvance(c);
            return advance;
        }
        // One place for each character by its last bits: one that shares it
        // with another of the text is measured again, never mistaken.
        Kept &kept = m_others[c.unicode() % m_others.size()];
        if (kept.advance < 0 || kept.character != c.unicode())
            kept = {c.unicode(), m_metrics.horizontalAdvance(c)};
        return kept.advance;
    }

private:
    struct Kept {
        char16_t character;
        qreal advance;
    };
    const QFontMetricsF &m_metrics;
    std::array<qreal, 128> m_ascii;
    std::array<Kept, 512> m_others;
};

// The end of the longest piece [from, end) of a text, `end` in [from, to],
// that `fits`, or `from` when none does; a piece that fits stays fitting when
// shorter. Measured first at `guess`, then at ends that step away from it
// twice as far each time until one fits and one does not, then halving the
// gap between them: what is measured follows the piece that fits, not the
// text's length.
template<typename Fits>
qsizetype longestFitting(qsizetype from, qsizetype to, qsizetype guess, Fits fits)
{
    if (to <= from)
        return from;
    qsizetype good = from; // an end that fits
    qsizetype bad = -1;    // one that does not, -1 while none is known
    qsizetype probe = std::clamp(guess, from + 1, to);
    if (fits(probe)) {
        good = probe;
        for (qsizetype step = 1; good < to; step *= 2) {
            probe = std::min(to, good + step);
            if (!fits(probe)) {
                bad = probe;
                break;
            }
            good = probe;
        }
    } else {
        bad = probe;
        for (qsizetype step = 1; bad - from > 1; step *= 2) {
            probe = std::max(from + 1, bad - step);
            if (fits(probe)) {
                good = probe;
                break;
            }
            bad = probe;
        }
    }
    if (bad < 0)
        return good;
    while (bad - good > 1) {
        const qsizetype middle = good + (bad - good) / 2;
        if (fits(middle))
            good = middle;
        else
            bad = middle;
    }
    return good;
}

// The longest start of text[from, to) that ends where `allowed` lets it end
// and, with `suffix`, fits the width: its end, or `from` when none does.
template<typename Allowed>
qsizetype longestFittingStart(const QString &text, qsizetype from, qsizetype to, const QFontMetricsF &metrics,
                              int width, const QString &suffix, Allowed allowed)
{
    const auto fits = [&](qsizetype end) {
        return fitsWidth(metrics, withoutTrailingSpaces(text.mid(from, end - from)) + suffix, width);
    };
    // A first guess from the piece's characters' own advances.
    CharacterAdvances advance(metrics);
    qsizetype guess = from;
    for (qreal x = 0; guess < to; ++guess) {
        x += advance(text.at(guess));
        if (x > width)
            break;
    }
    qsizetype good = longestFitting(from, to, guess, fits);
    // Back to where a cut is allowed; a start that fits stays fitting when shorter.
    while (good > from && !allowed(good))
        --good;
    return good;
}

} // namespace

int pixelSizeOf(const QFont &font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

namespace {

// The rule of fitsWidth() for a text whose advance is measured.
bool fitsWidthMeasured(const QFontMetricsF &metrics, const QString &text, qreal advance, int width)
{
    if (text.isEmpty())
        return true;
    // Fractions of a point count, and the ink of the last glyph where it
    // reaches past the glyph's advance ("/", "t"), as a text layout that
    // wraps the text again measures it.
    const qreal overhang = std::max<qreal>(0, -metrics.rightBearing(text.back()));
    return qCeil(advance) <= width && advance + overhang <= width;
}

} // namespace

bool fitsWidth(const QFontMetricsF &metrics, const QString &text, int width)
{
    return text.isEmpty() || fitsWidthMeasured(metrics, text, metrics.horizontalAdvance(text), width);
}

QList<Figure> figures(const QString &text)
{
    QList<Figure> found;
    for (qsizetype i = 0; i < text.size();) {
        if (figureStartsAt(text, i)) {
            const qsizetype end = figureEnd(text, i);
            found.append(Figure{i, end});
            i = end;
        } else {
            ++i;
        }
    }
    return found;
}

bool mayCutAt(const QString &text, qsizetype at)
{
    if (at <= 0 || at >= text.size())
        return true;
    if (text.at(at - 1).isHighSurrogate() && text.at(at).isLowSurrogate())
        return false;
    return !figureAround(text, at);
}

namespace {

// Whether a line may start at `at` after a range's dash: "100.00~" and
// "200,000.00", or "12,345,678.00元-" and "9,876,543,210,000.00元", on lines
// of their own.
bool followsRangeDash(const QString &text, qsizetype at)
{
    if (text.at(at - 1) == QLatin1Char('~') || isRangeDash(text, at - 1))
        return true;
    return text.at(at - 1) == QLatin1Char(' ') && at >= 2 && isRangeDash(text, at - 2);
}

// Whether what stands outside a figure but reads with it holds the gap
// before text[at]: a figure and its unit ("19.56元", "12 个月"), and a
// range's dash with what comes before it, so that no line starts with a
// unit or with a dash that would read as a minus.
bool holdsTogetherAt(const QString &text, qsizetype at)
{
    if (isRangeDash(text, at) || (text.at(at) == QLatin1Char(' ') && isRangeDash(text, at + 1)))
        return true;
    for (qsizetype start = at + 1; start > 0 && start > at - kLongestUnit; --start) {
        const auto unit = unitAfterFigure(text, start);
        if (unit && unit->first <= at && at < unit->second)
            return true;
    }
    return false;
}

// The break rule of mayBreakAt(), for a gap inside the text; `inFigure`
// tells, when asked, whether a figure holds the gap (figureAround()), so that
// a caller who has read the text's figures once asks no more of them.
template<typename InFigure>
bool mayBreakInside(const QString &text, qsizetype at, InFigure inFigure)
{
    if (text.at(at - 1).isHighSurrogate() && text.at(at).isLowSurrogate())
        return false;
    if (followsRangeDash(text, at))
        return true;
    return !holdsTogetherAt(text, at) && !inFigure();
}

} // namespace

bool mayBreakAt(const QString &text, qsizetype at)
{
    if (at <= 0 || at >= text.size())
        return true;
    return mayBreakInside(text, at, [&] { return figureAround(text, at).has_value(); });
}

bool isOneLine(const QString &text)
{
    return std::none_of(text.cbegin(), text.cend(), isLineBreak);
}

bool holdsFigure(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

int figureFloor(int givenPixelSize)
{
    return std::min(givenPixelSize, std::max(9, (givenPixelSize * 3 + 3) / 4));
}

int fittingPixelSize(const QFont &font, const QString &text, int width, int minimumPixelSize)
{
    QFont probe = font;
    const int given = pixelSizeOf(font);
    for (int size = given; size > minimumPixelSize; --size) {
        probe.setPixelSize(size);
        if (fitsWidth(QFontMetricsF(probe), text, width))
            return size;
    }
    return minimumPixelSize;
}

namespace {

// The first lines of a text wrapped at the width, at most `most`, chosen by
// the rule of wrappedLines() (defined with it below).
struct FirstLines {
    QStringList lines;
    bool more = false;       // the text goes on past them
    bool broken = false;     // one of them ends inside a run, between two characters
    QString read;            // the start of the text they were chosen from
    qsizetype lastStart = 0; // where the last of them starts in the text
    qint64 cost = 0;         // characters read and measured to choose them
};
FirstLines firstLines(const QString &text, const QFontMetricsF &metrics, int width, qsizetype most);

const QString &ellipsis()
{
    static const QString mark(kEllipsis);
    return mark;
}

// Whether the text is its one figure and no more than a unit the app writes
// with it ("1,888.88元", "12 个月", "￥300.00"; a "%" or "‰" is the figure's
// own): then the text shows whole or not at all. "年化 8.50%" is words and a
// figure.
bool isFigureWithUnit(const QString &text, const Figure &figure)
{
    const auto blank = [&text](qsizetype from, qsizetype to) {
        return std::all_of(text.cbegin() + from, text.cbegin() + to, [](QChar c) { return c.isSpace(); });
    };
    qsizetype start = figure.start;
    if (start > 0 && (text.at(start - 1) == QChar(0xffe5) || text.at(start - 1) == QChar(0xa5)))
        --start;
    qsizetype end = figure.end;
    if (const auto unit = unitAfterFigure(text, end < text.size() && text.at(end) == QLatin1Char(' ') ? end + 1 : end))
        end = unit->second;
    return blank(0, start) && blank(end, text.size());
}

// Whether nothing but spaces follows the figure.
bool endsWithFigure(const QString &text, const Figure &figure)
{
    for (qsizetype i = figure.end; i < text.size(); ++i) {
        if (!text.at(i).isSpace())
            return false;
    }
    return true;
}

// What a text that holds figures keeps of them where "…" would end it
// `cutEnd` characters in, for plain and rich text alike: a text with one
// figure never loses it. It shows whole where it is that figure (with its
// unit) or ends with it, or else up to the figure's end and then "…".
struct FigureKept {
    enum { Cut, Whole, ThroughFigure } keep = Cut;
    Figure figure;
};
FigureKept figureKept(const QString &text, qsizetype cutEnd)
{
    const QList<Figure> found = figures(text);
    if (found.size() != 1)
        return {};
    const Figure figure = found.first();
    const bool withUnit = isFigureWithUnit(text, figure);
    if (!withUnit && cutEnd >= figure.end)
        return {};
    const bool whole = withUnit || endsWithFigure(text, figure);
    return {whole ? FigureKept::Whole : FigureKept::ThroughFigure, figure};
}

} // namespace

Line fitLine(const QFont &font, const QString &text, int width, int height, int floorPixelSize)
{
    const int given = pixelSizeOf(font);
    if (text.isEmpty() || width <= 0 || fitsWidth(QFontMetricsF(font), text, width))
        return {text, given, false};
    if (!holdsFigure(text)) {
        // Text without a figure keeps its size and ends where the room ends.
        return {QFontMetrics(font).elidedText(text, Qt::ElideRight, width), given, true};
    }
    QFont probe = font;
    const auto fitsAt = [&probe, width](const QString &shown, int size) {
        probe.setPixelSize(size);
        return fitsWidth(QFontMetricsF(probe), shown, width);
    };
    const int floor = std::min(given, floorPixelSize);
    const qreal wholeWidth = QFontMetricsF(font).horizontalAdvance(text);
    for (int size = given - 1; size >= floor; --size) {
        // Widths follow the size closely: sizes far too large are not measured.
        if (wholeWidth * size / given > 1.25 * width)
            continue;
        if (fitsAt(text, size))
            return {text, size, false};
    }
    probe.setPixelSize(floor);
    const QFontMetricsF metrics(probe);
    // Lines as the room's height holds them, each of which fits, chosen as a
    // label that wraps chooses them, between words and figures: where a run
    // is wider than the line, the text ends in "…" (or shrinks for its
    // figure) rather than break it.
    const int lineCount = height / std::max(1, QFontMetrics(probe).lineSpacing());
    if (lineCount >= 2) {
        const FirstLines lines = firstLines(text, metrics, width, lineCount);
        const auto fits = [&](const QString &line) { return fitsWidth(metrics, line, width); };
        if (!lines.more && !lines.broken && std::all_of(lines.lines.cbegin(), lines.lines.cend(), fits))
            return {lines.lines.join(QLatin1Char('\n')), floor, false};
    }
    const auto cutAt = [&text](qsizetype at) { return mayCutAt(text, at); };
    const qsizetype end = longestFittingStart(text, 0, text.size(), metrics, width, ellipsis(), cutAt);
    const FigureKept kept = figureKept(text, end);
    if (kept.keep == FigureKept::Cut)
        return {withoutTrailingSpaces(text.left(end)) + kEllipsis, floor, true};
    // The text's one figure, which "…" would take: below the floor, as far as
    // the figure needs to show whole (with its unit, or then "…").
    const Figure figure = kept.figure;
    const bool wholeNeeded = kept.keep == FigureKept::Whole;
    const QString needed = wholeNeeded ? text : withoutTrailingSpaces(text.left(figure.end)) + kEllipsis;
    const qreal neededWidth = QFontMetricsF(font).horizontalAdvance(needed);
    for (int size = floor - 1; size > 1; --size) {
        if (neededWidth * size / given > 1.25 * width || !fitsAt(needed, size))
            continue;
        if (wholeNeeded || fitsAt(text, size))
            return {text, size, false};
        const qsizetype shownEnd =
            longestFittingStart(text, 0, text.size(), QFontMetricsF(probe), width, ellipsis(), cutAt);
        return {withoutTrailingSpaces(text.left(std::max(shownEnd, figure.end))) + kEllipsis, size, true};
    }
    return {text, 1, false};
}

void loadDocument(QTextDocument &document, const QString &html, const QFont &font)
{
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    document.setHtml(html);
    document.setTextWidth(-1);
}

namespace {

// The document cut after `end` characters of its text, ending in "…" in the
// style of the character before the cut.
void cutDocument(QTextDocument &document, qsizetype end)
{
    QTextCursor cursor(&document);
    cursor.setPosition(int(end));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.insertText(ellipsis());
}

// The width of a one-line document cut after `end` characters and ended in
// "…": read from the one laid-out line, without laying out the cut document.
qreal cutWidth(const QTextDocument &document, const QString &html, const QFont &font, qsizetype end)
{
    const QTextBlock block = document.firstBlock();
    QTextLayout *layout = block.layout();
    if (document.blockCount() == 1 && layout && layout->lineCount() == 1) {
        QTextCursor cursor(const_cast<QTextDocument *>(&document));
        cursor.setPosition(int(end));
        const QFont style = cursor.charFormat().font().resolve(document.defaultFont());
        return layout->lineAt(0).cursorToX(int(end - block.position())) + QFontMetricsF(style).horizontalAdvance(ellipsis());
    }
    // A document of another shape (a frame, a table of one cell) is measured cut.
    QTextDocument cut;
    loadDocument(cut, html, font);
    cutDocument(cut, end);
    return cut.size().width();
}

} // namespace

RichLine fitRichLine(const QString &html, const QFont &font, int width, int floorPixelSize)
{
    RichLine fit;
    auto document = std::make_shared<QTextDocument>();
    loadDocument(*document, html, font);
    const QString plain = document->toPlainText();
    const QSizeF whole = document->size();
    fit.plain = plain;
    fit.size = whole;
    if (width <= 0 || plain.isEmpty() || !isOneLine(plain) || qCeil(whole.width()) <= width)
        return fit;
    fit.fits = false;
    const int given = std::max(1, pixelSizeOf(font));
    if (holdsFigure(plain))
        fit.scale = std::max(qreal(std::min(given, floorPixelSize)) / given, (width - 0.5) / whole.width());
    const auto fitsScaled = [width](qreal unscaled, qreal scale) { return qCeil(unscaled * scale) <= width; };
    if (fitsScaled(whole.width(), fit.scale)) {
        fit.size = whole * fit.scale;
        fit.document = document;
        return fit;
    }
    // The longest start that fits with "…", where a cut is allowed.
    const auto longestCut = [&](qreal scale) {
        qsizetype good = 0;
        qsizetype bad = plain.size();
        while (bad - good > 1) {
            const qsizetype middle = good + (bad - good) / 2;
            if (fitsScaled(cutWidth(*document, html, font, middle), scale))
                good = middle;
            else
                bad = middle;
        }
        while (good > 0 && (!mayCutAt(plain, good) || plain.at(good - 1).isSpace()))
            --good;
        return good;
    };
    qsizetype end = longestCut(fit.scale);
    if (const FigureKept kept = figureKept(plain, end); kept.keep != FigureKept::Cut) {
        // The line's one figure, which "…" would take: below the floor, as
        // far as the figure needs to show whole.
        const bool wholeNeeded = kept.keep == FigureKept::Whole;
        const qreal needed = wholeNeeded ? whole.width() : cutWidth(*document, html, font, kept.figure.end);
        fit.scale = std::min(fit.scale, (width - 0.5) / needed);
        if (wholeNeeded) {
            fit.size = whole * fit.scale;
            fit.document = document;
            return fit;
        }
        end = std::max(kept.figure.end, longestCut(fit.scale));
    }
    document = std::make_shared<QTextDocument>();
    loadDocument(*document, html, font);
    cutDocument(*document, end);
    const QSizeF cutSize = document->size();
    // Measured from the whole line, the cut one may differ by a kerning pair.
    if (!fitsScaled(cutSize.width(), fit.scale))
        fit.scale = (width - 0.5) / cutSize.width();
    fit.cut = true;
    fit.size = cutSize * fit.scale;
    fit.plain = document->toPlainText();
    fit.document = document;
    return fit;
}

namespace {

// Spaces a line may end after: not those that join ("\u00a0", "\u202f").
bool isBreakingSpace(QChar c)
{
    return c.isSpace() && c.decompositionTag() != QChar::NoBreak;
}

// A text's figures read once and walked with its gaps in order: the cost
// follows the text's length.
class FigureWalk
{
public:
    explicit FigureWalk(const QString &text) : m_found(figures(text)) {}
    // The first figure that ends past the gap before text[at], none when no
    // figure does; `at` grows from call to call.
    const Figure *nextAfter(qsizetype at)
    {
        while (m_next < m_found.size() && m_found.at(m_next).end <= at)
            ++m_next;
        return m_next < m_found.size() ? &m_found.at(m_next) : nullptr;
    }

private:
    const QList<Figure> m_found;
    qsizetype m_next = 0;
};

// Where a wrapped text may end a line, ends[at] for the gap before text[at]:
// where its script lets a line end, as a text layout breaks it (between
// words, around ideographs, as Unicode's line breaking has it and
// QTextBoundaryFinder reads it, and after every run of spaces), and
// mayBreakAt() lets it too; and after a range's dash, where a line may end
// though the script keeps the dash with what follows ("12,345,678.00元-" and
// "9,876,543,210,000.00元"). The figures are read once: the cost follows the
// text's length.
std::vector<bool> lineEnds(const QString &text)
{
    const qsizetype size = text.size();
    std::vector<bool> script(size + 1, false);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    for (qsizetype at = finder.toNextBoundary(); at >= 0 && at <= size; at = finder.toNextBoundary())
        script[at] = true;
    for (qsizetype at = 1; at < size; ++at) {
        if (isBreakingSpace(text.at(at - 1)) && !text.at(at).isSpace())
            script[at] = true;
    }
    std::vector<bool> ends(size + 1, false);
    FigureWalk walk(text);
    for (qsizetype at = 1; at < size; ++at) {
        const Figure *figure = walk.nextAfter(at);
        const auto inFigure = [&] { return figure && figure->start < at; };
        if (script[at]) {
            ends[at] = mayBreakInside(text, at, inFigure);
        } else if ((isRangeSign(text.at(at - 1)) || (at >= 2 && isRangeSign(text.at(at - 2))))
                   && !text.at(at).isSpace()) {
            // The spaces after the sign end its line, as any line's do.
            ends[at] = followsRangeDash(text, at);
        } else if (isSign(text.at(at)) && figure && figure->start == at
                   && !isLatinWordPart(text.at(at - 1))) {
            // A signed amount after words ("本期收益-1,234.56元") may start a
            // line, sign and all, though the script keeps a "-" with what
            // comes before it.
            ends[at] = mayBreakInside(text, at, inFigure);
        }
    }
    return ends;
}

// Where a run wider than the width may break, breaks[at] for the gap before
// text[at]: wherever mayBreakAt() lets a line end, whatever the script says
// (inside a word, between a word and a figure), so that a figure that fits a
// line of its own is not broken with the run it lies in ("left100笔"). The
// figures are read once.
std::vector<bool> runBreaks(const QString &text)
{
    const qsizetype size = text.size();
    std::vector<bool> breaks(size + 1, false);
    FigureWalk walk(text);
    for (qsizetype at = 1; at < size; ++at) {
        const Figure *figure = walk.nextAfter(at);
        breaks[at] = mayBreakInside(text, at, [&] { return figure && figure->start < at; });
    }
    return breaks;
}

// How far past a gap the rule reads to tell whether a line may end there (a
// unit of two characters after a space, a range's sign and the space after
// it, a group of a figure, Unicode's pairs), with room to spare: a place
// where a line may end that lies this far before the end of a start of a
// text is one in the whole text too.
constexpr qsizetype kLookahead = 64;
// How far a line looks past a place it may end for the next such place
// before it finds its end by halving, and how far around a break between two
// characters the characters' bounds are read: the cost of a line follows its
// length, not the run it lies in.
constexpr qsizetype kLongestStep = 64;

// Chooses the lines of a wrapped text one after another, by the rule of
// wrappedLines(): reads where lines may end (lineEnds()) when a line first
// needs it, and keeps the furthest character of the text any choice so far
// depended on, so that lines chosen from a start of a long text are known to
// be those of the whole text.
class LineChooser
{
public:
    LineChooser(const QString &text, const QFontMetricsF &metrics, int width)
        : m_text(text), m_metrics(metrics), m_advance(metrics), m_width(width)
    {
    }

    // The end of the line that starts at `at`, in the text's line that ends
    // at `stop`: the last place a line may end where the line, its trailing
    // spaces left out, fits the width; where none does (a run wider than the
    // width), the last place between two characters that fits, or a
    // character wider than the width alone. Spaces that start the line
    // (after a line break of the text) make no line of their own.
    qsizetype lineEnd(qsizetype at, qsizetype stop);
    // Whether the last line lineEnd() chose ends inside a run, between two
    // characters.
    bool broke() const { return m_broke; }

    // The furthest character of the text a line chosen so far depended on.
    qsizetype reach() const { return m_reach; }
    void reachTo(qsizetype at) { m_reach = std::max(m_reach, at); }
    // The characters read for where lines may end, and measured: what the
    // choice has cost so far.
    qint64 cost() const { return m_cost; }

private:
    bool fits(qsizetype from, qsizetype end)
    {
        reachTo(end);
        const QString line = withoutTrailingSpaces(m_text.mid(from, end - from));
        m_cost += line.size();
        m_measured = m_metrics.horizontalAdvance(line);
        return fitsWidthMeasured(m_metrics, line, m_measured, m_width);
    }
    // Where a line from `at` that was `end` long and m_measured wide would
    // end at the width, were its characters alike.
    qsizetype proportional(qsizetype at, qsizetype end) const
    {
        return at + qsizetype((end - at) * m_width / std::max<qreal>(1, m_measured));
    }
    bool mayEndAt(qsizetype at)
    {
        // Most labels' texts fit on their lines as they are: read when a
        // line first needs it.
        if (m_ends.empty()) {
            m_ends = lineEnds(m_text);
            m_cost += m_text.size();
        }
        reachTo(at);
        return m_ends[at];
    }
    // The last place before `end` where a line may end, `ink` when none lies
    // after it.
    qsizetype previous(qsizetype end, qsizetype ink)
    {
        do
            --end;
        while (end > ink && !mayEndAt(end));
        return end;
    }
    // The first place after `end`, no further than `limit`, where a line may
    // end, `stop` past the last; -1 when none is.
    qsizetype next(qsizetype end, qsizetype stop, qsizetype limit)
    {
        for (++end; end <= limit; ++end) {
            if (end >= stop) {
                reachTo(stop);
                return stop;
            }
            if (mayEndAt(end))
                return end;
        }
        return -1;
    }
    qsizetype halved(qsizetype at, qsizetype ink, qsizetype stop, qsizetype guess);
    qsizetype brokenEnd(qsizetype fit, qsizetype ink);
    qsizetype characterEnd(qsizetype fit, qsizetype ink);

    const QString &m_text;
    const QFontMetricsF &m_metrics;
    CharacterAdvances m_advance;
    int m_width;
    bool m_broke = false;
    std::vector<bool> m_ends;
    std::vector<bool> m_runBreaks; // read when a run first breaks
    qsizetype m_reach = 0;
    qint64 m_cost = 0;
    qreal m_measured = 0; // the width the last line measured had
};

qsizetype LineChooser::lineEnd(qsizetype at, qsizetype stop)
{
    m_broke = false;
    qsizetype ink = at;
    while (ink < stop && m_text.at(ink).isSpace())
        ++ink;
    reachTo(ink);
    if (ink == stop)
        return stop;
    // Where the line ends by its characters' own advances, which shaping
    // changes little: measured there, the line mostly ends there or one place
    // of ending away. Where it does not (emoji sequences, ligatures), halving
    // finds it.
    qsizetype estimate = at;
    for (qreal x = 0; estimate < stop; ++estimate) {
        x += m_advance(m_text.at(estimate));
        if (x > m_width)
            break;
    }
    reachTo(estimate);
    if (estimate >= stop && fits(at, stop))
        return stop;
    constexpr int kMostSteps = 3;
    qsizetype end = estimate >= stop ? stop : previous(estimate + 1, ink);
    if (end == ink)
        return halved(at, ink, stop, estimate);
    if (fits(at, end)) {
        // Far short of the width (characters whose own advances are far from
        // those shaped, as in emoji sequences): halving from where it would end.
        if (m_measured < 0.75 * m_width)
            return halved(at, ink, stop, proportional(at, end));
        for (int step = 0; end < stop; ++step) {
            const qsizetype further = step == kMostSteps ? -1 : next(end, stop, end + kLongestStep);
            if (further < 0)
                return halved(at, ink, stop, end);
            if (!fits(at, further))
                return end;
            end = further;
        }
        return end;
    }
    for (int step = 0;; ++step) {
        const qsizetype shorter = previous(end, ink);
        if (shorter == ink || step == kMostSteps)
            return halved(at, ink, stop, shorter == ink ? estimate : shorter);
        if (fits(at, shorter))
            return shorter;
        end = shorter;
    }
}

// The line by halving: the longest start that fits, then back to where a
// line may end; where no such place fits, the run is wider than the width
// and breaks where the width ends: no line is drawn past it.
qsizetype LineChooser::halved(qsizetype at, qsizetype ink, qsizetype stop, qsizetype guess)
{
    const qsizetype fit = longestFitting(at, stop, guess, [&](qsizetype end) { return fits(at, end); });
    if (fit >= stop)
        return stop;
    const qsizetype end = previous(fit + 1, ink);
    if (end > ink)
        return end;
    m_broke = true;
    return brokenEnd(fit, ink);
}

// Where a run wider than the width that starts the line at `ink` breaks, the
// line fitting up to `fit`: the last place there between two characters
// (characterEnd()); but where that parts a figure from itself or its unit
// and the figure with its unit fits a line of its own, before the figure
// ("left100笔" breaks into "left" and "100笔"), so that only a figure wider
// than the width is broken.
qsizetype LineChooser::brokenEnd(qsizetype fit, qsizetype ink)
{
    const qsizetype end = characterEnd(fit, ink);
    if (end > fit)
        return end; // a character wider than the width
    if (m_runBreaks.empty()) {
        m_runBreaks = runBreaks(m_text);
        m_cost += m_text.size();
    }
    if (m_runBreaks[end])
        return end;
    // The figure held together around `end`: from the last place before it
    // where the run may break to the first after it.
    qsizetype from = end - 1;
    while (from > ink && !m_runBreaks[from])
        --from;
    if (from <= ink)
        return end;
    const qsizetype last = std::min(m_text.size(), end + (end - ink) + kLongestStep);
    qsizetype to = end + 1;
    while (to < last && !m_runBreaks[to])
        ++to;
    reachTo(to);
    if (to >= last && to < m_text.size())
        return end; // far longer than a line
    return characterEnd(from, ink) == from && fits(from, to) ? from : end;
}

// The last place at or before `fit` and after `ink` that lies between two
// characters as a person reads them (not inside a surrogate pair, an emoji
// sequence or a letter and its marks), or the first after `ink` where none
// does: a character wider than the width takes a line of its own.
qsizetype LineChooser::characterEnd(qsizetype fit, qsizetype ink)
{
    // Below the combining marks no two characters but "\r\n" make one.
    const auto plain = [](QChar c) { return c.unicode() < 0x300 && c != QLatin1Char('\r') && c != QLatin1Char('\n'); };
    if (fit > ink && plain(m_text.at(fit - 1)) && plain(m_text.at(fit)))
        return fit;
    qsizetype from = std::max(ink, fit - kLongestStep);
    if (from > ink && m_text.at(from).isLowSurrogate())
        --from;
    const qsizetype to = std::min(m_text.size(), std::max(fit, ink) + kLongestStep);
    reachTo(to);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, m_text.constData() + from, to - from);
    finder.setPosition(fit - from);
    qsizetype end = finder.isAtBoundary() ? fit : from + finder.toPreviousBoundary();
    if (end <= ink) {
        finder.setPosition(ink - from);
        end = from + finder.toNextBoundary();
    }
    return end;
}

// One line chosen: where it starts, what it shows, and the furthest
// character its choice depended on.
struct ChosenLine {
    qsizetype start = 0;
    QString text;
    qsizetype reach = 0;
    bool broken = false; // it ends inside a run, between two characters
};

// Appends to `lines` the lines of `text` from `start` (where a line starts)
// until `most` lines are there or the text ends: at the text's own line
// breaks, and between them where the chooser ends them. Returns where the
// next line starts, -1 once the text has ended.
qsizetype chooseLines(LineChooser &chooser, const QString &text, qsizetype start, qsizetype most,
                      QList<ChosenLine> &lines)
{
    while (lines.size() < most) {
        // One of the text's own lines, cut into lines of the width.
        qsizetype stop = start;
        while (stop < text.size() && !isLineBreak(text.at(stop)))
            ++stop;
        qsizetype at = start;
        do {
            if (lines.size() == most)
                return at;
            const qsizetype end = chooser.lineEnd(at, stop);
            lines.append({at, withoutTrailingSpaces(text.mid(at, end - at)), chooser.reach(), chooser.broke()});
            at = end;
        } while (at < stop);
        if (stop == text.size())
            return -1;
        start = stop + 1;
        if (text.at(stop) == QLatin1Char('\r') && start < text.size() && text.at(start) == QLatin1Char('\n'))
            ++start; // one line break
        chooser.reachTo(start);
        lines.last().reach = chooser.reach();
    }
    return start;
}

FirstLines firstLines(const QString &text, const QFontMetricsF &metrics, int width, qsizetype most)
{
    FirstLines first;
    QList<ChosenLine> chosen;
    qsizetype next = 0;
    // The lines are chosen from a start of the text that holds them by its
    // characters' own advances (each line break ending a line), and from one
    // twice as long while the lines need more: their cost follows the lines,
    // not the text's length. No character that shows is narrower than a
    // couple of pixels: the first start is no longer than that allows.
    const qreal room = qreal(most + 1) * width;
    const qsizetype longest = std::min(text.size(), (most + 1) * (width / 2 + 1));
    CharacterAdvances advance(metrics);
    qsizetype size = 0;
    for (qreal x = 0; size < longest && x <= room; ++size)
        x += isLineBreak(text.at(size)) ? width : advance(text.at(size));
    size += kLongestStep + 2 * kLookahead;
    for (;;) {
        size = std::min(size, text.size());
        first.read = size == text.size() ? text : text.left(size);
        LineChooser chooser(first.read, metrics, width);
        next = chooseLines(chooser, first.read, next, most, chosen);
        first.cost += chooser.cost();
        const qsizetype settled = size - kLookahead;
        if (size == text.size() || chooser.reach() <= settled)
            break;
        // The lines that depended on the end of this start of the text are
        // chosen again from a longer one.
        while (!chosen.isEmpty() && chosen.last().reach > settled) {
            next = chosen.last().start;
            chosen.removeLast();
        }
        size *= 2;
    }
    first.more = next >= 0;
    first.lastStart = chosen.isEmpty() ? 0 : chosen.last().start;
    for (const ChosenLine &line : chosen) {
        first.lines.append(line.text);
        first.broken = first.broken || line.broken;
    }
    return first;
}

} // namespace

QStringList wrappedLines(const QString &text, const QFont &font, int width)
{
    if (text.isEmpty() || width <= 0)
        return {text};
    const QFontMetricsF metrics(font);
    LineChooser chooser(text, metrics, width);
    QList<ChosenLine> chosen;
    chooseLines(chooser, text, 0, std::numeric_limits<qsizetype>::max(), chosen);
    QStringList lines;
    lines.reserve(chosen.size());
    for (const ChosenLine &line : chosen)
        lines.append(line.text);
    return lines;
}

QStringList LineFitter::lines(const QString &text, const QFont &font, int width, int maxLines, bool *cut)
{
    if (cut)
        *cut = false;
    if (text.isEmpty() || width <= 0 || maxLines <= 0)
        return text.isEmpty() ? QStringList() : QStringList{QString()};
    const QFontMetricsF metrics(font);
    FirstLines first = firstLines(text, metrics, width, maxLines);
    m_charactersRead += first.cost;
    if (first.more) {
        // The last line ends in "…" where it and "…" fit, never inside a
        // figure or a surrogate pair.
        const QString &read = first.read;
        const qsizetype start = first.lastStart;
        QString &last = first.lines.last();
        qsizetype end = longestFittingStart(read, start, start + last.size(), metrics, width, ellipsis(),
                                            [](qsizetype) { return true; });
        if (const std::optional<Figure> figure = figureAround(read, end))
            end = std::max(start, figure->start);
        if (end > start && read.at(end - 1).isHighSurrogate())
            --end;
        last = withoutTrailingSpaces(read.mid(start, end - start)) + kEllipsis;
        if (cut)
            *cut = true;
    }
    return first.lines;
}

} // namespace TextFitting
