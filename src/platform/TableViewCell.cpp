/*
 * Builds one table row: the cell creates its text, detail and image parts on first request, places
 * them by style beside an accessory, paints its background, accessory glyph and separator, and
 * passes left-button touches to its table. Each new part and each accessory change lays the cell
 * out at once. After that, resizes, layout requests and the content view's Show lead to another
 * layout through the filter. The table fills m_table and the separator fields through friend
 * access before the cell shows, and paintEvent reads them. A press grabs the mouse, so touchBegan,
 * touchMoved and touchEnded all come from the same cell.
 */
#include "TableViewCell.h"

#include "Label.h"
#include "Painting.h"
#include "TableView.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {
// Room kept at the right edge for a painted chevron or checkmark; the content view stops this far
// from the cell's edge.
constexpr int kAccessoryWidth = 33;
// Used for the left inset of the content, the right inset of the text when there is no accessory,
// and the accessory's distance from the right edge.
constexpr int kCellMargin = 15;
// Space between the text and the detail in Value1, added only when the text is not empty.
constexpr int kValueGap = 8;

// A built-in part whose size hint changed (a new picture, a longer text)
// asks its parent for a layout; the cell places its parts again then.
class RelayoutFilter : public QObject
{
public:
    // The cell passes itself as parent, so the filter is deleted along with the cell.
    RelayoutFilter(QObject *parent, std::function<void()> fn) : QObject(parent), m_fn(std::move(fn)) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A child's new text asks for a layout; a cell shown again may have
        // had its texts changed while hidden, when no child could ask.
        if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
            m_fn();
        // Returning false lets the content view still handle the event itself.
        return false;
    }

private:
    std::function<void()> m_fn;
};
} // namespace

// The cell starts with no labels; each one appears only when its accessor is first called.
TableViewCell::TableViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : QWidget(parent), m_style(style), m_reuseIdentifier(reuseIdentifier)
{
    // The table's viewport has the Base background role, which its children
    // inherit, and with it the Text foreground role: a label coloured through
    // WindowText, as everywhere else, would draw black inside a cell.
    setBackgroundRole(QPalette::Window);
    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("contentView"));
    // Layout requests reach the content view when a child's size hint changes, so edited label
    // text leads to a new layout here.
    m_contentView->installEventFilter(new RelayoutFilter(this, [this] { layoutSubviews(); }));
    // A phone-sized default row until the table gives the cell its real geometry.
    resize(375, 44);
}

TableViewCell::~TableViewCell() = default;

// Does nothing here; subclasses override it to reset the content they put in the cell.
void TableViewCell::prepareForReuse() {}

TableView *TableViewCell::tableView() const { return m_table; }

// Labels let mouse events pass through, so a press on a label reaches the cell and its table.
QLabel *TableViewCell::makeLabel(const QString &name, int pixelSize, const QColor &color)
{
    QLabel *label = Label::make(m_contentView, name, pixelSize, color);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->show();
    return label;
}

// Value2 gets a 12 px blue title and every other style a 16 px black one; layoutSubviews runs at
// once so the new label has geometry before its first paint.
QLabel *TableViewCell::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = makeLabel(QStringLiteral("textLabel"), m_style == Style::Value2 ? 12 : 16,
                                m_style == Style::Value2 ? QColor(0x00, 0x7a, 0xff) : QColor(Qt::black));
        layoutSubviews();
    }
    return m_textLabel;
}

// The detail is 12 px only in Subtitle and black only in Value2, grey otherwise; in Value1 it is
// right-aligned so it lines up at the row's right side.
QLabel *TableViewCell::detailTextLabel()
{
    if (!m_detailLabel) {
        const bool small = m_style == Style::Subtitle;
        m_detailLabel = makeLabel(QStringLiteral("detailTextLabel"), small ? 12 : 16,
                                  m_style == Style::Value2 ? QColor(Qt::black) : QColor(0x8e, 0x8e, 0x93));
        if (m_style == Style::Value1)
            m_detailLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layoutSubviews();
    }
    return m_detailLabel;
}

// Until it holds a pixmap, layoutSubviews gives the image view zero size, so the text starts at
// the left margin.
QLabel *TableViewCell::imageView()
{
    if (!m_imageView) {
        m_imageView = new QLabel(m_contentView);
        m_imageView->setObjectName(QStringLiteral("imageView"));
        m_imageView->setAlignment(Qt::AlignCenter);
        m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_imageView->show();
        layoutSubviews();
    }
    return m_imageView;
}

// The type changes both the content view's width (kAccessoryWidth is reserved) and the painted
// glyph, so the cell needs both a layout and a repaint.
void TableViewCell::setAccessoryType(AccessoryType type)
{
    m_accessoryType = type;
    layoutSubviews();
    update();
}

// Setting the same view again does nothing; a new view deletes the one before it, and nullptr
// brings back the painted accessory type.
void TableViewCell::setAccessoryView(QWidget *view)
{
    if (m_accessoryView == view)
        return;
    // m_accessoryView is a QPointer, so a view already deleted elsewhere reads as null here and is
    // not deleted twice.
    delete m_accessoryView.data();
    m_accessoryView = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    layoutSubviews();
}

// The animated flag is ignored; repaint happens only when the state changes, and paintEvent picks
// the fill.
void TableViewCell::setSelected(bool selected, bool animated)
{
    Q_UNUSED(animated);
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void TableViewCell::setHighlighted(bool highlighted, bool animated)
{
    Q_UNUSED(animated);
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void TableViewCell::setBackgroundColor(const QColor &color)
{
    m_background = color;
    update();
}

// This inset replaces the table's inset until resetSeparatorInset() clears it.
void TableViewCell::setSeparatorInset(const QMargins &insets)
{
    m_customInset = insets;
    update();
}

void TableViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

// Example, width 375, height 44: with a disclosure indicator the content view is 342 wide and the
// text runs to 342; with no accessory it runs to 375 - 15 = 360. A 40x40 pixmap is capped at 36x36
// at x 15, y 4, and the text then starts at 15 + 36 + 15 = 66.
void TableViewCell::layoutSubviews()
{
    int right = width();
    if (m_accessoryView) {
        // An accessory view that has no size yet is sized from its hint.
        const QSize s = m_accessoryView->size().isEmpty() ? m_accessoryView->sizeHint() : m_accessoryView->size();
        m_accessoryView->setGeometry(width() - kCellMargin - s.width(), (height() - s.height()) / 2, s.width(), s.height());
        // The content, and with it the text, ends 5 px left of the accessory view.
        right = m_accessoryView->x() - 5;
    } else if (m_accessoryType != AccessoryType::None) {
        right = width() - kAccessoryWidth;
    }
    // Clamped to 0 so that a cell narrower than its accessory still gets a valid geometry.
    m_contentView->setGeometry(0, 0, std::max(0, right), height());
    const int w = m_contentView->width();
    const int h = height();

    int x = kCellMargin;
    if (m_imageView && m_imageView->pixmap().isNull() == false) {
        // Each side is capped at the row height minus 8, so a tall picture leaves 4 px above and
        // below it; scaled contents stretch the pixmap to that box.
        const QSize s = m_imageView->pixmap().deviceIndependentSize().toSize().boundedTo(QSize(h - 8, h - 8));
        m_imageView->setGeometry(x, (h - s.height()) / 2, s.width(), s.height());
        m_imageView->setScaledContents(true);
        x += s.width() + kCellMargin;
    } else if (m_imageView) {
        // An image view with no pixmap is shrunk to nothing and takes no room from the text.
        m_imageView->setGeometry(x, 0, 0, 0);
    }
    // The right margin is added only when there is no accessory; otherwise the reserved accessory
    // room already separates the text from the edge.
    const int textRight = w - (m_accessoryType == AccessoryType::None && !m_accessoryView ? kCellMargin : 0);
    switch (m_style) {
    case Style::Default:
        if (m_textLabel)
            m_textLabel->setGeometry(x, 0, std::max(0, textRight - x), h);
        break;
    case Style::Value1: {
        // The text keeps the width it needs on the left; the detail takes the
        // rest of the row, a gap away, so that neither runs over the other.
        // A changed text asks for a layout (the content view's filter).
        const int room = std::max(0, textRight - x);
        const bool titled = m_textLabel && !m_textLabel->text().isEmpty();
        // Example: x 15, textRight 360, text hint 80 gives textWidth 80 and detailLeft 15 + 80 + 8
        // = 103, so the detail is 257 wide. An empty text gives width 0 and no gap, and the detail
        // starts at 15.
        const int textWidth = titled ? std::min(m_textLabel->sizeHint().width(), room) : 0;
        const int detailLeft = x + textWidth + (titled ? kValueGap : 0);
        if (m_textLabel)
            m_textLabel->setGeometry(x, 0, textWidth, h);
        if (m_detailLabel)
            m_detailLabel->setGeometry(detailLeft, 0, std::max(0, textRight - detailLeft), h);
        break;
    }
    // Value2 does not use the image offset: the title always takes a fixed 70 px column at the
    // margin, and the detail starts 6 px after it, at x 91.
    case Style::Value2:
        if (m_textLabel) {
            // The alignment is set again on each layout because the label's constructor in
            // textLabel() does not set it.
            m_textLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_textLabel->setGeometry(kCellMargin, 0, 70, h);
        }
        if (m_detailLabel)
            m_detailLabel->setGeometry(kCellMargin + 76, 0, std::max(0, textRight - kCellMargin - 76), h);
        break;
    case Style::Subtitle: {
        const int th = m_textLabel ? m_textLabel->fontMetrics().height() : 0;
        const int dh = m_detailLabel ? m_detailLabel->fontMetrics().height() : 0;
        // The two lines plus a 2 px gap are centred vertically; with h 44, th 19, dh 15, top is
        // (44 - 19 - 15 - 2) / 2 = 4 and the detail sits at y 25.
        const int top = (h - th - dh - 2) / 2;
        if (m_textLabel)
            m_textLabel->setGeometry(x, top, std::max(0, textRight - x), th);
        if (m_detailLabel)
            m_detailLabel->setGeometry(x, top + th + 2, std::max(0, textRight - x), dh);
        break;
    }
    }
}

void TableViewCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Either pressed or selected lights the row, unless the selection style is None.
    const bool lit = (m_highlighted || m_selected) && m_selectionStyle != SelectionStyle::None;
    painter.fillRect(rect(), lit ? m_selectedBackground : m_background);

    // The glyph is painted only when no accessory view has taken its place.
    if (!m_accessoryView && m_accessoryType != AccessoryType::None) {
        painter.setRenderHint(QPainter::Antialiasing);
        // The glyph's centre lies 19 px from the right edge, inside the 33 px kAccessoryWidth
        // reserved by layoutSubviews.
        const qreal cx = width() - kCellMargin - 4;
        const qreal cy = height() / 2.0;
        if (m_accessoryType == AccessoryType::DisclosureIndicator) {
            painter.setPen(QPen(QColor(0xc7, 0xc7, 0xcc), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPath(Painting::chevronPath(QRectF(cx - 4, cy - 6.5, 7, 13), Qt::RightArrow));
        } else {
            painter.setPen(QPen(QColor(0x00, 0x7a, 0xff), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPainterPath check;
            check.moveTo(cx - 10, cy);
            check.lineTo(cx - 5, cy + 5);
            check.lineTo(cx + 4, cy - 6);
            painter.drawPath(check);
        }
        // Antialiasing is switched off again so the 1 px separator fills below stay sharp.
        painter.setRenderHint(QPainter::Antialiasing, false);
    }

    if (m_separatorVisible) {
        // The cell's own inset wins over the table's.
        const QMargins inset = m_customInset.value_or(m_tableInset);
        if (m_separatorTop)
            painter.fillRect(QRect(0, 0, width(), 1), m_separatorColor);
        // The full-width line ignores both insets.
        const int left = m_separatorFullWidth ? 0 : inset.left();
        const int right = m_separatorFullWidth ? 0 : inset.right();
        // No bottom line is drawn when the insets together are as wide as the cell.
        if (width() - left - right > 0)
            painter.fillRect(QRect(left, height() - 1, width() - left - right, 1), m_separatorColor);
    }
}

void TableViewCell::mousePressEvent(QMouseEvent *event)
{
    // Other buttons, and a cell no table shows, get QWidget's default handling.
    if (event->button() != Qt::LeftButton || !m_table) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    // The row takes the rest of this touch itself. A press that reached the
    // cell was ignored by the part under the finger, but that part would
    // still get the release (a styled-text label eats it), and the row would
    // never see its tap.
    grabMouse();
    m_table->touchBegan(this, event->globalPosition().toPoint());
}

// Moves come here while the grab taken on press is held.
void TableViewCell::mouseMoveEvent(QMouseEvent *event)
{
    if (m_table)
        m_table->touchMoved(event->globalPosition().toPoint());
}

void TableViewCell::mouseReleaseEvent(QMouseEvent *event)
{
    // Releases of other buttons are dropped without reaching QWidget.
    if (event->button() != Qt::LeftButton)
        return;
    // The grab is released only if this cell holds it, then the table gets the end of the touch.
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    if (m_table)
        m_table->touchEnded(event->globalPosition().toPoint());
}
