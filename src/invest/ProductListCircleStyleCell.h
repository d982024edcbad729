#pragma once

#include "ProduListViewCellModel.h"
#include "platform/TableViewCell.h"

class CircleView;
class QLabel;
class Button;

// A product-list row: name with the newcomer mark, the large rate, the term
// and second line, and on the right the subscription ring with its text.
class ProductListCircleStyleCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit ProductListCircleStyleCell(const QString &reuseIdentifier = QStringLiteral("ProductListCircleStyleCell"),
                                        QWidget *parent = nullptr);

    // Fills every part that depends on the row (the model is not kept).
    void setCellDataModel(const ProduListViewCellModel &model);
    // At most 16 characters; longer names are cut to 16 and "..." added. Plain text.
    static QString interceptText(const AttributedText &text);

    // Saleable-holdings mode: the ring and its text stay hidden. Once set, kept.
    bool needHideProgressView() const { return m_needHideProgressView; }
    void setNeedHideProgressView(bool hide) { m_needHideProgressView = hide; }

    QLabel *nameLabel() const { return m_nameLabel; }
    Button *flagButton() const { return m_flagButton; }
    QLabel *aprLabel() const { return m_aprLabel; }
    QLabel *timeLimitedLabel() const { return m_timeLimitedLabel; }
    QLabel *startMoneyLabel() const { return m_startMoneyLabel; }
    CircleView *circleProgressView() const { return m_circleProgressView; }
    QLabel *progresStatusLabel() const { return m_progresStatusLabel; }
    QWidget *cellbgView() const { return m_cellbgView; }
    // The x of the row's two inner divisions, by the screen width.
    int lineLeftConstraint() const { return m_lineLeft; }
    int lineRightConstraint() const { return m_lineRight; }

protected:
    void layoutSubviews() override;

private:
    void awakeFromNib();

    QWidget *m_cellbgView = nullptr;
    QLabel *m_nameLabel = nullptr;
    Button *m_flagButton = nullptr;
    QLabel *m_aprLabel = nullptr;
    QLabel *m_timeLimitedLabel = nullptr;
    QLabel *m_startMoneyLabel = nullptr;
    CircleView *m_circleProgressView = nullptr;
    QLabel *m_progresStatusLabel = nullptr;
    int m_lineLeft = 120;
    int m_lineRight = 150;
    bool m_needHideProgressView = false;
};
