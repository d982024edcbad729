#pragma once

#include "platform/TableViewCell.h"

#include <QVariantMap>

class QLabel;

// A figure row: a caption and an amount.
class DataDisplayCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit DataDisplayCell(QWidget *parent = nullptr);
    QLabel *subText() const { return m_subText; }
    QLabel *money() const { return m_money; }
    // "subText" and "money"; a missing key leaves its label empty.
    void updateWithDictionary(const QVariantMap &dictionary);

protected:
    void layoutSubviews() override;

private:
    QLabel *m_subText = nullptr;
    QLabel *m_money = nullptr;
};
