#pragma once

#include "api/models/ClaimModels.h"
#include "api/models/ProductModels.h"

#include <QString>
#include <QWidget>

class QLabel;

// The figure panel at the top of the detail: the annual rate in large type,
// three captioned figures and a progress bar with the percentage sold riding
// along it. Passive: the detail table prepares it and hands it each answer.
class ProductDetailHeaderView : public QWidget
{
    Q_OBJECT
public:
    explicit ProductDetailHeaderView(QWidget *parent = nullptr);

    // What the panel shows for one answer.
    struct Figures {
        QString leftTitle, midTitle, rightTitle;
        QString leftDetail, midDetail, rightDetail;
        QString rate;      // "12.50%"
        double progress = 0; // percent
    };
    static Figures figuresFor(const BorrowDetailModel &model);
    static Figures figuresFor(const CreditAssignmentDetailModel &model);
    // Where the percentage label sits along a bar of a header `width` wide.
    static double persentLabelConstant(double progress, double width);

    // Clear background, the bar's colours and the captions of the module type (0 product).
    void initProductDetailHeaderViewWithType(qint64 moduleType);
    void updateDataWithBorrowModel(const BorrowDetailModel &model);
    void updateDataWithBondModel(const CreditAssignmentDetailModel &model);

    QLabel *aprLabel() const { return m_aprLabel; }
    QLabel *leftTitleLabel() const { return m_leftTitle; }
    QLabel *midTitleLabel() const { return m_midTitle; }
    QLabel *rightTitleLabel() const { return m_rightTitle; }
    QLabel *leftDetailLabel() const { return m_leftDetail; }
    QLabel *midDetailLabel() const { return m_midDetail; }
    QLabel *rightDetailLabel() const { return m_rightDetail; }
    QLabel *persentLabel() const { return m_persentLabel; }
    double progressValue() const { return m_progress; } // 0 to 1
    double persentLabelW() const { return m_persentLabelW; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void apply(const Figures &figures);
    void layoutLabels();
    QRect barRect() const;

    QLabel *m_aprCaption = nullptr;
    QLabel *m_aprLabel = nullptr;
    QLabel *m_leftTitle = nullptr;
    QLabel *m_midTitle = nullptr;
    QLabel *m_rightTitle = nullptr;
    QLabel *m_leftDetail = nullptr;
    QLabel *m_midDetail = nullptr;
    QLabel *m_rightDetail = nullptr;
    QLabel *m_persentLabel = nullptr;
    double m_progress = 0;
    double m_percent = 0;
    double m_persentLabelW = 20;
    QColor m_trackColor = QColor(0, 0, 0, 64);
    QColor m_progressColor = Qt::white;
};
