/*
 * Implements the investment record detail: a timeline cell for one payback period, and the screen
 * that pages two tables under a two-title header. viewDidLoad builds the header, the paging view
 * and both tables, reads the record id from the scene context and starts the request. The reply
 * fills m_firstTableDataArray and m_collectionArray and reloads both tables. The controller serves
 * both tables and tells them apart by pointer. Page offsets drive the header, header taps scroll
 * the pages, and taps on the first table open the product or the protocol page.
 */
#include "InvestRecordDetailVC.h"

#include "RecordLook.h"
#include "RecordPagingView.h"
#include "api/UserService.h"
#include "core/NSString_FormatNumber.h"
#include "core/NvAppSkinColor.h"
#include "core/NvSceneContext.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "routing/ProductPageJumpMethod.h"
#include "ui/NvTableView.h"
#include "ui/UiImage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kHeaderHeight = 40;
constexpr int kTimelineRowHeight = 75;

// A thin rule in #dddddd; the cell gives it its size in layoutSubviews.
QWidget *lineView(QWidget *parent, const QString &name)
{
    auto *line = new QWidget(parent);
    line->setObjectName(name);
    RecordLook::setBackground(line, QColor(0xdd, 0xdd, 0xdd));
    return line;
}

// The payback page: the timeline draws its own lines, so the table never
// shows separators (also after its empty state changes).
class PaybackInfoTableView : public NvTableView
{
public:
    PaybackInfoTableView() : NvTableView(Style::Plain) { setSeparatorStyle(SeparatorStyle::None); }
    bool emptyDataSetShouldDisplay() override
    {
        // The base decides whether the empty state shows. The style is forced back to none
        // afterwards, so any separator change made there is undone.
        const bool shows = NvTableView::emptyDataSetShouldDisplay();
        setSeparatorStyle(SeparatorStyle::None);
        return shows;
    }
};

} // namespace

// --- Timeline cell ------------------------------------------------------------

CollectionRecordTableViewCell::CollectionRecordTableViewCell(QWidget *parent)
    : TableViewCell(Style::Default, kIdentifier, parent)
{
    const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();
    QWidget *content = contentView();
    // Both dot images are loaded once per cell and swapped per row in dataWithDict.
    m_image1 = UiImage::pixmap(QStringLiteral("round"));
    m_image2 = UiImage::pixmap(QStringLiteral("round2"));
    m_topLine = lineView(content, QStringLiteral("topLine"));
    m_bottomLine = lineView(content, QStringLiteral("bottomLine"));
    m_pointImageView = new QLabel(content);
    m_pointImageView->setObjectName(QStringLiteral("pointImageView"));
    m_pointImageView->setScaledContents(true);
    m_timeLabel = RecordLook::label(content, QStringLiteral("timeLabel"), 13, skin.labelAssistColor());
    m_moneyLabel = RecordLook::label(content, QStringLiteral("moneyLabel"), 16, skin.importantColor());
    m_rightRemarkLabel = RecordLook::label(content, QStringLiteral("rightRemarkLabel"), 13, skin.labelNormalColor(), Qt::AlignRight);
    m_bottomRemarkLabel = RecordLook::label(content, QStringLiteral("bottomRemarkLabel"), 13, skin.labelAssistColor(), Qt::AlignRight);
    setSelectionStyle(SelectionStyle::None);
    // Starts at the timeline row height; layoutSubviews later sizes the children from the content
    // view.
    resize(375, kTimelineRowHeight);
}

void CollectionRecordTableViewCell::dataWithDict(const InvestRecordDetailCollectionItemModel &period,
                                                 const IndexPath &indexPath)
{
    // The timeline starts at the first period: no line above its dot.
    m_firstDot = indexPath.row == 0;
    // Both the dot and the top line are set on every call, so a cell moved from row 0 to a later
    // row gets its top line back.
    m_pointImageView->setPixmap(m_firstDot ? m_image1 : m_image2);
    m_topLine->setVisible(!m_firstDot);
    m_timeLabel->setText(FormatNumber::stringWithTimeInterval(InvestRecordDetailViewModel::periodSeconds(period),
                                                              QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    m_moneyLabel->setText(FormatNumber::stringFormatNumberWithFloat(period.amount));
    // Any non-zero status counts as received; zero shows "未收款".
    m_bottomRemarkLabel->setText(period.status != 0 ? QStringLiteral("已收款") : QStringLiteral("未收款"));
    // Periods count from zero: period 0 shows "第1期".
    m_rightRemarkLabel->setText(QStringLiteral("第%1期").arg(qint64(period.period) + 1));
}

void CollectionRecordTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    const int dot = 12;
    const int centreX = 25;
    const int centreY = 22;
    // The line runs through the dot's centre at x 25. The top line covers y 0–16, the dot y 16–28,
    // and the bottom line runs from 28 to the foot, 47 pixels in a 75-high row.
    m_topLine->setGeometry(centreX, 0, 1, centreY - dot / 2);
    m_pointImageView->setGeometry(centreX - dot / 2, centreY - dot / 2, dot, dot);
    m_bottomLine->setGeometry(centreX, centreY + dot / 2, 1, h - centreY - dot / 2);
    // The left labels start at 45 and leave 110 on the right. The right labels are 100 wide and
    // end 15 from the edge, so at width 375 they start at 260 and the left ones are 220 wide.
    m_timeLabel->setGeometry(45, 12, w - 45 - 110, 20);
    m_moneyLabel->setGeometry(45, 40, w - 45 - 110, 22);
    m_rightRemarkLabel->setGeometry(w - 15 - 100, 12, 100, 20);
    m_bottomRemarkLabel->setGeometry(w - 15 - 100, 40, 100, 22);
}

// --- Screen ---------------------------------------------------------------------

InvestRecordDetailVC::InvestRecordDetailVC(QObject *parent) : NVRootViewController(parent) {}

void InvestRecordDetailVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    // Both data holders are reset before the tables exist, so the tables start with no rows.
    m_firstTableDataArray.clear();
    m_collectionArray = {};

    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_headerView = new HeaderViewSelectButton(view());
    m_headerView->setObjectName(QStringLiteral("headerView"));
    m_headerView->setFixedHeight(kHeaderHeight);
    RecordLook::setBackground(m_headerView, Qt::white);
    layout->addWidget(m_headerView);
    // The title order matches the page order in setPages: 0 is the record rows, 1 the payback
    // page.
    m_headerView->setDisplayButton({QStringLiteral("投资信息"), QStringLiteral("回款信息")});

    // Without this context the id stays empty and the request is still sent; the context is closed
    // once read.
    if (auto context = NvSceneContext::findContextWithId(kTenderIdContext)) {
        m_tenderId = context->stringForKey(kTenderIdContext);
        context->close();
    }

    m_headerView->setDelegate(this);
    m_scrollView = new RecordPagingView(view());
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    layout->addWidget(m_scrollView, 1);
    // The pages' horizontal offset is passed to the header, so the header follows a swipe.
    connect(m_scrollView, &RecordPagingView::contentOffsetChanged, this, &InvestRecordDetailVC::scrollViewDidScroll);

    m_firstTableView = new TableView(TableView::Style::Grouped);
    m_firstTableView->setObjectName(QStringLiteral("firstTableView"));
    m_firstTableView->setBackgroundColor(NvAppSkinColor::sharedInstance().backgroundColor());
    m_secondTableView = new PaybackInfoTableView;
    m_secondTableView->setObjectName(QStringLiteral("secondTableView"));
    m_secondTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_secondTableView->setEmptyText(QStringLiteral("暂无回款信息"));
    m_secondTableView->setEmptyImg(QStringLiteral("empty_state_record"));
    // Only the timeline identifier has a factory. cellForRow casts that cell without a null check,
    // but builds the other cells itself when none is dequeued.
    m_secondTableView->registerCellFactory(CollectionRecordTableViewCell::kIdentifier,
                                           [] { return new CollectionRecordTableViewCell; });
    // One controller serves both tables; where their answers differ, the methods compare the table
    // pointer.
    for (TableView *table : {m_firstTableView.data(), static_cast<TableView *>(m_secondTableView.data())}) {
        table->setDataSource(this);
        table->setDelegate(this);
    }
    m_scrollView->setPages({m_firstTableView, m_secondTableView});

    setNvRootViewControllerDelegate(this);
    getDataFromSever();
}

void InvestRecordDetailVC::getDataFromSever()
{
    const ContentLoad load = beginContentLoad();
    // productType 0 loads the tender log; any other value loads the bought claim log, with its own
    // model.
    if (m_productType == 0) {
        UserService::getUserTenderLogDetailWithID(
            m_tenderId, load.ifNewest([this](const std::optional<InvestRecordDetailModel> &model, const NvAppError &error) {
                // A transport error and a success without a model are both treated as a failure.
                if (!error.isSuccess() || !model) {
                    loadFailed();
                    return;
                }
                // contentLoaded runs before the data is stored, so a later failure finds the
                // content loaded and leaves the payback empty view as it was.
                contentLoaded();
                // Only the tender rows use the status text that came with the route.
                m_firstTableDataArray = InvestRecordDetailViewModel::firstTitleArrayWithData(*model, m_status);
                m_collectionArray = InvestRecordDetailViewModel::secondTalbeViewData(*model);
                // The empty view shows exactly when there is no payback data.
                m_secondTableView->setShowEmptyView(m_collectionArray.empty);
                m_uuid = model->uuid;
                m_protocolUrl = model->protrcolUrl;
                reloadTables();
            }));
    } else {
        UserService::getUserBondLogDetailWithID(
            m_tenderId, load.ifNewest([this](const std::optional<BondBoughtItemDetailModel> &model, const NvAppError &error) {
                if (!error.isSuccess() || !model) {
                    loadFailed();
                    return;
                }
                contentLoaded();
                m_firstTableDataArray = InvestRecordDetailViewModel::firstTitleArrayWithData(*model);
                m_collectionArray = InvestRecordDetailViewModel::secondTalbeViewData(*model);
                m_secondTableView->setShowEmptyView(m_collectionArray.empty);
                m_uuid = model->uuid;
                // Only this branch sets bondId; a tender reply leaves it as it was.
                m_bondId = model->id;
                m_protocolUrl = model->protocolUrl;
                reloadTables();
            }));
    }
}

void InvestRecordDetailVC::loadFailed()
{
    // Two empty pages under the retry view: "暂无回款信息" would say what
    // nobody knows.
    if (!isContentLoaded())
        m_secondTableView->setShowEmptyView(false);
    contentLoadFailed();
}

void InvestRecordDetailVC::reloadTables()
{
    m_firstTableView->reloadData();
    m_secondTableView->reloadData();
}

void InvestRecordDetailVC::selectAtIndex(int index)
{
    // Example: index 1 with a page width of 375 scrolls to x 375, animated over 0.3.
    m_scrollView->setContentOffsetX(index * m_scrollView->pageWidth(), 0.3);
}

// The horizontal page offset is passed to setContentOffsetAtY unchanged.
void InvestRecordDetailVC::scrollViewDidScroll(int x) { m_headerView->setContentOffsetAtY(x); }

int InvestRecordDetailVC::numberOfSections(TableView *table)
{
    if (table == m_firstTableView)
        return int(m_firstTableDataArray.size());
    // The payback page has section 0 for the summary and section 1 for the timeline, or no
    // sections at all when it is empty.
    return m_collectionArray.empty ? 0 : 2;
}

int InvestRecordDetailVC::numberOfRowsInSection(TableView *table, int section)
{
    if (table == m_firstTableView)
        return section < int(m_firstTableDataArray.size()) ? int(m_firstTableDataArray.at(section).size()) : 0;
    if (m_collectionArray.empty)
        return 0;
    return section == 0 ? int(m_collectionArray.summary.size()) : int(m_collectionArray.periods.size());
}

TableViewCell *InvestRecordDetailVC::cellForRow(TableView *table, const IndexPath &indexPath)
{
    // Timeline rows appear only in the payback table's section 1.
    if (table == m_secondTableView && indexPath.section == 1) {
        auto *cell = static_cast<CollectionRecordTableViewCell *>(
            table->dequeueReusableCell(CollectionRecordTableViewCell::kIdentifier));
        cell->dataWithDict(m_collectionArray.periods.at(indexPath.row), indexPath);
        return cell;
    }
    const bool first = table == m_firstTableView;
    // Separate identifiers keep the Value1 cells of the two tables apart; when none is queued, one
    // is created.
    const QString identifier = first ? QStringLiteral("Cell11") : QStringLiteral("Cell22");
    TableViewCell *cell = table->dequeueReusableCell(identifier);
    if (!cell)
        cell = new TableViewCell(TableViewCell::Style::Value1, identifier);
    const InvestRecordDetailViewModel::Row &row =
        first ? m_firstTableDataArray.at(indexPath.section).at(indexPath.row) : m_collectionArray.summary.at(indexPath.row);
    cell->textLabel()->setText(row.title);
    cell->detailTextLabel()->setText(row.data);
    // The disclosure arrow appears only in the first table's first section, whose row 0 opens the
    // product.
    cell->setAccessoryType(first && indexPath.section == 0 ? TableViewCell::AccessoryType::DisclosureIndicator
                                                           : TableViewCell::AccessoryType::None);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    return cell;
}

double InvestRecordDetailVC::heightForRow(TableView *table, const IndexPath &indexPath)
{
    // Timeline rows are 75 high; every summary or record row is 44.
    return table == m_secondTableView && indexPath.section == 1 ? kTimelineRowHeight : 44;
}

double InvestRecordDetailVC::heightForHeaderInSection(TableView *, int) { return 20; }

double InvestRecordDetailVC::heightForFooterInSection(TableView *, int) { return 0.01; }

void InvestRecordDetailVC::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    if (table != m_firstTableView)
        return;
    // Row 0 of section 0 opens the product detail. The scene context carries uuid under
    // "detailBorrowId" and, for productType 1, also the bond id.
    if (indexPath.section == 0 && indexPath.row == 0) {
        auto context = NvSceneContext::contextWithId(kDetailBorrowIdContext);
        context->setObject(m_uuid, QStringLiteral("detailBorrowId"));
        if (m_productType == 1)
            context->setObject(m_bondId, QStringLiteral("bondId"));
        ProductPageJumpMethod::jumpToProductDetailFromVC(this, m_productType, QStringLiteral("0"));
        return;
    }
    const auto &sections = m_firstTableDataArray;
    // The protocol row is found by its title "协议" in any section, after a bounds check; other rows
    // do nothing.
    if (indexPath.section < int(sections.size()) && indexPath.row < int(sections.at(indexPath.section).size())
        && sections.at(indexPath.section).at(indexPath.row).title == QStringLiteral("协议")) {
        MyAccountPageJumpMethod::jumpToProtrcolWebVCFromVC(this, m_protocolUrl);
    }
}
