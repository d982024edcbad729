#pragma once

#include "platform/TableViewCell.h"

class QLabel;
class TextField;

// The amount row: an input field and its unit.
class TextFieldTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit TextFieldTableViewCell(QWidget *parent = nullptr);
    TextField *inputMoney() const { return m_inputMoney; }
    QLabel *unit() const { return m_unit; }

protected:
    void layoutSubviews() override;

private:
    TextField *m_inputMoney = nullptr;
    QLabel *m_unit = nullptr;
};
