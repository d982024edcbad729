/*
 * Declares the list row that BoundStatusTableView dequeues and fills; updateWithModel copies a row
 * view model into the labels and button, and the getters let the table tag the button and connect
 * its taps.
 */
#pragma once

#include "platform/TableViewCell.h"

class BoundSellingTableViewCellViewModel;
class Button;
class QLabel;

// A row of the transferring and transferred lists: name, value, date and
// the withdraw button.
class BoundSellingTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    // The identifier BoundStatusTableView registers its cell factory under and dequeues with, so
    // both sides must use this one constant.
    static const QString kReuseIdentifier;

    explicit BoundSellingTableViewCell(QWidget *parent = nullptr);

    QLabel *nameLab() const { return m_nameLab; }
    QLabel *moneyAccount() const { return m_moneyAccount; }
    QLabel *timeLab() const { return m_timeLab; }
    Button *statusBnt() const { return m_statusBnt; }

    void updateWithModel(const BoundSellingTableViewCellViewModel &model);

protected:
    void layoutSubviews() override;

private:
    QLabel *m_nameLab = nullptr;
    QLabel *m_moneyAccount = nullptr;
    QLabel *m_timeLab = nullptr;
    Button *m_statusBnt = nullptr;
};
