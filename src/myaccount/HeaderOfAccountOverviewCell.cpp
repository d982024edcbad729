/*
 * Draws the asset ring chart. updateWithViewModel copies the texts and the ring settings, and
 * drawRound turns the shares into RingSegments through AccountOverviewViewModel::ringSegments.
 * startRoundAnimation then drives m_progress from 0 to 1, repainting on each step. paintEvent
 * strokes each segment only up to m_progress, so the segments appear as one sweep. The two labels
 * sit just above and below the cell's vertical centre.
 */
#include "HeaderOfAccountOverviewCell.h"

#include "platform/Animation.h"

#include <QAbstractAnimation>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

HeaderOfAccountOverviewCell::HeaderOfAccountOverviewCell(QWidget *parent)
    : TableViewCell(Style::Default, QStringLiteral("kAccountOverviewHeaderCellIdentify"), parent)
{
    setObjectName(QStringLiteral("HeaderOfAccountOverviewCell"));
    setSelectionStyle(SelectionStyle::None);
    setSeparatorInset(QMargins(0, 0, 0, 0));
    m_totalNum = new QLabel(contentView());
    m_totalNum->setObjectName(QStringLiteral("totalNum"));
    m_totalNum->setAlignment(Qt::AlignCenter);
    QFont font = m_totalNum->font();
    font.setPixelSize(20);
    font.setBold(true);
    m_totalNum->setFont(font);
    m_totalNum->setStyleSheet(QStringLiteral("color: #333333;"));
    m_describe = new QLabel(contentView());
    m_describe->setObjectName(QStringLiteral("describe"));
    m_describe->setAlignment(Qt::AlignCenter);
    font.setPixelSize(13);
    font.setBold(false);
    m_describe->setFont(font);
    m_describe->setStyleSheet(QStringLiteral("color: #999999;"));
}

QColor HeaderOfAccountOverviewCell::emptyRingColor() { return QColor(0xcc, 0xcc, 0xcc); }

void HeaderOfAccountOverviewCell::updateWithViewModel(const AccountOverviewViewModel &viewModel)
{
    m_totalNum->setText(viewModel.totalNum);
    m_describe->setText(viewModel.describe);
    m_lineWidth = viewModel.lineWidth;
    m_durationTime = viewModel.durationTime;
    // The texts, line width and duration always take the new values. When a ring has already been
    // drawn and the shares and colours match, the sweep is not restarted, and space and start
    // angle keep their old values.
    if (m_drawCount > 0 && viewModel.nums == m_nums && viewModel.colors == m_colors)
        return;
    m_nums = viewModel.nums;
    m_colors = viewModel.colors;
    m_space = viewModel.space;
    m_startAngle = viewModel.startAngle();
    drawRound();
}

void HeaderOfAccountOverviewCell::drawRound()
{
    ++m_drawCount;
    m_segments = AccountOverviewViewModel::ringSegments(m_nums, m_colors, m_space, m_durationTime);
    startRoundAnimation();
}

void HeaderOfAccountOverviewCell::startRoundAnimation()
{
    // Stopping the old sweep first keeps two animations from writing m_progress.
    if (m_animation)
        m_animation->stop();
    // With no segments, progress goes straight to 1 and paintEvent draws the grey ring.
    if (m_segments.empty()) {
        m_progress = 1.0;
        update();
        return;
    }
    // Every segment's stroke end runs from 0 at one constant rate, a whole
    // ring per durationTime, so each segment is done at its own end ×
    // durationTime and the sweep ends with the last one.
    double sweepEnd = 0;
    for (const RingSegment &segment : m_segments)
        sweepEnd = std::max(sweepEnd, segment.end);
    m_progress = 0;
    m_animation = Animation::run(
        this, sweepEnd * m_durationTime,
        [this, sweepEnd](double progress) {
            // The animation's 0..1 maps onto 0..sweepEnd of the ring, and its last step snaps to 1
            // so every segment ends whole. For example, sweepEnd 0.8 runs for 0.8 × durationTime,
            // with m_progress at 0.4 halfway.
            m_progress = progress >= 1.0 ? 1.0 : progress * sweepEnd;
            update();
        },
        {}, Animation::Curve::Linear);
}

QAbstractAnimation *HeaderOfAccountOverviewCell::roundAnimation() const
{
    return m_animation.data();
}

void HeaderOfAccountOverviewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const QPoint centre = rect().center();
    m_totalNum->setGeometry(0, centre.y() - 26, width(), 28);
    m_describe->setGeometry(0, centre.y() + 4, width(), 20);
}

void HeaderOfAccountOverviewCell::paintEvent(QPaintEvent *event)
{
    TableViewCell::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The ring's centre line: radius (height − 50 − line width) / 2 around the cell's centre.
    const double radius = (height() - 50 - m_lineWidth) / 2.0;
    // A cell no taller than 50 plus the line width leaves no room for a ring, so only the base
    // cell is painted.
    if (radius <= 0)
        return;
    const QPointF centre = QRectF(rect()).center();
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    auto stroke = [&](double from, double to, const QColor &color) {
        if (to <= from)
            return;
        // The path starts at startAngle × π (clockwise from 3 o'clock on
        // screen) and runs counter-clockwise; Qt counts degrees the other way.
        const double startDegrees = -m_startAngle * 180.0 + from * 360.0;
        QPainterPath path;
        path.arcMoveTo(circle, startDegrees);
        path.arcTo(circle, startDegrees, (to - from) * 360.0);
        QPen pen(color, m_lineWidth, Qt::SolidLine, Qt::FlatCap);
        painter.strokePath(path, pen);
    };
    if (m_segments.empty()) {
        stroke(0, 1, emptyRingColor());
        return;
    }
    for (const RingSegment &segment : m_segments)
        stroke(segment.start, std::clamp(m_progress, segment.start, segment.end), segment.color);
}
