/*
 * Draws a checkable button as a rounded track with a round thumb, where m_position (0 to 1) places
 * the thumb and sets how much of the on tint covers the track. setOn() changes the checked state
 * with signals blocked and then slides or jumps. A tap goes through nextCheckState(), which flips
 * the state, slides the thumb and hands valueChanged() to PlatformHooks::runControlAction. The
 * animation only feeds m_position and repaints, so paintEvent reads the current position and
 * nothing else.
 */
#include "Switch.h"

#include "Animation.h"
#include "PlatformHooks.h"

#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>

#include <algorithm>

Switch::Switch(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    resize(sizeHint());
    m_animation = new QVariantAnimation(this);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    // Each animation step stores the eased position and schedules a repaint; the animation is a
    // child of the switch, so it goes away with it.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_position = value.toDouble();
        update();
    });
}

void Switch::setOn(bool on, bool animated)
{
    if (isChecked() != on) {
        // Blocked so that toggled() and the other QAbstractButton signals do not fire for a change
        // made from code.
        const QSignalBlocker blocker(this);
        setChecked(on);
    }
    animateTo(on, animated);
}

void Switch::animateTo(bool on, bool animated)
{
    const double target = on ? 1.0 : 0.0;
    // Stopping first makes a new target start from wherever the thumb is now: a reverse tap at 0.4
    // slides 0.4 to 0 instead of jumping.
    m_animation->stop();
    const int ms = animated ? Animation::duration(0.25) : 0;
    // A zero duration (not animated, or Animation::duration returning 0) sets the position at
    // once.
    if (ms <= 0) {
        m_position = target;
        update();
        return;
    }
    m_animation->setDuration(ms);
    m_animation->setStartValue(m_position);
    m_animation->setEndValue(target);
    m_animation->start();
}

void Switch::nextCheckState()
{
    // A tap: flip, slide, and tell (through the action hooks).
    const bool on = !isChecked();
    setChecked(on);
    animateTo(on, true);
    // The callback checks the QPointer, so it emits nothing if the switch has been destroyed by
    // the time the hook runs it.
    QPointer<Switch> self(this);
    PlatformHooks::runControlAction(this, QStringLiteral("valueChanged"), [self, on] {
        if (self)
            Q_EMIT self->valueChanged(on);
    });
}

void Switch::setOnTintColor(const QColor &color)
{
    m_onTint = color;
    update();
}

void Switch::setThumbTintColor(const QColor &color)
{
    m_thumbTint = color;
    update();
}

void Switch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    // The 51x31 track is centred in whatever size the widget has and inset by half a pixel, so the
    // 1px rim falls on pixel centres.
    const QRectF track = QRectF(0, 0, 51, 31).translated((width() - 51) / 2.0, (height() - 31) / 2.0).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = track.height() / 2;
    // The track blends from the off look (white with a grey rim) to the tint.
    QColor fill = m_onTint;
    // At position 0.5 the tint is drawn at half opacity over the white track, so mid-slide the two
    // looks are half blended.
    fill.setAlphaF(m_position);
    painter.setPen(QPen(QColor(0xe5, 0xe5, 0xea), 1.0));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(track, radius, radius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);

    const qreal d = track.height() - 2;
    // The thumb travels from 1px inside the left edge to 1px inside the right: the inset track is
    // 50x30, so d is 28 and the travel is 50 - 28 - 2 = 20px.
    const qreal x = track.left() + 1 + m_position * (track.width() - d - 2);
    const QRectF thumb(x, track.top() + 1, d, d);
    // A faint dark ellipse 1px lower gives the thumb its shadow.
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(thumb.translated(0, 1));
    painter.setBrush(m_thumbTint);
    painter.drawEllipse(thumb);
}
