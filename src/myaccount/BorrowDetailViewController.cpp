/*
 * Shows one loan's detail as a list with three sections. The first is a head cell with the title
 * and two amounts, the second holds four attribute rows titled from m_titles, and the third is a
 * repayment-record row whose tap hands the records to the delegate. The controller fills its view
 * with the table and feeds it a default view model; each update copies the model and reloads every
 * cell.
 */
#include "BorrowDetailViewController.h"

#include "RecordLook.h"
#include "core/NvAppSkinColor.h"

#include <QLabel>
#include <QVBoxLayout>

BorrowDetailHeadCell::BorrowDetailHeadCell(QWidget *parent) : TableViewCell(Style::Default, kIdentifier, parent)
{
    const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();
    QWidget *content = contentView();
    m_title = RecordLook::label(content, QStringLiteral("title"), 16, skin.labelImportantColor());
    m_borrowMoney = RecordLook::label(content, QStringLiteral("borrowMoney"), 18, skin.importantColor(), Qt::AlignHCenter);
    m_hadBorrowMoney = RecordLook::label(content, QStringLiteral("hadBorrowMoney"), 18, skin.labelImportantColor(), Qt::AlignHCenter);
    m_borrowMoneyTitle = RecordLook::label(content, QStringLiteral("borrowMoneyTitle"), 12, skin.labelAssistColor(), Qt::AlignHCenter);
    m_hadBorrowMoneyTitle = RecordLook::label(content, QStringLiteral("hadBorrowMoneyTitle"), 12, skin.labelAssistColor(), Qt::AlignHCenter);
    m_borrowMoneyTitle->setText(QStringLiteral("借款金额(元)"));
    m_hadBorrowMoneyTitle->setText(QStringLiteral("已募集金额(元)"));
    m_line = new QWidget(content);
    m_line->setObjectName(QStringLiteral("line"));
    RecordLook::setBackground(m_line, skin.separatorColor());
    setSelectionStyle(SelectionStyle::None);
    // The starting size matches the 135 height that heightForRow gives section 0.
    resize(375, 135);
}

void BorrowDetailHeadCell::updateViewWithViewModel(const BorrowDetailHeadCellViewModel &viewModel)
{
    m_borrowMoney->setText(viewModel.borrowMoneyString());
    m_hadBorrowMoney->setText(viewModel.hadBorrowMoneyString());
    m_title->setText(viewModel.title());
}

void BorrowDetailHeadCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    // The right column takes w - half, so an odd width such as 375 splits into 187 and 188 with no
    // pixel lost.
    const int half = w / 2;
    m_title->setGeometry(15, 10, w - 30, 30);
    // The half-point line under the title.
    m_line->setGeometry(15, 48, w - 15, 1);
    m_borrowMoney->setGeometry(0, 66, half, 28);
    m_borrowMoneyTitle->setGeometry(0, 96, half, 20);
    m_hadBorrowMoney->setGeometry(half, 66, w - half, 28);
    m_hadBorrowMoneyTitle->setGeometry(half, 96, w - half, 20);
}

BorrowDetailTableView::BorrowDetailTableView(QWidget *parent) : TableView(Style::Plain, parent)
{
    setBackgroundColor(Qt::transparent);
    m_titles = {QStringLiteral("状态"), QStringLiteral("借款类型"), QStringLiteral("年化利率"), QStringLiteral("借款期限")};
    registerCellFactory(BorrowDetailHeadCell::kIdentifier, [] { return new BorrowDetailHeadCell; });
    setDataSource(this);
    setDelegate(this);
}

void BorrowDetailTableView::updateWithViewModel(const BorrowDetailTableViewViewModel &viewModel)
{
    m_viewModel = viewModel;
    reloadData();
}

int BorrowDetailTableView::numberOfSections(TableView *) { return 3; }

int BorrowDetailTableView::numberOfRowsInSection(TableView *, int section) { return section == 1 ? 4 : 1; }

TableViewCell *BorrowDetailTableView::cellForRow(TableView *table, const IndexPath &indexPath)
{
    // Before updateWithViewModel has run the optional is empty, and every row shows a
    // default-constructed model instead.
    const BorrowDetailTableViewViewModel viewModel = m_viewModel.value_or(BorrowDetailTableViewViewModel());
    if (indexPath.section == 0) {
        // The cast relies on the factory registered in the constructor under this identifier.
        auto *cell = static_cast<BorrowDetailHeadCell *>(table->dequeueReusableCell(BorrowDetailHeadCell::kIdentifier));
        cell->updateViewWithViewModel(viewModel.headCellViewModel());
        return cell;
    }
    TableViewCell *cell = table->dequeueReusableCell(kCellIdentifier);
    // No factory is registered for plain rows, so the first dequeue can return null and a Value1
    // cell is made here.
    if (!cell)
        cell = new TableViewCell(TableViewCell::Style::Value1, kCellIdentifier);
    if (indexPath.section == 1) {
        // Attribute rows and the repayment row share one identifier, so accessory and selection
        // style are reset on every use; a reused repayment cell would otherwise keep its
        // indicator.
        cell->setAccessoryType(TableViewCell::AccessoryType::None);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        // Section 1 has four rows, one per entry of m_titles; QStringList::value gives an empty
        // text for a row past the end.
        cell->textLabel()->setText(m_titles.value(indexPath.row));
        cell->detailTextLabel()->setText(viewModel.datas().value(indexPath.row));
    } else {
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::Default);
        cell->textLabel()->setText(QStringLiteral("还款记录"));
        // The detail shows the number of repayment records in the model followed by its unit.
        cell->detailTextLabel()->setText(QStringLiteral("%1笔").arg(viewModel.records().size()));
    }
    return cell;
}

double BorrowDetailTableView::heightForRow(TableView *, const IndexPath &indexPath) { return indexPath.section == 0 ? 135 : 44; }

double BorrowDetailTableView::heightForHeaderInSection(TableView *, int) { return 10; }

double BorrowDetailTableView::heightForFooterInSection(TableView *, int) { return 0.001; }

void BorrowDetailTableView::didSelectRow(TableView *, const IndexPath &indexPath)
{
    deselectRow(indexPath, true);
    // Only the repayment-record row reacts; the records come from the current model, or from a
    // default one before any update.
    if (indexPath.section == 2 && m_borrowDetailDelegate)
        m_borrowDetailDelegate->displayRepaymentRecord(m_viewModel.value_or(BorrowDetailTableViewViewModel()).records());
}

BorrowDetailViewController::BorrowDetailViewController(QObject *parent) : NVRootViewController(parent) {}

void BorrowDetailViewController::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    RecordLook::setBackground(view(), NvAppSkinColor::sharedInstance().backgroundColor());
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    m_tableview = new BorrowDetailTableView(view());
    m_tableview->setObjectName(QStringLiteral("tableview"));
    layout->addWidget(m_tableview);
    setTitle(QStringLiteral("借款详情"));
    m_tableview->setBorrowDetailTableViewDelegate(this);
    // The table starts on a default-constructed model, so the figures shown are whatever that
    // model yields.
    m_tableview->updateWithViewModel(BorrowDetailTableViewViewModel());
}

void BorrowDetailViewController::displayRepaymentRecord(const std::vector<PaymentRecordCellViewModel> &) {}
