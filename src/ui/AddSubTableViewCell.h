#pragma once

#include "platform/TableViewCell.h"

class Button;
class QLabel;

class AddSubTableViewCellDelegate
{
public:
    virtual ~AddSubTableViewCellDelegate() = default;
    // The tapped button first, the other second, so both can be switched.
    virtual void addButtonClick(Button *addButton, Button *subButton) = 0;
    virtual void subButtonClick(Button *subButton, Button *addButton) = 0;
};

// A stepper row (− value +): the delegate changes the value and the buttons.
class AddSubTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit AddSubTableViewCell(QWidget *parent = nullptr);

    QLabel *leftTitle() const { return m_leftTitle; }
    Button *addButton() const { return m_addButton; }
    Button *subButton() const { return m_subButton; }
    QLabel *numberLabel() const { return m_numberLabel; }
    AddSubTableViewCellDelegate *delegate() const { return m_delegate; }
    void setDelegate(AddSubTableViewCellDelegate *delegate) { m_delegate = delegate; }

    void addButtonClick();
    void subButtonClick();

protected:
    void layoutSubviews() override;

private:
    QLabel *m_leftTitle = nullptr;
    Button *m_addButton = nullptr;
    Button *m_subButton = nullptr;
    QLabel *m_numberLabel = nullptr;
    AddSubTableViewCellDelegate *m_delegate = nullptr;
};
