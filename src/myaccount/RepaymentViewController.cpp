/*
 * Builds the repayment screen: a table of instalments, each with a tick box, above a bar that
 * shows the ticked total and a repay button. viewDidLoad loads the bundled sample list, gives it
 * to the table and passes the same shared rows to the bar. A tap on a tick box flips the row's
 * isSelect in RepaymentTableView::repaymentSelect, which calls the controller back so the bar
 * recomputes its total. A tap elsewhere on a row opens the borrow detail screen.
 */
#include "RepaymentViewController.h"

#include "RecordLook.h"
#include "core/NvAppSkinColor.h"
#include "core/UIColor_Palette.h"
#include "platform/Button.h"
#include "routing/MyAccountPageJumpMethod.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// These must match the cell's layout; heightForRow picks one of them with the same overdueInterest
// test the cell uses.
constexpr int kRowHeight = 162;
constexpr int kOverdueRowHeight = 202;
constexpr int kBottomHeight = 50;

// The tick box: an empty ring, or a filled disc with a tick when selected.
QPixmap tickImage(bool selected)
{
    // Drawn at twice the 22-px logical size (44 device pixels) so the tick stays sharp on
    // high-density screens.
    const qreal ratio = 2;
    QPixmap pixmap(QSize(22, 22) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor orange = Palette::colorFromHexString(QStringLiteral("#ff7d00"));
    // The ring sits 1.5 px in from each edge, so the 1.5-px stroke, half of which lies outside the
    // path, is not clipped.
    const QRectF circle(1.5, 1.5, 19, 19);
    if (selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(orange);
        painter.drawEllipse(circle);
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({QPointF(6.5, 11.5), QPointF(9.5, 14.5), QPointF(15.5, 8)}));
    } else {
        painter.setPen(QPen(QColor(0xcc, 0xcc, 0xcc), 1.5));
        painter.setBrush(Qt::white);
        painter.drawEllipse(circle);
    }
    return pixmap;
}

} // namespace

// --- Cell -----------------------------------------------------------------------

RepaymentCell::RepaymentCell(QWidget *parent) : TableViewCell(Style::Default, kIdentifier, parent)
{
    const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();
    QWidget *content = contentView();
    m_selectButton = new Button(content);
    m_selectButton->setObjectName(QStringLiteral("selectButton"));
    m_selectButton->setImage(tickImage(false), Button::Normal);
    m_selectButton->setImage(tickImage(true), Button::Selected);
    // The pressed-while-ticked state reuses the tick, so a ticked box keeps its look while held
    // down.
    m_selectButton->setImage(tickImage(true), Button::Selected | Button::Highlighted);
    m_selectButton->setSelected(false);
    auto caption = [&](const QString &name, const QString &text) {
        QLabel *label = RecordLook::label(content, name, 14, skin.labelAssistColor());
        label->setText(text);
        return label;
    };
    auto value = [&](const QString &name, const QColor &color) {
        return RecordLook::label(content, name, 14, color, Qt::AlignRight);
    };
    m_titleLabel = RecordLook::label(content, QStringLiteral("titleLabel"), 16, skin.labelImportantColor());
    m_repaymentMoneyTitleLabel = caption(QStringLiteral("repaymentMoneyTitleLabel"), QStringLiteral("本期应还本息(元)"));
    m_repaymentMoneyLabel = value(QStringLiteral("repaymentMoneyLabel"), skin.importantColor());
    m_overdueInterestTitleLabel = caption(QStringLiteral("overdueInterestTitleLabel"), QStringLiteral("逾期利息(元)"));
    m_overdueInterestMoneyLabel = value(QStringLiteral("overdueInterestMoneyLabel"), skin.promptColor());
    m_periodTitleLabel = caption(QStringLiteral("periodTitleLabel"), QStringLiteral("还款期数"));
    m_periodNumberLabel = value(QStringLiteral("periodNumberLabel"), skin.labelImportantColor());
    m_repaymentTimeTitleLabel = caption(QStringLiteral("repaymentTimeTitleLabel"), QStringLiteral("本期还款日"));
    m_repaymentTimeLabel = value(QStringLiteral("repaymentTimeLabel"), skin.labelImportantColor());
    setSelectionStyle(SelectionStyle::None);
    setSeparatorInset(QMargins(0, 0, 500, 0));
    resize(375, kRowHeight);
}

void RepaymentCell::updateWithViewModel(const RepaymentCellViewModel &viewModel)
{
    m_selectButton->setSelected(viewModel.isSelect);
    m_titleLabel->setText(viewModel.title());
    // Any non-zero overdue interest, negative included, shows the overdue line; otherwise the
    // texts are cleared so a reused cell keeps nothing from its previous row.
    if (viewModel.overdueInterest() != 0) {
        m_overdueInterestTitleLabel->setText(QStringLiteral("逾期利息(元)"));
        m_overdueInterestMoneyLabel->setText(viewModel.overdueInterestString());
        m_hideOverdueLabelConstraint = 15;
    } else {
        m_overdueInterestTitleLabel->setText(QString());
        m_overdueInterestMoneyLabel->setText(QString());
        m_hideOverdueLabelConstraint = -5;
    }
    m_repaymentMoneyLabel->setText(viewModel.repaymentMoneyString());
    m_periodNumberLabel->setText(viewModel.periodString());
    m_repaymentTimeLabel->setText(viewModel.repaymentTimeString());
    // Lays out at once because the overdue line's visibility, and the position of every row below
    // it, depend on the constraint just set.
    layoutSubviews();
}

void RepaymentCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int line = 20;
    m_selectButton->setGeometry(8, 10, 36, 36);
    // The title runs from x 46 to 15 px short of the right edge, since its width is w - 61.
    m_titleLabel->setGeometry(46, 14, w - 61, 28);
    int y = 60;
    auto row = [&](QLabel *caption, QLabel *value) {
        caption->setGeometry(46, y, 150, line);
        // Values are right-aligned in a 160-px column that ends 15 px from the right edge.
        value->setGeometry(w - 15 - 160, y, 160, line);
    };
    row(m_repaymentMoneyTitleLabel, m_repaymentMoneyLabel);
    // The overdue line shows only with overdue interest (the row is then 40 higher).
    const bool overdue = m_hideOverdueLabelConstraint > 0;
    m_overdueInterestTitleLabel->setVisible(overdue);
    m_overdueInterestMoneyLabel->setVisible(overdue);
    if (overdue) {
        y += line + m_hideOverdueLabelConstraint;
        row(m_overdueInterestTitleLabel, m_overdueInterestMoneyLabel);
    }
    // Without overdue interest the rows sit at y 60, 95 and 130; with it they sit at 60, 95 for
    // the overdue line, then 130 and 165.
    y += line + 15;
    row(m_periodTitleLabel, m_periodNumberLabel);
    y += line + 15;
    row(m_repaymentTimeTitleLabel, m_repaymentTimeLabel);
}

// --- Table ------------------------------------------------------------------------

RepaymentTableView::RepaymentTableView(QWidget *parent) : TableView(Style::Plain, parent)
{
    setTableFooterView(new QWidget);
    setBackgroundColor(Qt::transparent);
    registerCellFactory(RepaymentCell::kIdentifier, [] { return new RepaymentCell; });
    setDataSource(this);
    setDelegate(this);
}

void RepaymentTableView::updateWithViewModel(const RepaymentTableViewViewModel &viewModel)
{
    m_viewModel = viewModel;
    reloadData();
}

int RepaymentTableView::numberOfRowsInSection(TableView *, int)
{
    return m_viewModel ? int(m_viewModel->repaymentList().size()) : 0;
}

TableViewCell *RepaymentTableView::cellForRow(TableView *table, const IndexPath &indexPath)
{
    // The cast holds because the only factory registered under kIdentifier builds RepaymentCells.
    auto *cell = static_cast<RepaymentCell *>(table->dequeueReusableCell(RepaymentCell::kIdentifier));
    const auto &row = m_viewModel->repaymentList().at(indexPath.row);
    cell->updateWithViewModel(*row);
    Button *button = cell->selectButton();
    // The row travels in the button's tag and is read when the tap happens, so a reused cell
    // reports the row it shows now.
    button->setTag(indexPath.row);
    // Removes this table's earlier connection from a reused cell's button; without it, one tap
    // would fire once for every row the cell has ever shown.
    button->disconnect(this);
    connect(button, &Button::touchUpInside, this, [this, button] { repaymentSelect(button, button->tag()); });
    return cell;
}

void RepaymentTableView::repaymentSelect(Button *button, int row)
{
    // Rejects taps whose tag lies outside the current list, such as a stale row after the data
    // shrank.
    if (!m_viewModel || row < 0 || row >= int(m_viewModel->repaymentList().size()))
        return;
    button->setSelected(!button->isSelected());
    const auto &viewModel = m_viewModel->repaymentList().at(row);
    // Writes into the shared row, so the bottom bar sees the new tick on its next updateView.
    viewModel->isSelect = button->isSelected();
    if (m_repaymentDelegate)
        m_repaymentDelegate->repaymentTableViewSelectButtonClickViewModel(this, *viewModel);
}

double RepaymentTableView::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (!m_viewModel || indexPath.row >= int(m_viewModel->repaymentList().size()))
        return kRowHeight;
    return m_viewModel->repaymentList().at(indexPath.row)->overdueInterest() == 0 ? kRowHeight : kOverdueRowHeight;
}

// Section 0 gets an almost invisible 0.001-px header; each later section gets a 10-px gap.
double RepaymentTableView::heightForHeaderInSection(TableView *, int section) { return section == 0 ? 0.001 : 10; }

void RepaymentTableView::didSelectRow(TableView *, const IndexPath &indexPath)
{
    // Deselects with animation first, so the row does not stay highlighted while the delegate
    // navigates away.
    deselectRow(indexPath, true);
    // The guard stops a missing delegate, an unset model or a stale row from reaching the
    // callback.
    if (m_repaymentDelegate && m_viewModel && indexPath.row < int(m_viewModel->repaymentList().size()))
        m_repaymentDelegate->repaymentTableViewDidSelectViewModel(this, *m_viewModel->repaymentList().at(indexPath.row));
}

// --- Bottom bar ----------------------------------------------------------------------

RepaymentBottomView::RepaymentBottomView(QWidget *parent) : QWidget(parent)
{
    RecordLook::setBackground(this, Qt::white);
    m_showContentLabel = RecordLook::label(this, QStringLiteral("showContentLabel"), 15,
                                           Palette::colorFromHexString(QStringLiteral("#666666")));
    m_repaymentButton = new Button(QStringLiteral("立即还款"), this);
    m_repaymentButton->setObjectName(QStringLiteral("repaymentButton"));
    m_repaymentButton->setTitleColor(Qt::white);
    m_repaymentButton->setBackgroundColor(NvAppSkinColor::sharedInstance().importantColor());
    QFont font = m_repaymentButton->font();
    font.setPixelSize(16);
    m_repaymentButton->setFont(font);
    setFixedHeight(kBottomHeight);
}

void RepaymentBottomView::updateWithViewModel(const RepaymentBottomViewViewModel &viewModel)
{
    m_viewModel = viewModel;
    m_showContentLabel->setText(viewModel.totalNumberString());
}

void RepaymentBottomView::updateView()
{
    // Re-reads the total from the stored rows, whose ticks the table has changed in place since
    // updateWithViewModel.
    m_showContentLabel->setText(m_viewModel ? m_viewModel->totalNumberString() : QString());
}

void RepaymentBottomView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int buttonWidth = 120;
    // The label spans from 15 px to 135 px before the right edge, leaving 15 px before the 120-px
    // button; at width 375 the label covers 15–240 and the button 255–375.
    m_showContentLabel->setGeometry(15, 0, width() - 30 - buttonWidth, height());
    m_repaymentButton->setGeometry(width() - buttonWidth, 0, buttonWidth, height());
}

void RepaymentBottomView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(NvAppSkinColor::sharedInstance().separatorColor());
    // A one-pixel separator along the top edge divides the bar from the table.
    painter.drawLine(0, 0, width(), 0);
}

// --- Screen ---------------------------------------------------------------------------

RepaymentViewController::RepaymentViewController(QObject *parent) : NVRootViewController(parent) {}

void RepaymentViewController::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    RecordLook::setBackground(view(), RecordLook::systemGray());
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tableview = new RepaymentTableView(view());
    m_tableview->setObjectName(QStringLiteral("tableview"));
    m_bottomView = new RepaymentBottomView(view());
    m_bottomView->setObjectName(QStringLiteral("bottomView"));
    // Stretch 1 gives the table all the height the 50-px bar does not take.
    layout->addWidget(m_tableview, 1);
    layout->addWidget(m_bottomView);

    const RepaymentTableViewViewModel viewModel = RepaymentSample::load();
    m_tableview->updateWithViewModel(viewModel);
    // The bar gets a copy of the same shared rows the table holds, which is how ticks reach its
    // total.
    m_bottomView->updateWithViewModel(RepaymentBottomViewViewModel(viewModel.repaymentList()));
    m_tableview->setRepaymentTableViewDelegate(this);
}

void RepaymentViewController::repaymentTableViewDidSelectViewModel(RepaymentTableView *, const RepaymentCellViewModel &)
{
    // Opens the borrow detail screen whichever row was tapped; the row's data is not passed on.
    MyAccountPageJumpMethod::jumpToBorrowDetailViewControllerFromVC(this);
}

void RepaymentViewController::repaymentTableViewSelectButtonClickViewModel(RepaymentTableView *, const RepaymentCellViewModel &)
{
    m_bottomView->updateView();
}
