#include "ui/ModalView.h"

#include "platform/Animation.h"
#include "platform/Nib.h"
#include "platform/PopupFocus.h"
#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Draws the card's border over its content.
class BorderOverlay : public QWidget
{
public:
    BorderOverlay(QWidget *parent, const ModalView *owner) : QWidget(parent), m_owner(owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("contentBorder"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_owner->contentBorderWidth() <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal w = m_owner->contentBorderWidth();
        QPen pen(m_owner->contentBorderColor(), w);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QRectF box = QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2);
        painter.drawRoundedRect(box, m_owner->contentCornerRadius(), m_owner->contentCornerRadius());
    }

private:
    const ModalView *m_owner;
};

// Lies over the modal view's children and draws what the modal view covers,
// at the opacity the modal view lacks: the card fades in and out without a
// graphics effect over its widget tree. Such an effect is drawn once and then
// never again on a real window (xcb), so the card's labels stayed blank there.
class FadeVeil : public QWidget
{
public:
    explicit FadeVeil(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("fadeVeil"));
    }

    QPixmap underneath;
    qreal opacity = 1.0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (underneath.isNull())
            return;
        QPainter painter(this);
        painter.setOpacity(opacity);
        painter.drawPixmap(0, 0, underneath);
    }
};

} // namespace

ModalView::ModalView(QWidget *parent)
    : QWidget(parent)
{
}

ModalView::~ModalView() = default;

qreal ModalView::alpha() const { return m_alpha; }

void ModalView::setAlpha(qreal alpha)
{
    m_alpha = std::clamp(alpha, 0.0, 1.0);
    if (m_alpha >= 1.0)
        m_underneath = QPixmap();
    if (m_underneath.isNull()) {
        delete m_veil;
        m_veil = nullptr;
        return;
    }
    auto *veil = static_cast<FadeVeil *>(m_veil);
    if (!veil) {
        veil = new FadeVeil(this);
        veil->setGeometry(rect());
        veil->show();
        m_veil = veil;
    }
    veil->raise();
    veil->underneath = m_underneath;
    veil->opacity = 1.0 - m_alpha;
    veil->update();
}

void ModalView::captureUnderneath()
{
    if (!parentWidget())
        return;
    // The window is drawn without the modal view: hidden for the moment of
    // the picture, after the focus has left it (it is going, or not yet there).
    const bool shown = !isHidden();
    if (shown) {
        if (QWidget *focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
            focus->clearFocus();
        hide();
    }
    QWidget *top = window();
    m_underneath = top->grab(QRect(mapTo(top, QPoint(0, 0)), size()));
    if (shown)
        QWidget::show();
    setAlpha(m_alpha);
}

void ModalView::setupContentViewWithNibName(const QString &name)
{
    setupContentViewWithNibName(name, Qt::white, true);
}

void ModalView::setupContentViewWithNibName(const QString &name, const QColor &borderColor)
{
    setupContentViewWithNibName(name, borderColor, true);
}

void ModalView::setupContentViewWithNibName(const QString &name, const QColor &borderColor, bool maskToBounds)
{
    QWidget *content = nullptr;
    for (QObject *object : Nib::load(name, this)) {
        if (auto *widget = qobject_cast<QWidget *>(object)) {
            content = widget;
            break;
        }
    }
    if (!content)
        return;
    content->setParent(this);
    content->show();
    m_contentView = content;
    content->installEventFilter(this);
    qDebug() << "ModalView content frame" << content->geometry();
    if (maskToBounds) {
        m_cornerRadius = 10;
        m_borderWidth = 2;
        m_borderColor = borderColor;
    } else {
        m_cornerRadius = 0;
        m_borderWidth = 0;
        m_borderColor = QColor();
    }
    applyContentLook();
    layoutSubviews();
}

void ModalView::setContentView(QWidget *view)
{
    if (!view)
        return;
    qDebug() << "ModalView content frame" << view->geometry();
    m_contentView = view;
    view->setParent(this);
    view->show();
    view->installEventFilter(this);
    applyContentLook();
    layoutSubviews();
}

void ModalView::applyContentLook()
{
    if (!m_contentView)
        return;
    delete m_border;
    m_border = nullptr;
    if (m_cornerRadius > 0) {
        QPainterPath path;
        path.addRoundedRect(QRectF(m_contentView->rect()), m_cornerRadius, m_cornerRadius);
        m_contentView->setMask(QRegion(path.toFillPolygon().toPolygon()));
    } else {
        m_contentView->clearMask();
    }
    if (m_borderWidth > 0) {
        m_border = new BorderOverlay(m_contentView, this);
        m_border->setGeometry(m_contentView->rect());
        m_border->show();
        m_border->raise();
    }
}

bool ModalView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_contentView && event->type() == QEvent::Resize)
        applyContentLook();
    return QWidget::eventFilter(watched, event);
}

void ModalView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_veil)
        m_veil->setGeometry(rect());
    layoutSubviews();
}

void ModalView::layoutSubviews()
{
    if (m_laying)
        return;
    m_laying = true;
    // Over a scrolled table the container stays at the viewport's origin:
    // here children of a scroll area are placed in visible coordinates, so
    // it already covers the visible part of the content.
    if (m_contentView) {
        const QPoint centre(int(0.5 * width()), int(0.4 * height()));
        QRect frame = m_contentView->geometry();
        frame.moveCenter(centre);
        m_contentView->setGeometry(frame);
    }
    m_laying = false;
}

void ModalView::showOverSuperView(QWidget *view, bool animated)
{
    if (!view)
        return;
    m_dismissing = false;
    setParent(view);
    raise();
    setGeometry(QRect(QPoint(0, 0), size()));
    layoutSubviews();
    if (animated)
        m_alpha = 0;
    if (m_alpha < 1.0)
        captureUnderneath();
    QWidget::show();
    PopupFocus::popupShown(this);
    if (animated)
        Animation::run(this, 0.2, [this](double p) { setAlpha(p); });
}

void ModalView::dismiss(bool animated, std::function<void()> completion)
{
    // Going already (a second click on its close mark while it fades): the
    // delegate hears of one dismissal.
    if (m_dismissing)
        return;
    m_dismissing = true;
    // The keyboard goes with the card's first frame of fading, not its last.
    PopupFocus::popupClosing(this);
    auto finish = [this, completion, animated] {
        // Hidden but still owned by the view it was shown over, so that nothing leaks.
        hide();
        m_underneath = QPixmap();
        if (completion)
            completion();
        if (m_delegate)
            m_delegate->modalViewDidDismissed(this, animated);
    };
    if (!animated) {
        finish();
        return;
    }
    const qreal from = alpha();
    if (Animation::duration(0.2) > 0)
        captureUnderneath();
    Animation::run(this, 0.2, [this, from](double p) { setAlpha(from * (1.0 - p)); }, finish);
}

ModalViewManage &ModalViewManage::sharedInstance()
{
    static ModalViewManage *instance = new ModalViewManage;
    return *instance;
}
