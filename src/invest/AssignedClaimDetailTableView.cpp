/*
 * A grouped table for one of the user's own transfer offers. Section 0 holds the offer's name.
 * Section 1 holds the view model's title/detail pairs. Section 2 holds disclosure rows to the
 * claim (plus investment records when sold), and a tap on them reaches the delegate. For an offer
 * on sale, loadViewModel puts the block with the withdraw button in as the table footer; tapping
 * the button sends the bondId to the delegate. Until loadViewModel runs, sections 0 and 1 have no
 * rows, while section 2 still has its one link row.
 */
#include "AssignedClaimDetailTableView.h"

#include "core/NvAppSkinColor.h"
#include "platform/Button.h"
#include "platform/TableViewCell.h"
#include "ui/NVButton.h"

#include <QLabel>

namespace {

// Each factory is registered under one of these identifiers, and cellForRow dequeues by the same
// one.
const QString kClaimDetailNormalCell = QStringLiteral("kAssignedClaimDetailTableViewNormalCellId");
const QString kAccessoryCell = QStringLiteral("kAssignedClaimDetailTableViewAccessoryCellId");

} // namespace

AssignedClaimDetailTableView::AssignedClaimDetailTableView(QWidget *parent) : TableView(Style::Grouped, parent)
{
    setObjectName(QStringLiteral("assignedClaimDetailTableView"));
    setBackgroundColor(NvAppSkinColor::sharedInstance().backgroundColor());
    registerCellFactory(kClaimDetailNormalCell, [] {
        auto *cell = new TableViewCell(TableViewCell::Style::Value1, kClaimDetailNormalCell);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        return cell;
    });
    registerCellFactory(kAccessoryCell, [] {
        auto *cell = new TableViewCell(TableViewCell::Style::Default, kAccessoryCell);
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    });

    // Kept below the last section as the table's footer: its own section
    // footer space would be rebuilt (and the button with it) on every reload.
    m_bottomView = new QWidget(this);
    m_bottomView->setObjectName(QStringLiteral("assignedClaimDetailBottomView"));
    auto *withdraw = new NVButton(QStringLiteral("撤回转让"), m_bottomView);
    withdraw->setObjectName(QStringLiteral("withdrawButton"));
    withdraw->awakeFromNib();
    m_withdrawButton = withdraw;
    connect(m_withdrawButton, &Button::touchUpInside, this, &AssignedClaimDetailTableView::toWithdraw);
    // Sized 375 wide until layoutBottom sets the viewport width. The constructor leaves the block
    // hidden; it only becomes the table footer in loadViewModel, for an offer on sale.
    m_bottomView->resize(375, kBottomHeight);
    m_bottomView->hide();
    // Last: the table asks for its rows as soon as it has a data source.
    setDataSource(this);
    setDelegate(this);
}

void AssignedClaimDetailTableView::loadViewModel(const AssignedClaimDetailTableViewViewModel &viewModel)
{
    m_viewModel = viewModel;
    const bool selling = viewModel.status == AssignedClaimDetailTableViewViewModel::kSelling;
    // Only an offer on sale gets the footer. Its button is hidden when the view model says the
    // seller may not withdraw.
    if (selling) {
        setTableFooterView(m_bottomView);
        m_withdrawButton->setHidden(!viewModel.offersWithdrawal);
        layoutBottom();
    }
    reloadData();
}

void AssignedClaimDetailTableView::toWithdraw()
{
    if (m_delegate && m_viewModel)
        m_delegate->assignedClaimDetailTableViewWithdraw(this, m_viewModel->bondId);
}

int AssignedClaimDetailTableView::numberOfSections(TableView *) { return 3; }

int AssignedClaimDetailTableView::numberOfRowsInSection(TableView *, int section)
{
    if (!m_viewModel)
        return 0;
    switch (section) {
    case 0: return 1;
    case 1: return int(m_viewModel->title.size());
    // Section 2 has two rows for a sold offer ("转让的投资", "投资记录") and one otherwise.
    default: return m_viewModel->status == AssignedClaimDetailTableViewViewModel::kSold ? 2 : 1;
    }
}

TableViewCell *AssignedClaimDetailTableView::cellForRow(TableView *table, const IndexPath &indexPath)
{
    // Section 2 reads nothing from the view model. Sections 0 and 1 dereference it without a
    // check, which holds because numberOfRowsInSection gives them no rows while it is empty.
    if (indexPath.section == 2) {
        TableViewCell *cell = table->dequeueReusableCell(kAccessoryCell);
        cell->textLabel()->setText(indexPath.row == 0 ? QStringLiteral("转让的投资") : QStringLiteral("投资记录"));
        return cell;
    }
    TableViewCell *cell = table->dequeueReusableCell(kClaimDetailNormalCell);
    if (indexPath.section == 0) {
        cell->textLabel()->setText(QStringLiteral("债权名称"));
        cell->detailTextLabel()->setText(m_viewModel->assignedClaimTitle);
    } else {
        // QStringList::value gives empty text for a row past the end of the list instead of
        // failing.
        cell->textLabel()->setText(m_viewModel->title.value(indexPath.row));
        cell->detailTextLabel()->setText(m_viewModel->detail.value(indexPath.row));
    }
    return cell;
}

double AssignedClaimDetailTableView::heightForRow(TableView *, const IndexPath &) { return 44; }

double AssignedClaimDetailTableView::heightForHeaderInSection(TableView *, int) { return 20; }

double AssignedClaimDetailTableView::heightForFooterInSection(TableView *, int section)
{
    // Sections 0 and 1 get a near-zero footer rather than zero.
    if (section < 2)
        return 0.001;
    // An offer on sale has the withdraw block right below; a sold one keeps the gap.
    const bool selling = m_viewModel && m_viewModel->status == AssignedClaimDetailTableViewViewModel::kSelling;
    // On sale, the footer block follows right after. A sold offer, or no model yet, gets an
    // 80-pixel gap below the last section.
    return selling ? 0.001 : kBottomHeight;
}

void AssignedClaimDetailTableView::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    // The row is deselected first so it does not stay highlighted. Only section 2 rows go to the
    // delegate, and only when both a delegate and a model are present.
    table->deselectRow(indexPath, true);
    if (indexPath.section != 2 || !m_delegate || !m_viewModel)
        return;
    if (indexPath.row == 0)
        m_delegate->assignedClaimDetailTableViewTender(this, m_viewModel->bondId);
    else if (indexPath.row == 1)
        m_delegate->assignedClaimDetailTableViewTenderRecord(this, m_viewModel->bondId);
}

void AssignedClaimDetailTableView::resizeEvent(QResizeEvent *event)
{
    TableView::resizeEvent(event);
    layoutBottom();
}

void AssignedClaimDetailTableView::layoutBottom()
{
    // Before the table is shown the viewport can be 0 wide, so the widget's own width is used
    // then. At 375 wide the button is 339 by 44, inset 18 on each side.
    const int width = viewport()->width() > 0 ? viewport()->width() : this->width();
    m_bottomView->resize(width, kBottomHeight);
    m_withdrawButton->setGeometry(18, 18, width - 36, 44);
}
