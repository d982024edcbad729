#include "ui/ConfirmButtonView.h"

#include "core/NvAppSkinColor.h"
#include "platform/Button.h"

#include <QLabel>

namespace {

const QColor kOrange(0xff, 0x80, 0x00);

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, const QColor &color = QColor())
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPixelSize(14);
    label->setFont(font);
    if (color.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
    return label;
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
    m_money = makeLabel(this, QStringLiteral("money"), QString(), kOrange);
    m_unit = makeLabel(this, QStringLiteral("unit"), QStringLiteral("元"));
    m_bondTitle = makeLabel(this, QStringLiteral("bondTitle"), QStringLiteral("债权价格："));
    m_bondMoney = makeLabel(this, QStringLiteral("bondMoney"), QString(), kOrange);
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

void ConfirmButtonView::relayout()
{
    const int w = width();
    const int h = height();
    const int buttonWidth = 120;
    m_confirm->setGeometry(w - buttonWidth, 0, buttonWidth, h);
    const int rowHeight = h - m_bondTitleHeight;
    m_title->setGeometry(15, 0, 80, rowHeight);
    m_money->setGeometry(95, 0, w - buttonWidth - 95 - 30, rowHeight);
    m_unit->setGeometry(w - buttonWidth - 30, 0, 25, rowHeight);
    const bool bondRow = m_bondTitleHeight > 0;
    for (QLabel *label : {m_bondTitle, m_bondMoney, m_bondUnit})
        label->setVisible(bondRow);
    m_bondTitle->setGeometry(15, rowHeight, 80, m_bondTitleHeight);
    m_bondMoney->setGeometry(95, rowHeight, w - buttonWidth - 95 - 30, m_bondTitleHeight);
    m_bondUnit->setGeometry(w - buttonWidth - 30, rowHeight, 25, m_bondTitleHeight);
}
