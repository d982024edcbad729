/*
 * Implements a full-window pop-up whose appearance is driven by a scaling graphics effect and an
 * animation generation counter. show adds the alert to the window's overlay and animates the scale
 * from 0 to 1. dismiss animates the scale down to 0, then hides and unparents the alert. Every
 * show and dismiss bumps m_animationGeneration, and callbacks from an older animation see a
 * mismatched number and do nothing. This stops quick show/dismiss pairs from fighting over the
 * scale. takeAnswer lets a subclass pass on one answer per showing.
 */
#include "ui/CustomAlertView.h"

#include "platform/Animation.h"
#include "platform/Settings.h"
#include "platform/Window.h"

#include <QCloseEvent>
#include <QGraphicsEffect>
#include <QPainter>

// Draws the widget (children included) scaled about its centre.
class ScaleEffect : public QGraphicsEffect
{
public:
    using QGraphicsEffect::QGraphicsEffect;
    qreal scale() const { return m_scale; }
    void setScale(qreal scale)
    {
        m_scale = scale;
        update();
    }

protected:
    void draw(QPainter *painter) override
    {
        // At scale 1 the source is drawn directly, without grabbing a pixmap.
        if (qFuzzyCompare(m_scale, 1.0)) {
            drawSource(painter);
            return;
        }
        // A zero or negative scale draws nothing, so the alert is invisible at the very start of
        // the pop-in.
        if (m_scale <= 0.0)
            return;
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset);
        // The painter is translated to the centre, scaled, then translated back. Points therefore
        // move toward the centre: at scale 0.5 the alert fills the middle half of its bounds in
        // each direction.
        const QRectF bounds = boundingRectFor(sourceBoundingRect(Qt::LogicalCoordinates));
        const QPointF centre = bounds.center();
        painter->save();
        painter->translate(centre);
        painter->scale(m_scale, m_scale);
        painter->translate(-centre);
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    qreal m_scale = 1.0;
};

namespace {

class Backdrop : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, 128));
    }
    // Taps on the backdrop do nothing, and nothing beneath sees them.
    void mousePressEvent(QMouseEvent *) override {}
    void mouseReleaseEvent(QMouseEvent *) override {}
};

} // namespace

CustomAlertView::CustomAlertView(QWidget *parent)
    : QWidget(parent)
{
    commonInit();
}

CustomAlertView::~CustomAlertView() = default;

void CustomAlertView::commonInit()
{
    // The alert covers the whole window from its origin. resizeEvent keeps the backdrop matched if
    // the size changes later.
    setGeometry(QRect(QPoint(0, 0), Settings::windowSize()));
    setAttribute(Qt::WA_TranslucentBackground);
    m_backdrop = new Backdrop(this);
    m_backdrop->setObjectName(QStringLiteral("backdrop"));
    m_backdrop->setGeometry(rect());
    // The effect applies to the alert as a whole, so the backdrop shrinks and grows together with
    // the content.
    m_effect = new ScaleEffect(this);
    setGraphicsEffect(m_effect);
}

qreal CustomAlertView::transformScale() const { return m_effect->scale(); }

void CustomAlertView::setTransformScale(qreal scale) { m_effect->setScale(scale); }

void CustomAlertView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_backdrop->setGeometry(rect());
}

void CustomAlertView::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Shrinking away or not, it is gone now, and any answer with it.
    m_answered = true;
    dismiss(false);
}

bool CustomAlertView::takeAnswer()
{
    // Returns false while hidden or while shrinking away, since dismiss clears m_showing first. It
    // also returns false once an answer has already been taken.
    if (!m_showing || m_answered)
        return false;
    m_answered = true;
    return true;
}

void CustomAlertView::show(bool animated)
{
    m_showing = true;
    m_answered = false;
    ++m_animationGeneration;
    Window::instance()->addOverlay(this);
    if (!animated) {
        setTransformScale(1.0);
        return;
    }
    setTransformScale(0.0);
    // The step callback keeps this generation and ignores its ticks once a later show or dismiss
    // has begun.
    const quint64 generation = m_animationGeneration;
    Animation::run(this, 0.15, [this, generation](double p) {
        if (generation == m_animationGeneration)
            setTransformScale(p * p); // ease-in
    });
}

void CustomAlertView::dismiss(bool animated)
{
    m_showing = false;
    const quint64 generation = ++m_animationGeneration;
    if (!animated) {
        releaseWindow();
        return;
    }
    // The shrink starts from the current scale. A dismiss in mid pop-in at 0.25 goes from 0.25
    // down to 0.
    const qreal from = transformScale();
    Animation::run(
        this, 0.15,
        [this, from, generation](double p) {
            if (generation == m_animationGeneration)
                setTransformScale(from * (1.0 - p * p));
        },
        [this, generation] {
            if (generation != m_animationGeneration)
                return; // shown again meanwhile
            releaseWindow();
            // The scale is restored to 1 only after the alert is hidden, so the reset is never
            // drawn.
            setTransformScale(1.0);
        });
}

void CustomAlertView::releaseWindow()
{
    hide();
    // Out of the overlay layer, so that the layer stops covering the window;
    // kept alive by whoever owns the alert.
    if (parentWidget())
        setParent(nullptr);
}
