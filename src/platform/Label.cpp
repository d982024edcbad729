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

// How much of `head` from `at` the next line of `width` takes, as a layout of
// the whole head would break it. QTextLayout looks for the end of a run it
// may not break (a word, or a text without spaces) before it breaks the run
// anywhere: laid out whole, a head without spaces would cost the rest of the
// head on every line. The line is laid out from a piece of the head instead,
// and from a piece twice as long while it takes all of the piece: a line
// that ends inside its piece ends there in the whole head too. The `before`
// characters of the line before come first, as they would in the whole head
// (where a line may break can depend on what precedes it).
qsizetype nextLineLength(const QString &head, qsizetype at, qsizetype before, qsizetype piece, const QFont &font,
                         const QTextOption &option, int width)
{
    for (;;) {
        qsizetype end = std::min(head.size(), at + piece);
        if (end < head.size() && head.at(end - 1).isHighSurrogate())
            ++end;
        QTextLayout layout(head.mid(at - before, end - at + before), font);
        layout.setTextOption(option);
        layout.beginLayout();
        if (before > 0)
            layout.createLine().setNumColumns(int(before));
        QTextLine line = layout.createLine();
        if (line.isValid())
            line.setLineWidth(width);
        const bool laidOut = line.isValid() && line.textStart() == before;
        const qsizetype length = laidOut ? line.textLength() : 0;
        layout.endLayout();
        if (!laidOut && before > 0) {
            before = 0;
            continue;
        }
        if (at + length < end || end == head.size())
            return std::max<qsizetype>(length, 1);
        piece *= 2;
    }
}

} // namespace

QStringList fittedLines(const QString &text, const QFont &font, int width, int maxLines, bool *cut)
{
    if (cut)
        *cut = false;
    if (text.isEmpty() || width <= 0 || maxLines <= 0)
        return text.isEmpty() ? QStringList() : QStringList{QString()};
    // No character that shows is narrower than a couple of pixels: a line
    // shows no more than this many, and what lies past the lines' worth
    // cannot reach them.
    const qsizetype wide = width / 2 + 1;
    const qsizetype enough = qsizetype(maxLines) * wide;
    bool more = text.size() > enough;
    QString head = more ? text.left(enough) : text;
    if (more && head.back().isHighSurrogate())
        head.chop(1);
    // A text's own line breaks end its lines on the card too.
    head.replace(QLatin1Char('\n'), QChar::LineSeparator);

    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lines;
    // Each line from a piece twice as long as the line before (within what a
    // line can hold), the first from the most a line can hold.
    qsizetype piece = wide;
    qsizetype before = 0;
    for (qsizetype at = 0; at < head.size();) {
        if (lines.size() == maxLines) {
            more = true;
            break;
        }
        const qsizetype length = nextLineLength(head, at, before, piece, font, option, width);
        piece = std::clamp<qsizetype>(2 * length, 16, wide);
        before = length;
        QString part = head.mid(at, length);
        at += length;
        while (!part.isEmpty() && (part.back().isSpace() || part.back() == QChar::LineSeparator))
            part.chop(1);
        lines.append(part);
    }
    // A last line break starts one more line, an empty one.
    if (!more && head.back() == QChar::LineSeparator) {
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
