/*
 * Draws the figure panel of the detail. The labels are created once. figuresFor turns a loan
 * product or a claim answer into a Figures value holding captions, formatted figures, the rate and
 * the progress. apply writes these to the labels, stores the progress and lays out again. Layout
 * uses fixed offsets below kTop across the full width and is redone on every resize. paintEvent
 * draws the bar track and its filled part from m_progress, and persentLabelConstant places the
 * percentage label along that bar. initProductDetailHeaderViewWithType sets captions before any
 * answer arrives; apply later overwrites them.
 */
#include "ProductDetailHeaderView.h"

#include "TenderDetailModel.h"
#include "core/NSString_FormatNumber.h"
#include "platform/Label.h"

#include <QLabel>
#include <QPainter>

using namespace FormatNumber;

namespace {

// Below the navigation bar, which lies over the header.
constexpr int kTop = 64;

// Wraps Label::make and adds an alignment, centred unless the caller gives another.
QLabel *makeLabel(QWidget *parent, const char *name, int pixelSize, const QColor &color,
                  Qt::Alignment alignment = Qt::AlignCenter)
{
    QLabel *label = Label::make(parent, QLatin1String(name), pixelSize, color);
    label->setAlignment(alignment);
    return label;
}

} // namespace

ProductDetailHeaderView::ProductDetailHeaderView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("productDetailHeaderView"));
    // White at alpha 200 of 255, used for the captions so they sit quieter than the white figures.
    const QColor soft(255, 255, 255, 200);
    m_aprCaption = makeLabel(this, "aprCaption", 13, soft);
    m_aprCaption->setText(QStringLiteral("预期年化收益率"));
    m_aprLabel = makeLabel(this, "aprLabel", 44, Qt::white);
    Label::useRichText(m_aprLabel);
    m_leftTitle = makeLabel(this, "leftTitleLabel", 12, soft);
    m_midTitle = makeLabel(this, "midTitleLabel", 12, soft);
    m_rightTitle = makeLabel(this, "rightTitleLabel", 12, soft);
    m_leftDetail = makeLabel(this, "leftDetailLabel", 16, Qt::white);
    m_midDetail = makeLabel(this, "midDetailLabel", 16, Qt::white);
    m_rightDetail = makeLabel(this, "rightDetailLabel", 16, Qt::white);
    m_persentLabel = makeLabel(this, "persentLabel", 11, Qt::white);
    // awakeFromNib: an empty bar.
    m_progress = 0;
}

ProductDetailHeaderView::Figures ProductDetailHeaderView::figuresFor(const BorrowDetailModel &model)
{
    Figures f;
    f.leftTitle = QStringLiteral("项目总额(元)");
    f.midTitle = QStringLiteral("起投金额(元)");
    // A timeType of 1 gets the days caption; any other value gets the months caption.
    f.rightTitle = model.timeType.toInt() == 1 ? QStringLiteral("项目期限(天)") : QStringLiteral("项目期限(月)");
    f.leftDetail = stringFormatNumberWithFloat(model.amount);
    f.midDetail = stringFormatNumberWithFloat(model.minAmount);
    f.rightDetail = wholeNumberOrEmpty(model.timeLimit);
    f.rate = stringFormatPercentNumberWithFloat(float(model.apr));
    f.progress = model.progress;
    return f;
}

ProductDetailHeaderView::Figures ProductDetailHeaderView::figuresFor(const CreditAssignmentDetailModel &model)
{
    Figures f;
    f.leftTitle = QStringLiteral("债权总额(元)");
    f.midTitle = QStringLiteral("剩余天数(天)");
    f.rightTitle = QStringLiteral("折让率");
    f.leftDetail = stringFormatNumberWithFloat(model.amount);
    f.midDetail = QString::number(model.remainDays);
    f.rightDetail = stringFormatPercentNumberWithFloat(float(model.apr));
    f.rate = stringFormatPercentNumberWithFloat(float(model.borrowApr));
    f.progress = model.progress;
    return f;
}

double ProductDetailHeaderView::persentLabelConstant(double progress, double width)
{
    // Up to 90 percent the point sits 20 right of the fill's end, since the bar starts at x 20.
    // Above 90 it sits 10 left of the fill's end, which keeps the label off the right edge. For
    // example, width 375 and progress 50 give 50*335/100 = 167.5, plus 20 = 187.5. Progress 95
    // gives 318.25 minus 10 = 308.25.
    const double along = progress * (width - 40) / 100;
    return progress <= 90 ? along + 20 : along - 10;
}

void ProductDetailHeaderView::initProductDetailHeaderViewWithType(qint64 moduleType)
{
    setAutoFillBackground(false);
    // The same colours as the member defaults, set again here.
    m_trackColor = QColor(0, 0, 0, 64);
    m_progressColor = Qt::white;
    if (moduleType == 0) {
        m_leftTitle->setText(QStringLiteral("项目总额(元)"));
        m_midTitle->setText(QStringLiteral("起投金额(元)"));
        m_rightTitle->setText(QStringLiteral("项目期限(天)"));
    } else {
        m_leftTitle->setText(QStringLiteral("债权总额(元)"));
        m_midTitle->setText(QStringLiteral("剩余天数(天)"));
        m_rightTitle->setText(QStringLiteral("折让率"));
    }
    // Only the captions change. The figures stay as they are until updateDataWith... is called.
    update();
}

void ProductDetailHeaderView::updateDataWithBorrowModel(const BorrowDetailModel &model) { apply(figuresFor(model)); }

void ProductDetailHeaderView::updateDataWithBondModel(const CreditAssignmentDetailModel &model)
{
    apply(figuresFor(model));
}

void ProductDetailHeaderView::apply(const Figures &f)
{
    m_leftTitle->setText(f.leftTitle);
    m_midTitle->setText(f.midTitle);
    m_rightTitle->setText(f.rightTitle);
    m_percent = f.progress;
    // m_percent keeps the percent for placing the label. m_progress is the 0..1 fraction that
    // paintEvent fills, so 45.5 becomes 0.455.
    m_progress = float(f.progress / 100);
    // Always two decimals, so 45.5 shows as "45.50%".
    m_persentLabel->setText(QString::asprintf("%.2f%%", f.progress));
    // The last two decimals and "%" in a smaller type.
    const QString head = f.rate.left(qMax<qsizetype>(0, f.rate.size() - 3)).toHtmlEscaped();
    const QString tail = f.rate.right(qMin<qsizetype>(3, f.rate.size())).toHtmlEscaped();
    m_aprLabel->setText(QStringLiteral("<span style=\"color:#ffffff\">%1<span style=\"font-size:13px\">%2</span></span>")
                            .arg(head, tail));
    m_leftDetail->setText(f.leftDetail);
    m_midDetail->setText(f.midDetail);
    m_rightDetail->setText(f.rightDetail);
    // Layout runs again because the percentage label's position depends on m_percent, which has
    // just changed.
    layoutLabels();
    update();
}

// The bar is 3 px high with a 20 px margin on each side, so its width matches the width - 40 used
// in persentLabelConstant.
QRect ProductDetailHeaderView::barRect() const { return QRect(20, kTop + 150, width() - 40, 3); }

void ProductDetailHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutLabels();
}

void ProductDetailHeaderView::layoutLabels()
{
    const int w = width();
    m_aprCaption->setGeometry(0, kTop + 8, w, 18);
    m_aprLabel->setGeometry(0, kTop + 28, w, 52);
    Label::shareRow({m_leftTitle, m_midTitle, m_rightTitle}, QRect(0, kTop + 88, w, 18));
    Label::shareRow({m_leftDetail, m_midDetail, m_rightDetail}, QRect(0, kTop + 108, w, 22));
    // Stored so that persentLabelW reports the point actually used.
    m_persentLabelW = persentLabelConstant(m_percent, w);
    const QRect bar = barRect();
    // The label's centre follows the constant along the bar.
    const int labelWidth = 60;
    const int x = int(m_persentLabelW) - labelWidth / 2;
    // qBound keeps the 60-wide label inside the header. The qMax stops the upper bound falling
    // below 0 when the header is narrower than the label.
    m_persentLabel->setGeometry(qBound(0, x, qMax(0, w - labelWidth)), bar.bottom() + 6, labelWidth, 16);
}

void ProductDetailHeaderView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect bar = barRect();
    painter.fillRect(bar, m_trackColor);
    QRect done = bar;
    // The clamp keeps a progress outside 0..100 from overfilling the bar or giving it a negative
    // width.
    done.setWidth(int(bar.width() * qBound(0.0, m_progress, 1.0)));
    painter.fillRect(done, m_progressColor);
}
