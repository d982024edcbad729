/*
 * Shows banners as cells one page width apart, all shifted left by a shared offset. Timer steps
 * and the snap after a drag animate the offset through setContentOffset, while a drag moves it
 * directly. After each change scrollViewDidScroll turns the offset into the index and indicator
 * page, and queues the wrap-around jump when the strip passes either end. A generation counter
 * lets a newer scroll or drag silence an older animation's frames.
 */
#include "ui/NVBannnerView.h"

#include "core/NvAppSkinColor.h"
#include "platform/Animation.h"
#include "platform/ImageView.h"
#include "platform/MainQueue.h"
#include "platform/PageControl.h"
#include "platform/Settings.h"
#include "ui/bannerCell.h"

#include <QMouseEvent>
#include <QUrl>
#include <QtMath>

namespace {
constexpr double kStepSeconds = 3.0;
constexpr double kScrollSeconds = 0.3;
} // namespace

NVBannnerView::NVBannnerView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
    m_scrollIndex = 0;

    m_collectionView = new QWidget(this);
    m_collectionView->setObjectName(QStringLiteral("collectionView"));
    m_collectionView->setAutoFillBackground(true);
    QPalette palette = m_collectionView->palette();
    palette.setColor(QPalette::Window, NvAppSkinColor::sharedInstance().backgroundColor());
    m_collectionView->setPalette(palette);
    m_collectionView->installEventFilter(this);
    m_collectionView->setGeometry(rect());

    m_pageControl = new PageControl(this);
    m_pageControl->setObjectName(QStringLiteral("pageControl"));
    m_pageControl->setCurrentPageIndicatorTintColor(NvAppSkinColor::sharedInstance().auxiliaryColor());
    m_pageControl->setPageIndicatorTintColor(Qt::white);
    m_pageControl->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The timer is the view's child: it stops with the view.
    m_time = new RepeatingTimer(this);
    m_time->start(kStepSeconds, [this] { scrollBanner(); });
    // The first step runs at once, not three seconds in.
    scrollBanner();
    // With a null event this lays out the children once and skips the base handler.
    resizeEvent(nullptr);
}

NVBannnerView::~NVBannnerView() = default;

// Pages are as wide as the app window, not this view.
qreal NVBannnerView::pageWidth() const { return Settings::windowSize().width(); }

void NVBannnerView::resizeEvent(QResizeEvent *event)
{
    if (event)
        QWidget::resizeEvent(event);
    m_collectionView->setGeometry(rect());
    // The indicator is 100 by 10 and centred, with its lower edge 20 above the view's bottom.
    m_pageControl->setGeometry((width() - 100) / 2, height() - 20 - 10, 100, 10);
    layoutCells();
}

void NVBannnerView::setBannerImages(const std::vector<BannerModel> &banners)
{
    m_bannerImages = banners;
    // Cells are rebuilt, one per banner, so they match the banner list by index.
    qDeleteAll(m_cells);
    m_cells.clear();
    const QImage placeholder = bannerCell::placeholderImage(QStringLiteral("banner_default"));
    for (size_t i = 0; i < m_bannerImages.size(); ++i) {
        auto *cell = new bannerCell(m_collectionView);
        cell->setObjectName(QStringLiteral("bannerCell%1").arg(i));
        cell->show();
        m_cells << cell;
    }
    // Laid out first, so that each picture is decoded once, at the size its
    // page shows it.
    layoutCells();
    for (size_t i = 0; i < m_bannerImages.size(); ++i)
        m_cells[int(i)]->image()->setImageUrl(QUrl(m_bannerImages[i].imageUrl), placeholder);
    m_pageControl->setNumberOfPages(int(m_bannerImages.size()));
    m_pageControl->update();
}

void NVBannnerView::layoutCells()
{
    const qreal w = pageWidth();
    for (int i = 0; i < m_cells.size(); ++i)
        m_cells[i]->setGeometry(int(i * w - m_offset), 0, width(), height());
}

void NVBannnerView::scrollBanner()
{
    // A finger on the strip holds the carousel still.
    if (m_dragging)
        return;
    // Past the last banner the step starts over, and the page to show is read before the index
    // moves on.
    if (m_scrollIndex >= int(m_bannerImages.size()))
        m_scrollIndex = 0;
    // The scroll's own handler writes the page it reaches back into the
    // index once it moves, so the index is advanced before the scroll starts.
    const int target = m_scrollIndex;
    m_pageControl->setCurrentPage(target);
    ++m_scrollIndex;
    setContentOffset(pageWidth() * target, true);
}

void NVBannnerView::setContentOffset(qreal x, bool animated)
{
    // Each call takes a new generation, so the frames of earlier animations stop moving the strip.
    const quint64 generation = ++m_scrollGeneration;
    // Adding 1 keeps qFuzzyCompare usable at offset 0. An offset already reached is set at once,
    // and the scroll handler runs only on a real change.
    if (!animated || qFuzzyCompare(x + 1, m_offset + 1)) {
        const bool changed = !qFuzzyCompare(x + 1, m_offset + 1);
        m_offset = x;
        layoutCells();
        if (changed)
            scrollViewDidScroll();
        return;
    }
    const qreal from = m_offset;
    Animation::run(this, kScrollSeconds, [this, from, x, generation](double p) {
        if (generation != m_scrollGeneration)
            return;
        m_offset = from + (x - from) * p;
        layoutCells();
        scrollViewDidScroll();
    });
}

void NVBannnerView::scrollViewDidScroll()
{
    const qreal x = m_offset;
    const qreal w = pageWidth();
    const int count = int(m_bannerImages.size());
    // Beyond the last page the index and indicator go to the first page, and 0.1 s later the strip
    // jumps there without animation. Before the first page it jumps to the last page instead. With
    // no banners, any offset above minus one page takes the first branch.
    if (x > w * (count - 1)) {
        m_scrollIndex = 0;
        m_pageControl->setCurrentPage(0);
        MainQueue::after(0.1, this, [this] { setContentOffset(0, false); });
    } else if (x < 0) {
        m_scrollIndex = count;
        m_pageControl->setCurrentPage(count);
        MainQueue::after(0.1, this, [this, w, count] { setContentOffset(w * (count - 1), false); });
    } else {
        // Truncation picks the page: offset 500 on 375-wide pages gives page 1.
        const int page = w > 0 ? int(x / w) : 0;
        m_scrollIndex = page;
        m_pageControl->setCurrentPage(page);
    }
}

void NVBannnerView::beginDragging()
{
    m_dragging = true;
    ++m_scrollGeneration; // a running step's scroll stops under the finger
    m_dragStartOffset = m_offset;
}

void NVBannnerView::dragBy(qreal dx)
{
    if (!m_dragging)
        beginDragging();
    m_offset -= dx;
    layoutCells();
    scrollViewDidScroll();
}

void NVBannnerView::endDragging()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    const qreal w = pageWidth();
    const int count = int(m_bannerImages.size());
    if (count == 0 || w <= 0)
        return;
    // Beyond either end the handler already queued the jump; else snap to a page.
    if (m_offset < 0 || m_offset > w * (count - 1))
        return;
    // The nearest page wins, but a drag over 15 % of a page that still rounds to its start page
    // moves one page on. With three or more banners, a drag from 375 to 440 moves 65, rounds to
    // page 1 and goes to page 2.
    int page = qRound(m_offset / w);
    const qreal moved = m_offset - m_dragStartOffset;
    if (qAbs(moved) > w * 0.15 && page == qRound(m_dragStartOffset / w))
        page += moved > 0 ? 1 : -1;
    page = qBound(0, page, count - 1);
    setContentOffset(page * w, true);
}

void NVBannnerView::tapAt(const QPoint &pos)
{
    const qreal w = pageWidth();
    if (!m_delegate || m_bannerImages.empty() || w <= 0)
        return;
    // The tap is read in strip coordinates: x 100 at offset 750 on 375-wide pages gives 850 / 375,
    // which is banner 2.
    const int index = int((pos.x() + m_offset) / w);
    if (index >= 0 && index < int(m_bannerImages.size()))
        m_delegate->bannerTapIndex(index, m_bannerImages[size_t(index)]);
}

bool NVBannnerView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_collectionView)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Presses on the strip are consumed. A move becomes a drag only once it strays more than 6
        // px horizontally from the press, and a release without a drag counts as a tap.
        m_pressed = true;
        m_pressPos = m_lastPos = mouse->position();
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_pressed)
            return false;
        if (!m_dragging && qAbs(mouse->position().x() - m_pressPos.x()) > 6)
            beginDragging();
        if (m_dragging) {
            dragBy(mouse->position().x() - m_lastPos.x());
            m_lastPos = mouse->position();
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_pressed)
            return false;
        m_pressed = false;
        if (m_dragging)
            endDragging();
        else
            tapAt(mouse->position().toPoint());
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}
