#include "TextFit.h"

#include "LabelText.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TextField.h"

#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTextDocument>
#include <QWindow>

#include <optional>
#include <vector>

namespace ScreenTest {

namespace {

// One text of the tree as it is drawn: in window coordinates, the room its
// widget gives it and where its glyphs land.
struct DrawnText {
    QWidget *widget = nullptr;
    QString text;
    QRect room;
    QRect ink;
    // What of the text is drawn, as plain text (its lines joined by "\n"),
    // and what is wrong with it as a showing of the text's figures
    // (figureFault()); empty when nothing is.
    QString drawn;
    QString figureFault;
};

// A widget in the paint order, with the parts of the window it can show.
struct Placed {
    QWidget *widget = nullptr;
    int order = 0;
    // Clipped by every ancestor: what is on the screen now.
    QRect shown;
    // Clipped by the ancestors that do not scroll: what could ever be on the
    // screen. Text outside it is cut for good.
    QRect reachable;
    // The innermost scroll view's viewport that holds the widget (or none).
    QWidget *viewport = nullptr;
};

struct Picture {
    Placed place;
    QRect area;
};

struct Text {
    Placed place;
    DrawnText drawn;
};

bool isViewport(const QWidget *widget)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(widget->parentWidget());
    return area && area->viewport() == widget;
}

QRect inWindow(const QWidget *widget, const QRect &rect)
{
    return QRect(widget->mapTo(widget->window(), rect.topLeft()), rect.size());
}

// Where text of these metrics lands when laid out in room with the flags, with
// its height from the first line's glyph tops to the last line's glyph bottoms
// (a CJK line leaves blank ascent above its glyphs).
QRect glyphBox(const QFontMetrics &metrics, const QRect &room, int flags, const QString &text)
{
    const QRect laid = metrics.boundingRect(room, flags, text);
    if (laid.isEmpty())
        return laid;
    const int lines = std::max(1, (laid.height() + metrics.leading()) / std::max(1, metrics.lineSpacing()));
    const QRect tight = metrics.tightBoundingRect(text.section(QLatin1Char('\n'), 0, 0));
    const int firstBaseline = laid.top() + metrics.ascent();
    const int lastBaseline = firstBaseline + (lines - 1) * metrics.lineSpacing();
    const int top = firstBaseline + std::min(tight.top(), -metrics.capHeight());
    const int bottom = lastBaseline + std::max(tight.bottom(), 0);
    return QRect(QPoint(laid.left(), top), QPoint(laid.right(), bottom));
}

std::optional<DrawnText> labelText(QLabel *label)
{
    const QString text = label->text();
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const int margin = label->margin();
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const Qt::Alignment alignment = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    const bool rich = label->textFormat() == Qt::RichText
                      || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    QRect ink;
    const Label::Shown drawn = Label::shown(label);
    QString whole; // the text as plain text
    if (rich) {
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setDefaultFont(label->font());
        document.setHtml(text);
        if (label->wordWrap())
            document.setTextWidth(room.width());
        QSize size(qCeil(label->wordWrap() ? document.idealWidth() : document.size().width()),
                   qCeil(document.size().height()));
        qreal scale = 1;
        // A line too wide for its label is drawn scaled, or cut with "…".
        if (!drawn.size.isEmpty()) {
            size = drawn.size.toSize();
            scale = drawn.scale;
        }
        whole = document.toPlainText();
        ink = QStyle::alignedRect(Qt::LeftToRight, alignment, size, room);
        // The document's height includes the line's leading and descent.
        const QFontMetrics metrics(label->font());
        ink.adjust(0, qRound((metrics.ascent() - metrics.capHeight()) * scale), 0, -qRound(metrics.descent() * scale));
    } else {
        // A plain line too wide for its label is drawn smaller, in lines, or
        // cut with "…", and a label that wraps draws its lines as they are,
        // none wrapped again (Label::install): as Label::shown() says.
        const int flags = int(alignment);
        const QFontMetrics metrics(drawn.font);
        ink = glyphBox(metrics, room, flags, drawn.text);
        whole = text;
    }
    return DrawnText{label, text, inWindow(label, room), inWindow(label, ink), drawn.text,
                     figureFault(whole, drawn.text)};
}

std::optional<DrawnText> buttonText(Button *button)
{
    const QString title = button->currentTitle();
    if (title.trimmed().isEmpty())
        return std::nullopt;
    // The button's own placement: image, spacing, title, the whole aligned as asked.
    const QRect content = button->contentsRect();
    const QPixmap image = button->currentImage();
    const int imageWidth = image.isNull() ? 0 : std::min(image.deviceIndependentSize().toSize().width(), content.width());
    const int spacing = image.isNull() ? 0 : button->imageTitleSpacing();
    const QFontMetrics metrics(button->titleFont());
    const int advance = metrics.horizontalAdvance(title);
    const int total = imageWidth + spacing + advance;
    int x = content.left() + (content.width() - std::min(total, content.width())) / 2;
    if (button->contentAlignment() & Qt::AlignLeft)
        x = content.left();
    else if (button->contentAlignment() & Qt::AlignRight)
        x = content.right() - std::min(total, content.width()) + 1;
    const int titleLeft = x + imageWidth + spacing;
    const QRect room(titleLeft, content.top(), content.right() - titleLeft + 1, content.height());
    const QRect ink = glyphBox(metrics, QRect(titleLeft, content.top(), advance, content.height()),
                               Qt::AlignLeft | Qt::AlignVCenter, title);
    return DrawnText{button, title, inWindow(button, room), inWindow(button, ink), title};
}

std::optional<DrawnText> placeholderText(QLineEdit *field)
{
    if (!field->text().isEmpty() || field->placeholderText().trimmed().isEmpty())
        return std::nullopt;
    const Qt::Alignment alignment = QStyle::visualAlignment(field->layoutDirection(), field->alignment());
    // The platform's field may draw its placeholder smaller, to fit.
    if (auto *own = qobject_cast<TextField *>(field)) {
        const QRect room = own->placeholderRect();
        const QRect ink = glyphBox(QFontMetrics(own->placeholderFont()), room, int(alignment) | Qt::AlignVCenter,
                                   field->placeholderText());
        return DrawnText{field, field->placeholderText(), inWindow(field, room), inWindow(field, ink), field->placeholderText()};
    }
    QStyleOptionFrame panel;
    panel.initFrom(field);
    panel.rect = field->rect();
    panel.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, field) : 0;
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    QRect room = field->style()->subElementRect(QStyle::SE_LineEditContents, &panel, field);
    room = room.marginsRemoved(field->textMargins());
    // The field keeps two points clear on each side of its text.
    room.adjust(2, 0, -2, 0);
    const QRect ink = glyphBox(QFontMetrics(field->font()), room, int(alignment) | Qt::AlignVCenter,
                               field->placeholderText());
    return DrawnText{field, field->placeholderText(), inWindow(field, room), inWindow(field, ink),
                     field->placeholderText()};
}

std::optional<DrawnText> textOf(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return labelText(label);
    if (auto *button = qobject_cast<Button *>(widget))
        return buttonText(button);
    if (auto *field = qobject_cast<QLineEdit *>(widget))
        return placeholderText(field);
    return std::nullopt;
}

// What of the widget covers what lies beneath it (in window coordinates).
QRect pictureOf(QWidget *widget)
{
    if (auto *image = qobject_cast<ImageView *>(widget)) {
        if (image->image().isNull())
            return {};
        const QRectF target = ImageView::targetRect(image->image().size(), image->rect(), image->contentMode());
        return inWindow(image, target.toAlignedRect().intersected(image->rect()));
    }
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        const QPixmap pixmap = label->pixmap();
        if (pixmap.isNull())
            return {};
        return inWindow(label, QStyle::alignedRect(Qt::LeftToRight, label->alignment(),
                                                   pixmap.deviceIndependentSize().toSize(), label->contentsRect())
                                   .intersected(label->rect()));
    }
    if (auto *button = qobject_cast<Button *>(widget)) {
        const QColor background = button->currentBackgroundColor();
        if (!button->currentBackgroundImage().isNull() || (background.isValid() && background.alpha() > 0))
            return inWindow(button, button->rect());
        const QPixmap image = button->currentImage();
        if (image.isNull())
            return {};
        const QSize size = image.deviceIndependentSize().toSize().boundedTo(button->contentsRect().size());
        const int titleWidth = QFontMetrics(button->font()).horizontalAdvance(button->currentTitle());
        const QRect content = button->contentsRect();
        const int x = content.left() + std::max(0, (content.width() - size.width() - titleWidth) / 2);
        return inWindow(button, QRect(QPoint(x, content.top() + (content.height() - size.height()) / 2), size));
    }
    return {};
}

// A screen's retry view lies opaque over the screen's content, which stays in
// the tree beneath it: what it covers is not on show.
bool coversScreen(const QWidget *widget)
{
    return widget->objectName() == QLatin1String("NetworkProblemView") && widget->autoFillBackground();
}

void collect(QWidget *widget, Placed place, int &order, std::vector<Text> &texts, std::vector<Picture> &pictures,
             std::vector<Picture> &covers)
{
    place.widget = widget;
    place.order = order++;
    const QRect own = inWindow(widget, widget->rect());
    place.shown = place.shown.intersected(own);
    if (isViewport(widget)) {
        // What lies in a scroll view can be scrolled into sight: only the
        // widgets inside it clip for good. A view that never scrolls sideways
        // cuts what lies beyond its left and right edges for good.
        place.viewport = widget;
        const auto *area = static_cast<const QAbstractScrollArea *>(widget->parentWidget());
        const bool sideways = area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        place.reachable = sideways ? QRect(-100000, -100000, 200000, 200000)
                                   : QRect(place.reachable.left(), -100000, place.reachable.width(), 200000)
                                         .intersected(QRect(own.left(), -100000, own.width(), 200000));
    } else if (!qobject_cast<QAbstractScrollArea *>(widget)) {
        // Scroll views clip through their viewport; anything else clips for good.
        place.reachable = place.reachable.intersected(own);
    }
    if (place.shown.isEmpty())
        return;
    if (auto drawn = textOf(widget))
        texts.push_back(Text{place, *drawn});
    if (const QRect area = pictureOf(widget); !area.isEmpty())
        pictures.push_back(Picture{place, area});
    if (coversScreen(widget))
        covers.push_back(Picture{place, place.shown});
    for (QObject *child : widget->children()) {
        auto *childWidget = qobject_cast<QWidget *>(child);
        if (childWidget && !childWidget->isWindow() && childWidget->isVisible())
            collect(childWidget, place, order, texts, pictures, covers);
    }
}

bool related(const QWidget *a, const QWidget *b)
{
    return a == b || a->isAncestorOf(b) || b->isAncestorOf(a);
}

// Two things of which one scrolls past the other (a row beneath a fixed bar)
// only meet for as long as the row is there.
bool scrollPast(const Placed &a, const Placed &b)
{
    return a.viewport != b.viewport;
}

QString describe(const DrawnText &text)
{
    const QString name = text.widget->objectName().isEmpty() ? QString::fromLatin1(text.widget->metaObject()->className())
                                                              : text.widget->objectName();
    return QStringLiteral("%1 \"%2\"").arg(name, text.text);
}

QString describe(const QWidget *widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : widget->objectName();
}

QString rectText(const QRect &rect)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// Whether the picture holds more than one colour inside the area: something was drawn there.
bool inked(const QImage &picture, const QRect &area)
{
    const QRect box = area.intersected(picture.rect());
    if (box.isEmpty())
        return false;
    QHash<QRgb, int> counts;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x)
            ++counts[picture.pixel(x, y)];
    }
    QRgb common = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            common = it.key();
        }
    }
    int ink = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb p = picture.pixel(x, y);
            const int distance = std::max({std::abs(qRed(p) - qRed(common)), std::abs(qGreen(p) - qGreen(common)),
                                           std::abs(qBlue(p) - qBlue(common))});
            if (distance > 40)
                ++ink;
        }
    }
    return ink >= 3;
}

void gather(QWidget *root, std::vector<Text> &texts, std::vector<Picture> &pictures, std::vector<Picture> &covers)
{
    if (!root || !root->isVisible())
        return;
    Placed start;
    start.shown = inWindow(root->window(), root->window()->rect());
    start.reachable = start.shown;
    int order = 0;
    collect(root, start, order, texts, pictures, covers);
}

// Whether a view drawn after the text lies over all of it.
bool covered(const Text &text, const std::vector<Picture> &covers)
{
    const QRect ink = text.drawn.ink.intersected(text.place.shown);
    for (const Picture &cover : covers) {
        if (cover.place.order > text.place.order && !cover.place.widget->isAncestorOf(text.place.widget)
            && cover.area.contains(ink))
            return true;
    }
    return false;
}

// Two figures side by side closer than this read as one number.
constexpr int kFigureGap = 6;

// The pixels between two texts on one line where a figure of one faces a
// figure of the other (a digit ends the left one and starts the right one);
// -1 where they do not so face each other.
int figureGap(const DrawnText &a, const DrawnText &b)
{
    const bool aFirst = a.ink.center().x() <= b.ink.center().x();
    const DrawnText &left = aFirst ? a : b;
    const DrawnText &right = aFirst ? b : a;
    const QString leftText = left.drawn.trimmed();
    const QString rightText = right.drawn.trimmed();
    if (leftText.isEmpty() || rightText.isEmpty() || !leftText.back().isDigit() || !rightText.front().isDigit())
        return -1;
    const int shared = std::min(left.ink.bottom(), right.ink.bottom()) - std::max(left.ink.top(), right.ink.top());
    if (shared < std::min(left.ink.height(), right.ink.height()) / 2)
        return -1;
    return right.ink.left() - left.ink.right() - 1;
}

} // namespace

QStringList textFaults(QWidget *root, const QImage &windowPicture)
{
    std::vector<Text> texts;
    std::vector<Picture> pictures;
    std::vector<Picture> covers;
    gather(root, texts, pictures, covers);
    QStringList faults;
    std::vector<const Text *> shown;
    for (const Text &text : texts) {
        const QRect &ink = text.drawn.ink;
        // Scrolled out of sight, or under the retry view: nothing to see now.
        if (!ink.intersects(text.place.shown) || covered(text, covers))
            continue;
        shown.push_back(&text);
        // Glyph tops and bottoms are estimated from the font's metrics, which
        // for mixed Latin and CJK text are a fallback's: a quarter line of
        // slack above and below; a lost line is more than that.
        const int slack = QFontMetrics(text.drawn.widget->font()).height() / 4;
        const QRect room = text.drawn.room.intersected(text.place.reachable).adjusted(0, -slack, 0, slack);
        if (!text.drawn.figureFault.isEmpty()) {
            faults << QStringLiteral("figure cut: %1 drawn as \"%2\": %3")
                          .arg(describe(text.drawn), text.drawn.drawn, text.drawn.figureFault);
        } else if (!room.contains(ink)) {
            faults << QStringLiteral("cut: %1 needs %2, has %3").arg(describe(text.drawn), rectText(ink), rectText(room));
        } else if (!windowPicture.isNull() && ink.intersected(text.place.shown).height() >= slack
                   && !inked(windowPicture, ink.intersected(text.place.shown))) {
            // (A text scrolled almost out of sight, a sliver of a row at a
            // list's edge, shows too little of its glyphs to tell.)
            faults << QStringLiteral("not drawn: %1 at %2").arg(describe(text.drawn), rectText(ink));
        }
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Text &a = *shown[i];
            const Text &b = *shown[j];
            if (related(a.place.widget, b.place.widget) || scrollPast(a.place, b.place))
                continue;
            const QRect meet = a.drawn.ink.intersected(b.drawn.ink).intersected(a.place.shown).intersected(b.place.shown);
            if (!meet.isEmpty()) {
                faults << QStringLiteral("over: %1 and %2 meet at %3").arg(describe(a.drawn), describe(b.drawn), rectText(meet));
            } else if (const int gap = figureGap(a.drawn, b.drawn); gap >= 0 && gap < kFigureGap) {
                faults << QStringLiteral("touch: %1 and %2 are %3 px apart").arg(describe(a.drawn), describe(b.drawn)).arg(gap);
            }
        }
    }
    for (const Picture &picture : pictures) {
        for (const Text *text : shown) {
            // Pictures drawn before a text lie beneath it.
            if (picture.place.order < text->place.order || related(picture.place.widget, text->place.widget)
                || scrollPast(picture.place, text->place))
                continue;
            const QRect meet =
                picture.area.intersected(picture.place.shown).intersected(text->drawn.ink).intersected(text->place.shown);
            if (!meet.isEmpty())
                faults << QStringLiteral("over: %1 covers %2 at %3").arg(describe(picture.place.widget), describe(text->drawn),
                                                                         rectText(meet));
        }
    }
    return faults;
}

QList<ShownText> shownTexts(QWidget *root)
{
    std::vector<Text> texts;
    std::vector<Picture> pictures;
    std::vector<Picture> covers;
    gather(root, texts, pictures, covers);
    QList<ShownText> shown;
    for (const Text &text : texts) {
        const QRect ink = text.drawn.ink.intersected(text.place.shown);
        if (!ink.isEmpty())
            shown.append(ShownText{text.drawn.widget, text.drawn.text, ink});
    }
    return shown;
}

QImage windowPicture(QWidget *widget)
{
    QWidget *window = widget->window();
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage shownPicture(QWidget *widget)
{
    QWidget *window = widget->window();
    QImage picture;
    const auto shown = [window, &picture] {
        picture = windowPicture(window);
        return picture == window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    if (!QTest::qWaitFor(shown, 5000))
        QTest::qFail("the window does not show what its widgets paint after 5 s", __FILE__, __LINE__);
    return picture;
}

} // namespace ScreenTest
