/*
 * Draws one message row: a title with a small red unread dot, a painted chevron, and a lower panel
 * with the content, platform and time that shows only while the row is unfolded. The chevron's
 * rotation runs from 0 when folded to π/2 when unfolded. updateUIWithViewModel() sets the texts
 * and the arrow's resting angle without animating, and expendCell() and collapseCell() animate the
 * turn afterwards. A leftward swipe or a right click uncovers the delete button at the right edge,
 * and the touch is marked as swallowed so the table does not take it for a tap. Pressing the
 * button emits deleteConfirmed().
 */
#include "MessageExpandTableViewCell.h"

#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Painting.h"

#include <QAbstractAnimation>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
// Width, in pixels, of the delete button at the cell's right edge.
constexpr int kDeleteWidth = 74;
// Leftward travel, in pixels, that a drag must exceed before it uncovers the delete button.
constexpr int kSwipeDistance = 30;

// The label ignores the mouse, so presses reach the cell and its swipe handling.
QLabel *messageLabel(QWidget *parent, const char *name, int pixelSize, const char *color)
{
    auto *label = new Label::WrappingLabel(parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(color)));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}
} // namespace

MessageExpandTableViewCell::MessageExpandTableViewCell(QWidget *parent)
    : TableViewCell(Style::Default, QStringLiteral("kMessageExpandTableViewCellIdentity"), parent)
{
    m_title = messageLabel(contentView(), "title", 15, "#333333");
    // Used only as an 8×8 red dot: the next line replaces its stylesheet, and it is hidden once
    // flag is not 0.
    m_status = messageLabel(contentView(), "status", 1, "#fa5e5e");
    m_status->setStyleSheet(QStringLiteral("background: #fa5e5e; border-radius: 4px;"));
    m_contentV = new QWidget(contentView());
    m_contentV->setObjectName(QStringLiteral("contentV"));
    m_contentV->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_content = messageLabel(m_contentV, "content", 13, "#666666");
    m_content->setWordWrap(true);
    m_content->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_platform = messageLabel(m_contentV, "platform", 12, "#999999");
    m_addTime = messageLabel(m_contentV, "addTime", 12, "#999999");
    m_addTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_deleteButton = new Button(QStringLiteral("删除"), this);
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    m_deleteButton->setBackgroundColor(QColor(0xfa, 0x3e, 0x3e));
    m_deleteButton->setTitleColor(Qt::white);
    m_deleteButton->hide();
    // Covers the row again before emitting, whatever the table then does with the deletion.
    connect(m_deleteButton, &Button::touchUpInside, this, [this] {
        setDeleteButtonShown(false);
        emit deleteConfirmed();
    });
}

void MessageExpandTableViewCell::updateUIWithViewModel(const MessageExpandTableViewCellViewModel &viewModel,
                                                       int screenWidth)
{
    // Stops a running turn so it cannot overwrite the resting angle set below, as when a cell is
    // reused mid-animation.
    if (m_arrowAnimation)
        m_arrowAnimation->stop();
    m_title->setText(viewModel.title);
    m_status->setHidden(viewModel.flag != 0);
    m_contentV->setHidden(!viewModel.isExpended);
    if (viewModel.isExpended) {
        m_arrowRotation = M_PI / 2;
        // Laid out for the same width heightForRow() measured with, so the text fits the height
        // the row was given.
        m_content->setText(viewModel.shownContent(screenWidth));
        m_addTime->setText(viewModel.addTime);
        m_platform->setText(viewModel.platformName);
    } else {
        m_arrowRotation = 0;
    }
    // Laid out at once, because the content panel's height follows the cell's current height.
    layoutSubviews();
    update();
}

void MessageExpandTableViewCell::turnArrow(double from, double to)
{
    if (m_arrowAnimation)
        m_arrowAnimation->stop();
    m_arrowRotation = from;
    // Each step interpolates linearly: from 0 to π/2, p = 0.5 gives π/4, that is 45 degrees.
    m_arrowAnimation = Animation::run(this, 1.5, [this, from, to](double p) {
        m_arrowRotation = from + (to - from) * p;
        update();
    });
}

void MessageExpandTableViewCell::expendCell() { turnArrow(0, M_PI / 2); }

void MessageExpandTableViewCell::collapseCell() { turnArrow(M_PI / 2, 0); }

// Leaves an 8-pixel separator at the left; cellForRow() uses this for the last row and the other
// inset for the rest.
void MessageExpandTableViewCell::hidenSeparatorInset() { setSeparatorInset(QMargins(0, 0, width() - 8, 0)); }

void MessageExpandTableViewCell::noHidenSeparatorInset() { setSeparatorInset(QMargins(0, 0, 8, 0)); }

void MessageExpandTableViewCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    // A reused cell must not keep the previous row's uncovered button.
    setDeleteButtonShown(false);
}

void MessageExpandTableViewCell::setDeleteButtonShown(bool shown)
{
    // Returns early when nothing changes, so repeated calls from move events do not lay the cell
    // out each time.
    if (m_deleteShown == shown)
        return;
    m_deleteShown = shown;
    layoutSubviews();
}

void MessageExpandTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    m_status->setGeometry(15, 18, 8, 8);
    // The title fills the folded 44-pixel band from x 30 and leaves 40 pixels at the right for the
    // arrow.
    m_title->setGeometry(30, 0, w - 30 - 40, MessageExpandTableViewCellViewModel::kFoldedHeight);
    // The panel takes everything below the folded band, so a folded 44-high row gives it height 0.
    m_contentV->setGeometry(0, MessageExpandTableViewCellViewModel::kFoldedHeight, w,
                            qMax(0, height() - MessageExpandTableViewCellViewModel::kFoldedHeight));
    // Content starts 4 below the panel's top and leaves 35 at the bottom for the platform and time
    // line at height − 32.
    m_content->setGeometry(15, 4, w - 30, qMax(0, m_contentV->height() - 4 - 35));
    m_platform->setGeometry(15, m_contentV->height() - 32, (w - 30) / 2, 24);
    m_addTime->setGeometry(w / 2, m_contentV->height() - 32, w / 2 - 15, 24);
    // The button is placed on the cell, not the content view, spans the full height and is raised
    // to draw over the content.
    m_deleteButton->setGeometry(width() - kDeleteWidth, 0, kDeleteWidth, height());
    m_deleteButton->setVisible(m_deleteShown);
    m_deleteButton->raise();
}

void MessageExpandTableViewCell::paintEvent(QPaintEvent *event)
{
    TableViewCell::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the origin to the arrow's centre, 24 from the right and halfway down the folded band,
    // so it turns in place; at π/2 the right-pointing chevron points down.
    painter.translate(width() - 24, MessageExpandTableViewCellViewModel::kFoldedHeight / 2.0);
    painter.rotate(m_arrowRotation * 180 / M_PI);
    painter.setPen(QPen(QColor(0xb4, 0xb4, 0xb4), 1.6));
    painter.drawPath(Painting::chevronPath(QRectF(-4, -7, 8, 14), Qt::RightArrow));
}

void MessageExpandTableViewCell::mousePressEvent(QMouseEvent *event)
{
    m_pressPos = event->position().toPoint();
    m_swallowTouch = false;
    // A right click toggles the button and is not passed on, so the table sees no press it could
    // turn into a tap.
    if (event->button() == Qt::RightButton) {
        setDeleteButtonShown(!m_deleteShown);
        return;
    }
    if (m_deleteShown) {
        // A touch on a row with its button uncovered only covers it again.
        setDeleteButtonShown(false);
        m_swallowTouch = true;
    }
    TableViewCell::mousePressEvent(event);
}

void MessageExpandTableViewCell::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint delta = event->position().toPoint() - m_pressPos;
    // The drag must go more than 30 pixels left and be more than twice as horizontal as vertical:
    // (−40, 15) counts, (−40, 25) does not.
    if (!m_swallowTouch && delta.x() < -kSwipeDistance && std::abs(delta.x()) > 2 * std::abs(delta.y())) {
        setDeleteButtonShown(true);
        m_swallowTouch = true;
    }
    TableViewCell::mouseMoveEvent(event);
}

void MessageExpandTableViewCell::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_swallowTouch) {
        TableViewCell::mouseReleaseEvent(event);
        return;
    }
    // Ends the table's touch outside the row, so that it is not taken for a tap.
    const QPointF outside(-10000, -10000);
    QMouseEvent ended(QEvent::MouseButtonRelease, outside, mapToGlobal(outside), event->button(), event->buttons(),
                      event->modifiers());
    // The base class still receives a release, so it ends its press state; the flag is reset for
    // the next touch.
    TableViewCell::mouseReleaseEvent(&ended);
    m_swallowTouch = false;
}
