/*
 * Turns a product's investment records (TenderLogModel) and a claim's purchase records
 * (CreditLogModel) into the same three display strings. It shows them in a paged table, one row
 * per record, under a fixed two-title header. Both record kinds go through one helper, so name,
 * time and amount are formatted the same way. The table takes its row count and rows from the
 * Pages object it creates, and cellForRow fills each cell that the registered factory makes.
 */
#include "RepaymentPlanLogTableView.h"

#include "core/NSString_FormatNumber.h"
#include "core/NvAppSkinColor.h"
#include "ui/HeaderView.h"

#include <QLabel>

namespace {

const QString kPlanLogCellId = QStringLiteral("cell");

// Shared by both record kinds. tenderTime is in milliseconds and is cut to whole seconds before
// formatting, so 12999 becomes 12: the fraction is dropped, not rounded.
RepaymentPlanCellModel row(const QString &userName, qint64 tenderTime, double money)
{
    RepaymentPlanCellModel out;
    out.money = FormatNumber::stringFormatNumberWithFloat(money);
    out.time = FormatNumber::stringWithTimeInterval(tenderTime / 1000, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    out.username = userName;
    return out;
}

// Makes a child label with the given pixel size and colour. It lets mouse events pass through, so
// clicks reach the cell underneath.
QLabel *label(QWidget *parent, const char *name, int pixelSize, const QColor &color)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    QFont font = l->font();
    font.setPixelSize(pixelSize);
    l->setFont(font);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

} // namespace

RepaymentPlanCellModel RepaymentPlanCellModel::initWithModel(const TenderLogModel &model)
{
    return row(model.userName, model.tenderTime, model.money);
}

RepaymentPlanCellModel RepaymentPlanCellModel::initWithBondLogModel(const CreditLogModel &model)
{
    return row(model.userName, model.tenderTime, model.money);
}

std::vector<RepaymentPlanCellModel> InvestmentRecordTableViewViewModel::initWithModel(
    const std::optional<TenderLogListModel> &model)
{
    std::vector<RepaymentPlanCellModel> rows;
    if (model) {
        for (const TenderLogModel &item : model->list)
            rows.push_back(RepaymentPlanCellModel::initWithModel(item));
    }
    return rows;
}

std::vector<RepaymentPlanCellModel> InvestmentRecordTableViewViewModel::initWithBondLogModel(
    const std::optional<CreditLogListModel> &model)
{
    std::vector<RepaymentPlanCellModel> rows;
    if (model) {
        for (const CreditLogModel &item : model->list)
            rows.push_back(RepaymentPlanCellModel::initWithBondLogModel(item));
    }
    return rows;
}

RepaymentPlanLogCell::RepaymentPlanLogCell() : TableViewCell(Style::Default, kPlanLogCellId)
{
    const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();
    m_userName = label(contentView(), "userName", 15, skin.labelImportantColor());
    m_timeLab = label(contentView(), "timeLab", 12, skin.labelAssistColor());
    // The amount is right-aligned in the right half, and its colour is fixed here rather than
    // taken from the skin like the other two labels.
    m_moneyLab = label(contentView(), "moneyLab", 16, QColor(0xff, 0x95, 0x00));
    m_moneyLab->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setSelectionStyle(SelectionStyle::None);
}

void RepaymentPlanLogCell::updataModele(const RepaymentPlanCellModel &model)
{
    m_userName->setText(model.username);
    m_timeLab->setText(model.time);
    m_moneyLab->setText(model.money);
}

void RepaymentPlanLogCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    // Name and time stack on the left, and the amount fills the right half at full height. With a
    // 320 wide content view, the name sits at x 15 and is 160 wide. The time is 200 wide, so it
    // reaches past the middle under the amount. The amount starts at x 160 and is 145 wide, ending
    // 15 short of the edge.
    m_userName->setGeometry(15, 8, w / 2, 24);
    m_timeLab->setGeometry(15, 32, w / 2 + 40, 20);
    m_moneyLab->setGeometry(w / 2, 0, w / 2 - 15, contentView()->height());
}

RepaymentPlanLogTableView::RepaymentPlanLogTableView(NVRootViewController *screen, QWidget *parent)
    : NvTableView(Style::Plain, parent)
{
    setObjectName(QStringLiteral("tableView"));
    m_pages = new Pages(this, screen);
    registerCellFactory(kPlanLogCellId, [] { return new RepaymentPlanLogCell; });
    setDataSource(this);
    setDelegate(this);
}

int RepaymentPlanLogTableView::numberOfRowsInSection(TableView *, int) { return m_pages->count(); }

TableViewCell *RepaymentPlanLogTableView::cellForRow(TableView *table, const IndexPath &indexPath)
{
    // The cast relies on the factory registered under kPlanLogCellId making a
    // RepaymentPlanLogCell. The row is checked against Pages' count before indexing rows().
    auto *cell = static_cast<RepaymentPlanLogCell *>(table->dequeueReusableCell(kPlanLogCellId));
    if (indexPath.row >= 0 && indexPath.row < m_pages->count())
        cell->updataModele(m_pages->rows().at(size_t(indexPath.row)));
    return cell;
}

// Fixed at 60 so the two stacked labels fit: they end at 8+24 and 32+20, that is 52.
double RepaymentPlanLogTableView::heightForRow(TableView *, const IndexPath &) { return 60; }

QWidget *RepaymentPlanLogTableView::viewForHeaderInSection(TableView *, int)
{
    auto *header = new HeaderView;
    header->leftTitle()->setText(QStringLiteral("投资人/投资时间"));
    header->right()->setText(QStringLiteral("投资金额(元)"));
    return header;
}

double RepaymentPlanLogTableView::heightForHeaderInSection(TableView *, int) { return 30; }
