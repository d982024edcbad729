#pragma once

#include "platform/TableViewCell.h"

class QLabel;
class TextField;

// A form row: a title on the left, a right-aligned text field.
class RightTextFieldTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit RightTextFieldTableViewCell(QWidget *parent = nullptr);
    QLabel *leftTitle() const { return m_leftTitle; }
    TextField *rightTextField() const { return m_rightTextField; }

protected:
    void layoutSubviews() override;

private:
    QLabel *m_leftTitle = nullptr;
    TextField *m_rightTextField = nullptr;
};
