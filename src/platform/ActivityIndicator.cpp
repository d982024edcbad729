/*
 * Draws a twelve-spoke busy wheel whose bright spoke steps round every 80 ms, so one turn takes
 * 960 ms. The timer runs only while the wheel is animating and visible. startAnimating,
 * stopAnimating and the show and hide events all re-check this through updateTimer.
 */
#include "ActivityIndicator.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>

ActivityIndicator::ActivityIndicator(QWidget *parent) : QWidget(parent), m_timer(new QTimer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_phase = (m_phase + 1) % 12;
        update();
    });
    // Hidden from the start because hidesWhenStopped defaults to true and nothing is animating
    // yet.
    if (m_hidesWhenStopped)
        QWidget::setVisible(false);
}

void ActivityIndicator::startAnimating()
{
    m_animating = true;
    if (m_hidesWhenStopped)
        show();
    updateTimer();
    update();
}

void ActivityIndicator::stopAnimating()
{
    m_animating = false;
    if (m_hidesWhenStopped)
        hide();
    updateTimer();
    update();
}

void ActivityIndicator::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    if (hides && !m_animating)
        hide();
}

void ActivityIndicator::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ActivityIndicator::updateTimer()
{
    if (m_animating && isVisible())
        m_timer->start();
    else
        m_timer->stop();
}

void ActivityIndicator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateTimer();
}

void ActivityIndicator::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    updateTimer();
}

void ActivityIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    const qreal outer = side / 2.0;
    const qreal inner = outer * 0.45;
    QPen pen(m_color);
    pen.setWidthF(std::max<qreal>(1.5, side / 11.0));
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < 12; ++i) {
        // The brightest spoke leads; the ones behind it fade out.
        const int age = (m_phase - i + 12) % 12;
        QColor c = m_color;
        // For example, with m_phase 3, spoke 3 has age 0 and full opacity, spoke 2 has age 1 at
        // about 0.92, and spoke 4 has age 11, whose 0.08 is raised to the 0.2 floor. When stopped,
        // every spoke is drawn at 0.5.
        c.setAlphaF(m_animating ? std::max(0.2, 1.0 - age / 12.0) : 0.5);
        pen.setColor(c);
        painter.setPen(pen);
        painter.save();
        painter.rotate(i * 30.0);
        // Ends half a pen width short of the outer radius so the round cap stays inside the
        // widget.
        painter.drawLine(QPointF(0, -inner), QPointF(0, -outer + pen.widthF() / 2));
        painter.restore();
    }
}
