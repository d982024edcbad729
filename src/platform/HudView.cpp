/*
 * Draws the HUD as a dark rounded card centred in this widget, with a spinner, a drawn mark or
 * text. setState stores the state, cuts its text to fitted lines, starts or stops the spinner
 * child and shows or hides the view. cardRect sizes the card from those lines and the icon square.
 * placeSpinner and paintEvent both place their content from it, so the spinner is moved again on
 * every state change and resize.
 */
#include "HudView.h"

#include "ActivityIndicator.h"
#include "Label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int kPadding = 16;
constexpr int kIconSide = 32;
constexpr int kSpacing = 10;
// The floor applies only to cards with an icon; a text-only card stays as small as its lines.
constexpr int kMinSide = 100;
constexpr int kMaxTextWidth = 220;
// A message longer than this ends in "…": the card stays in the window.
constexpr int kMaxLines = 6;

QFont hudFont()
{
    QFont font;
    font.setPixelSize(15);
    return font;
}

// Every kind except Text and None reserves the icon square above the text.
bool hasIcon(Hud::Kind kind) { return kind != Hud::Kind::Text && kind != Hud::Kind::None; }

} // namespace

HudView::HudView(QWidget *parent) : QWidget(parent), m_spinner(new ActivityIndicator(this))
{
    // Clicks and touches fall through to the widgets beneath the card.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("hudView"));
    m_spinner->setColor(Qt::white);
    m_spinner->resize(kIconSide + 4, kIconSide + 4);
    hide();
}

void HudView::setState(const Hud::State &state)
{
    m_state = state;
    // The card grows with its lines: none passes its width.
    m_shownText = Label::fittedLines(state.text, hudFont(), kMaxTextWidth, kMaxLines).join(QLatin1Char('\n'));
    if (state.kind == Hud::Kind::Spinner)
        m_spinner->startAnimating();
    else
        m_spinner->stopAnimating();
    setVisible(state.kind != Hud::Kind::None);
    // Raising only when shown keeps the card above sibling widgets added after it.
    if (isVisible())
        raise();
    // Must follow the text update, since the card's size and the spinner's top depend on the new
    // text.
    placeSpinner();
    update();
}

QRect HudView::cardRect() const
{
    if (m_state.kind == Hud::Kind::None)
        return {};
    const QFontMetrics fm(hudFont());
    QRect text;
    if (!m_shownText.isEmpty())
        text = fm.boundingRect(QRect(0, 0, kMaxTextWidth, 10000), Qt::AlignCenter, m_shownText);
    int w = text.width() + 2 * kPadding;
    int h = text.height() + 2 * kPadding;
    if (hasIcon(m_state.kind)) {
        // Example: text 80×18 gives 112×50; with an icon the height becomes 50+32+10=92, then the
        // 100 floor makes the card 112×100.
        w = std::max(w, kIconSide + 2 * kPadding);
        h += kIconSide + (text.isEmpty() ? 0 : kSpacing);
        w = std::max(w, kMinSide);
        h = std::max(h, kMinSide);
    }
    return QRect((width() - w) / 2, (height() - h) / 2, w, h);
}

QRect HudView::textRect(const QRect &card) const
{
    const int top = hasIcon(m_state.kind) ? card.top() + kPadding + kIconSide + kSpacing : card.top() + kPadding;
    // The +1 is needed because QRect's bottom() is the last row inside, not one past it.
    return QRect(card.left() + kPadding, top, card.width() - 2 * kPadding, card.bottom() - kPadding - top + 1);
}

void HudView::placeSpinner()
{
    const QRect card = cardRect();
    // The spinner is 36 px, 4 more than the icon square, so with text it starts 2 px above the
    // square; with no text it is centred in the card.
    const int top = m_state.text.isEmpty() ? card.center().y() - m_spinner->height() / 2 : card.top() + kPadding - 2;
    m_spinner->move(card.center().x() - m_spinner->width() / 2 + 1, top);
}

void HudView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The card is centred in the view, so a resize moves it and the spinner must follow.
    placeSpinner();
}

void HudView::paintEvent(QPaintEvent *)
{
    if (m_state.kind == Hud::Kind::None)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect card = cardRect();
    painter.setPen(Qt::NoPen);
    // An alpha of 204 out of 255 makes the card about 80% opaque.
    painter.setBrush(QColor(0, 0, 0, 204));
    painter.drawRoundedRect(card, 10, 10);

    // The marks are centred in the icon square at the top of the card (or in
    // the whole card when there is no text).
    const QRectF icon = m_state.text.isEmpty()
        ? QRectF(card.center().x() - kIconSide / 2.0, card.center().y() - kIconSide / 2.0, kIconSide, kIconSide)
        : QRectF(card.center().x() - kIconSide / 2.0, card.top() + kPadding, kIconSide, kIconSide);
    QPen pen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (m_state.kind) {
    case Hud::Kind::Success: {
        QPainterPath check;
        check.moveTo(icon.left() + icon.width() * 0.15, icon.top() + icon.height() * 0.52);
        check.lineTo(icon.left() + icon.width() * 0.40, icon.top() + icon.height() * 0.78);
        check.lineTo(icon.left() + icon.width() * 0.88, icon.top() + icon.height() * 0.22);
        painter.drawPath(check);
        break;
    }
    case Hud::Kind::Error: {
        const QRectF r = icon.adjusted(6, 6, -6, -6);
        painter.drawLine(r.topLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomLeft());
        break;
    }
    case Hud::Kind::Info: {
        painter.drawEllipse(icon.adjusted(2, 2, -2, -2));
        painter.drawLine(QPointF(icon.center().x(), icon.center().y() - 1), QPointF(icon.center().x(), icon.bottom() - 9));
        painter.setBrush(Qt::white);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(icon.center().x(), icon.top() + 9.5), 1.8, 1.8);
        break;
    }
    // Spinner and Text draw nothing here; the spinner is its own child widget.
    default:
        break;
    }

    if (!m_state.text.isEmpty()) {
        painter.setPen(Qt::white);
        painter.setFont(hudFont());
        // Top alignment is enough because cardRect already sized the card to these lines.
        painter.drawText(textRect(card), Qt::AlignHCenter | Qt::AlignTop, m_shownText);
    }
}
