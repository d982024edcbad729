/*
 * Draws a push button whose title, title colour, image, background colour and background image are
 * kept per control-state bitmask in separate hashes; state() combines enabled, pressed and
 * selected into that mask and lookup() picks the value to show. paintEvent fills or images the
 * rounded frame, strokes the border, then places image and title side by side in the contents
 * rect, shrinking or eliding the title when room is short. Qt's clicked signal goes through
 * sendTouchUpInside, which hands the tap to PlatformHooks::runControlAction and emits
 * touchUpInside only while ClickShield reports no pending request for this button.
 */
#include "Button.h"

#include "ClickShield.h"
#include "Label.h"
#include "PlatformHooks.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>

Button::Button(QWidget *parent) : QAbstractButton(parent) { init(); }

Button::Button(const QString &title, QWidget *parent) : QAbstractButton(parent)
{
    init();
    setTitle(title);
}

void Button::init()
{
    QFont f = font();
    f.setPixelSize(15);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // In a row too narrow for its title the button gives way and cuts the
    // title with an ellipsis, as the phone does; a desktop button would hold
    // its full width and push the row past the edge of the screen.
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    // Routes every Qt click into the same tap path that sendTouchUpInside offers to code.
    connect(this, &QAbstractButton::clicked, this, [this] { sendTouchUpInside(); });
}

// Tries the exact state, then its Disabled, Highlighted and Selected bits in that order, then
// Normal; e.g. state 5 (Selected|Highlighted) with entries for 1 and 0 checks 5, skips 0, takes 1
// and sets *found false. A missing Normal entry yields a default-constructed value.
template<typename T>
T Button::lookup(const QHash<int, T> &values, int state, bool *found) const
{
    // The exact state, then its parts from the strongest, then normal.
    const int candidates[] = {state, state & Disabled, state & Highlighted, state & Selected};
    for (int candidate : candidates) {
        // Zero candidates are skipped so Normal is reached only by the final fallback.
        if (candidate != Normal && values.contains(candidate)) {
            if (found)
                *found = candidate == state;
            return values.value(candidate);
        }
    }
    if (found)
        *found = state == Normal && values.contains(Normal);
    return values.value(Normal);
}

void Button::setTitle(const QString &title, int state)
{
    // Replaces any title already set for that exact state; refreshText keeps text() in step and
    // updateGeometry makes layouts re-read sizeHint.
    m_titles.insert(state, title);
    refreshText();
    updateGeometry();
    update();
}

QString Button::title(int state) const { return m_titles.value(state); }

void Button::setTitleColor(const QColor &color, int state)
{
    m_titleColors.insert(state, color);
    update();
}

QColor Button::titleColor(int state) const { return m_titleColors.value(state); }

void Button::setImage(const QPixmap &image, int state)
{
    m_images.insert(state, image);
    updateGeometry();
    update();
}

QPixmap Button::image(int state) const { return m_images.value(state); }

void Button::setBackgroundColor(const QColor &color, int state)
{
    m_backgroundColors.insert(state, color);
    update();
}

QColor Button::backgroundColor(int state) const { return m_backgroundColors.value(state); }

void Button::setBackgroundImage(const QPixmap &image, int state)
{
    m_backgroundImages.insert(state, image);
    update();
}

QPixmap Button::backgroundImage(int state) const { return m_backgroundImages.value(state); }

int Button::state() const
{
    int s = Normal;
    if (!isEnabled())
        s |= Disabled;
    if (isDown())
        s |= Highlighted;
    if (m_selected)
        s |= Selected;
    return s;
}

QString Button::currentTitle() const { return lookup(m_titles, state()); }

QColor Button::currentTitleColor() const
{
    bool exact = false;
    QColor color = lookup(m_titleColors, state(), &exact);
    // No colour for the state or for Normal gives an invalid QColor, so a fixed blue is used.
    if (!color.isValid())
        color = QColor(0x00, 0x7a, 0xff);
    // Halves the alpha (1.0 to 0.5) only while pressed, with no colour for the exact state or for
    // Highlighted, and dimming on.
    if ((state() & Highlighted) && !m_titleColors.contains(state()) && !m_titleColors.contains(Highlighted)
        && m_dimsWhenHighlighted)
        color.setAlphaF(color.alphaF() * 0.5);
    return color;
}

QPixmap Button::currentImage() const { return lookup(m_images, state()); }
QColor Button::currentBackgroundColor() const { return lookup(m_backgroundColors, state()); }
QPixmap Button::currentBackgroundImage() const { return lookup(m_backgroundImages, state()); }

void Button::setSelected(bool selected)
{
    // Early return so selectedChanged fires only on a real change.
    if (m_selected == selected)
        return;
    m_selected = selected;
    // The selected bit can pick another title, so text() is refreshed.
    refreshText();
    update();
    Q_EMIT selectedChanged(selected);
}

void Button::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

void Button::setBorder(qreal width, const QColor &color)
{
    m_borderWidth = width;
    m_borderColor = color;
    update();
}

void Button::setContentAlignment(Qt::Alignment alignment)
{
    // Vertical bits are dropped; only horizontal placement is used.
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

void Button::setImageTitleSpacing(int spacing)
{
    m_spacing = spacing;
    updateGeometry();
    update();
}

void Button::setDimsWhenHighlighted(bool dims)
{
    m_dimsWhenHighlighted = dims;
    update();
}

void Button::setAcceptEventInterval(double seconds) { AvoidDuplicate::setNv_acceptEventInterval(this, seconds); }
double Button::acceptEventInterval() const { return AvoidDuplicate::nv_acceptEventInterval(this); }

void Button::sendTouchUpInside()
{
    if (!isEnabled())
        return;
    // The guard turns the callback into a no-op if the button has been destroyed by the time it
    // runs.
    QPointer<Button> self(this);
    PlatformHooks::runControlAction(this, m_actionName, [self] {
        // A tap whose request has not been answered yet is still acting.
        if (!self || ClickShield::isWaiting(self))
            return;
        // Makes this button the current tapper while touchUpInside handlers run, so requests they
        // register through ClickShield::waitFor count against it; the previous tapper comes back
        // when the scope ends.
        const ClickShield::TapScope scope(self);
        Q_EMIT self->touchUpInside();
    });
}

void Button::refreshText()
{
    // QAbstractButton::text() mirrors the current title (accessibility, tests).
    const QString title = currentTitle();
    if (text() != title)
        setText(title);
}

void Button::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    // Enabling or disabling changes the Disabled bit and so possibly the title.
    if (event->type() == QEvent::EnabledChange)
        refreshText();
}

QSize Button::sizeHint() const
{
    const QFontMetrics fm(font());
    const QString title = currentTitle();
    const QPixmap image = currentImage();
    const QSize imageSize = image.isNull() ? QSize(0, 0) : image.deviceIndependentSize().toSize();
    int w = fm.horizontalAdvance(title) + imageSize.width();
    if (!title.isEmpty() && !image.isNull())
        w += m_spacing;
    const int h = std::max(fm.height(), imageSize.height());
    const QMargins m = contentsMargins();
    // E.g. title 60 px, image 20x20, spacing 4, font height 18, no margins: width 84 plus 16
    // padding is 100; height max(18,20)+8 is 28, raised to the 30 minimum.
    return {w + m.left() + m.right() + (title.isEmpty() ? 0 : 16), std::max(30, h + m.top() + m.bottom() + 8)};
}

void Button::setMinimumFontPixelSize(int minimumPixelSize)
{
    // Negative values become 0, which means never shrink.
    m_minimumFontPixelSize = std::max(0, minimumPixelSize);
    update();
}

QFont Button::titleFont() const
{
    QFont f = font();
    const QString title = currentTitle();
    if (m_minimumFontPixelSize <= 0 || title.isEmpty())
        return f;
    // The title's room is the content width less the drawn image and spacing, clamped at 0 before
    // fitting.
    const int room = contentsRect().width() - (currentImage().isNull() ? 0 : drawnImageSize().width() + m_spacing);
    f.setPixelSize(Label::fittingPixelSize(f, title, std::max(0, room), m_minimumFontPixelSize));
    return f;
}

QSize Button::drawnImageSize() const
{
    // No image takes no room (an invalid QSize would count as -1 wide).
    const QPixmap image = currentImage();
    return image.isNull() ? QSize(0, 0) : image.deviceIndependentSize().toSize().boundedTo(contentsRect().size());
}

void Button::setAlpha(qreal alpha)
{
    alpha = std::clamp(alpha, 0.0, 1.0);
    // Skips the repaint when the clamped value is unchanged.
    if (qFuzzyCompare(alpha, m_alpha))
        return;
    m_alpha = alpha;
    update();
}

void Button::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(m_alpha);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Insets the frame by half the border width so the stroke stays inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(m_borderWidth / 2, m_borderWidth / 2, -m_borderWidth / 2, -m_borderWidth / 2);
    QPainterPath shape;
    shape.addRoundedRect(frame, m_cornerRadius, m_cornerRadius);

    const int s = state();
    const QPixmap background = currentBackgroundImage();
    if (!background.isNull()) {
        painter.save();
        // Only a rounded button clips its background image; a square one fills rect().
        if (m_cornerRadius > 0)
            painter.setClipPath(shape);
        painter.drawPixmap(rect(), background);
        painter.restore();
    } else if (const QColor bg = currentBackgroundColor(); bg.isValid() && bg.alpha() > 0) {
        painter.fillPath(shape, bg);
    }
    // Darkens with translucent black only for a visible background colour without its own
    // Highlighted colour and with no background image.
    if ((s & Highlighted) && background.isNull() && !m_backgroundColors.contains(Highlighted)
        && currentBackgroundColor().isValid() && currentBackgroundColor().alpha() > 0)
        painter.fillPath(shape, QColor(0, 0, 0, 40)); // the pressed look of filled buttons
    if (m_borderWidth > 0) {
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }

    const QRect content = contentsRect();
    const QString title = currentTitle();
    const QPixmap image = currentImage();
    const QFont drawnFont = titleFont();
    const QFontMetrics fm(drawnFont);
    const QSize imageSize = drawnImageSize();
    // The title may take at most the width left after the image, and the whole group is capped to
    // the content width.
    const int titleWidth = title.isEmpty() ? 0 : std::min(fm.horizontalAdvance(title), content.width() - imageSize.width());
    int total = imageSize.width() + titleWidth + ((!title.isEmpty() && !image.isNull()) ? m_spacing : 0);
    total = std::min(total, content.width());
    // Centred by default: content 200 wide, group 100 wide gives x = left + 50; AlignLeft or
    // AlignRight override.
    int x = content.left() + (content.width() - total) / 2;
    if (m_alignment & Qt::AlignLeft)
        x = content.left();
    else if (m_alignment & Qt::AlignRight)
        x = content.right() - total + 1;

    if (!image.isNull()) {
        const QRect target(x, content.top() + (content.height() - imageSize.height()) / 2, imageSize.width(), imageSize.height());
        painter.save();
        // A disabled button without its own Disabled image draws at half opacity; a pressed one
        // without a Highlighted image at 0.6 when dimming is on.
        if ((s & Disabled) && !m_images.contains(Disabled))
            painter.setOpacity(0.5);
        else if ((s & Highlighted) && !m_images.contains(Highlighted) && m_dimsWhenHighlighted)
            painter.setOpacity(0.6);
        painter.drawPixmap(target, image);
        painter.restore();
        x += imageSize.width() + m_spacing;
    }
    if (!title.isEmpty()) {
        painter.setPen(currentTitleColor());
        painter.setFont(drawnFont);
        // The text box runs from x to the content's right edge, and the title is elided to that
        // width.
        const QRect textRect(x, content.top(), std::max(0, content.right() - x + 1), content.height());
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                         fm.elidedText(title, Qt::ElideRight, textRect.width()));
    }
}
