/*
 * A form row with a fixed-width title label on the left and a right-aligned text field filling the
 * rest, both placed in the cell's content view and positioned again on every layout pass.
 */
#include "ui/RightTextFieldTableViewCell.h"

#include "platform/TextField.h"

#include <QLabel>

RightTextFieldTableViewCell::RightTextFieldTableViewCell(QWidget *parent)
    : TableViewCell(Style::Default, QStringLiteral("RightTextFieldTableViewCell"), parent)
{
    m_leftTitle = new QLabel(contentView());
    m_leftTitle->setObjectName(QStringLiteral("leftTitle"));
    m_rightTextField = new TextField(contentView());
    m_rightTextField->setObjectName(QStringLiteral("rightTextField"));
    m_rightTextField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setSelectionStyle(SelectionStyle::None);
    resize(375, 44);
}

void RightTextFieldTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_leftTitle->setGeometry(15, 0, 100, h);
    // With a 375-wide content view the field runs from x 120 to 360, which leaves 5 points after
    // the 100-wide title and a 15-point right margin.
    m_rightTextField->setGeometry(120, 0, w - 135, h);
}
