/*
 * Segments are drawn by hand, and their geometry comes from segmentRect(), which splits the
 * current width evenly. Mouse releases are mapped back through segmentRect() to tapSegment(),
 * which updates the selection at once. valueChanged is emitted through
 * PlatformHooks::runControlAction, behind a QPointer, so nothing is emitted if the control is gone
 * when the callback runs.
 */
#include "SegmentedControl.h"

#include "PlatformHooks.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

SegmentedControl::SegmentedControl(const QStringList &titles, QWidget *parent) : QWidget(parent), m_titles(titles)
{
    QFont f = font();
    f.setPixelSize(13);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    if (!titles.isEmpty())
        m_selected = 0;
    resize(sizeHint());
}

void SegmentedControl::setTitles(const QStringList &titles)
{
    m_titles = titles;
    // Shrinking the list clamps the selection to the last segment, or to -1 when the list empties;
    // an unset selection on a non-empty list becomes 0.
    if (m_selected >= numberOfSegments())
        m_selected = numberOfSegments() - 1;
    if (m_selected < 0 && !titles.isEmpty())
        m_selected = 0;
    updateGeometry();
    update();
}

void SegmentedControl::setTitleForSegment(const QString &title, int index)
{
    if (index < 0 || index >= numberOfSegments())
        return;
    m_titles[index] = title;
    update();
}

void SegmentedControl::setSelectedIndex(int index)
{
    // -1 is accepted and clears the selection; like any call here it sends no signal.
    if (index < -1 || index >= numberOfSegments())
        return;
    m_selected = index;
    update();
}

void SegmentedControl::setTintColor(const QColor &color)
{
    m_tint = color;
    update();
}

QRect SegmentedControl::segmentRect(int index) const
{
    const int n = numberOfSegments();
    if (index < 0 || index >= n)
        return {};
    // Edges come from integer division of the whole width, so the segments tile with no gaps:
    // width 100 split into 3 gives 0-33, 33-66 and 66-100.
    const int x0 = index * width() / n;
    const int x1 = (index + 1) * width() / n;
    return QRect(x0, 0, x1 - x0, height());
}

QSize SegmentedControl::sizeHint() const
{
    const QFontMetrics fm(font());
    int widest = 0;
    for (const QString &t : m_titles)
        widest = std::max(widest, fm.horizontalAdvance(t));
    // Every segment is sized for the widest title plus 24 px; with no titles the hint is still one
    // 24 px segment wide.
    return {std::max(1, numberOfSegments()) * (widest + 24), 29};
}

void SegmentedControl::tapSegment(int index)
{
    // Taps on the selected segment, out of range, or while disabled do nothing.
    if (index < 0 || index >= numberOfSegments() || index == m_selected || !isEnabled())
        return;
    m_selected = index;
    update();
    QPointer<SegmentedControl> self(this);
    PlatformHooks::runControlAction(this, QStringLiteral("valueChanged"), [self, index] {
        if (self)
            Q_EMIT self->valueChanged(index);
    });
}

// Accepting the press keeps it from reaching the parent, so the matching release arrives here.
void SegmentedControl::mousePressEvent(QMouseEvent *event) { event->accept(); }

void SegmentedControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    for (int i = 0; i < numberOfSegments(); ++i) {
        if (segmentRect(i).contains(event->position().toPoint())) {
            tapSegment(i);
            return;
        }
    }
}

void SegmentedControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(frame, 4, 4);
    // Clipping to the rounded outline keeps the selected fill inside the corners of the end
    // segments.
    painter.setClipPath(outline);
    if (m_selected >= 0)
        painter.fillRect(segmentRect(m_selected), m_tint);
    painter.setClipping(false);
    painter.setPen(QPen(m_tint, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    for (int i = 1; i < numberOfSegments(); ++i) {
        const int x = segmentRect(i).left();
        painter.drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, height()));
    }
    painter.setFont(font());
    const QFontMetrics fm(font());
    for (int i = 0; i < numberOfSegments(); ++i) {
        painter.setPen(i == m_selected ? QColor(Qt::white) : m_tint);
        const QRect r = segmentRect(i).adjusted(4, 0, -4, 0);
        painter.drawText(r, Qt::AlignCenter, fm.elidedText(m_titles.at(i), Qt::ElideRight, r.width()));
    }
}
