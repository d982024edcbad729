#include "Label.h"

#include "TextFitting.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QTextDocument>
#include <QtMath>

#include <algorithm>

namespace Label {

namespace {

using TextFitting::isOneLine;
using TextFitting::pixelSizeOf;

// Told of each fitting, a label's or a fit-to-width label's size: a seam
// for the tests that count what fitting costs; nothing else sets it.
void (*g_fittedHook)() = nullptr;

void tellFitted()
{
    if (g_fittedHook)
        g_fittedHook();
}

// Watches one label: its font is set to the size at which the text fits
// whenever its text, its width or the size it was given changes (seen at the
// first paint after a new text, which sends no event of its own), and only then.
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
                if (m_label->text() != m_fittedText || roomWidth() != m_fittedWidth || m_given != m_fittedGiven)
                    fit();
                break;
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
    int roomWidth() const { return m_label->contentsRect().width() - 2 * m_label->margin(); }

    void fit()
    {
        tellFitted();
        m_fittedText = m_label->text();
        m_fittedWidth = roomWidth();
        m_fittedGiven = m_given;
        QFont font = m_label->font();
        font.setPixelSize(m_given);
        const int size = m_fittedText.contains(QLatin1Char('\n')) || m_fittedWidth <= 0
                             ? m_given
                             : TextFitting::fittingPixelSize(font, m_fittedText, m_fittedWidth, std::min(m_minimum, m_given));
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
    QString m_fittedText;
    int m_fittedWidth = -1;
    int m_fittedGiven = 0;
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

// What a label draws, fitted once for its text, font, room and floor and
// kept until one of them changes: a paint draws what was kept.
enum class Kind { Line, RichLine, Wrapped };
struct Fitted {
    QString text;
    QFont font;
    QSize room;
    int floor = 0;
    Kind kind = Kind::Line;
    TextFitting::Line line;         // plain text on one line
    TextFitting::RichLine richLine; // rich text
    QString wrapped;                // plain text that wraps: its lines, joined by "\n"
};

QHash<const QObject *, Fitted> &fittedLabels()
{
    static QHash<const QObject *, Fitted> fitted;
    return fitted;
}

// Whether a rich one-line text fits its label as the label lays it out. The
// label's size hint is its own document's width (no document margin, as a
// fitted document has none), laid out once for its paint anyway: a row's text
// that fits costs no second document.
bool fitsAsLaidOut(const QLabel *label, const QString &text, const QFont &font, const QRect &room)
{
    if (label->frameWidth() > 0 || label->indent() > 0 || label->wordWrap() || label->textFormat() != Qt::RichText
        || text != label->text() || font != label->font())
        return false;
    const QMargins margins = label->contentsMargins();
    const int laidOut = label->QLabel::sizeHint().width() - margins.left() - margins.right() - 2 * label->margin();
    return laidOut <= room.width();
}

const Fitted &fittedFor(const QLabel *label, const QString &text, const QFont &font, const QRect &room, Kind kind)
{
    auto &all = fittedLabels();
    auto it = all.find(label);
    if (it == all.end()) {
        it = all.insert(label, Fitted{});
        QObject::connect(label, &QObject::destroyed, qApp, [label] { fittedLabels().remove(label); });
    }
    Fitted &fitted = it.value();
    const int floor = floorFor(label, pixelSizeOf(font));
    if (fitted.floor == floor && fitted.kind == kind && fitted.room == room.size() && fitted.text == text
        && fitted.font == font)
        return fitted;
    tellFitted();
    fitted.text = text;
    fitted.font = font;
    fitted.room = room.size();
    fitted.floor = floor;
    fitted.kind = kind;
    fitted.line = {};
    fitted.richLine = {};
    fitted.wrapped.clear();
    switch (kind) {
    case Kind::RichLine:
        // Its plain text is read only when asked for (shown()).
        if (!fitsAsLaidOut(label, text, font, room))
            fitted.richLine = TextFitting::fitRichLine(text, font, room.width(), floor);
        break;
    case Kind::Line:
        fitted.line = TextFitting::fitLine(font, text, room.width(), room.height(), floor);
        break;
    case Kind::Wrapped:
        fitted.wrapped = wrappedText(text, font, room.width());
        break;
    }
    return fitted;
}

// A rich one-line label that fits nowhere as it is: its kept document drawn
// at its scale; false (QLabel draws it) when the text fits or the label is
// of another kind.
bool paintFittedRichText(QLabel *label)
{
    if (label->frameWidth() > 0 || label->textFormat() != Qt::RichText || label->wordWrap() || label->text().isEmpty())
        return false;
    const QRect room = textRoom(label);
    if (room.width() <= 0)
        return false;
    const TextFitting::RichLine &fit = fittedFor(label, label->text(), label->font(), room, Kind::RichLine).richLine;
    if (fit.fits || !fit.document)
        return false;
    const QRect at = QStyle::alignedRect(label->layoutDirection(), QStyle::visualAlignment(label->layoutDirection(), label->alignment()),
                                         fit.size.toSize(), room);
    QPainter painter(label);
    painter.translate(at.topLeft());
    painter.scale(fit.scale, fit.scale);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = label->palette();
    context.palette.setColor(QPalette::Text, label->palette().color(label->foregroundRole()));
    context.clip = QRectF(QPointF(0, 0), fit.document->size());
    fit.document->documentLayout()->draw(&painter, context);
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
        if (label && !text.isEmpty() && (flags & Qt::TextWordWrap)) {
            // Its lines, each of which fits: drawn as they are, none wrapped again.
            const QString &lines = fittedFor(label, text, painter->font(), rect, Kind::Wrapped).wrapped;
            QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, lines, textRole);
            return;
        }
        if (label && !text.isEmpty() && isOneLine(text)) {
            const QFont font = painter->font();
            const TextFitting::Line &line = fittedFor(label, text, font, rect, Kind::Line).line;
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
    return TextFitting::fittingPixelSize(font, text, width, minimumPixelSize);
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
    const QRect room = textRoom(label);
    if (label->textFormat() == Qt::RichText) {
        if (!label->wordWrap() && room.width() > 0 && !result.text.isEmpty()) {
            const TextFitting::RichLine &fit = fittedFor(label, result.text, result.font, room, Kind::RichLine).richLine;
            if (!fit.fits) {
                result.scale = fit.scale;
                result.size = fit.size;
                result.cut = fit.cut;
            }
            // A text that fits as the label lays it out was never read into a
            // document of its own.
            if (!fit.plain.isNull()) {
                result.text = fit.plain;
                return result;
            }
        }
        QTextDocument document;
        TextFitting::loadDocument(document, result.text, label->font());
        result.text = document.toPlainText();
        return result;
    }
    if (result.text.isEmpty())
        return result;
    if (label->wordWrap()) {
        if (room.width() > 0)
            result.text = fittedFor(label, result.text, result.font, room, Kind::Wrapped).wrapped;
        return result;
    }
    if (!isOneLine(result.text))
        return result;
    const TextFitting::Line &line = fittedFor(label, result.text, result.font, room, Kind::Line).line;
    result.text = line.text;
    result.font.setPixelSize(line.pixelSize);
    result.cut = line.cut;
    return result;
}

void setFittedHook(void (*hook)())
{
    g_fittedHook = hook;
}

QString wrappedText(const QString &text, const QFont &font, int width)
{
    // Without a figure nothing holds a gap together: the text wraps as laid
    // out, and a long one is not laid out twice.
    if (!TextFitting::holdsFigure(text))
        return text;
    return TextFitting::wrappedLines(text, font, width).join(QLatin1Char('\n'));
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
