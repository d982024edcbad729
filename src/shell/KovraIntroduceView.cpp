/*
 * Shows the first-launch guide. An IntroPagerView moves a wide content widget holding one
 * ImageView per picture; KovraIntroduceView builds those pages and a close button, and offers
 * three exits. The pager turns mouse drags and wheel steps into a content offset, emits didScroll
 * on every change, and snaps to a page on release. Each exit calls fadeTo, which snapshots the
 * view, hides its children, animates the snapshot's opacity, and then detaches and deletes the
 * view.
 */
#include "KovraIntroduceView.h"

#include "ShellStartupResources.h"

#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Settings.h"
#include "ui/UiImage.h"

#include <QCloseEvent>
#include <QAbstractAnimation>
#include <QPainter>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// How far the content may be pulled past either end, in points.
constexpr double kOverscroll = 80.0;
// A drag this long (points) counts as a drag rather than a tap.
constexpr double kDragSlop = 6.0;

// Page width and the close button's x come from the window size, not from this view's own
// geometry.
int screenWidth() { return Settings::windowSize().width(); }

} // namespace

// --- IntroPagerView -----------------------------------------------------------

IntroPagerView::IntroPagerView(QWidget *parent)
    : QWidget(parent)
    , m_content(new QWidget(this))
{
    setObjectName(QStringLiteral("scrollView"));
}

void IntroPagerView::setContentSize(const QSize &size)
{
    m_contentSize = size;
    m_content->resize(size);
    // Re-applying the current offset moves the content to match its new size and emits didScroll
    // even when the offset is unchanged.
    applyOffset(m_offset);
}

// Zero when the content is no wider than the pager; three 375-wide pages in a 375-wide pager give
// 750.
double IntroPagerView::maxOffset() const { return std::max(0, m_contentSize.width() - width()); }

void IntroPagerView::applyOffset(double x)
{
    m_offset = x;
    // The content moves left by the offset, rounded to whole pixels, while m_offset keeps the
    // fraction.
    m_content->move(int(std::lround(-x)), 0);
    Q_EMIT didScroll(x);
}

void IntroPagerView::setContentOffsetX(double x, bool animated)
{
    // A running slide is stopped first, so two animations never drive the offset at once.
    if (m_slide)
        m_slide->stop();
    // A jump of under half a point is applied directly instead of animating.
    if (!animated || std::abs(x - m_offset) < 0.5) {
        applyOffset(x);
        return;
    }
    const double from = m_offset;
    // The animation can outlive the pager; through the QPointer, later steps do nothing once the
    // pager is deleted.
    QPointer<IntroPagerView> self(this);
    m_slide = Animation::run(this, 0.3, [self, from, x](double p) {
        if (self)
            self->applyOffset(from + (x - from) * p);
    });
}

void IntroPagerView::settle()
{
    // Without paging, a release only springs the offset back into 0..maxOffset.
    double target = std::clamp(m_offset, 0.0, maxOffset());
    if (m_paging && width() > 0) {
        const double pageWidth = width();
        // The page the drag began on. With width 375 and a press at 375: dragging to 460 moves 85,
        // which is more than 75, so the target is page 2 (750); dragging to 440 moves 65 and
        // springs back to 375.
        const double start = std::round(m_pressOffset / pageWidth);
        const double moved = m_offset - m_pressOffset;
        double page = start;
        // A fifth of a page in either direction turns the page.
        if (moved > pageWidth / 5)
            page = start + 1;
        else if (moved < -pageWidth / 5)
            page = start - 1;
        target = std::clamp(page * pageWidth, 0.0, maxOffset());
    }
    setContentOffsetX(target, true);
}

void IntroPagerView::mousePressEvent(QMouseEvent *event)
{
    // A press stops a slide, so the drag starts from where the content is now.
    if (m_slide)
        m_slide->stop();
    m_dragging = true;
    m_moved = false;
    m_pressX = event->position().x();
    m_pressOffset = m_offset;
    event->accept();
}

void IntroPagerView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const double dx = event->position().x() - m_pressX;
    // Until the pointer has moved 6 points the press is still a tap and the offset is untouched;
    // after that every move drags, even back inside the slop.
    if (!m_moved && std::abs(dx) < kDragSlop)
        return;
    m_moved = true;
    // Dragging right lowers the offset, held within -80..maxOffset+80. At 750 with maxOffset 750,
    // a 100-point drag left gives 850, clamped to 830.
    applyOffset(std::clamp(m_pressOffset - dx, -kOverscroll, maxOffset() + kOverscroll));
}

void IntroPagerView::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    if (!m_dragging)
        return;
    m_dragging = false;
    // A tap without movement does not settle, so no slide starts.
    if (m_moved)
        settle();
}

void IntroPagerView::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    // A horizontal delta wins; otherwise the vertical wheel is used.
    const int steps = delta.x() != 0 ? delta.x() : delta.y();
    if (steps == 0 || width() <= 0)
        return;
    // One page per event, whatever the delta's size: a negative delta goes forward. At offset 375
    // in a 375-wide pager this gives page 2, so 750.
    const double page = std::round(m_offset / width()) + (steps < 0 ? 1 : -1);
    setContentOffsetX(std::clamp(page * width(), 0.0, maxOffset()), true);
    event->accept();
}

bool IntroPagerView::eventFilter(QObject *watched, QEvent *event)
{
    // Drags that start on a picture page the content; a press and release
    // without movement stays a tap for the picture.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        // The filter receives events in the picture's coordinates. They are rebuilt from the
        // global position mapped into the pager, so presses and moves compare in one frame.
        QMouseEvent local(e->type(), mapFromGlobal(e->globalPosition()), e->globalPosition(), e->button(),
                          e->buttons(), e->modifiers());
        mousePressEvent(&local);
        // The press goes on to the picture as well, so it can still become a tap.
        return false;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        QMouseEvent local(e->type(), mapFromGlobal(e->globalPosition()), e->globalPosition(), e->button(),
                          e->buttons(), e->modifiers());
        mouseMoveEvent(&local);
        // Once dragging, moves are kept from the picture.
        return m_moved;
    }
    case QEvent::MouseButtonRelease: {
        // A release that ends a drag is kept from the picture; one without movement passes through
        // to it.
        const bool moved = m_moved;
        auto *e = static_cast<QMouseEvent *>(event);
        QMouseEvent local(e->type(), mapFromGlobal(e->globalPosition()), e->globalPosition(), e->button(),
                          e->buttons(), e->modifiers());
        mouseReleaseEvent(&local);
        return moved;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

// --- KovraIntroduceView -------------------------------------------------------------

QStringList KovraIntroduceView::guideImagesForScreen(const QSize &screen)
{
    // Only an exact 320x480 window gets the guide_3_5 set; every other size gets guide_5_5.
    if (screen == QSize(320, 480))
        return {QStringLiteral("guide_3_5_first_img"), QStringLiteral("guide_3_5_second_img"),
                QStringLiteral("guide_3_5_third_img")};
    return {QStringLiteral("guide_5_5_first_img"), QStringLiteral("guide_5_5_second_img"),
            QStringLiteral("guide_5_5_third_img")};
}

KovraIntroduceView::KovraIntroduceView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    initShellStartupResources();
    setObjectName(QStringLiteral("KovraIntroduceView"));
    setGeometry(frame);

    m_dataArray = guideImagesForScreen(Settings::windowSize());

    m_scrollView = new IntroPagerView(this);
    m_scrollView->setGeometry(0, 0, frame.width(), frame.height());
    m_scrollView->setPagingEnabled(true);
    // Content width is the frame width times the picture count: 3 × 375 = 1125, so maxOffset is
    // 750.
    m_scrollView->setContentSize(QSize(frame.width() * int(m_dataArray.size()), frame.height()));
    connect(m_scrollView, &IntroPagerView::didScroll, this, &KovraIntroduceView::scrollViewDidScroll);

    m_closeButton = new Button(this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setGeometry(screenWidth() - 60, 30, 40, 40);
    m_closeButton->setTitle(QStringLiteral("关闭"));
    // The platform's dark grey (a third of white; Qt's darkGray is the
    // platform's mid grey, which no background lifts to a readable contrast).
    // Each picture keeps a light corner under the button for it.
    m_closeButton->setTitleColor(QColor(0x55, 0x55, 0x55));
    QFont font = m_closeButton->font();
    font.setPixelSize(15);
    m_closeButton->setTitleFont(font);
    connect(m_closeButton, &Button::touchUpInside, this, &KovraIntroduceView::onFinishedIntroButtonPressed);
    // Raised because the pager was created first and would otherwise cover the button.
    m_closeButton->raise();

    createViews();
    // The offset is already 0, so this applies directly and emits didScroll once.
    m_scrollView->setContentOffsetX(0, true);
}

void KovraIntroduceView::createViews()
{
    const int w = screenWidth();
    for (int i = 0; i < m_dataArray.size(); ++i) {
        auto *page = new ImageView(m_scrollView->contentView());
        page->setObjectName(QStringLiteral("guidePage%1").arg(i));
        page->setGeometry(i * w, 0, w, height());
        page->setAutoFillBackground(true);
        QPalette palette = page->palette();
        palette.setColor(QPalette::Window, Qt::green); // shows where a picture does not fill its page
        page->setPalette(palette);
        page->setImage(UiImage::named(m_dataArray.at(i)));
        // Only the last page takes taps, and the filter lets the pager still drag from it.
        if (i == m_dataArray.size() - 1) {
            page->setUserInteractionEnabled(true);
            connect(page, &ImageView::tapped, this, &KovraIntroduceView::exitView);
            // The picture takes the touches: the pager still sees them to page.
            page->installEventFilter(m_scrollView);
        }
        m_pages.append(page);
    }
}

void KovraIntroduceView::scrollViewDidScroll(double offsetX)
{
    // Guards the size - 1 below on an empty list.
    if (m_dataArray.isEmpty())
        return;
    // With 3 pages of 375 the threshold is 770. Each further didScroll past it calls fadeTo again,
    // restarting the fade from the current opacity.
    if (offsetX > (m_dataArray.size() - 1) * double(screenWidth()) + 20)
        fadeTo(0.5, 2.0);
}

void KovraIntroduceView::onFinishedIntroButtonPressed() { fadeTo(0.0, 1.0); }

void KovraIntroduceView::exitView() { fadeTo(0.5, 1.0); }

double KovraIntroduceView::alpha() const { return m_alpha; }

void KovraIntroduceView::setAlpha(double alpha)
{
    m_alpha = std::clamp(alpha, 0.0, 1.0);
    update();
}

void KovraIntroduceView::closeEvent(QCloseEvent *event) { event->ignore(); }

void KovraIntroduceView::paintEvent(QPaintEvent *)
{
    // Before any fade nothing is painted here; the children draw the guide.
    if (m_fadeSnapshot.isNull())
        return;
    QPainter painter(this);
    painter.setOpacity(m_alpha);
    painter.drawPixmap(0, 0, m_fadeSnapshot);
}

void KovraIntroduceView::fadeTo(double target, double seconds)
{
    if (m_fade)
        m_fade->stop();
    // Starting from the current alpha lets a restarted fade carry on without a jump.
    const double from = alpha();
    // The snapshot is taken only once; later calls reuse it because the children are already
    // hidden.
    if (m_fadeSnapshot.isNull()) {
        // Taken while fully drawn; from now on the picture stands for the pages.
        m_fadeSnapshot = grab();
        // The direct children are the pager and the close button; hiding them also ends further
        // input to the guide.
        for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            child->hide();
    }
    QPointer<KovraIntroduceView> self(this);
    m_fade = Animation::run(
        this, seconds,
        [self, from, target](double p) {
            if (self)
                self->setAlpha(from + (target - from) * p);
        },
        [self] {
            if (!self)
                return;
            // Whatever the target opacity, including 0.5, the view then leaves its parent and is
            // deleted.
            self->hide();
            self->setParent(nullptr);
            self->deleteLater();
        });
}
