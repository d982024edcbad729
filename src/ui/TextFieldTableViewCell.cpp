/*
 * An amount-entry row: a number-pad text field across most of the cell and a fixed unit label at
 * its right edge, both positioned again whenever the cell lays out.
 */
#include "ui/TextFieldTableViewCell.h"

#include "platform/TextField.h"

#include <QLabel>

TextFieldTableViewCell::TextFieldTableViewCell(QWidget *parent)
    : TableViewCell(Style::Default, QStringLiteral("TextFieldTableViewCell"), parent)
{
    m_inputMoney = new TextField(contentView());
    m_inputMoney->setObjectName(QStringLiteral("inputMoney"));
    // The tender amount is whole yuan: the pad without a decimal point.
    m_inputMoney->setKeyboardType(TextField::KeyboardType::NumberPad);
    m_unit = new QLabel(QStringLiteral("元"), contentView());
    m_unit->setObjectName(QStringLiteral("unit"));
    m_unit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setSelectionStyle(SelectionStyle::None);
    resize(375, 44);
}

void TextFieldTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    // With a 375-wide content view the field spans 15 to 315 and the unit label spans 320 to 360,
    // so the two sit 5 points apart with a 15-point margin on the right.
    m_inputMoney->setGeometry(15, 0, w - 15 - 60, h);
    m_unit->setGeometry(w - 55, 0, 40, h);
}
