/*
 * Declares the row and exposes its password field so the form can reach the entry.
 */
#pragma once

#include "platform/TableViewCell.h"

class TextField;

// The directional-password row of the invest form.
class DirectionalCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit DirectionalCell(QWidget *parent = nullptr);
    TextField *directionPwdTextField() const { return m_directionPwdTextField; }

protected:
    void layoutSubviews() override;

private:
    TextField *m_directionPwdTextField = nullptr;
};
