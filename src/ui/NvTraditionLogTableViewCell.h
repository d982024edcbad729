#pragma once

#include "platform/TableViewCell.h"

class NvTraditionLogModel;
class QLabel;

// A money-record row, 65 high: title and date on the left, the amount (orange)
// and the instalment line on the right, a hairline at the bottom.
class NvTraditionLogTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit NvTraditionLogTableViewCell(const QString &reuseIdentifier = cellIdentifier(), QWidget *parent = nullptr);

    static qreal cellHeight() { return 65.0; }
    static QString nibName() { return QStringLiteral("NvTraditionLogTableViewCell"); }
    // The cell from its nib (registerUiNibs()).
    static NvTraditionLogTableViewCell *nibForCell();
    static QString cellIdentifier() { return QStringLiteral("kLogTableViewCell"); }

    // Plain texts only.
    void updateWithViewModel(const NvTraditionLogModel &model);
    // Styled texts where set, plain ones elsewhere.
    void setupWithModel(const NvTraditionLogModel &model);

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *dateLabel() const { return m_dateLabel; }
    QLabel *amountLabel() const { return m_amountLabel; }
    QLabel *profitLabel() const { return m_profitLabel; }

protected:
    void layoutSubviews() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_titleLabel = nullptr;
    QLabel *m_dateLabel = nullptr;
    QLabel *m_amountLabel = nullptr;
    QLabel *m_profitLabel = nullptr;
};
