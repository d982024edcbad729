/*
 * ScrollView hides the desktop bars and drives a ScrollIndicator on the viewport from the vertical
 * bar. Range changes and resizes only reposition the indicator. Value changes reposition it and
 * flash it, and it hides 700 ms after the last movement.
 */
#include "ScrollView.h"

#include <QEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

ScrollIndicator::ScrollIndicator(QWidget *viewport) : QWidget(viewport)
{
    setObjectName(QStringLiteral("scrollIndicator"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("background: rgba(0,0,0,90); border-radius: 1px;"));
    hide();
    m_hideTimer = new QTimer(this);
    m_hideTimer->setSingleShot(true);
    m_hideTimer->setInterval(700);
    connect(m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
}

void ScrollIndicator::place(int viewportHeight, int contentHeight, int value, int maxValue)
{
    // Requiring viewportHeight > 0 also makes contentHeight positive, so the division below never
    // divides by zero.
    m_scrolls = contentHeight > viewportHeight && viewportHeight > 0;
    if (!m_scrolls) {
        hide();
        return;
    }
    // Bar length is proportional to the visible fraction, with a minimum of 24 px: viewport 600
    // and content 1200 give 300, while content 20000 gives 18, which is raised to 24.
    const int barHeight = std::max(24, viewportHeight * viewportHeight / contentHeight);
    const int range = std::max(1, maxValue);
    // range is at least 1, so a zero maximum can't divide by zero; value 150 of 600 with a bar of
    // 300 puts y at 75.
    const int y = (viewportHeight - barHeight) * std::clamp(value, 0, range) / range;
    setGeometry(parentWidget()->width() - 4, y + 1, 2, barHeight - 2);
    raise();
}

void ScrollIndicator::flash()
{
    if (!m_scrolls)
        return;
    show();
    m_hideTimer->start();
}

ScrollView::ScrollView(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The desktop bars would take their width from the content the moment it
    // grows taller than the view; the indicator takes none.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_indicator = new ScrollIndicator(viewport());
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        placeIndicator();
        m_indicator->flash();
    });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { placeIndicator(); });
}

void ScrollView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    placeIndicator();
}

bool ScrollView::viewportEvent(QEvent *event)
{
    // The content widget is the viewport's child too: keep the bar above it.
    if (m_indicator && (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished))
        m_indicator->raise();
    return QScrollArea::viewportEvent(event);
}

void ScrollView::placeIndicator()
{
    const QScrollBar *bar = verticalScrollBar();
    const int viewportHeight = viewport()->height();
    // Content height is rebuilt as viewport height plus the scroll maximum, because the scroll
    // bar's range is what the scroll area exposes.
    m_indicator->place(viewportHeight, viewportHeight + bar->maximum(), bar->value(), bar->maximum());
}
