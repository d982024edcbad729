/*
 * Shows one asset row: a colour chip, a caption and a right-aligned amount, plus a painted chevron
 * when the row has detail lines. updateWithViewModel fills the labels from a map and resets the
 * arrow. expendAndColseCell animates the chevron between pointing right and pointing down, and
 * paintEvent draws it at the current angle. m_flag records whether the row is shown open.
 */
#include "AccountOverviewCell.h"

#include "platform/Animation.h"
#include "platform/Painting.h"

#include <QLabel>
#include <QPainter>

#include <cmath>

AccountOverviewCell::AccountOverviewCell(QWidget *parent)
    : TableViewCell(Style::Default, QStringLiteral("kAccountOverviewCellIdentify"), parent)
{
    setSelectionStyle(SelectionStyle::None);
    m_typeColorView = new QWidget(contentView());
    m_typeColorView->setObjectName(QStringLiteral("typeColorView"));
    m_typeColorView->setAttribute(Qt::WA_StyledBackground);
    m_typeDescribe = new QLabel(contentView());
    m_typeDescribe->setObjectName(QStringLiteral("typeDescribe"));
    m_typeDescribe->setStyleSheet(QStringLiteral("color: #666666;"));
    m_typeNumber = new QLabel(contentView());
    m_typeNumber->setObjectName(QStringLiteral("typeNumber"));
    m_typeNumber->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_typeNumber->setStyleSheet(QStringLiteral("color: #333333;"));
    for (QLabel *label : {m_typeDescribe, m_typeNumber}) {
        QFont font = label->font();
        font.setPixelSize(15);
        label->setFont(font);
    }
}

void AccountOverviewCell::updateWithViewModel(const QVariantMap &row)
{
    const QColor color = row.value(QStringLiteral("color")).value<QColor>();
    m_typeColorView->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(color.name()));
    m_typeDescribe->setText(row.value(QStringLiteral("describe")).toString());
    m_typeNumber->setText(row.value(QStringLiteral("number")).toString());
    // A non-empty "other" list reserves 27 px on the right for the arrow; zero hides the arrow and
    // makes the toggle a no-op.
    m_arrowWidth = row.value(QStringLiteral("other")).toList().isEmpty() ? 0 : 27;
    // A cell that was left open is reset to closed with a flat arrow, so new content never starts
    // rotated.
    if (m_flag) {
        m_flag = false;
        m_arrowRotation = 0;
    }
    layoutSubviews();
    update();
}

void AccountOverviewCell::expendAndColseCell()
{
    // Rows without detail lines have no arrow to turn.
    if (m_arrowWidth == 0)
        return;
    // The animation starts from the current angle, not from a fixed end value.
    const double from = m_arrowRotation;
    // Closing goes back to 0; opening turns a quarter turn, π/2, so the arrow points down.
    const double to = m_flag ? 0.0 : M_PI / 2;
    m_flag = !m_flag;
    Animation::run(this, 0.2, [this, from, to](double p) {
        // With p at 0.5 while opening, the angle is π/4.
        m_arrowRotation = from + (to - from) * p;
        update();
    });
}

void AccountOverviewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    m_typeColorView->setGeometry(15, height() / 2 - 6, 12, 12);
    m_typeDescribe->setGeometry(37, 0, 140, height());
    // The amount stops 15 px from the right edge, or 42 px when the arrow is shown.
    const int right = 15 + m_arrowWidth;
    m_typeNumber->setGeometry(180, 0, width() - 180 - right, height());
}

void AccountOverviewCell::paintEvent(QPaintEvent *event)
{
    TableViewCell::paintEvent(event);
    if (m_arrowWidth == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The arrow is centred in its slot; for width 375 that is x = 375 − 15 − 13.5 = 346.5.
    const QPointF centre(width() - 15 - m_arrowWidth / 2.0, height() / 2.0);
    painter.translate(centre);
    // The stored angle is in radians, but QPainter::rotate takes degrees.
    painter.rotate(m_arrowRotation * 180 / M_PI);
    painter.setPen(QPen(QColor(0xb4, 0xb4, 0xb4), 1.6));
    painter.drawPath(Painting::chevronPath(QRectF(-4, -7, 8, 14), Qt::RightArrow));
}
