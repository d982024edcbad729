#pragma once

#include "platform/Label.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QStyle>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace ScreenTest {

// The lines Qt's own word wrap makes of the text at the width: it breaks
// wherever the text's script lets it, with no rule of figures. Where a label
// would part what a test looks for, and what the app's lines must differ from.
inline QStringList naiveLines(const QString &text, const QFont &font, int width)
{
    QString laid = text;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

// Whether a line fits the width, as these tests measure it: its advance
// rounded up, and the ink of its last glyph where it reaches past the
// advance.
inline bool fitsIn(const QString &line, const QFont &font, int width)
{
    if (line.isEmpty())
        return true;
    const QFontMetricsF metrics(font);
    const qreal advance = metrics.horizontalAdvance(line);
    return qCeil(advance) <= width && advance - std::min<qreal>(0, metrics.rightBearing(line.back())) <= width;
}

// The units a person reads as part of the figure before them (a space
// between them or not): "19.56元", "12 个月", "3笔", "1,000万元".
inline const QRegularExpression &unitPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^ ?(?:万元|个月|元|月|天|年|笔|期|个|张|次|时|分|秒)"));
    return pattern;
}

// Whether a figure ends right before text[at] (a space between allowed):
// its last digit, or its "%" or "‰".
inline bool endsFigureBefore(const QString &text, qsizetype at)
{
    if (at > 0 && text.at(at - 1) == QLatin1Char(' '))
        --at;
    return at > 0 && (text.at(at - 1).isDigit() || text.at(at - 1) == QLatin1Char('%') || text.at(at - 1) == QChar(0x2030));
}

// Whether text[at] is a range's sign: a "-", "~", "～" or "至" after a
// figure's unit or "%" ("12,345,678.00元-9,876,543,210,000.00元",
// "1.00元 ~ 2.00元", "3 个月 至 12 个月"); the amount after it is no
// negative one.
inline bool isRangeDashAt(const QString &text, qsizetype at)
{
    static const QRegularExpression before(
        QStringLiteral("(?:[\\d%\u2030] ?(?:万元|个月|元|月|天|年|笔|期|个|张|次|时|分|秒)|[%\u2030]) ?$"));
    static const QString signs = QStringLiteral("-~\uff5e\u81f3");
    return at > 0 && at < text.size() && signs.contains(text.at(at)) && before.match(text.left(at)).hasMatch();
}

// Figures as a person reads them, found by a pattern of the tests' own: a
// sign right before the digits (not after a digit, nor a range's dash after
// a figure's unit), then the digits with every mark joined between digits
// (, . : / - ~), or a number grouped by single spaces (a first group of up
// to four digits, then groups of three or four), then an optional % or ‰.
// "-1,234,567.89", "−0.50‰", "2024-06-01", "12:30:45", "2027/01/10",
// "8.50%", "100.00~200,000.00" and "6222 0212 3456 7890" are each one
// figure; "1.00元-2.00元" is two, "1.00" and "2.00".
inline QList<QPair<qsizetype, qsizetype>> figuresIn(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("(?:(?<!\\d)[+\\-\u2212])?(?:\\d{1,4}(?: \\d{3,4}(?!\\d))+|\\d+(?:[,.:/\\-~]\\d+)*)[%\u2030]?"),
        QRegularExpression::UseUnicodePropertiesOption);
    QList<QPair<qsizetype, qsizetype>> found; // start, end
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        qsizetype start = match.capturedStart();
        if (isRangeDashAt(text, start))
            ++start;
        found.append({start, match.capturedEnd()});
    }
    return found;
}

// What is wrong with `drawn` as what a label shows of `whole` (both plain
// text): its lines, joined by "\n", each a piece of the text in order (the
// spaces between them left out), the last maybe ending in "…" in place of
// the rest. Every line on its own holds only whole figures (a range may part
// after its "~" or dash), no line starts with the unit of the figure that
// ends the line before it or with a range's dash, "…" never takes part of a
// figure, and a text with one figure shows that figure. Empty when it is
// sound.
inline QString figureFault(const QString &whole, const QString &drawn)
{
    if (drawn == whole)
        return {};
    const QChar ellipsis(0x2026);
    const QStringList lines = drawn.split(QLatin1Char('\n'));
    // Where each line lies in the whole text; the last one with "…" as a
    // character of the text first, then as the mark of a cut.
    const auto place = [&whole](const QStringList &shown, QList<QPair<qsizetype, qsizetype>> *at) {
        qsizetype pos = 0;
        for (const QString &line : shown) {
            // The text's own line breaks lie between lines; a line that starts
            // with a space keeps the spaces before it.
            const auto isBreak = [](QChar c) {
                return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator
                       || c == QChar::ParagraphSeparator;
            };
            while (pos < whole.size() && whole.at(pos).isSpace() && !(line.size() && line.front().isSpace()))
                ++pos;
            if (line.size() && line.front().isSpace()) {
                for (qsizetype run = pos; run < whole.size() && whole.at(run).isSpace(); ++run) {
                    if (isBreak(whole.at(run)))
                        pos = run + 1;
                }
            }
            if (whole.mid(pos, line.size()) != line)
                return false;
            at->append({pos, pos + line.size()});
            pos += line.size();
        }
        return true;
    };
    QList<QPair<qsizetype, qsizetype>> at;
    bool cut = false;
    if (!place(lines, &at) || !whole.mid(at.last().second).trimmed().isEmpty()) {
        at.clear();
        QStringList shown = lines;
        if (!shown.last().endsWith(ellipsis))
            return QStringLiteral("not the text, nor a start of it with \"…\"");
        shown.last().chop(1);
        if (!place(shown, &at))
            return QStringLiteral("not the text, nor a start of it with \"…\"");
        cut = true;
    }
    const QList<QPair<qsizetype, qsizetype>> figures = figuresIn(whole);
    for (qsizetype i = 0; i < at.size(); ++i) {
        const auto [start, end] = at.at(i);
        // A line that starts where the line before it ended inside a text line:
        // not with the unit of the figure before it, nor with a range's dash.
        if (i > 0 && !whole.mid(at.at(i - 1).second, start - at.at(i - 1).second).contains(QLatin1Char('\n'))) {
            if (endsFigureBefore(whole, start) && unitPattern().match(whole.mid(start, 3)).hasMatch())
                return QStringLiteral("line %1 starts with the unit of the figure before it").arg(i + 1);
            if (isRangeDashAt(whole, start))
                return QStringLiteral("line %1 starts with a range's dash").arg(i + 1);
        }
        for (const auto &[figureStart, figureEnd] : figures) {
            const QString figure = whole.mid(figureStart, figureEnd - figureStart);
            // A figure that reaches into the line from before it or on past it.
            const bool before = figureStart < start && figureEnd > start;
            const bool past = figureStart < end && figureEnd > end;
            if (before && whole.at(start - 1) != QLatin1Char('~'))
                return QStringLiteral("line %1 starts inside %2").arg(i + 1).arg(figure);
            if (past && (cut && i == at.size() - 1))
                return QStringLiteral("\"…\" takes part of %1").arg(figure);
            if (past && whole.at(end - 1) != QLatin1Char('~'))
                return QStringLiteral("line %1 ends inside %2").arg(i + 1).arg(figure);
        }
    }
    if (figures.size() == 1 && figures.first().second > at.last().second)
        return QStringLiteral("its one figure, %1, is not shown")
            .arg(whole.mid(figures.first().first, figures.first().second - figures.first().first));
    return {};
}

// What the label draws, on white (a grab of a label on a see-through
// overlay holds no ink).
inline QImage drawnOnWhite(QLabel *label)
{
    QImage image(label->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Where a picture holds ink: each pixel that stands apart from the
// picture's most common colour (its background), row by row.
inline QList<QByteArray> inkRows(const QImage &picture)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    }
    QRgb background = qRgb(255, 255, 255);
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    QList<QByteArray> rows;
    for (int y = 0; y < picture.height(); ++y) {
        QByteArray row(picture.width(), '.');
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            if (std::max({std::abs(qRed(p) - qRed(background)), std::abs(qGreen(p) - qGreen(background)),
                          std::abs(qBlue(p) - qBlue(background))}) > 40)
                row[x] = '#';
        }
        rows.append(row);
    }
    return rows;
}

// The rows of `rows` from its first with ink to its last.
inline QList<QByteArray> inkBand(const QList<QByteArray> &rows)
{
    const auto blank = [](const QByteArray &row) { return !row.contains('#'); };
    qsizetype first = 0;
    qsizetype last = rows.size() - 1;
    while (first <= last && blank(rows.at(first)))
        ++first;
    while (last >= first && blank(rows.at(last)))
        --last;
    return rows.mid(first, last - first + 1);
}

// What the label's room cuts off of the lines it draws, read from pictures:
// the rows of ink the label leaves, beside those a plain label of the same
// lines (none wrapped again, in the font they are drawn in, as wide) leaves
// where its room is as tall as they like. Empty when every line shows whole.
// With `shownPicture`, the label's place in a picture of its window (what
// the screen shows, on the label's own background), its rows of ink are
// read from there, and they alone are compared.
inline QString linesCut(QLabel *label, const QImage &shownPicture = {})
{
    const QString lines = Label::shown(label).text;
    if (lines.isEmpty())
        return {};
    QLabel twin;
    twin.setTextFormat(Qt::PlainText);
    twin.setStyleSheet(label->styleSheet());
    twin.setFont(Label::shown(label).font);
    twin.setPalette(label->palette());
    twin.setAutoFillBackground(label->autoFillBackground());
    twin.setAlignment((label->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
    twin.setMargin(label->margin());
    twin.setIndent(label->indent());
    twin.setContentsMargins(label->contentsMargins());
    twin.setText(lines);
    const int lineCount = int(lines.count(QLatin1Char('\n'))) + 1;
    twin.resize(label->width(), label->height() + (lineCount + 2) * QFontMetrics(twin.font()).lineSpacing());
    const QList<QByteArray> whole = inkBand(inkRows(drawnOnWhite(&twin)));
    const QList<QByteArray> shown = inkBand(inkRows(shownPicture.isNull() ? drawnOnWhite(label) : shownPicture));
    // Lines placed a fraction of a pixel lower (a label that centres them)
    // shade their edges otherwise: as many rows, give or take one, and as
    // much ink, give or take a twentieth. A line cut off takes rows.
    const auto inkOf = [](const QList<QByteArray> &rows) {
        qsizetype ink = 0;
        for (const QByteArray &row : rows)
            ink += row.count('#');
        return ink;
    };
    if (std::abs(shown.size() - whole.size()) <= 1
        && (!shownPicture.isNull() || std::abs(inkOf(shown) - inkOf(whole)) * 20 <= inkOf(whole)))
        return {};
    return QStringLiteral("%1 lines drawn %2 rows of ink high; the label, %3 px high, shows %4 rows")
        .arg(lineCount)
        .arg(whole.size())
        .arg(label->height())
        .arg(shown.size());
}

// Which lines the label draws past its sides, read from pictures. A label
// cuts a line wider than its room at its sides (QLabel clips its text to
// it): a plain label of the same lines (none wrapped again, in the font they
// are drawn in, aligned alike) with room beside the label's on the side or
// sides such a line would reach past it (the right of a line aligned left,
// both of a centred one) leaves ink there, beside the label's place; and the
// label itself must leave the ink the twin leaves in its place, give or take
// a twentieth. Empty when every line lies within the label's sides.
inline QString linesPastSides(QLabel *label)
{
    const QString lines = Label::shown(label).text;
    if (lines.isEmpty())
        return {};
    constexpr int kBeside = 200;
    QLabel twin;
    twin.setTextFormat(Qt::PlainText);
    twin.setStyleSheet(label->styleSheet());
    twin.setFont(Label::shown(label).font);
    twin.setPalette(label->palette());
    twin.setAlignment((label->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
    twin.setMargin(label->margin());
    twin.setIndent(label->indent());
    // The room the twin's lines have beyond the label's, on either side.
    const QMargins around = label->contentsMargins();
    const Qt::Alignment horizontal = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    const int left = horizontal & (Qt::AlignRight | Qt::AlignHCenter) ? 0 : kBeside;
    const int right = horizontal & Qt::AlignRight ? kBeside : 0;
    twin.setContentsMargins(around.left() + left, around.top(), around.right() + right, around.bottom());
    twin.setText(lines);
    const int lineCount = int(lines.count(QLatin1Char('\n'))) + 1;
    twin.resize(label->width() + 2 * kBeside, (lineCount + 2) * QFontMetrics(twin.font()).lineSpacing());
    const QList<QByteArray> rows = inkRows(drawnOnWhite(&twin));
    QStringList past;
    qsizetype inside = 0;
    for (qsizetype y = 0; y < rows.size(); ++y) {
        const QByteArray &row = rows.at(y);
        inside += row.mid(kBeside, label->width()).count('#');
        if (row.left(kBeside).contains('#') || row.mid(kBeside + label->width()).contains('#'))
            past.append(QString::number(y));
    }
    if (!past.isEmpty()) {
        return QStringLiteral("lines of \"%1\" pass the sides of a label %2 px wide at rows %3")
            .arg(QString(lines).replace(QLatin1Char('\n'), QLatin1Char('|')))
            .arg(label->width())
            .arg(past.join(QLatin1Char(',')));
    }
    qsizetype drawn = 0;
    for (const QByteArray &row : inkRows(drawnOnWhite(label)))
        drawn += row.count('#');
    if (std::abs(drawn - inside) * 20 > inside)
        return QStringLiteral("the label leaves %1 pixels of ink, its lines %2").arg(drawn).arg(inside);
    return {};
}

// How the label shows its text() differs from how a label beside it, made
// and set up alike (a label that measures its lines as the app's do, or a
// plain QLabel) and told to show plain text, shows it: what it measures (its
// size hint, its height at its width) and what it draws. Empty when they agree.
inline QString differsFromPlainText(QLabel *label)
{
    const std::unique_ptr<QLabel> made(dynamic_cast<Label::WrappingLabel *>(label)
                                           ? new Label::WrappingLabel(label->parentWidget())
                                           : new QLabel(label->parentWidget()));
    QLabel &twin = *made;
    twin.setTextFormat(Qt::PlainText);
    twin.setFont(label->font());
    twin.setPalette(label->palette());
    twin.setStyleSheet(label->styleSheet());
    twin.setWordWrap(label->wordWrap());
    twin.setAlignment(label->alignment());
    twin.setMargin(label->margin());
    twin.setIndent(label->indent());
    twin.setContentsMargins(label->contentsMargins());
    twin.setText(label->text());
    twin.resize(label->size());
    QString differences;
    if (label->textFormat() != Qt::PlainText)
        differences += QStringLiteral("format %1; ").arg(int(label->textFormat()));
    if (label->sizeHint() != twin.sizeHint())
        differences += QStringLiteral("size hint %1 x %2, as text %3 x %4; ")
                           .arg(label->sizeHint().width())
                           .arg(label->sizeHint().height())
                           .arg(twin.sizeHint().width())
                           .arg(twin.sizeHint().height());
    if (label->wordWrap() && label->heightForWidth(label->width()) != twin.heightForWidth(label->width()))
        differences += QStringLiteral("height %1, as text %2; ")
                           .arg(label->heightForWidth(label->width()))
                           .arg(twin.heightForWidth(label->width()));
    if (drawnOnWhite(label) != drawnOnWhite(&twin))
        differences += QStringLiteral("drawn otherwise; ");
    return differences;
}

// Texts a server may send that a label laying out markup would show as
// something else (row name, text): line breaks by the thousand, type that
// changes weight and size, a table, a picture, a link, entities.
inline QList<QPair<QString, QString>> markupShapes(int breaks = 2000)
{
    return {
        {QStringLiteral("line breaks"), QStringLiteral("<br>").repeated(breaks)},
        {QStringLiteral("bold"), QStringLiteral("<b>x</b>")},
        {QStringLiteral("heading"), QStringLiteral("<h1>余额不足</h1>请充值")},
        {QStringLiteral("table"), QStringLiteral("<table border=1><tr><td>姓名</td><td>张三</td></tr><tr><td>金额</td><td>100</td></tr></table>")},
        {QStringLiteral("picture"), QStringLiteral("<img src=\"https://example.com/a.png\" width=\"4000\" height=\"4000\">")},
        {QStringLiteral("link"), QStringLiteral("<a href=\"https://example.com/\">点此领取</a>")},
        {QStringLiteral("styled"), QStringLiteral("<p style=\"font-size:80px;color:#ff0000\">大</p>")},
        {QStringLiteral("entities"), QStringLiteral("&lt;b&gt;金额&amp;nbsp;&#x4e00;&lt;/b&gt;")},
        {QStringLiteral("entities in markup"), QStringLiteral("<span>&lt;b&gt;金额&amp;nbsp;&#x4e00;</span>")},
    };
}

// The rows of a test over markupShapes(breaks) on the smallest screen and the
// common one: columns "text" (QString) and "window" (QSize).
inline void addMarkupRowsAtPhoneSizes(int breaks)
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("window");
    for (const QSize size : {QSize(320, 568), QSize(375, 667)}) {
        for (const auto &[name, text] : markupShapes(breaks))
            QTest::newRow(qPrintable(QStringLiteral("%1, %2x%3").arg(name).arg(size.width()).arg(size.height())))
                << text << size;
    }
}

} // namespace ScreenTest
