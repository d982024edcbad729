#pragma once

#include <QAbstractAnimation>
#include <QList>
#include <QPointer>
#include <QScrollArea>

class QTimer;

// Pages side by side in a horizontally paging scroll view: each page is as
// wide as the view, a sideways swipe (horizontal wheel or touchpad) moves
// between them and settles on the nearest page when it stops.
class RecordPagingView : public QScrollArea
{
    Q_OBJECT
public:
    explicit RecordPagingView(QWidget *parent = nullptr);

    // The pages, left to right; they become the view's.
    void setPages(const QList<QWidget *> &pages);
    int pageCount() const { return int(m_pages.size()); }
    int pageWidth() const;

    int contentOffsetX() const;
    // Scrolls to the offset, over `seconds` (0: at once).
    void setContentOffsetX(int x, double seconds = 0);
    int currentPage() const;

Q_SIGNALS:
    // Every change of the horizontal offset, from code or from the user.
    void contentOffsetChanged(int x);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void layoutPages();
    void settle();

    QWidget *m_content = nullptr;
    QList<QPointer<QWidget>> m_pages;
    QPointer<QAbstractAnimation> m_animation;
    QTimer *m_settleTimer = nullptr;
};
