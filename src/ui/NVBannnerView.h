#pragma once

#include "api/models/ProductModels.h"

#include <QList>
#include <QWidget>

#include <vector>

class PageControl;
class RepeatingTimer;
class bannerCell;

class NVBannerViewDelegate
{
public:
    virtual ~NVBannerViewDelegate() = default;
    virtual void bannerTapIndex(int index, const BannerModel &data) = 0;
};

// The home page's banners: a horizontally paging strip of full-width pictures
// with a page indicator over its lower edge. It moves on by itself on a
// 3-second timer (skipping the steps that fall while a finger is on it),
// wraps around at both ends and reports taps.
class NVBannnerView : public QWidget
{
    Q_OBJECT
public:
    explicit NVBannnerView(const QRect &frame, QWidget *parent = nullptr);
    ~NVBannnerView() override;

    void setBannerImages(const std::vector<BannerModel> &banners);
    const std::vector<BannerModel> &bannerImages() const { return m_bannerImages; }
    NVBannerViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(NVBannerViewDelegate *delegate) { m_delegate = delegate; }
    int scrollIndex() const { return m_scrollIndex; }
    void setScrollIndex(int index) { m_scrollIndex = index; }

    QWidget *collectionView() const { return m_collectionView; }
    PageControl *pageControl() const { return m_pageControl; }
    RepeatingTimer *time() const { return m_time; }

    // One timer step.
    void scrollBanner();
    // The strip's horizontal offset (may lie beyond the ends while dragged).
    qreal contentOffset() const { return m_offset; }
    void setContentOffset(qreal x, bool animated);
    bool isDragging() const { return m_dragging; }
    QList<bannerCell *> cells() const { return m_cells; }

    // Dragging and tapping, also used by tests: a drag moves the strip by dx
    // (positive dx pulls it to the right, towards earlier banners).
    void beginDragging();
    void dragBy(qreal dx);
    void endDragging();
    void tapAt(const QPoint &pos);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scrollViewDidScroll();
    void layoutCells();
    qreal pageWidth() const;

    std::vector<BannerModel> m_bannerImages;
    NVBannerViewDelegate *m_delegate = nullptr;
    RepeatingTimer *m_time = nullptr;
    QWidget *m_collectionView = nullptr;
    PageControl *m_pageControl = nullptr;
    int m_scrollIndex = 0;
    QList<bannerCell *> m_cells;
    qreal m_offset = 0;
    quint64 m_scrollGeneration = 0;
    bool m_dragging = false;
    bool m_pressed = false;
    QPointF m_pressPos;
    QPointF m_lastPos;
    qreal m_dragStartOffset = 0;
};
