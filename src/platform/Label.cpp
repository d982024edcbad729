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

#include <memory>
#include <unordered_map>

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
    Qt::Alignment alignment;
    TextFitting::Line line;         // plain text on one line
    TextFitting::RichLine richLine; // rich text that does not fit as it is
    // Rich text that fits: laid out as the label lays out its own.
    std::shared_ptr<const QTextDocument> laidOut;
    QString wrapped;                // plain text that wraps: its lines, joined by "\n"
};

QHash<const QObject *, Fitted> &fittedLabels()
{
    static QHash<const QObject *, Fitted> fitted;
    return fitted;
}

// A rich text laid out as QLabel lays out its own document: no margin, the
// label's font and alignment, lines broken only where the text breaks them,
// as wide as the room. One document serves every label that shows the same
// text in the same room: a list's rows repeat their rates, terms and amounts,
// and each row's label would otherwise read and shape its text again. A
// bounded number is kept; many new texts empty the store, never grow it.
std::shared_ptr<const QTextDocument> laidOutRichText(const QString &html, const QFont &font, int width, Qt::Alignment alignment)
{
    struct Key
    {
        QString html;
        QFont font;
        int width;
        int alignment;
        bool operator==(const Key &) const = default;
    };
    struct KeyHash
    {
        size_t operator()(const Key &key) const
        {
            return qHashMulti(0, key.html, key.font, key.width, key.alignment);
        }
    };
    constexpr size_t kMostKept = 256;
    static std::unordered_map<Key, std::shared_ptr<const QTextDocument>, KeyHash> kept;
    Key key{html, font, width, int(alignment)};
    if (const auto it = kept.find(key); it != kept.end())
        return it->second;
    if (kept.size() >= kMostKept)
        kept.clear();
    auto document = std::make_shared<QTextDocument>();
    document->setUndoRedoEnabled(false);
    QTextOption option = document->defaultTextOption();
    option.setAlignment(alignment);
    option.setWrapMode(QTextOption::ManualWrap);
    document->setDefaultTextOption(option);
    document->setDocumentMargin(0);
    document->setDefaultFont(font);
    document->setTextWidth(width);
    document->setHtml(html);
    kept.emplace(std::move(key), document);
    return document;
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
        && fitted.font == font && fitted.alignment == label->alignment())
        return fitted;
    tellFitted();
    fitted.text = text;
    fitted.font = font;
    fitted.room = room.size();
    fitted.floor = floor;
    fitted.kind = kind;
    fitted.alignment = label->alignment();
    fitted.line = {};
    fitted.richLine = {};
    fitted.laidOut.reset();
    fitted.wrapped.clear();
    switch (kind) {
    case Kind::RichLine: {
        auto laidOut = laidOutRichText(text, font, room.width(), label->alignment());
        if (qCeil(laidOut->idealWidth()) <= room.width())
            fitted.laidOut = std::move(laidOut);
        else
            fitted.richLine = TextFitting::fitRichLine(text, font, room.width(), floor);
        break;
    }
    case Kind::Line:
        fitted.line = TextFitting::fitLine(font, text, room.width(), room.height(), floor);
        break;
    case Kind::Wrapped:
        fitted.wrapped = wrappedText(text, font, room.width());
        break;
    }
    return fitted;
}

// A rich one-line text that fits, drawn where and as QLabel draws its own
// document: aligned in the room, clipped to it, in the label's colours.
void drawLaidOut(QLabel *label, const QTextDocument &document, const QRect &room)
{
    const qreal height = document.documentLayout()->documentSize().height();
    qreal below = 0;
    if (label->alignment() & Qt::AlignVCenter)
        below = qMax((room.height() - height) / 2, qreal(0));
    else if (label->alignment() & Qt::AlignBottom)
        below = qMax(room.height() - height, qreal(0));
    const QRect at = QRectF(room.x(), room.y() + below, room.width(), room.height()).toAlignedRect();
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = label->palette();
    if (label->foregroundRole() != QPalette::Text && label->isEnabled())
        context.palette.setColor(QPalette::Text, context.palette.color(label->foregroundRole()));
    QPainter painter(label);
    painter.translate(at.topLeft());
    painter.setClipRect(at.translated(-at.x(), -at.y()));
    document.documentLayout()->draw(&painter, context);
}

// A rich one-line label: its text drawn from the document kept for it, as
// laid out when it fits, at its scale when it fits nowhere as it is; false
// (QLabel draws it) for a label of another kind, or one a person may select
// text in.
bool paintFittedRichText(QLabel *label)
{
    if (label->frameWidth() > 0 || label->indent() > 0 || label->textFormat() != Qt::RichText || label->wordWrap()
        || label->text().isEmpty()
        || (label->textInteractionFlags() & ~Qt::TextInteractionFlags(Qt::LinksAccessibleByMouse)))
        return false;
    const QRect room = textRoom(label);
    if (room.width() <= 0)
        return false;
    const Fitted &fitted = fittedFor(label, label->text(), label->font(), room, Kind::RichLine);
    if (fitted.laidOut) {
        drawLaidOut(label, *fitted.laidOut, room);
        return true;
    }
    const TextFitting::RichLine &fit = fitted.richLine;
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
            // Its lines as the line choice made them, drawn as they are: none
            // wrapped again, not even a run no line may break that is wider
            // than the label.
            const Fitted &fitted = fittedFor(label, text, painter->font(), rect, Kind::Wrapped);
            QProxyStyle::drawItemText(painter, rect, flags & ~Qt::TextWordWrap, palette, enabled, fitted.wrapped,
                                      textRole);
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
            const Fitted &fitted = fittedFor(label, result.text, result.font, room, Kind::RichLine);
            if (fitted.laidOut) {
                result.text = fitted.laidOut->toPlainText();
                return result;
            }
            const TextFitting::RichLine &fit = fitted.richLine;
            result.text = fit.plain;
            if (!fit.fits) {
                result.scale = fit.scale;
                result.size = fit.size;
                result.cut = fit.cut;
            }
        } else {
            QTextDocument document;
            TextFitting::loadDocument(document, result.text, label->font());
            result.text = document.toPlainText();
        }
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
    return TextFitting::wrappedLines(text, font, width).join(QLatin1Char('\n'));
}

QStringList fittedLines(const QString &text, const QFont &font, int width, int maxLines, bool *cut,
                        TextFitting::WiderRun wider)
{
    return TextFitting::LineFitter().lines(text, font, width, maxLines, cut, wider);
}

QString fittedText(const QString &text, const QFont &font, int width, int maxLines)
{
    bool cut = false;
    const QStringList lines = fittedLines(text, font, width, maxLines, &cut);
    return cut ? lines.join(QLatin1Char('\n')) : text;
}

} // namespace Label
