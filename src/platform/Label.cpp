#include "Label.h"

#include "TextFitting.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QtMath>

#include <algorithm>
#include <optional>

namespace Label {

namespace {

using TextFitting::pixelSizeOf;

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

// A label whose font a WidthFitter sizes: it has shrunk as far as its screen
// lets it, and a figure in it shrinks no further.
bool sizedByFitter(const QLabel *label)
{
    for (QObject *child : label->children()) {
        if (dynamic_cast<WidthFitter *>(child))
            return true;
    }
    return false;
}

int floorFor(const QLabel *label, int pixelSize)
{
    return sizedByFitter(label) ? pixelSize : TextFitting::figureFloor(pixelSize);
}

// The room a label's one-line text is drawn in (QLabel's: its contents less
// its margin), in the label's coordinates.
QRect textRoom(const QLabel *label)
{
    const int margin = label->margin();
    return label->contentsRect().adjusted(margin, margin, -margin, -margin);
}

bool isOneLine(const QString &text)
{
    return !text.contains(QLatin1Char('\n')) && !text.contains(QChar::LineSeparator);
}

// A rich one-line text as a label lays it out: the label's font, no margin,
// no wrap.
void loadDocument(QTextDocument &document, const QLabel *label, const QString &html)
{
    document.setDocumentMargin(0);
    document.setDefaultFont(label->font());
    document.setHtml(html);
    document.setTextWidth(-1);
}

// The document cut after `end` characters of its text, ending in "…" in the
// style of the character before the cut.
void cutDocument(QTextDocument &document, int end)
{
    QTextCursor cursor(&document);
    cursor.setPosition(end);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.insertText(QString(QChar(0x2026)));
}

// How a rich one-line label shows its text in its room: the whole document
// at a scale that fits (no smaller than a figure's floor), or, past that, the
// document cut where no figure is cut, ending in "…".
struct RichFit {
    qreal scale = 1;
    int end = -1; // where the document is cut; -1: whole
    QSizeF size;  // the drawn size, scale applied
    QString plain;
};

std::optional<RichFit> richFit(const QLabel *label)
{
    if (label->textFormat() != Qt::RichText || label->wordWrap() || label->text().isEmpty())
        return std::nullopt;
    const QRect room = textRoom(label);
    if (room.width() <= 0)
        return std::nullopt;
    QTextDocument document;
    loadDocument(document, label, label->text());
    const QString plain = document.toPlainText();
    const QSizeF whole = document.size();
    if (!isOneLine(plain) || plain.contains(QChar::ParagraphSeparator) || qCeil(whole.width()) <= room.width())
        return std::nullopt;
    RichFit fit;
    const int given = pixelSizeOf(label->font());
    if (TextFitting::holdsFigure(plain)) {
        const qreal floor = qreal(floorFor(label, given)) / given;
        fit.scale = std::max(floor, (room.width() - 0.5) / whole.width());
    }
    if (qCeil(whole.width() * fit.scale) <= room.width()) {
        fit.size = whole * fit.scale;
        fit.plain = plain;
        return fit;
    }
    // The longest start that fits with "…", where a cut is allowed.
    const auto widthCutAt = [&](int end) {
        QTextDocument cut;
        loadDocument(cut, label, label->text());
        cutDocument(cut, end);
        return cut.size();
    };
    int good = 0;
    int bad = int(plain.size());
    while (bad - good > 1) {
        const int middle = good + (bad - good) / 2;
        if (qCeil(widthCutAt(middle).width() * fit.scale) <= room.width())
            good = middle;
        else
            bad = middle;
    }
    while (good > 0 && (!TextFitting::mayCutAt(plain, good) || plain.at(good - 1).isSpace()))
        --good;
    fit.end = good;
    fit.size = widthCutAt(good) * fit.scale;
    fit.plain = plain.left(good) + QChar(0x2026);
    return fit;
}

// Draws a rich one-line label whose text is wider than its room as richFit()
// says; false (QLabel draws it) when the text fits or the label is of
// another kind.
bool paintFittedRichText(QLabel *label)
{
    if (label->frameWidth() > 0)
        return false;
    const std::optional<RichFit> fit = richFit(label);
    if (!fit)
        return false;
    QTextDocument document;
    loadDocument(document, label, label->text());
    if (fit->end >= 0)
        cutDocument(document, fit->end);
    const QRect room = textRoom(label);
    const QRect at = QStyle::alignedRect(label->layoutDirection(), QStyle::visualAlignment(label->layoutDirection(), label->alignment()),
                                         fit->size.toSize(), room);
    QPainter painter(label);
    painter.translate(at.topLeft());
    painter.scale(fit->scale, fit->scale);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = label->palette();
    context.palette.setColor(QPalette::Text, label->palette().color(label->foregroundRole()));
    context.clip = QRectF(QPointF(0, 0), document.size());
    document.documentLayout()->draw(&painter, context);
    return true;
}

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
        } else if (event->type() == QEvent::Paint) {
            // A screen's rich one-line text follows the figure rule too.
            auto *label = qobject_cast<QLabel *>(watched);
            if (label && label->property(kRichTextKey).toBool() && paintFittedRichText(label))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// QLabel draws a plain-text line through its style's drawItemText, with the
// rectangle its text may fill (margins and indent taken off); rich text and
// selectable text go another way (rich text above).
class TailTruncatingStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole textRole) const override
    {
        auto *label = dynamic_cast<QLabel *>(painter->device());
        if (label && !text.isEmpty() && !(flags & Qt::TextWordWrap) && isOneLine(text)) {
            const QFont font = painter->font();
            const TextFitting::Line line = TextFitting::fitLine(font, text, rect.width(), rect.height(),
                                                                floorFor(label, pixelSizeOf(font)));
            if (line.pixelSize != pixelSizeOf(font)) {
                QFont smaller = font;
                smaller.setPixelSize(line.pixelSize);
                painter->setFont(smaller);
            }
            QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, line.text, textRole);
            painter->setFont(font);
            return;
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
        if (TextFitting::fitsWidth(QFontMetricsF(probe), text, width))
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

void shareRow(const QList<QWidget *> &columns, const QRect &line, int gap)
{
    const int count = int(columns.size());
    if (count == 0)
        return;
    const int room = std::max(0, line.width() - gap * (count - 1));
    int x = line.left();
    for (int i = 0; i < count; ++i) {
        // The pixels that do not divide evenly go to the first columns.
        const int width = room / count + (i < room % count ? 1 : 0);
        columns[i]->setGeometry(x, line.top(), width, line.height());
        x += width + gap;
    }
}

Shown shown(const QLabel *label)
{
    Shown result;
    result.font = label->font();
    result.text = label->text();
    if (label->textFormat() == Qt::RichText) {
        if (const std::optional<RichFit> fit = richFit(label)) {
            result.text = fit->plain;
            result.scale = fit->scale;
            result.size = fit->size;
            result.cut = fit->end >= 0;
        } else {
            QTextDocument document;
            loadDocument(document, label, result.text);
            result.text = document.toPlainText();
        }
        return result;
    }
    if (label->wordWrap() || !isOneLine(result.text))
        return result;
    const QRect room = textRoom(label);
    const int given = pixelSizeOf(result.font);
    const TextFitting::Line line =
        TextFitting::fitLine(result.font, result.text, room.width(), room.height(), floorFor(label, given));
    result.text = line.text;
    result.font.setPixelSize(line.pixelSize);
    result.cut = line.cut;
    return result;
}

QStringList fittedLines(const QString &text, const QFont &font, int width, int maxLines, bool *cut)
{
    return TextFitting::LineFitter().lines(text, font, width, maxLines, cut);
}

QString fittedText(const QString &text, const QFont &font, int width, int maxLines)
{
    bool cut = false;
    const QStringList lines = fittedLines(text, font, width, maxLines, &cut);
    return cut ? lines.join(QLatin1Char('\n')) : text;
}

} // namespace Label
