#pragma once

#include "platform/TableViewCell.h"

class QLabel;

// The log-out row at the foot of the account-and-safety list.
class LogoutCell : public TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("LogoutCell");
    explicit LogoutCell(QWidget *parent = nullptr);
    QLabel *titleLabel() const { return m_title; }

protected:
    void layoutSubviews() override;

private:
    QLabel *m_title = nullptr;
};
