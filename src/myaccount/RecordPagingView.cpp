/*
 * Horizontal pager. Its pages sit side by side in one content widget, each as wide and tall as the
 * viewport, and the horizontal scroll bar's value is the offset. Wheel and trackpad moves scroll
 * freely; 180 ms after the last move, settle snaps to the nearest page with a 0.2 s animation. A
 * resize keeps the same page in view.
 */
#include "RecordPagingView.h"

#include "platform/Animation.h"

#include <QAbstractAnimation>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

RecordPagingView::RecordPagingView(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    m_content = new QWidget;
    setWidget(m_content);
    m_settleTimer = new QTimer(this);
    m_settleTimer->setSingleShot(true);
    m_settleTimer->setInterval(180);
    connect(m_settleTimer, &QTimer::timeout, this, &RecordPagingView::settle);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &RecordPagingView::contentOffsetChanged);
}

void RecordPagingView::setPages(const QList<QWidget *> &pages)
{
    m_pages.clear();
    for (QWidget *page : pages) {
        page->setParent(m_content);
        page->show();
        m_pages.append(page);
    }
    layoutPages();
}

int RecordPagingView::pageWidth() const { return viewport()->width(); }

int RecordPagingView::contentOffsetX() const { return horizontalScrollBar()->value(); }

int RecordPagingView::currentPage() const
{
    const int w = pageWidth();
    // Nearest page by rounding: with a width of 400, offset 620 gives 1.55, so page 2; offset 580
    // gives 1.45, so page 1. A zero width gives page 0.
    return w > 0 ? int(std::lround(double(contentOffsetX()) / w)) : 0;
}

void RecordPagingView::setContentOffsetX(int x, double seconds)
{
    // A new move stops the running animation, so two animations never drive the bar at once.
    if (m_animation)
        m_animation->stop();
    const int from = contentOffsetX();
    QScrollBar *bar = horizontalScrollBar();
    m_animation = Animation::run(this, seconds, [bar, from, x](double p) {
        bar->setValue(from + int(std::lround((x - from) * p)));
    });
}

void RecordPagingView::resizeEvent(QResizeEvent *event)
{
    // Read before the base resize, because once the viewport width changes the same offset would
    // map to a different page.
    const int page = currentPage();
    QScrollArea::resizeEvent(event);
    layoutPages();
    horizontalScrollBar()->setValue(page * pageWidth());
}

void RecordPagingView::wheelEvent(QWheelEvent *event)
{
    // Wheels that give no pixel delta report angles in eighths of a degree, and a quarter of that
    // is used as pixels: a notch of 120 moves 30 pixels.
    const QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() / 4 : event->pixelDelta();
    if (delta.x() == 0) {
        event->ignore();
        return;
    }
    if (m_animation)
        m_animation->stop();
    horizontalScrollBar()->setValue(contentOffsetX() - delta.x());
    m_settleTimer->start();
    event->accept();
}

void RecordPagingView::layoutPages()
{
    const QSize page = viewport()->size();
    m_content->resize(page.width() * int(m_pages.size()), page.height());
    int x = 0;
    for (const QPointer<QWidget> &widget : std::as_const(m_pages)) {
        if (widget)
            widget->setGeometry(x, 0, page.width(), page.height());
        x += page.width();
    }
}

void RecordPagingView::settle() { setContentOffsetX(currentPage() * pageWidth(), 0.2); }
