#pragma once

#include "platform/TableViewCell.h"

#include <QVariantMap>

class QLabel;

// One part of the assets: colour chip, caption and amount, and an arrow when
// the row has detail lines to fold out.
class AccountOverviewCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit AccountOverviewCell(QWidget *parent = nullptr);

    void updateWithViewModel(const QVariantMap &row);
    void expendAndColseCell();

    QWidget *typeColorView() const { return m_typeColorView; }
    QLabel *typeDescribe() const { return m_typeDescribe; }
    QLabel *typeNumber() const { return m_typeNumber; }
    bool flag() const { return m_flag; }
    int arrowImgeWidth() const { return m_arrowWidth; }
    double arrowRotation() const { return m_arrowRotation; }

protected:
    void layoutSubviews() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_typeColorView = nullptr;
    QLabel *m_typeDescribe = nullptr;
    QLabel *m_typeNumber = nullptr;
    bool m_flag = false;
    int m_arrowWidth = 0;
    double m_arrowRotation = 0; // radians
};
