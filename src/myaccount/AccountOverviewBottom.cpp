/*
 * Draws the asset statistics' bottom bar: recharge and withdraw buttons styled alike and laid out
 * side by side, on a white background with a one-pixel separator along the top. Each touch goes to
 * a slot that forwards the tapped button to the delegate, if one is set.
 */
#include "AccountOverviewBottom.h"

#include "core/NvAppSkinColor.h"
#include "platform/Button.h"

#include <QPainter>

AccountOverviewBottom::AccountOverviewBottom(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("bottomView"));
    const QColor background = NvAppSkinColor::sharedInstance().buttongroundColor();
    m_leftButton = new Button(QStringLiteral("充值"), this);
    m_leftButton->setObjectName(QStringLiteral("leftButton"));
    m_rightButton = new Button(QStringLiteral("提现"), this);
    m_rightButton->setObjectName(QStringLiteral("rightButton"));
    for (Button *button : {m_leftButton, m_rightButton}) {
        button->setBackgroundColor(background);
        // The disabled state has its own colour, shown whenever the button is turned off.
        button->setBackgroundColor(NvAppSkinColor::sharedInstance().buttonDisableColor(), Button::Disabled);
        button->setTitleColor(Qt::white);
        button->setCornerRadius(5);
        QFont font = button->font();
        font.setPixelSize(16);
        button->setTitleFont(font);
    }
    connect(m_leftButton, &Button::touchUpInside, this, &AccountOverviewBottom::leftButtonClick);
    connect(m_rightButton, &Button::touchUpInside, this, &AccountOverviewBottom::rightButtonClick);
}

void AccountOverviewBottom::leftButtonClick()
{
    if (m_delegate)
        m_delegate->leftButtonClick(m_leftButton);
}

void AccountOverviewBottom::rightButtonClick()
{
    if (m_delegate)
        m_delegate->rightButtonClick(m_rightButton);
}

void AccountOverviewBottom::resizeEvent(QResizeEvent *)
{
    // 15 px margins at both sides and between the buttons. For width 375, buttonWidth is 165, the
    // left button spans 15 to 180, and the right one starts at 195 with width 165. For width 376
    // the spare pixel goes to the right button.
    const int buttonWidth = (width() - 45) / 2;
    // 7 px gap above and below each button.
    m_leftButton->setGeometry(15, 7, buttonWidth, height() - 14);
    m_rightButton->setGeometry(30 + buttonWidth, 7, width() - 45 - buttonWidth, height() - 14);
}

void AccountOverviewBottom::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // A one-pixel line along the top edge separates the bar from the content above it.
    painter.fillRect(QRect(0, 0, width(), 1), NvAppSkinColor::sharedInstance().separatorColor());
}
