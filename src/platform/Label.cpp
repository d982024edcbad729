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

// What lies between a label's edges and the room its plain text is drawn
// in, as QLabel places it: its contents margins, its margin, and its indent
// on the sides it is aligned to (a framed label without an indent of its own
// keeps half an "x" less its margin there).
QMargins textMargins(const QLabel *label)
{
    const int margin = label->margin();
    QMargins around = label->contentsMargins() + QMargins(margin, margin, margin, margin);
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin;
    if (indent > 0) {
        const Qt::Alignment alignment = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        around += QMargins(alignment & Qt::AlignLeft ? indent : 0, alignment & Qt::AlignTop ? indent : 0,
                           alignment & Qt::AlignRight ? indent : 0, alignment & Qt::AlignBottom ? indent : 0);
    }
    return around;
}

// The room a label's plain text is drawn in, in the label's coordinates.
QRect textRoom(const QLabel *label)
{
    return label->rect().marginsRemoved(textMargins(label));
}

// What a label draws, fitted once for its text, font, room and floor and
// kept until one of them changes: a paint draws what was kept.
enum class Kind { Line, RichLine, Lines };

// A text's lines as a label that wraps at a width draws them, and their size.
struct WrappedLines {
    int width = 0;
    QString lines; // joined by "\n"
    QSize size;
};

// The size lines take as a label draws them: each as it is, none wrapped.
QSize drawnSize(const QString &lines, const QFont &font)
{
    return QFontMetrics(font).boundingRect(QRect(0, 0, 1, 1 << 24), Qt::AlignLeft | Qt::AlignTop, lines).size();
}
struct Fitted {
    QString text;
    QFont font;
    QSize room;
    int floor = 0;
    Kind kind = Kind::Line;
    Qt::Alignment alignment;
    TextFitting::Line line;         // plain text on one line
    TextFitting::RichLine richLine; // rich text that does not fit as it is
    // Plain text that wraps in a label that measures it otherwise: the
    // lines its room holds, joined by "\n", and whether they end in "…".
    QString lines;
    bool linesCut = false;
    // Rich text that fits: laid out as the label lays out its own.
    std::shared_ptr<const QTextDocument> laidOut;
    // Plain text that wraps (wrapText in wrapFont): its lines at the last
    // few widths it was drawn or measured at, a layout asking at a few.
    QString wrapText;
    QFont wrapFont;
    QList<WrappedLines> wraps;
};

QHash<const QObject *, Fitted> &fittedLabels()
{
    static QHash<const QObject *, Fitted> fitted;
    return fitted;
}

// What is kept for the label, forgotten when it goes.
Fitted &keptFor(const QLabel *label)
{
    auto &all = fittedLabels();
    auto it = all.find(label);
    if (it == all.end()) {
        it = all.insert(label, Fitted{});
        QObject::connect(label, &QObject::destroyed, qApp, [label] { fittedLabels().remove(label); });
    }
    return it.value();
}

// The lines of a label's text wrapped in a room of the width, and their size:
// chosen once for each text, font and width, whether a paint or a measure
// asks first.
const WrappedLines &wrappedFor(const QLabel *label, const QString &text, const QFont &font, int width)
{
    Fitted &kept = keptFor(label);
    if (kept.wrapText != text || kept.wrapFont != font) {
        kept.wrapText = text;
        kept.wrapFont = font;
        kept.wraps.clear();
    }
    for (const WrappedLines &wrapped : std::as_const(kept.wraps)) {
        if (wrapped.width == width)
            return wrapped;
    }
    tellFitted();
    // A preferred size, a smallest one and the height at the label's width
    // ask at up to six widths between them.
    constexpr qsizetype kWidthsKept = 8;
    if (kept.wraps.size() == kWidthsKept)
        kept.wraps.removeFirst();
    WrappedLines wrapped;
    wrapped.width = width;
    wrapped.lines = wrappedText(text, font, width);
    wrapped.size = drawnSize(wrapped.lines, font);
    kept.wraps.append(std::move(wrapped));
    return kept.wraps.last();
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
    Fitted &fitted = keptFor(label);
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
    fitted.lines.clear();
    fitted.linesCut = false;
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
    case Kind::Lines: {
        // As many lines as the room is tall for by the font's line spacing,
        // fewer where glyphs of another font (ideographs, say) make a line
        // taller: as many as are drawn within it, and never none.
        const QFontMetrics metrics(font);
        int lines = 1 + std::max(0, room.height() - metrics.height()) / std::max(1, metrics.lineSpacing());
        for (;; --lines) {
            fitted.lines = TextFitting::LineFitter()
                               .lines(text, font, std::max(1, room.width()), lines, &fitted.linesCut)
                               .join(QLatin1Char('\n'));
            if (lines == 1 || drawnSize(fitted.lines, font).height() <= room.height())
                break;
        }
        break;
    }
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

// Whether the label draws its text in the lines the chooser gives it, all
// of them, and measures those: a WrappingLabel with plain text that wraps,
// drawn through the style (install()), as QLabel draws text no person may
// select.
bool drawsChosenLines(const QLabel *label)
{
    if (!dynamic_cast<const WrappingLabel *>(label) || !label->wordWrap() || label->text().isEmpty()
        || (label->textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)))
        return false;
    return label->textFormat() == Qt::PlainText
           || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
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
            if (!drawsChosenLines(label)) {
                // A label that measures its text by Qt's wrap (a plain
                // QLabel), which a layout may give less than the chooser's
                // lines take: the lines its room holds, the last ending in
                // "…" where the text needs more. None is cut off.
                const QString &lines = fittedFor(label, text, painter->font(), rect, Kind::Lines).lines;
                QProxyStyle::drawItemText(painter, rect, flags & ~Qt::TextWordWrap, palette, enabled, lines, textRole);
                return;
            }
            // Its lines as the line choice made them, drawn as they are: none
            // wrapped again, not even a run no line may break that is wider
            // than the label.
            const QString lines = wrappedFor(label, text, painter->font(), rect.width()).lines;
            QProxyStyle::drawItemText(painter, rect, flags & ~Qt::TextWordWrap, palette, enabled, lines, textRole);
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
    auto *label = new WrappingLabel(parent);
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
        if (room.width() <= 0)
            return result;
        if (drawsChosenLines(label)) {
            result.text = wrappedFor(label, result.text, result.font, room.width()).lines;
        } else {
            const Fitted &fitted = fittedFor(label, result.text, result.font, room, Kind::Lines);
            result.text = fitted.lines;
            result.cut = fitted.linesCut;
        }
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

QSize wrappedSize(const QString &text, const QFont &font, int width)
{
    return drawnSize(wrappedText(text, font, width), font);
}

WrappingLabel::WrappingLabel(QWidget *parent) : QLabel(parent) {}

WrappingLabel::WrappingLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {}

QSize WrappingLabel::sizeForWidth(int width) const
{
    if (minimumWidth() > 0)
        width = std::max(width, minimumWidth());
    const QMargins around = textMargins(this);
    const int besides = around.left() + around.right();
    const auto lines = [this](int room) { return wrappedFor(this, text(), font(), std::max(1, room)).size; };
    QSize size;
    if (width >= 0) {
        size = lines(width - besides);
    } else {
        // No width asked: about eighty characters wide (no wider than the
        // label may be), as QLabel prefers, and narrower for a short text,
        // down to a quarter of that while it takes under two lines.
        const int room = std::min(fontMetrics().averageCharWidth() * 80, maximumWidth()) - besides;
        const int lineSpacing = fontMetrics().lineSpacing();
        size = lines(room);
        if (size.height() < 4 * lineSpacing && size.width() > room / 2)
            size = lines(room / 2);
        if (size.height() < 2 * lineSpacing && size.width() > room / 4)
            size = lines(room / 4);
        // As wide as the widest of those lines, and as tall as the lines it
        // draws at that width: a label given its size hint shows them whole.
        size.setHeight(lines(size.width()).height());
    }
    return QSize(size.width() + besides, size.height() + around.top() + around.bottom()).expandedTo(minimumSize());
}

QSize WrappingLabel::sizeHint() const
{
    ensurePolished();
    if (!drawsChosenLines(this))
        return QLabel::sizeHint();
    return sizeForWidth(-1);
}

QSize WrappingLabel::minimumSizeHint() const
{
    ensurePolished();
    if (!drawsChosenLines(this))
        return QLabel::minimumSizeHint();
    // As narrow as its widest character, which a line holds at any width:
    // every run wider than that breaks. A layout squeezed below a label's
    // smallest width measures its height at that width, not at the width it
    // gives it, and would cut its lines off. As tall as its text's own lines
    // unbroken, and no taller than it prefers.
    const int height = std::min(sizeForWidth(QWIDGETSIZE_MAX).height(), sizeForWidth(-1).height());
    const QMargins around = textMargins(this);
    return QSize(fontMetrics().maxWidth() + around.left() + around.right(), height).expandedTo(minimumSize());
}

int WrappingLabel::heightForWidth(int width) const
{
    ensurePolished();
    if (!drawsChosenLines(this))
        return QLabel::heightForWidth(width);
    return sizeForWidth(width).height();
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
