/*
 * Draws the top bar of a navigation stack and rebuilds its child widgets from a NavigationItem.
 * setItem connects the item's changed signal to rebuild(). rebuild() drops the old widgets, gets a
 * widget for each bar item through widgetFor, decides whether the back button shows, then calls
 * relayout(). relayout() places the back button and left items from the left edge and right items
 * from the right edge, and centres the title in the space left between them. Appearance setters
 * either repaint, lay out again, or rebuild; the choice depends on whether the generated buttons
 * hold the changed value.
 */
#include "NavigationBar.h"

#include "BarButtonItem.h"
#include "Button.h"
#include "NavigationItem.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>

NavigationBar::NavigationBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("navigationBar"));
    // Painting is done by paintEvent, from the bar colour.
    setAttribute(Qt::WA_StyledBackground, false);
    m_titleFont.setPixelSize(17);
    m_titleFont.setWeight(QFont::DemiBold);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("navTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    // Taps on the title go through to whatever lies under it.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_back = new Button(this);
    m_back->setObjectName(QStringLiteral("navBackButton"));
    m_back->setActionName(QStringLiteral("back"));
    m_back->setContentAlignment(Qt::AlignLeft);
    m_back->setContentsMargins(8, 0, 0, 0);
    // Stays hidden until rebuild() decides the item wants it.
    m_back->hide();
    connect(m_back, &Button::touchUpInside, this, &NavigationBar::backTapped);
    styleBackButton();
    setTitleColor(m_titleColor);
    // Starting size before any parent lays the bar out: 375 × 64.
    resize(375, kHeight);
}

void NavigationBar::setBarColor(const QColor &color)
{
    m_barColor = color;
    update();
}

void NavigationBar::setTitleColor(const QColor &color)
{
    m_titleColor = color;
    QPalette pal = m_title->palette();
    pal.setColor(QPalette::WindowText, color);
    m_title->setPalette(pal);
    m_title->setFont(m_titleFont);
}

void NavigationBar::setTitleFont(const QFont &font)
{
    m_titleFont = font;
    m_title->setFont(font);
    relayout();
}

void NavigationBar::setTintColor(const QColor &color)
{
    m_tintColor = color;
    styleBackButton();
    // Generated item buttons take the tint when they are made, so they must be made again.
    rebuild();
}

void NavigationBar::setShadowVisible(bool visible)
{
    m_shadowVisible = visible;
    update();
}

void NavigationBar::setBackIndicatorImage(const QPixmap &image)
{
    m_backImage = image;
    styleBackButton();
    relayout();
}

// Without an image, a 34 px "‹" glyph stands in for the arrow. Either way the tint colours it.
void NavigationBar::styleBackButton()
{
    if (!m_backImage.isNull()) {
        m_back->setTitle(QString());
        m_back->setImage(m_backImage);
    } else {
        m_back->setImage(QPixmap());
        m_back->setTitle(QStringLiteral("‹"));
        QFont f = m_back->font();
        f.setPixelSize(34);
        m_back->setFont(f);
    }
    m_back->setTitleColor(m_tintColor);
}

void NavigationBar::setItem(NavigationItem *item, bool showBackButton)
{
    // Re-setting the same item keeps its connection and only updates the back flag and the
    // widgets.
    if (m_item != item) {
        if (m_item)
            disconnect(m_item, nullptr, this, nullptr);
        m_item = item;
        if (item)
            connect(item, &NavigationItem::changed, this, &NavigationBar::rebuild);
    }
    m_showBack = showBackButton;
    rebuild();
}

QString NavigationBar::titleText() const { return m_item ? m_item->title() : QString(); }

QList<QWidget *> NavigationBar::leftItemWidgets() const
{
    QList<QWidget *> list;
    // QPointers go null when their widget is destroyed elsewhere, for example a custom view; those
    // are skipped.
    for (const auto &w : m_left) {
        if (w)
            list.append(w);
    }
    return list;
}

QList<QWidget *> NavigationBar::rightItemWidgets() const
{
    QList<QWidget *> list;
    for (const auto &w : m_right) {
        if (w)
            list.append(w);
    }
    return list;
}

bool NavigationBar::isBackButtonShown() const { return !m_back->isHidden(); }

QWidget *NavigationBar::widgetFor(BarButtonItem *item, const QString &name)
{
    // Custom views are only reparented and shown. They do not go into m_generated, so rebuild()
    // hides them but never deletes them.
    if (QWidget *custom = item->customView()) {
        custom->setParent(this);
        custom->show();
        return custom;
    }
    auto *button = new Button(this);
    button->setObjectName(name);
    button->setActionName(QStringLiteral("barButtonItem"));
    QFont f = button->font();
    f.setPixelSize(16);
    button->setFont(f);
    button->setTitleColor(m_tintColor);
    QColor disabled = m_tintColor;
    // Disabled items use the tint at 35% opacity.
    disabled.setAlphaF(0.35);
    button->setTitleColor(disabled, Button::Disabled);
    if (!item->image().isNull())
        button->setImage(item->image());
    button->setTitle(item->title());
    button->setEnabled(item->isEnabled());
    button->setContentsMargins(8, 0, 8, 0);
    // The button may outlive the item; a tap after the item is destroyed does nothing.
    QPointer<BarButtonItem> guard(item);
    connect(button, &Button::touchUpInside, this, [guard] {
        if (guard)
            guard->trigger();
    });
    button->show();
    m_generated.append(button);
    return button;
}

void NavigationBar::rebuild()
{
    // Later, not now: the tapped item's own button may be what asked for this.
    for (const auto &w : std::as_const(m_generated)) {
        if (w) {
            w->hide();
            w->deleteLater();
        }
    }
    m_generated.clear();
    // Left and right lists may hold custom views as well as generated buttons, so this pass only
    // hides.
    for (const auto &w : std::as_const(m_left)) {
        if (w)
            w->hide();
    }
    for (const auto &w : std::as_const(m_right)) {
        if (w)
            w->hide();
    }
    m_left.clear();
    m_right.clear();
    if (m_titleView)
        m_titleView->hide();
    m_titleView = nullptr;

    if (m_item) {
        int i = 0;
        for (BarButtonItem *item : m_item->leftItems())
            m_left.append(widgetFor(item, QStringLiteral("navLeftItem%1").arg(i++)));
        i = 0;
        for (BarButtonItem *item : m_item->rightItems())
            m_right.append(widgetFor(item, QStringLiteral("navRightItem%1").arg(i++)));
        if (QWidget *tv = m_item->titleView()) {
            tv->setParent(this);
            tv->show();
            m_titleView = tv;
        }
        m_title->setText(m_item->title());
    } else {
        m_title->setText(QString());
    }
    m_title->setVisible(!m_titleView);
    // Example: with a pushed screen, showBack is true. The arrow still stays hidden if the item
    // has any left items or hides the back button.
    m_back->setVisible(m_showBack && m_left.isEmpty() && !(m_item && m_item->hidesBackButton()));
    relayout();
}

void NavigationBar::relayout()
{
    const int top = kStatusHeight;
    const int h = height() - top;
    int left = 0;
    if (!m_back->isHidden()) {
        // At least 44 wide; an image 30 px wide gives 30 + 24 = 54.
        const int w = m_backImage.isNull() ? 44 : std::max(44, m_backImage.width() + 24);
        m_back->setGeometry(0, top, w, h);
        left = w;
    }
    // Left items start at x = 4 even though the back button also sits there. This works because
    // rebuild() shows the back button only when there are no left items.
    int x = 4;
    for (const auto &w : std::as_const(m_left)) {
        if (!w)
            continue;
        // Each item is 30–120 wide and at least 30 high, capped at the bar's 44 px height, and
        // vertically centred.
        const int width = std::clamp(w->sizeHint().width(), 30, 120);
        const int height = std::min(h, std::max(w->sizeHint().height(), 30));
        w->setGeometry(x, top + (h - height) / 2, width, height);
        x += width;
        left = std::max(left, x);
    }
    int right = 0;
    x = width() - 4;
    for (const auto &w : std::as_const(m_right)) {
        if (!w)
            continue;
        const int width = std::clamp(w->sizeHint().width(), 30, 120);
        const int height = std::min(h, std::max(w->sizeHint().height(), 30));
        x -= width;
        w->setGeometry(x, top + (h - height) / 2, width, height);
        // Right items stack leftwards from width() − 4; right is how far the group reaches in from
        // the right edge.
        right = std::max(right, this->width() - x);
    }
    // The title stays centred on the bar, as wide as both sides allow.
    const int side = std::max(left, right) + 4;
    // Example: width 375, back button 44, one right item 60 wide. right = 375 − 311 = 64 and side
    // = 68, so the title spans 239 px from x = 68.
    const int titleWidth = std::max(0, width() - 2 * side);
    if (m_titleView) {
        const QSize hint = m_titleView->sizeHint().isValid() ? m_titleView->sizeHint() : m_titleView->size();
        // A title view of a fixed width keeps it (and stays centred) even where
        // the sides leave less room.
        const int w = std::clamp(std::min(titleWidth, std::max(hint.width(), m_titleView->width())),
                                 m_titleView->minimumWidth(), m_titleView->maximumWidth());
        // At least 28 high, capped at the bar height.
        const int hh = std::min(h, std::max(hint.height(), 28));
        m_titleView->setGeometry((width() - w) / 2, top + (h - hh) / 2, w, hh);
    }
    m_title->setGeometry(side, top, titleWidth, h);
    const QFontMetrics fm(m_titleFont);
    // Elided again from the item's full title on each layout, so widening the bar brings back text
    // cut earlier.
    m_title->setText(m_item ? fm.elidedText(m_item->title(), Qt::ElideRight, titleWidth) : QString());
}

void NavigationBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void NavigationBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A bar colour with alpha 0 draws nothing, the hairline included.
    if (m_barColor.alpha() > 0)
        painter.fillRect(rect(), m_barColor);
    if (m_shadowVisible && m_barColor.alpha() > 0)
        painter.fillRect(QRect(0, height() - 1, width(), 1), QColor(0, 0, 0, 60));
}
