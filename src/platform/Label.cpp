#include "Label.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

namespace Label {

namespace {

int pixelSizeOf(const QFont &font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

// Watches one label: before each paint and after each resize its font is set
// to the size at which the text fits (paints come after every text change).
class WidthFitter : public QObject
{
public:
    WidthFitter(QLabel *label, int minimumPixelSize)
        : QObject(label), m_label(label), m_minimum(minimumPixelSize), m_given(pixelSizeOf(label->font()))
    {
        label->installEventFilter(this);
        fit();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_label && !m_fitting) {
            switch (event->type()) {
            case QEvent::Paint:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Polish:
                fit();
                break;
            case QEvent::FontChange:
                // A size the screen set, not one of ours: the new size given.
                if (pixelSizeOf(m_label->font()) != m_applied)
                    m_given = pixelSizeOf(m_label->font());
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:

    void fit()
    {
        QFont font = m_label->font();
        font.setPixelSize(m_given);
        const int margin = m_label->margin();
        const int width = m_label->contentsRect().width() - 2 * margin;
        const int size = m_label->text().contains(QLatin1Char('\n')) || width <= 0
                             ? m_given
                             : fittingPixelSize(font, m_label->text(), width, std::min(m_minimum, m_given));
        if (size == pixelSizeOf(m_label->font()))
            return;
        font.setPixelSize(size);
        m_applied = size;
        m_fitting = true;
        m_label->setFont(font);
        m_fitting = false;
    }

    QLabel *m_label;
    int m_minimum;
    int m_given;
    int m_applied = 0;
    bool m_fitting = false;
};

// A screen's choice of rich text, kept on the label itself so that a style
// change that polishes the label again keeps it.
const char kRichTextKey[] = "Label_richText";

void keepPlain(QLabel *label)
{
    if (label->textFormat() != Qt::PlainText && !label->property(kRichTextKey).toBool())
        label->setTextFormat(Qt::PlainText);
}

// QLabel's own default (Qt::AutoText) lays out any text that looks like
// markup as rich text. Every widget is polished once before it is measured
// or shown, whoever made it: that is where a label gets plain text.
class PlainTextByDefault : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish) {
            if (auto *label = qobject_cast<QLabel *>(watched))
                keepPlain(label);
        }
        return QObject::eventFilter(watched, event);
    }
};

// QLabel draws a plain-text line through its style's drawItemText, with the
// rectangle its text may fill (margins and indent taken off); rich text and
// selectable text go another way and are left alone.
class TailTruncatingStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole textRole) const override
    {
        if (!text.isEmpty() && !(flags & Qt::TextWordWrap) && dynamic_cast<QLabel *>(painter->device())
            && !text.contains(QLatin1Char('\n')) && !text.contains(QChar::LineSeparator)) {
            const QFontMetrics metrics = painter->fontMetrics();
            // Fractions of a point count, as in fittingPixelSize.
            if (qCeil(QFontMetricsF(metrics).horizontalAdvance(text)) > rect.width()) {
                const QString elided =
                    metrics.elidedText(text, Qt::ElideRight, rect.width(), flags & Qt::TextShowMnemonic);
                QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, elided, textRole);
                return;
            }
        }
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
    }
};

} // namespace

void install()
{
    static QPointer<PlainTextByDefault> plainText;
    if (!plainText) {
        plainText = new PlainTextByDefault(qApp);
        qApp->installEventFilter(plainText);
    }
    if (!dynamic_cast<TailTruncatingStyle *>(QApplication::style()))
        QApplication::setStyle(new TailTruncatingStyle(QApplication::style()->name()));
}

void useRichText(QLabel *label, bool rich)
{
    label->setProperty(kRichTextKey, rich ? QVariant(true) : QVariant());
    label->setTextFormat(rich ? Qt::RichText : Qt::PlainText);
}

int fittingPixelSize(const QFont &font, const QString &text, int width, int minimumPixelSize)
{
    QFont probe = font;
    const int given = pixelSizeOf(font);
    for (int size = given; size > minimumPixelSize; --size) {
        probe.setPixelSize(size);
        // Fractions of a point count: the last glyph must not touch the edge.
        if (qCeil(QFontMetricsF(probe).horizontalAdvance(text)) <= width)
            return size;
    }
    return minimumPixelSize;
}

void fitWidth(QLabel *label, int minimumPixelSize)
{
    for (QObject *child : label->children()) {
        if (auto *fitter = dynamic_cast<WidthFitter *>(child))
            delete fitter;
    }
    new WidthFitter(label, minimumPixelSize);
}

QLabel *make(QWidget *parent, const QString &name, int pixelSize, const QColor &color)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    label->setPalette(palette);
    return label;
}

void shareLine(QLabel *left, QLabel *right, const QRect &line, int gap)
{
    const int needed = right->text().isEmpty() ? 0 : right->sizeHint().width();
    const int rightWidth = std::min(needed, std::max(0, line.width() - gap));
    right->setGeometry(line.right() - rightWidth + 1, line.top(), rightWidth, line.height());
    left->setGeometry(line.left(), line.top(), std::max(0, line.width() - rightWidth - (rightWidth > 0 ? gap : 0)),
                      line.height());
}

namespace {

qint64 g_charactersLaidOut = 0;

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

    bool known(qsizetype upTo)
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
void beginLayout(QTextLayout &layout, const QString &text, qsizetype from, qsizetype to)
{
    QString piece = text.mid(from, to - from);
    // A text's own line breaks end its lines on the card too.
    piece.replace(QLatin1Char('\n'), QChar::LineSeparator);
    g_charactersLaidOut += piece.size();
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
                 const QFont &font, int width)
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
        if (context == CharactersBefore && runs.known(to)
            && (runs.nextPart(start) < to || to - from >= Runs::kLongestRun))
            from = runs.partStart(start, kContext);
        QTextLayout layout(QString(), font);
        beginLayout(layout, text, from, to);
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

qint64 charactersLaidOut()
{
    return g_charactersLaidOut;
}

QStringList fittedLines(const QString &text, const QFont &font, int width, int maxLines, bool *cut)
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
    qsizetype at = 0;
    while (at < text.size()) {
        if (lines.size() == maxLines) {
            more = true;
            break;
        }
        const LineEnd line = lineFrom(text, runs, at, previousStart, piece, font, width);
        piece = std::max<qsizetype>(2 * line.nextLength + 2 * kSettled, 2 * kSettled);
        QString part = text.mid(at, line.end - at);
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
            last.chop(last.size() > 1 && last.back().isLowSurrogate() ? 2 : 1);
        last += ellipsis;
        if (cut)
            *cut = true;
    }
    return lines;
}

QString fittedText(const QString &text, const QFont &font, int width, int maxLines)
{
    bool cut = false;
    const QStringList lines = fittedLines(text, font, width, maxLines, &cut);
    return cut ? lines.join(QLatin1Char('\n')) : text;
}

} // namespace Label
