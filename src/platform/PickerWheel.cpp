/*
 * Draws columns of text rows side by side. Each Column keeps a selected row and a fractional
 * offset, and paintEvent uses the offset to place rows around the centre band. The setters and
 * every input path (drag, tap, wheel, keys) end in settle(). settle() clamps the row, records it
 * as selected at once, and animates the offset towards it. For user input only, it sends
 * didSelectRow through PlatformHooks::runControlAction, so the action hook and the duplicate-tap
 * filter see it. Mouse press, move and release share the drag fields and rely on arriving in that
 * order.
 */
#include "PickerWheel.h"

#include "Animation.h"
#include "PlatformHooks.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

PickerWheel::PickerWheel(QWidget *parent) : QWidget(parent)
{
    // Wheel focus lets a click, Tab or the wheel give focus, which keyPressEvent needs before it
    // can receive the arrow keys.
    setFocusPolicy(Qt::WheelFocus);
    QFont f = font();
    f.setPixelSize(20);
    setFont(f);
    resize(sizeHint());
}

void PickerWheel::setComponents(const QList<QStringList> &components)
{
    // Every column starts over with selection and offset at row 0.
    m_columns.clear();
    for (const QStringList &rows : components) {
        Column c;
        c.rows = rows;
        m_columns.append(c);
    }
    update();
}

void PickerWheel::setRows(int component, const QStringList &rows)
{
    if (component < 0)
        return;
    // A component index past the end appends empty columns up to it; a negative index is ignored
    // above.
    while (m_columns.size() <= component)
        m_columns.append(Column());
    Column &c = m_columns[component];
    c.rows = rows;
    // Keeps the selection inside the new rows: selected 7 with 5 new rows becomes 4, and with no
    // rows it becomes 0. The offset jumps there without animation.
    c.selected = std::clamp(c.selected, 0, std::max(0, int(rows.size()) - 1));
    c.offset = c.selected;
    update();
}

int PickerWheel::numberOfRows(int component) const
{
    return (component >= 0 && component < m_columns.size()) ? int(m_columns.at(component).rows.size()) : 0;
}

QString PickerWheel::titleForRow(int row, int component) const
{
    return (component >= 0 && component < m_columns.size()) ? m_columns.at(component).rows.value(row) : QString();
}

int PickerWheel::selectedRow(int component) const
{
    // -1 means there is no such component, or it has no rows.
    if (component < 0 || component >= m_columns.size() || m_columns.at(component).rows.isEmpty())
        return -1;
    return m_columns.at(component).selected;
}

void PickerWheel::selectRow(int row, int component, bool animated)
{
    settle(component, row, animated, false);
}

void PickerWheel::spinTo(int row, int component) { settle(component, row, true, true); }

void PickerWheel::setRowHeight(int height)
{
    // Row height has a floor of 16 pixels.
    m_rowHeight = std::max(16, height);
    update();
}

void PickerWheel::settle(int component, int row, bool animated, bool notify)
{
    if (component < 0 || component >= m_columns.size() || m_columns.at(component).rows.isEmpty())
        return;
    Column &c = m_columns[component];
    // Clamps the target: row 10 in 5 rows becomes 4, and -3 becomes 0.
    row = std::clamp(row, 0, int(c.rows.size()) - 1);
    const bool changed = row != c.selected;
    // selected changes before the animation, so selectedRow() reports the target at once while the
    // offset is still moving.
    c.selected = row;
    // The animation starts from the current offset, which can be fractional mid-drag or
    // mid-animation, so the motion carries on from where the wheel is.
    const double from = c.offset;
    // The callbacks check self, so they do nothing if the widget is gone by the time they run.
    QPointer<PickerWheel> self(this);
    Animation::run(
        this, animated ? 0.2 : 0.0,
        [self, component, from, row](double p) {
            // This also skips the step if the columns have shrunk since the animation started.
            if (!self || component >= self->m_columns.size())
                return;
            // Linear between the start and the target: with from 2.4, row 3 and p 0.5 the offset
            // is 2.7.
            self->m_columns[component].offset = from + (row - from) * p;
            self->update();
        });
    // A signal is considered only for user input (notify) and only for a real change; the hook
    // chain then decides whether it is emitted.
    if (notify && changed) {
        PlatformHooks::runControlAction(this, QStringLiteral("didSelectRow"), [self, row, component] {
            if (self)
                Q_EMIT self->didSelectRow(row, component);
        });
    }
}

QRect PickerWheel::columnRect(int component) const
{
    // Splits the width evenly with integer division, using at least 1 so an empty wheel avoids
    // division by zero. Width 320 with 3 columns gives 0–106, 106–213 and 213–320.
    const int n = std::max(1, numberOfComponents());
    const int x0 = component * width() / n;
    const int x1 = (component + 1) * width() / n;
    return QRect(x0, 0, x1 - x0, height());
}

int PickerWheel::componentAt(const QPoint &pos) const
{
    for (int i = 0; i < numberOfComponents(); ++i) {
        if (columnRect(i).contains(pos))
            return i;
    }
    return -1;
}

void PickerWheel::mousePressEvent(QMouseEvent *event)
{
    // Only the left button starts a drag. Other buttons leave m_dragColumn at -1, so move and
    // release ignore them.
    m_dragColumn = event->button() == Qt::LeftButton ? componentAt(event->position().toPoint()) : -1;
    m_pressY = int(event->position().y());
    m_dragged = false;
    if (m_dragColumn >= 0)
        m_pressOffset = m_columns.at(m_dragColumn).offset;
}

void PickerWheel::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragColumn < 0)
        return;
    const int dy = int(event->position().y()) - m_pressY;
    // A 4-pixel dead zone separates a tap from a drag; once passed, the gesture counts as a drag
    // until the next press.
    if (std::abs(dy) > 4)
        m_dragged = true;
    if (!m_dragged)
        return;
    Column &c = m_columns[m_dragColumn];
    const double maxRow = std::max(0, int(c.rows.size()) - 1);
    // Dragging down moves to earlier rows: 72 pixels at row height 36, starting from offset 5,
    // gives 3. The offset may overshoot either end by 0.4 of a row.
    c.offset = std::clamp(m_pressOffset - double(dy) / m_rowHeight, -0.4, maxRow + 0.4);
    update();
}

void PickerWheel::mouseReleaseEvent(QMouseEvent *event)
{
    const int column = m_dragColumn;
    // Cleared first, so moves after this release, without a new press, are ignored.
    m_dragColumn = -1;
    if (column < 0 || column >= m_columns.size())
        return;
    const Column &c = m_columns.at(column);
    if (m_dragged) {
        // A drag snaps to the nearest row: offset 2.6 settles on 3.
        settle(column, int(std::lround(c.offset)), true, true);
        return;
    }
    // A tap: the row under the finger comes into the band.
    const double rowsFromCentre = (event->position().y() - height() / 2.0) / m_rowHeight;
    settle(column, int(std::lround(c.offset + rowsFromCentre)), true, true);
}

void PickerWheel::wheelEvent(QWheelEvent *event)
{
    const int column = componentAt(event->position().toPoint());
    if (column < 0)
        return;
    // Deltas add up across events, and 120 counts as one notch: three events of 40 make one step.
    // Scrolling up (positive) moves to earlier rows. The % operator keeps the sign, so -130 gives
    // one step back and leaves -10. The remainder is shared by all columns.
    m_wheelRemainder += event->angleDelta().y();
    const int steps = m_wheelRemainder / 120;
    m_wheelRemainder %= 120;
    if (steps != 0)
        settle(column, m_columns.at(column).selected - steps, true, true);
    // Accepted even when no step results, so the event does not reach the parent.
    event->accept();
}

void PickerWheel::keyPressEvent(QKeyEvent *event)
{
    // The arrow keys only turn the first component; every other key goes to QWidget's handling.
    if (numberOfComponents() == 0 || (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down)) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int step = event->key() == Qt::Key_Up ? -1 : 1;
    settle(0, m_columns.at(0).selected + step, true, true);
}

void PickerWheel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const qreal centre = height() / 2.0;
    const QFont selectedFont = font();
    QFont otherFont = font();
    // Rows outside the band use a font 3 pixels smaller, with a floor of 10.
    otherFont.setPixelSize(std::max(10, font().pixelSize() - 3));
    for (int col = 0; col < numberOfComponents(); ++col) {
        const Column &c = m_columns.at(col);
        const QRect r = columnRect(col);
        painter.save();
        painter.setClipRect(r);
        // Half the height in rows on each side of the offset, plus one spare row. Height 216, row
        // 36 and offset 4 give rows 0 to 8, which are then limited to the rows that exist.
        const int first = int(std::floor(c.offset - centre / m_rowHeight)) - 1;
        const int last = int(std::ceil(c.offset + centre / m_rowHeight)) + 1;
        for (int row = std::max(0, first); row <= std::min(last, int(c.rows.size()) - 1); ++row) {
            // A row equal to the offset sits on the centre line; each row of distance shifts it by
            // one row height.
            const qreal y = centre + (row - c.offset) * m_rowHeight;
            const qreal distance = std::abs(row - c.offset);
            // The row within half a row of the centre is drawn as the selection, in black and at
            // full font size.
            const bool inBand = distance < 0.5;
            painter.setFont(inBand ? selectedFont : otherFont);
            QColor color = inBand ? QColor(Qt::black) : QColor(0x8e, 0x8e, 0x93);
            // Opacity drops by 0.22 per row of distance, down to 0.25: a distance of 2 gives 0.56.
            color.setAlphaF(std::clamp(1.0 - distance * 0.22, 0.25, 1.0));
            painter.setPen(color);
            painter.drawText(QRectF(r.left() + 4, y - m_rowHeight / 2.0, r.width() - 8, m_rowHeight), Qt::AlignCenter,
                             c.rows.at(row));
        }
        painter.restore();
    }
    // The band lines are drawn after the columns, outside their clips, across the full width, half
    // a row above and below the centre.
    painter.setPen(QPen(QColor(0xc8, 0xc7, 0xcc), 1));
    painter.drawLine(QPointF(0, centre - m_rowHeight / 2.0), QPointF(width(), centre - m_rowHeight / 2.0));
    painter.drawLine(QPointF(0, centre + m_rowHeight / 2.0), QPointF(width(), centre + m_rowHeight / 2.0));
}
