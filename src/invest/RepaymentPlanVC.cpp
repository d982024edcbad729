/*
 * Shows repayment periods in a plain table. RepaymentPlanVC builds the table in viewDidLoad, sets
 * itself as the table's plan delegate and calls refresh, which asks it for page 1. requestData
 * answers by handing rows back through updateCell, which stores them and reloads. Each cell shows
 * the period label on the left and the repaid or open status on the right, and its right inset
 * depends on whether a disclosure indicator is shown. Taps are deselected and passed on to the
 * plan delegate.
 */
#include "RepaymentPlanVC.h"

#include "ui/HeaderView.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString kPlanCellId = QStringLiteral("cell");
}

RepaymentPlanCell::RepaymentPlanCell() : TableViewCell(Style::Default, kPlanCellId)
{
    m_nperLab = new QLabel(contentView());
    m_nperLab->setObjectName(QStringLiteral("nperLab"));
    m_status = new QLabel(contentView());
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Both labels share the 14 px font; their colours are set per row in updataModele.
    for (QLabel *label : {m_nperLab, m_status}) {
        QFont font = label->font();
        font.setPixelSize(14);
        label->setFont(font);
    }
    m_left = 20;
}

void RepaymentPlanCell::updataModele(const RepayCellViewModel &model)
{
    m_nperLab->setText(model.nper);
    // The system grey for an open period, the system orange for a repaid one.
    if (model.status) {
        m_status->setText(QStringLiteral("未还款"));
        m_status->setStyleSheet(QStringLiteral("color: #8e8e93;"));
    } else {
        m_status->setText(QStringLiteral("已还款"));
        m_status->setStyleSheet(QStringLiteral("color: #ff9500;"));
    }
    // Rows with acctionType false show the disclosure indicator and get no extra right inset; the
    // others keep 20 px.
    if (!model.acctionType) {
        m_left = 0;
        setAccessoryType(AccessoryType::DisclosureIndicator);
    } else {
        m_left = 20;
        setAccessoryType(AccessoryType::None);
    }
    // Lays out again at once, because m_left feeds the status width and a reused cell may already
    // have its size.
    layoutSubviews();
}

void RepaymentPlanCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_nperLab->setGeometry(15, 0, w / 2 - 15, h);
    // The status fills the right half less 15 and m_left. With width 300 it is 135 wide, or 115
    // when m_left is 20.
    m_status->setGeometry(w / 2, 0, w / 2 - 15 - m_left, h);
}

RepaymentPlanTableView::RepaymentPlanTableView(QWidget *parent) : TableView(Style::Plain, parent)
{
    setObjectName(QStringLiteral("tableView"));
    setDataSource(this);
    setDelegate(this);
    registerCellFactory(kPlanCellId, [] { return new RepaymentPlanCell; });
}

void RepaymentPlanTableView::refresh()
{
    // Does nothing until a plan delegate is set, and always asks for the first page.
    if (m_planDelegate)
        m_planDelegate->requestData(1);
}

void RepaymentPlanTableView::updateCell(const std::vector<RepayCellViewModel> &rows)
{
    m_dataArry = rows;
    reloadData();
}

int RepaymentPlanTableView::numberOfRowsInSection(TableView *, int) { return int(m_dataArry.size()); }

TableViewCell *RepaymentPlanTableView::cellForRow(TableView *table, const IndexPath &indexPath)
{
    auto *cell = static_cast<RepaymentPlanCell *>(table->dequeueReusableCell(kPlanCellId));
    if (indexPath.row >= 0 && size_t(indexPath.row) < m_dataArry.size())
        cell->updataModele(m_dataArry.at(size_t(indexPath.row)));
    return cell;
}

double RepaymentPlanTableView::heightForRow(TableView *, const IndexPath &) { return 40; }

QWidget *RepaymentPlanTableView::viewForHeaderInSection(TableView *, int)
{
    auto *header = new HeaderView;
    header->leftTitle()->setText(QStringLiteral("还款期数"));
    header->right()->setText(QStringLiteral("还款状态"));
    return header;
}

double RepaymentPlanTableView::heightForHeaderInSection(TableView *, int) { return 30; }

void RepaymentPlanTableView::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    // Deselects first, so the highlight clears even when no delegate is set.
    table->deselectRow(indexPath);
    if (m_planDelegate)
        m_planDelegate->tableViewDidSelectRow(indexPath);
}

RepaymentPlanVC::RepaymentPlanVC(QObject *parent) : NVRootViewController(parent) {}

void RepaymentPlanVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    m_tableView = new RepaymentPlanTableView(view());
    layout->addWidget(m_tableView);
    // The delegate must be set before refresh; otherwise refresh finds no delegate and the table
    // stays empty.
    m_tableView->setRepaymentPlanTableViewDelegate(this);
    m_tableView->refresh();
}

void RepaymentPlanVC::requestData(int page)
{
    Q_UNUSED(page);
    // The page is ignored. There are ten default rows, and only index 0 has status false. All have
    // nper "12" and acctionType false, so every row shows an indicator.
    std::vector<RepayCellViewModel> rows(10);
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].status = i != 0;
        rows[i].nper = QStringLiteral("12");
    }
    m_tableView->updateCell(rows);
}
