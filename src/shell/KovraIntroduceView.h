#pragma once

#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class Button;
class ImageView;
class QAbstractAnimation;

// A horizontal pager with its offset and touch dragging; snaps to whole
// pages on release and, like the phone's scroll views, may be pulled a
// little past either end. Reports every change of the offset.
class IntroPagerView : public QWidget
{
    Q_OBJECT
public:
    explicit IntroPagerView(QWidget *parent = nullptr);

    QWidget *contentView() const { return m_content; }
    void setContentSize(const QSize &size);
    QSize contentSize() const { return m_contentSize; }

    double contentOffsetX() const { return m_offset; }
    // Moves the content (animated: a short slide); reports each step.
    void setContentOffsetX(double x, bool animated = false);

    bool isPagingEnabled() const { return m_paging; }
    void setPagingEnabled(bool paging) { m_paging = paging; }

Q_SIGNALS:
    void didScroll(double offsetX);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyOffset(double x);
    void settle();
    double maxOffset() const;

    QWidget *m_content = nullptr;
    QSize m_contentSize;
    double m_offset = 0;
    bool m_paging = false;
    bool m_dragging = false;
    bool m_moved = false;
    double m_pressX = 0;
    double m_pressOffset = 0;
    QPointer<QAbstractAnimation> m_slide;
};

// The guide pages shown on the first launch of each version: three
// full-screen pictures paged horizontally, a close button, and two more ways
// out: a tap on the last picture and a pull past it.
class KovraIntroduceView : public QWidget
{
    Q_OBJECT
public:
    explicit KovraIntroduceView(const QRect &frame, QWidget *parent = nullptr);

    QStringList dataArray() const { return m_dataArray; }
    void setDataArray(const QStringList &names) { m_dataArray = names; }
    IntroPagerView *scrollView() const { return m_scrollView; }
    void setScrollView(IntroPagerView *view) { m_scrollView = view; }
    Button *closeButton() const { return m_closeButton; }
    QList<ImageView *> pageViews() const { return m_pages; }

    // The picture names for a screen of the given size in points.
    static QStringList guideImagesForScreen(const QSize &screen);

    // One picture per page.
    void createViews();
    // Pulled more than 20 points past the last page: fade to half over 2 s, then go.
    void scrollViewDidScroll(double offsetX);
    // The close button: fade out completely over 1 s, then go.
    void onFinishedIntroButtonPressed();
    // A tap on the last picture: fade to half over 1 s, then go.
    void exitView();

    // The view's opacity (1 opaque .. 0 gone).
    double alpha() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    // The guide asks nothing: it stays when the lock screen comes, and waits under it.
    void closeEvent(QCloseEvent *event) override;

private:
    void fadeTo(double alpha, double seconds);
    void setAlpha(double alpha);

    QStringList m_dataArray;
    IntroPagerView *m_scrollView = nullptr;
    Button *m_closeButton = nullptr;
    QList<ImageView *> m_pages;
    // While fading, the view shows a picture of itself taken when the fade
    // began, drawn at the current opacity (an opacity effect on a view whose
    // pages repaint themselves does not reliably show partial opacity).
    double m_alpha = 1.0;
    QPixmap m_fadeSnapshot;
    QPointer<QAbstractAnimation> m_fade;
};
