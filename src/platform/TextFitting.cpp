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
#include <cmath>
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

// Whether text[at] is the dash of a range between two amounts: a "-" or
// "~" after a figure's unit or "%" ("12,345,678.00元-9,876,543,210,000.00元",
// "1,000.00元 ~ 无限制", "5%-8%"), before what bounds the range. A "-"
// there is no sign: the range reads as two amounts, not a negative one.
bool isRangeDash(const QString &text, qsizetype at)
{
    if (at <= 0 || at + 1 >= text.size())
        return false;
    const QChar c = text.at(at);
    if (c != QLatin1Char('-') && c != QLatin1Char('~') && c != QChar(0xff5e))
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
// not break (a product's code "QV2405005"); ideographs break anywhere.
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

// Between an end that fits (`good`) and a longer one that does not (`bad`),
// the longest that fits, by halving the gap.
template<typename Fits>
qsizetype lastFitting(qsizetype good, qsizetype bad, Fits fits)
{
    while (bad - good > 1) {
        const qsizetype middle = good + (bad - good) / 2;
        if (fits(middle))
            good = middle;
        else
            bad = middle;
    }
    return good;
}

// The longest start of text[from, ...) that ends where `allowed` lets it end
// and, with `suffix`, fits the width: its end, or `from` when none does.
// Measured starts grow twice over until one is too wide, then halve the gap:
// the cost follows the start that fits, not the text's length.
template<typename Allowed>
qsizetype longestFittingStart(const QString &text, qsizetype from, const QFontMetricsF &metrics, int width,
                              const QString &suffix, Allowed allowed)
{
    const auto fits = [&](qsizetype end) {
        return fitsWidth(metrics, withoutTrailingSpaces(text.mid(from, end - from)) + suffix, width);
    };
    // The widest start that fits, in characters, found by doubling then bisecting.
    qsizetype good = from;
    qsizetype step = 16;
    qsizetype bad = -1;
    while (good < text.size()) {
        const qsizetype probe = std::min(text.size(), good + step);
        if (fits(probe)) {
            good = probe;
            step *= 2;
        } else {
            bad = probe;
            break;
        }
    }
    if (bad >= 0)
        good = lastFitting(good, bad, fits);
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

bool fitsWidth(const QFontMetricsF &metrics, const QString &text, int width)
{
    // Fractions of a point count: the last glyph must not touch the edge.
    return qCeil(metrics.horizontalAdvance(text)) <= width;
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
    // Lines as the room's height holds them, broken between words and figures.
    const int lineCount = height / std::max(1, QFontMetrics(probe).lineSpacing());
    if (lineCount >= 2) {
        const auto breaksAt = [&text](qsizetype at) {
            return mayBreakAt(text, at)
                   && (at <= 0 || at >= text.size() || !isLatinWordPart(text.at(at - 1)) || !isLatinWordPart(text.at(at)));
        };
        QStringList lines;
        qsizetype at = 0;
        while (at < text.size() && lines.size() < lineCount) {
            while (at < text.size() && text.at(at).isSpace())
                ++at;
            const qsizetype end = longestFittingStart(text, at, metrics, width, QString(), breaksAt);
            if (end == at)
                break;
            lines.append(withoutTrailingSpaces(text.mid(at, end - at)));
            at = end;
        }
        while (at < text.size() && text.at(at).isSpace())
            ++at;
        if (at == text.size() && !lines.isEmpty())
            return {lines.join(QLatin1Char('\n')), floor, false};
    }
    const auto cutAt = [&text](qsizetype at) { return mayCutAt(text, at); };
    const qsizetype end = longestFittingStart(text, 0, metrics, width, ellipsis(), cutAt);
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
        const qsizetype shownEnd = longestFittingStart(text, 0, QFontMetricsF(probe), width, ellipsis(), cutAt);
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
    const QList<Figure> found = figures(text);
    qsizetype next = 0; // the first figure that ends past the gap
    const auto isDash = [](QChar c) { return c == QLatin1Char('-') || c == QLatin1Char('~') || c == QChar(0xff5e); };
    for (qsizetype at = 1; at < size; ++at) {
        if (script[at]) {
            while (next < found.size() && found.at(next).end <= at)
                ++next;
            ends[at] = mayBreakInside(text, at, [&] { return next < found.size() && found.at(next).start < at; });
        } else if ((isDash(text.at(at - 1)) || (at >= 2 && isDash(text.at(at - 2)))) && !text.at(at).isSpace()) {
            // The spaces after the dash end its line, as any line's do.
            ends[at] = followsRangeDash(text, at);
        }
    }
    return ends;
}

// Whether a line of a wrapped text fits the width: by fitsWidth(), and with
// the ink of its last glyph where that reaches past the glyph's advance ("/",
// "t"), as a text layout that wraps it again would measure it.
bool lineFits(const QFontMetricsF &metrics, const QString &line, int width)
{
    if (line.isEmpty())
        return true;
    const qreal advance = metrics.horizontalAdvance(line);
    const qreal overhang = std::max<qreal>(0, -metrics.rightBearing(line.back()));
    return qCeil(advance) <= width && advance + overhang <= width;
}

// The end of the longest start of text[from, to) that fits the width, its
// trailing spaces left out: searched from a guess of its length outwards,
// then halved, so that what is measured follows the line, not the text.
qsizetype fittingEnd(const QString &text, qsizetype from, qsizetype to, const QFontMetricsF &metrics, int width,
                     qsizetype guess)
{
    const auto fits = [&](qsizetype end) {
        return lineFits(metrics, withoutTrailingSpaces(text.mid(from, end - from)), width);
    };
    qsizetype good = from; // a start that fits
    qsizetype bad = -1;    // one that does not, -1 while none is known
    qsizetype probe = std::min(to, from + std::max<qsizetype>(1, guess));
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
    return bad < 0 ? good : lastFitting(good, bad, fits);
}

// The end of the line of a wrapped text that starts at `at`, in its text
// line that ends at `stop`: the last place a line may end (`ends`) where the
// line, its trailing spaces left out, fits the width; where none does, the
// first such place after it, the line wider than the width. Spaces that
// start the line (after a line break of the text) make no line of their own.
// `ends` (lineEnds()) is read here when a line first needs it: most labels'
// texts fit on their lines as they are.
qsizetype lineEnd(const QString &text, std::vector<bool> &ends, qsizetype at, qsizetype stop,
                  const QFontMetricsF &metrics, int width)
{
    qsizetype ink = at;
    while (ink < stop && text.at(ink).isSpace())
        ++ink;
    if (ink == stop)
        return stop;
    const auto fits = [&](qsizetype end) {
        return lineFits(metrics, withoutTrailingSpaces(text.mid(at, end - at)), width);
    };
    // The places a line may end after and before `end`: `stop` past the
    // last, `ink` before the first.
    const auto next = [&](qsizetype end) {
        do
            ++end;
        while (end < stop && !ends[end]);
        return end;
    };
    const auto previous = [&](qsizetype end) {
        do
            --end;
        while (end > ink && !ends[end]);
        return end;
    };
    // The line by halving: what fits, then back to where a line may end.
    const auto halved = [&](qsizetype guess) {
        const qsizetype fit = fittingEnd(text, at, stop, metrics, width, guess);
        if (fit >= stop)
            return stop;
        const qsizetype end = previous(fit + 1);
        return end > ink ? end : next(std::max(fit, ink));
    };
    // Where the line ends by its characters' own advances, which shaping
    // changes little: measured there, the line mostly ends there or one place
    // of ending away. Where it does not (emoji sequences, ligatures), halving
    // finds it.
    qsizetype estimate = at;
    for (qreal x = 0; estimate < stop; ++estimate) {
        x += metrics.horizontalAdvance(text.at(estimate));
        if (x > width)
            break;
    }
    if (estimate >= stop && fits(stop))
        return stop;
    if (ends.empty())
        ends = lineEnds(text);
    constexpr int kMostSteps = 3;
    qsizetype end = estimate >= stop ? stop : previous(estimate + 1);
    if (end == ink)
        end = next(ink);
    if (fits(end)) {
        for (int step = 0; end < stop; ++step) {
            if (step == kMostSteps)
                return halved(end - at);
            const qsizetype further = next(end);
            if (!fits(further))
                return end;
            end = further;
        }
        return end;
    }
    for (int step = 0;; ++step) {
        const qsizetype shorter = previous(end);
        if (shorter == ink)
            return next(ink);
        if (step == kMostSteps)
            return halved(shorter - at);
        if (fits(shorter))
            return shorter;
        end = shorter;
    }
}

} // namespace

QStringList wrappedLines(const QString &text, const QFont &font, int width)
{
    if (text.isEmpty() || width <= 0)
        return {text};
    const QFontMetricsF metrics(font);
    std::vector<bool> ends; // read when a line first needs them
    QStringList lines;
    qsizetype start = 0;
    for (;;) {
        // One of the text's own lines, cut into lines of the width.
        qsizetype stop = start;
        while (stop < text.size() && !isLineBreak(text.at(stop)))
            ++stop;
        qsizetype at = start;
        do {
            const qsizetype end = lineEnd(text, ends, at, stop, metrics, width);
            lines.append(withoutTrailingSpaces(text.mid(at, end - at)));
            at = end;
        } while (at < stop);
        if (stop == text.size())
            break;
        start = stop + 1;
        if (text.at(stop) == QLatin1Char('\r') && start < text.size() && text.at(start) == QLatin1Char('\n'))
            ++start; // one line break
    }
    return lines;
}

namespace {

// Where a line may break and how a character is shaped depend on the
// characters around it: a line is laid out with up to this many characters
// of the text before it...
constexpr qsizetype kContext = 64;
// ...and counts as laid out as in the whole text once the line after it ends
// at least this many characters before the end of its piece.
constexpr qsizetype kSettled = 32;

// Where a layout of the whole text starts each run of one script and one
// kind of character (text, line breaks, a tab), read from the text's start
// once, as far as asked. QTextLayout shapes each such run on its own, and a
// run longer than kLongestRun in parts of that length counted from the run's
// start: a piece that holds such a part's start must start where the whole
// text's run or one of its parts starts, or its glyphs there (a kerning pair,
// an emoji sequence cut in two) differ from the whole text's. Text written
// right to left is placed in runs by its direction as well, which this does
// not follow: there the runs are unknown.
class Runs
{
public:
    static constexpr qsizetype kLongestRun = 4096;

    explicit Runs(const QString &text) : m_text(text) {}

    // Whether the text up to `upTo` holds no character written right to
    // left: only then are the runs read here those of the layout.
    bool leftToRightOnly(qsizetype upTo)
    {
        read(upTo);
        return !m_rightToLeft;
    }

    // Where the part of a run that holds `at` starts, or, where that part
    // started less than `before` characters ago, the last such start at
    // least `before` characters back (or the run's own start).
    qsizetype partStart(qsizetype at, qsizetype before)
    {
        read(at + 1);
        const qsizetype run =
            m_runStart <= at ? m_runStart : *(std::upper_bound(m_starts.cbegin(), m_starts.cend(), at) - 1);
        if (run > at - before)
            return run;
        return run + (at - before - run) / kLongestRun * kLongestRun;
    }

    // Where the whole text's run that holds `at` next starts a part, if it
    // runs that far.
    qsizetype nextPart(qsizetype at)
    {
        const qsizetype part = partStart(at, 0);
        return part + kLongestRun;
    }

private:
    enum Kind { Text, LineBreak, Tab };

    void read(qsizetype upTo)
    {
        upTo = std::min(upTo, m_text.size());
        while (m_read < upTo) {
            const qsizetype at = m_read;
            char32_t code = m_text.at(at).unicode();
            if (QChar::isHighSurrogate(code) && at + 1 < m_text.size() && m_text.at(at + 1).isLowSurrogate())
                code = QChar::surrogateToUcs4(m_text.at(at), m_text.at(at + 1));
            m_read += QChar::requiresSurrogates(code) ? 2 : 1;
            switch (QChar::direction(code)) {
            case QChar::DirR: case QChar::DirAL: case QChar::DirAN: case QChar::DirRLE: case QChar::DirRLO:
            case QChar::DirLRE: case QChar::DirLRO: case QChar::DirPDF: case QChar::DirRLI: case QChar::DirLRI:
            case QChar::DirFSI: case QChar::DirPDI:
                m_rightToLeft = true;
                break;
            default:
                break;
            }
            const Kind kind = code == '\t' ? Tab : code == '\n' || code == QChar::LineSeparator ? LineBreak : Text;
            // Each tab is a run of its own.
            bool starts = at > 0 && (kind != m_kind || kind == Tab);
            m_kind = kind;
            // Characters common to scripts (digits, punctuation, spaces) and
            // marks belong to the run they follow; those at the text's start
            // to the first script that comes.
            const QChar::Script script = QChar::script(code);
            const int category = QChar::category(code);
            const bool mark = category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
                              || category == QChar::Mark_Enclosing;
            if (script > QChar::Script_Common && script != m_script && (m_script <= QChar::Script_Common || !mark)) {
                starts = starts || m_script > QChar::Script_Common;
                m_script = script;
            }
            if (starts) {
                m_starts.append(m_runStart);
                m_runStart = at;
            }
        }
    }

    const QString &m_text;
    qsizetype m_read = 0;
    qsizetype m_runStart = 0;
    QList<qsizetype> m_starts; // the runs' starts before m_runStart
    Kind m_kind = Text;
    QChar::Script m_script = QChar::Script_Common;
    bool m_rightToLeft = false;
};

// The text's characters [from, to) in a layout, its lines not yet made.
void beginLayout(QTextLayout &layout, const QString &text, qsizetype from, qsizetype to, qint64 &laidOut)
{
    QString piece = text.mid(from, to - from);
    // A text's own line breaks end its lines on the card too.
    piece.replace(QLatin1Char('\n'), QChar::LineSeparator);
    laidOut += piece.size();
    layout.setText(piece);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
}

// Lines at the start of `layout` that end exactly `columns` characters in,
// broken anywhere (a line set to a number of columns counts glyphs, not
// characters, so each line's count is searched for); false when no such
// lines exist (the characters before a line's start cannot end a line of
// their own: spaces, a tab).
bool layOutColumns(QTextLayout &layout, qsizetype columns)
{
    const QTextOption option = layout.textOption();
    QTextOption anywhere = option;
    anywhere.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(anywhere);
    qsizetype at = 0;
    while (at < columns) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        const qsizetype wanted = columns - at;
        const auto length = [&line](qsizetype glyphs) {
            line.setNumColumns(int(glyphs));
            return qsizetype(line.textLength());
        };
        qsizetype got = length(wanted);
        if (got > wanted) {
            // The most glyphs that end the line at or before `wanted`.
            qsizetype low = 1;
            qsizetype high = wanted;
            while (low < high) {
                const qsizetype middle = (low + high + 1) / 2;
                if (length(middle) <= wanted)
                    low = middle;
                else
                    high = middle - 1;
            }
            got = length(low);
        }
        if (got == 0 || got > wanted)
            break;
        at += got;
    }
    layout.setTextOption(option);
    return at == columns;
}

struct LineEnd {
    qsizetype end;        // where the line starting at the given start ends
    qsizetype nextLength; // how long the line after it is, as far as its piece showed
};

// The line of `width` that starts at `start`, as a layout of the whole text
// breaks it, `start` being where the whole layout starts a line. A layout of
// the whole text would cost, for each line inside a run it may not break,
// the rest of the run: the line is laid out from a piece of the text instead.
// The piece starts with the characters before the line (laid out as lines of
// their own that end where the line starts), or with the line before it, or
// with the line itself when neither ends there. The piece ends `piece`
// characters after the start, and twice as far while the line after the line
// is not settled in it: then every break of the line and of the line after it
// is decided by characters that lie as they lie in the whole text, and what
// ends the line (the next word that does not fit, or the line's width) ends it
// in the whole text too.
LineEnd lineFrom(const QString &text, Runs &runs, qsizetype start, qsizetype previousStart, qsizetype piece,
                 const QFont &font, int width, qint64 &laidOut)
{
    enum { CharactersBefore, LineBefore, Alone } context = CharactersBefore;
    for (;;) {
        qsizetype from = start;
        if (context == CharactersBefore) {
            from = std::max<qsizetype>(0, start - kContext);
            if (from > 0 && text.at(from).isLowSurrogate())
                --from;
        } else if (context == LineBefore) {
            from = previousStart;
        }
        qsizetype to = std::min(text.size(), start + piece);
        if (to < text.size() && text.at(to - 1).isHighSurrogate())
            ++to;
        // A piece that reaches where the whole text's run starts a part, or
        // long enough to part a run of its own, starts where the run or a
        // part of it starts.
        if (context == CharactersBefore && runs.leftToRightOnly(to)
            && (runs.nextPart(start) < to || to - from >= Runs::kLongestRun))
            from = runs.partStart(start, kContext);
        QTextLayout layout(QString(), font);
        beginLayout(layout, text, from, to, laidOut);
        bool landed = true;
        if (from < start && context == CharactersBefore) {
            landed = layOutColumns(layout, start - from);
        } else if (from < start) {
            QTextLine before = layout.createLine();
            before.setLineWidth(width);
            landed = before.textLength() == start - from;
        }
        if (!landed) {
            layout.endLayout();
            // The line before is laid out again only where it is short.
            context = context == CharactersBefore && start - previousStart <= 16 * kContext ? LineBefore : Alone;
            continue;
        }
        QTextLine line = layout.createLine();
        line.setLineWidth(width);
        const qsizetype end = from + line.textStart() + line.textLength();
        QTextLine next = layout.createLine();
        qsizetype nextEnd = -1;
        if (next.isValid()) {
            next.setLineWidth(width);
            nextEnd = from + next.textStart() + next.textLength();
        }
        layout.endLayout();
        if (to == text.size() || (nextEnd >= 0 && nextEnd <= to - kSettled))
            return {end, std::max<qsizetype>(0, nextEnd - end)};
        piece *= 2;
    }
}


} // namespace

QStringList LineFitter::lines(const QString &text, const QFont &font, int width, int maxLines, bool *cut)
{
    if (cut)
        *cut = false;
    if (text.isEmpty() || width <= 0 || maxLines <= 0)
        return text.isEmpty() ? QStringList() : QStringList{QString()};

    QStringList lines;
    bool more = false;
    // No character that shows is narrower than a couple of pixels: the first
    // piece holds two lines of the narrowest, each next one twice the line
    // after the line before.
    qsizetype piece = 2 * (width / 2 + 1) + 2 * kSettled;
    Runs runs(text);
    qsizetype previousStart = 0;
    qsizetype lastStart = 0; // where the last line kept starts in the text
    qsizetype at = 0;
    while (at < text.size()) {
        if (lines.size() == maxLines) {
            more = true;
            break;
        }
        const LineEnd line = lineFrom(text, runs, at, previousStart, piece, font, width, m_charactersLaidOut);
        piece = std::max<qsizetype>(2 * line.nextLength + 2 * kSettled, 2 * kSettled);
        QString part = text.mid(at, line.end - at);
        lastStart = at;
        previousStart = at;
        at = line.end;
        while (!part.isEmpty() && part.back().isSpace())
            part.chop(1);
        lines.append(part);
    }
    // A last line break starts one more line, an empty one.
    if (!more && (text.back() == QLatin1Char('\n') || text.back() == QChar::LineSeparator)) {
        if (lines.size() == maxLines)
            more = true;
        else
            lines.append(QString());
    }
    if (more) {
        const QFontMetrics metrics(font);
        const QString ellipsis(QChar(0x2026));
        QString &last = lines.last();
        while (!last.isEmpty() && metrics.horizontalAdvance(last + ellipsis) > width)
            last.chop(1);
        // The last line keeps only whole figures: "…" never follows a part of one.
        if (const std::optional<Figure> figure = figureAround(text, lastStart + last.size()))
            last.truncate(std::max<qsizetype>(0, figure->start - lastStart));
        if (!last.isEmpty() && last.back().isHighSurrogate())
            last.chop(1);
        last = withoutTrailingSpaces(last);
        last += ellipsis;
        if (cut)
            *cut = true;
    }
    return lines;
}

} // namespace TextFitting
