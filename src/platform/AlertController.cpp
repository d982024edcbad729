/*
 * Presents modal alerts and action sheets as full-window overlays over a dimmed backdrop. An alert
 * collects actions and builds its cards in build when presented, and again when an action is added
 * later; layoutCards places them on every resize. Every way of closing goes through close: a
 * button, triggerAction, dismiss, a close request or a backdrop tap. close runs at most once,
 * removes the alert from the shared list of presented alerts and queues its deletion.
 * visibleAlerts and topAlert read that list in presentation order.
 */
#include "AlertController.h"

#include "Button.h"
#include "Label.h"
#include "Window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kAlertWidth = 270;
constexpr int kButtonHeight = 44;
constexpr int kSheetButtonHeight = 57;
constexpr int kSheetMargin = 10;

// Shared by every alert. Its QPointer entries turn null when an alert is deleted, and present
// prunes those before appending.
QList<QPointer<AlertController>> &presentedAlerts()
{
    static QList<QPointer<AlertController>> list;
    return list;
}

QColor actionColor(AlertController::ActionStyle style)
{
    return style == AlertController::ActionStyle::Destructive ? QColor(0xff, 0x3b, 0x30) : QColor(0x00, 0x7a, 0xff);
}

// A white card with rounded corners that paints the hairlines between its buttons.
class Card : public QWidget
{
public:
    explicit Card(QWidget *parent) : QWidget(parent) {}
    QList<QRect> lines;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 245));
        painter.drawRoundedRect(rect(), 13, 13);
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Drawn with antialiasing off so the 1-px hairline rectangles stay crisp.
        for (const QRect &line : std::as_const(lines))
            painter.fillRect(line, QColor(0xdb, 0xdb, 0xdf));
    }
};

// A longer text ends in "…": the card and its buttons stay in the window
// whatever a server's message holds.
constexpr int kMaxTextLines = 10;

QLabel *textLabel(QWidget *parent, const QString &text, int pixelSize, bool bold, const QColor &color)
{
    auto *label = new Label::WrappingLabel(parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    label->setFont(f);
    // The narrowest card's text width (an alert's; an action sheet is wider).
    label->setText(Label::fittedText(text, f, kAlertWidth - 32, kMaxTextLines));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

} // namespace

AlertController::AlertController(const QString &title, const QString &message, Style style)
    : m_title(title), m_message(message), m_style(style)
{
    setObjectName(QStringLiteral("alertController"));
    // Stays hidden until present adds it as an overlay.
    hide();
}

AlertController::~AlertController() { presentedAlerts().removeAll(this); }

void AlertController::addAction(const QString &title, ActionStyle style, std::function<void()> handler)
{
    m_actions.append({title, style, std::move(handler)});
    // Rebuilds the cards so an action added after presentation appears at once.
    if (m_presented)
        build();
}

QStringList AlertController::actionTitles() const
{
    QStringList titles;
    for (const Action &a : m_actions)
        titles.append(a.title);
    return titles;
}

void AlertController::present()
{
    // An alert presents at most once, and never after it has closed.
    if (m_presented || m_closed)
        return;
    m_presented = true;
    // Drops entries for alerts that have already been deleted.
    presentedAlerts().removeAll(nullptr);
    presentedAlerts().append(this);
    build();
    if (m_systemPrompt)
        Window::instance()->addSystemOverlay(this, m_askedBy);
    else
        Window::instance()->addOverlay(this);
}

void AlertController::dismiss() { close(-1); }

bool AlertController::triggerAction(const QString &title)
{
    for (int i = 0; i < m_actions.size(); ++i) {
        if (m_actions.at(i).title == title) {
            // When titles repeat, the first action with that title wins; with no match the alert
            // stays up and false is returned.
            close(i);
            return true;
        }
    }
    return false;
}

QList<AlertController *> AlertController::visibleAlerts()
{
    QList<AlertController *> list;
    for (const auto &alert : std::as_const(presentedAlerts())) {
        if (alert && alert->m_presented && !alert->m_closed)
            list.append(alert);
    }
    return list;
}

AlertController *AlertController::topAlert()
{
    const auto list = visibleAlerts();
    return list.isEmpty() ? nullptr : list.last();
}

void AlertController::close(int actionIndex)
{
    if (m_closed)
        return;
    m_closed = true;
    presentedAlerts().removeAll(this);
    // The handler is copied before hide and dismissed, so it runs last, after the alert has left
    // the list and its deletion is queued. The object still exists while the handler runs, and
    // because m_closed is already set, any nested close is ignored.
    const std::function<void()> handler = actionIndex >= 0 ? m_actions.at(actionIndex).handler : nullptr;
    hide();
    Q_EMIT dismissed();
    deleteLater();
    if (handler)
        handler();
}

QWidget *AlertController::makeActionButton(int index, bool first)
{
    Q_UNUSED(first);
    const Action &action = m_actions.at(index);
    auto *button = new Button(action.title);
    button->setObjectName(QStringLiteral("alertAction"));
    QFont f = button->font();
    f.setPixelSize(m_style == Style::ActionSheet ? 20 : 17);
    f.setBold(action.style == ActionStyle::Cancel);
    button->setFont(f);
    button->setTitleColor(actionColor(action.style));
    button->setBackgroundColor(QColor(0, 0, 0, 20), Button::Highlighted);
    button->setDimsWhenHighlighted(false);
    QPointer<AlertController> self(this);
    // The guard keeps a late tap from reaching an alert that has already been deleted.
    connect(button, &Button::touchUpInside, this, [self, index] {
        if (self)
            self->close(index);
    });
    return button;
}

void AlertController::build()
{
    // Rebuilding replaces both cards, and the old buttons are deleted with them.
    delete m_card;
    delete m_cancelCard;
    m_card = nullptr;
    m_cancelCard = nullptr;

    auto *card = new Card(this);
    m_card = card;
    const QColor titleColor = m_style == Style::ActionSheet ? QColor(0x8f, 0x8f, 0x8f) : QColor(Qt::black);
    const int titleSize = m_style == Style::ActionSheet ? 13 : 17;
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(16, 19, 16, 19);
    texts->setSpacing(4);
    if (!m_title.isEmpty())
        texts->addWidget(textLabel(card, m_title, titleSize, m_style == Style::Alert, titleColor));
    if (!m_message.isEmpty())
        texts->addWidget(textLabel(card, m_message, 13, false, m_style == Style::ActionSheet ? titleColor : QColor(Qt::black)));
    const bool hasText = !m_title.isEmpty() || !m_message.isEmpty();

    // Which actions go where: an alert with two actions puts them side by
    // side, cancel on the left; an action sheet keeps its cancel on a card of its own.
    QList<int> stacked;
    int cancel = -1;
    for (int i = 0; i < m_actions.size(); ++i) {
        // Only the first Cancel action is taken out; any later ones stay in the stacked list.
        if (m_actions.at(i).style == ActionStyle::Cancel && cancel < 0)
            cancel = i;
        else
            stacked.append(i);
    }
    if (m_style == Style::Alert && cancel >= 0) {
        // For example, actions OK then Cancel give stacked [1, 0], side by side with Cancel on the
        // left; actions A, Cancel, B give [0, 2, 1], with Cancel at the bottom.
        if (m_actions.size() == 2)
            stacked.prepend(cancel);
        else
            stacked.append(cancel);
        cancel = -1;
    }
    // Stored on the card because layoutCards needs the same order on every resize.
    card->setProperty("stacked", QVariant::fromValue(stacked));
    const bool sideBySide = m_style == Style::Alert && stacked.size() == 2;
    const int rowHeight = m_style == Style::ActionSheet ? kSheetButtonHeight : kButtonHeight;

    auto *container = new QWidget(card);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The text layout has no parent yet, so it is deleted when unused rather than left behind.
    if (hasText)
        layout->addLayout(texts);
    else
        delete texts;
    layout->addWidget(container);
    // Side by side, the two buttons share one row; when stacked, each button takes a row.
    const int buttonsHeight = sideBySide ? rowHeight : rowHeight * int(stacked.size());
    container->setFixedHeight(buttonsHeight);
    for (int k = 0; k < stacked.size(); ++k) {
        QWidget *button = makeActionButton(stacked.at(k), k == 0);
        button->setParent(container);
        if (sideBySide)
            button->setGeometry(k == 0 ? 0 : kAlertWidth / 2, 0, kAlertWidth / 2, rowHeight);
        button->setProperty("row", k);
    }

    if (cancel >= 0) {
        auto *cancelCard = new Card(this);
        m_cancelCard = cancelCard;
        QWidget *button = makeActionButton(cancel, true);
        button->setParent(cancelCard);
        button->setProperty("row", 0);
    }
    layoutCards();
    // Children created while the alert is already showing, as after a late addAction, stay hidden
    // until shown explicitly.
    for (QWidget *w : findChildren<QWidget *>())
        w->show();
}

void AlertController::layoutCards()
{
    if (!m_card)
        return;
    const bool sheet = m_style == Style::ActionSheet;
    // For example, a sheet in a 375-px window is 355 px wide, while an alert is always 270 px.
    const int cardWidth = sheet ? width() - 2 * kSheetMargin : kAlertWidth;
    const int rowHeight = sheet ? kSheetButtonHeight : kButtonHeight;
    auto *card = static_cast<Card *>(m_card);
    const QList<int> stacked = card->property("stacked").value<QList<int>>();
    const bool sideBySide = !sheet && stacked.size() == 2;

    card->setFixedWidth(std::max(0, cardWidth));
    card->adjustSize();
    // As tall as its texts' lines at the card's own width: its size hint is
    // measured at the width its texts would like, where they take fewer lines.
    const int heightAtWidth = card->heightForWidth(card->width());
    const int cardHeight = heightAtWidth >= 0 ? heightAtWidth : card->sizeHint().height();
    // The buttons' container was added last to the card's layout in build, so it is the last item.
    auto *container = card->layout()->itemAt(card->layout()->count() - 1)->widget();
    const int buttonsTop = cardHeight - container->height();
    card->lines.clear();
    for (QObject *child : container->children()) {
        auto *button = qobject_cast<QWidget *>(child);
        if (!button)
            continue;
        const int row = button->property("row").toInt();
        if (sideBySide) {
            button->setGeometry(row == 0 ? 0 : cardWidth / 2, 0, cardWidth / 2, rowHeight);
        } else {
            button->setGeometry(0, row * rowHeight, cardWidth, rowHeight);
        }
    }
    const bool hasText = !m_title.isEmpty() || !m_message.isEmpty();
    if (sideBySide) {
        card->lines.append(QRect(0, buttonsTop, cardWidth, 1));
        card->lines.append(QRect(cardWidth / 2, buttonsTop, 1, rowHeight));
    } else {
        for (int k = 0; k < stacked.size(); ++k) {
            // Every stacked button gets a hairline above it, except the first when there is no
            // text above it to separate.
            if (k > 0 || hasText)
                card->lines.append(QRect(0, buttonsTop + k * rowHeight, cardWidth, 1));
        }
    }

    if (sheet) {
        // In a 667-px window, the cancel card spans y 600 to 657 and the main card ends at 592, 8
        // px above it.
        int bottom = height() - kSheetMargin;
        if (m_cancelCard) {
            m_cancelCard->setGeometry(kSheetMargin, bottom - rowHeight, cardWidth, rowHeight);
            if (QWidget *b = m_cancelCard->findChild<QWidget *>())
                b->setGeometry(0, 0, cardWidth, rowHeight);
            bottom -= rowHeight + 8;
        }
        card->setGeometry(kSheetMargin, bottom - cardHeight, cardWidth, cardHeight);
    } else {
        card->setGeometry((width() - cardWidth) / 2, (height() - cardHeight) / 2, cardWidth, cardHeight);
    }
    card->update();
}

void AlertController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutCards();
}

void AlertController::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // An alpha of 102 out of 255 dims the content below to about 40 % black.
    painter.fillRect(rect(), QColor(0, 0, 0, 102));
}

void AlertController::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (m_closed)
        return;
    int cancel = -1;
    for (int i = 0; i < m_actions.size() && cancel < 0; ++i) {
        if (m_actions.at(i).style == ActionStyle::Cancel)
            cancel = i;
    }
    // A close request acts as the first Cancel action, or as a plain dismiss when there is none.
    close(cancel);
}

void AlertController::mousePressEvent(QMouseEvent *event)
{
    // The backdrop swallows every tap so nothing below reacts.
    m_pressedOnBackdrop = event->button() == Qt::LeftButton;
    event->accept();
}

void AlertController::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Only action sheets close on a backdrop tap, and only through a Cancel action; an alert, or a
    // sheet without a Cancel action, stays open.
    if (!m_pressedOnBackdrop || m_style != Style::ActionSheet)
        return;
    m_pressedOnBackdrop = false;
    for (int i = 0; i < m_actions.size(); ++i) {
        if (m_actions.at(i).style == ActionStyle::Cancel) {
            close(i);
            return;
        }
    }
}
