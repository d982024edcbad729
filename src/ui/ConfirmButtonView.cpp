#include "ui/ConfirmButtonView.h"

#include "core/NvAppSkinColor.h"
#include "platform/Button.h"
#include "platform/Label.h"

#include <QEvent>
#include <QLabel>

namespace {

const QColor kMoneyOrange(0xff, 0x80, 0x00);
constexpr int kPixelSize = 14;

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, const QColor &color = QColor())
{
    // The footer lies in a table's viewport, where labels draw with the Text
    // role: the factory colours both roles.
    QLabel *label = Label::make(parent, name, kPixelSize, color.isValid() ? color : QColor(Qt::black));
    label->setText(text);
    return label;
}

constexpr int kMoneyLeft = 95;
constexpr int kUnitGap = 3;
constexpr int kSmallestPixelSize = 8;

// Places an amount and its unit on one line from `left`, the unit right after
// the amount's last digit. An amount too long for the room up to `right` is
// drawn in a smaller font until amount and unit fit, so they never overlap.
void placeAmount(QLabel *money, QLabel *unit, int left, int right, int y, int height)
{
    const int unitWidth = unit->fontMetrics().horizontalAdvance(unit->text()) + 2;
    const int room = qMax(0, right - left - kUnitGap - unitWidth);
    QFont font = money->font();
    font.setPixelSize(kPixelSize);
    int textWidth = QFontMetrics(font).horizontalAdvance(money->text());
    while (textWidth > room && font.pixelSize() > kSmallestPixelSize) {
        font.setPixelSize(font.pixelSize() - 1);
        textWidth = QFontMetrics(font).horizontalAdvance(money->text());
    }
    if (money->font() != font)
        money->setFont(font);
    const int moneyWidth = qMin(textWidth + 1, room);
    money->setGeometry(left, y, moneyWidth, height);
    unit->setGeometry(left + moneyWidth + kUnitGap, y, unitWidth, height);
}

} // namespace

ConfirmButtonView::ConfirmButtonView(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    m_title = makeLabel(this, QStringLiteral("title"), QStringLiteral("实付金额："));
    m_money = makeLabel(this, QStringLiteral("money"), QString(), kMoneyOrange);
    m_unit = makeLabel(this, QStringLiteral("unit"), QStringLiteral("元"));
    m_bondTitle = makeLabel(this, QStringLiteral("bondTitle"), QStringLiteral("债权价格："));
    m_bondMoney = makeLabel(this, QStringLiteral("bondMoney"), QString(), kMoneyOrange);
    m_bondUnit = makeLabel(this, QStringLiteral("bondUnit"), QStringLiteral("元"));
    m_confirm = new Button(QStringLiteral("确认投资"), this);
    m_confirm->setObjectName(QStringLiteral("confirm"));
    m_confirm->setBackgroundColor(NvAppSkinColor::sharedInstance().buttongroundColor());
    m_confirm->setTitleColor(Qt::white);
    resize(375, 50);
}

void ConfirmButtonView::setBondTitleHeight(int height)
{
    m_bondTitleHeight = qMax(0, height);
    relayout();
}

void ConfirmButtonView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

bool ConfirmButtonView::event(QEvent *event)
{
    // A new amount changes the money label's size hint, which asks its parent
    // for a layout: the unit follows the amount's end.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
        relayout();
    return QWidget::event(event);
}

void ConfirmButtonView::relayout()
{
    if (m_laying)
        return;
    m_laying = true;
    const int w = width();
    const int h = height();
    const int buttonWidth = 120;
    m_confirm->setGeometry(w - buttonWidth, 0, buttonWidth, h);
    const int right = w - buttonWidth - 5;
    const int rowHeight = h - m_bondTitleHeight;
    m_title->setGeometry(15, 0, 80, rowHeight);
    placeAmount(m_money, m_unit, kMoneyLeft, right, 0, rowHeight);
    const bool bondRow = m_bondTitleHeight > 0;
    for (QLabel *label : {m_bondTitle, m_bondMoney, m_bondUnit})
        label->setVisible(bondRow);
    m_bondTitle->setGeometry(15, rowHeight, 80, m_bondTitleHeight);
    placeAmount(m_bondMoney, m_bondUnit, kMoneyLeft, right, rowHeight, m_bondTitleHeight);
    m_laying = false;
}
