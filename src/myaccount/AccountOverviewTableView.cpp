/*
 * Acts as the account overview table's data source and delegate. Section 0 holds one header cell;
 * each later section holds one asset row, followed by its detail lines while that row is open. The
 * view model supplies the rows, and m_expendIndex keeps, for each asset section, the index paths
 * of the detail lines now shown. A tap on an asset row fills or clears that list and reloads.
 * Pull-to-refresh and the start-up refresh ask the delegate for new data, which comes back through
 * loadViewModel.
 */
#include "AccountOverviewTableView.h"

#include "AccountOverviewCell.h"
#include "HeaderOfAccountOverviewCell.h"
#include "core/NvAppSkinColor.h"
#include "ui/DataDisplayCell.h"
#include "ui/NvTableView.h"

namespace {
// Reuse identifiers; kRowCell matches the identifier AccountOverviewCell gives itself.
const QString kHeaderCell = QStringLiteral("kAccountOverviewHeaderCellIdentify");
const QString kRowCell = QStringLiteral("kAccountOverviewCellIdentify");
const QString kDetailCell = QStringLiteral("kAccountOverviewDataDisplayCellIdentify");
} // namespace

AccountOverviewTableView::AccountOverviewTableView(QWidget *parent) : TableView(Style::Plain, parent)
{
    setObjectName(QStringLiteral("tableView"));
    setBackgroundColor(NvAppSkinColor::sharedInstance().backgroundColor());
    NvTableView::setExtraCellLineHidden(this);
    registerCellFactory(kHeaderCell, [] { return new HeaderOfAccountOverviewCell; });
    registerCellFactory(kRowCell, [] { return new AccountOverviewCell; });
    registerCellFactory(kDetailCell, [] {
        auto *cell = new DataDisplayCell;
        // Only the detail cell has its identifier set here, by the factory.
        cell->setReuseIdentifier(kDetailCell);
        return cell;
    });
    setRefreshHandler([this] { refreshData(); });
    // The refresh shows from the start and ends when loadViewModel or showIfTempViewModel runs.
    beginRefreshing();
    // Last: a data source is asked for its rows at once.
    setDataSource(this);
    setDelegate(this);
}

void AccountOverviewTableView::refreshData()
{
    if (m_delegate)
        m_delegate->accountOverviewTableViewRequestNewData(this);
}

void AccountOverviewTableView::loadViewModel(const AccountOverviewViewModel &viewModel)
{
    m_viewModel = viewModel;
    // Every new model starts with all sections closed: the loop gives one empty list per asset.
    m_expendIndex.clear();
    for (qsizetype i = 0; i < viewModel.listType.size(); ++i)
        m_expendIndex.append(QList<IndexPath>());
    endRefreshing();
    reloadData();
}

void AccountOverviewTableView::showIfTempViewModel() { endRefreshing(); }

QVariantList AccountOverviewTableView::otherOf(int section) const
{
    // Section 0 is the header, so section s maps to listType[s − 1]. With no model, or a section
    // out of range, the result is an empty list.
    if (!m_viewModel || section < 1 || section > m_viewModel->listType.size())
        return {};
    return m_viewModel->listType.at(section - 1).value(QStringLiteral("other")).toList();
}

int AccountOverviewTableView::numberOfSections(TableView *)
{
    // Without a model only the header section exists.
    return m_viewModel ? 1 + int(m_viewModel->listType.size()) : 1;
}

int AccountOverviewTableView::numberOfRowsInSection(TableView *, int section)
{
    if (section == 0)
        return 1;
    // value() gives an empty list for a missing index, so such a section shows just its asset row.
    return 1 + int(m_expendIndex.value(section - 1).size());
}

double AccountOverviewTableView::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == 0)
        return 250;
    return indexPath.row >= 1 && m_expendIndex.value(indexPath.section - 1).contains(indexPath) ? 35 : 44;
}

// A 10 px gap appears only above the first asset section.
double AccountOverviewTableView::heightForHeaderInSection(TableView *, int section) { return section == 1 ? 10 : 0; }

double AccountOverviewTableView::heightForFooterInSection(TableView *, int) { return 0; }

TableViewCell *AccountOverviewTableView::cellForRow(TableView *table, const IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        auto *cell = static_cast<HeaderOfAccountOverviewCell *>(table->dequeueReusableCell(kHeaderCell));
        // With no model, the header is filled from a model built with no data.
        cell->updateWithViewModel(m_viewModel.value_or(AccountOverviewViewModel::initWithModel(std::nullopt)));
        return cell;
    }
    if (indexPath.row == 0) {
        auto *cell = static_cast<AccountOverviewCell *>(table->dequeueReusableCell(kRowCell));
        if (m_viewModel)
            cell->updateWithViewModel(m_viewModel->listType.value(indexPath.section - 1));
        return cell;
    }
    return cellForSubRowAtIndexPath(indexPath);
}

TableViewCell *AccountOverviewTableView::cellForSubRowAtIndexPath(const IndexPath &indexPath)
{
    auto *cell = static_cast<DataDisplayCell *>(dequeueReusableCell(kDetailCell));
    // Detail row r shows other[r − 1], so row 1 is the first detail line.
    cell->updateWithDictionary(otherOf(indexPath.section).value(indexPath.row - 1).toMap());
    return cell;
}

QList<IndexPath> AccountOverviewTableView::expendCellIndexPathArrayAtIndexPath(const IndexPath &indexPath) const
{
    QList<IndexPath> paths;
    const QVariantList other = otherOf(indexPath.section);
    // For row 0 of section 2 with three detail lines, this gives (2,1), (2,2) and (2,3).
    for (qsizetype i = 0; i < other.size(); ++i)
        paths.append(IndexPath(indexPath.section, indexPath.row + 1 + int(i)));
    return paths;
}

void AccountOverviewTableView::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    // Only the asset row of an asset section that has detail lines toggles; taps on the header or
    // on detail lines only deselect.
    if (indexPath.section < 1 || indexPath.row != 0 || otherOf(indexPath.section).isEmpty())
        return;
    // Turns the arrow on the cell now on screen, if it is an asset cell.
    if (auto *cell = qobject_cast<AccountOverviewCell *>(cellForRowAt(indexPath)))
        cell->expendAndColseCell();
    // Taken by reference, so the change is stored in m_expendIndex.
    QList<IndexPath> &shown = m_expendIndex[indexPath.section - 1];
    // An open row closes; a closed row opens with one path per detail line, which
    // numberOfRowsInSection then counts.
    if (!shown.isEmpty())
        shown.clear();
    else
        shown = expendCellIndexPathArrayAtIndexPath(indexPath);
    reloadData();
}
