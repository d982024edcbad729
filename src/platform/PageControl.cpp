/*
 * Draws one 7-pixel dot per page, 9 pixels apart, centred in the widget, and keeps the current
 * page within 0 to pages-1 (0 when there are none). Setters repaint. Of input, only a left-button
 * release changes the page, one step toward the tapped half, and it emits valueChanged().
 */
#include "PageControl.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {
constexpr int kDot = 7;
constexpr int kGap = 9;
} // namespace

PageControl::PageControl(QWidget *parent) : QWidget(parent) {}

void PageControl::setNumberOfPages(int pages)
{
    m_pages = std::max(0, pages);
    m_current = std::clamp(m_current, 0, std::max(0, m_pages - 1));
    updateGeometry();
    update();
}

void PageControl::setCurrentPage(int page)
{
    m_current = std::clamp(page, 0, std::max(0, m_pages - 1));
    update();
}

void PageControl::setPageIndicatorTintColor(const QColor &color)
{
    m_tint = color;
    update();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor &color)
{
    m_currentTint = color;
    update();
}

void PageControl::setHidesForSinglePage(bool hides)
{
    m_hidesForSinglePage = hides;
    update();
}

// Width is 16 per page, with at least one slot: 5 pages give 80 by 37.
QSize PageControl::sizeHint() const { return {std::max(1, m_pages) * (kDot + kGap), 37}; }

void PageControl::mousePressEvent(QMouseEvent *event) { event->accept(); }

void PageControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pages < 2 || event->button() != Qt::LeftButton)
        return;
    // On page 0, a release at x 30 of a 100-wide control gives -1, which is dropped; there is no
    // wrapping at either end.
    const int next = event->position().x() < width() / 2.0 ? m_current - 1 : m_current + 1;
    if (next < 0 || next >= m_pages)
        return;
    m_current = next;
    update();
    Q_EMIT valueChanged(next);
}

void PageControl::paintEvent(QPaintEvent *)
{
    if (m_pages == 0 || (m_pages == 1 && m_hidesForSinglePage))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Three dots take 3*7 + 2*9 = 39 pixels, so in a 100-wide control the first dot starts at
    // 30.5.
    const int total = m_pages * kDot + (m_pages - 1) * kGap;
    qreal x = (width() - total) / 2.0;
    const qreal y = (height() - kDot) / 2.0;
    for (int i = 0; i < m_pages; ++i) {
        painter.setBrush(i == m_current ? m_currentTint : m_tint);
        painter.drawEllipse(QRectF(x, y, kDot, kDot));
        x += kDot + kGap;
    }
}
