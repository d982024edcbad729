/*
 * Displays one kind of investment record as a paged table of two-line cells under a two-caption
 * header. The table hands paging to NvPagedRows, whose request handler forwards each page request
 * to the record delegate. The delegate answers through loadViewModel or loadFailed, and the pager
 * keeps the rows. Row count, cell contents and taps are all read from the pager's rows, and a tap
 * forwards the row's model to the delegate. The cell fills four labels from a row model or a
 * dictionary and re-lays them out on each fill.
 */
#include "InvestRecordTableView.h"

#include "RecordLook.h"
#include "core/NvAppSkinColor.h"
#include "platform/Label.h"
#include "ui/CustomHeaderView.h"

#include <QLabel>
#include <QPainter>

InvestRecordTableViewCell::InvestRecordTableViewCell(QWidget *parent)
    : TableViewCell(Style::Default, kIdentifier, parent)
{
    const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();
    QWidget *content = contentView();
    // All labels are children of contentView, so the base cell's layout and reuse manage them.
    m_titleLabel = RecordLook::label(content, QStringLiteral("titleLabel"), 15, skin.labelImportantColor());
    m_moneyLabel = RecordLook::label(content, QStringLiteral("moneyLabel"), 15, skin.importantColor());
    m_remarkLabel = RecordLook::label(content, QStringLiteral("remarkLabel"), 14, skin.labelNormalColor(), Qt::AlignRight);
    m_timeLabel = RecordLook::label(content, QStringLiteral("timeLabel"), 12, skin.labelAssistColor(), Qt::AlignRight);
    Label::fitWidth(m_titleLabel, 12);
    // Gives the cell a starting geometry at row height before the table sizes it.
    resize(375, InvestRecordTableView::kRowHeight);
}

// Re-lays out after setting the texts so each pair of labels sharing a line is placed for the new
// content.
void InvestRecordTableViewCell::updateWithModel(const InvestRecordTableViewCellViewModel &model)
{
    m_titleLabel->setText(model.titleName);
    m_moneyLabel->setText(model.money);
    m_remarkLabel->setText(model.status);
    m_timeLabel->setText(model.time);
    layoutSubviews();
}

void InvestRecordTableViewCell::dataWithDict(const QVariantMap &dict)
{
    m_titleLabel->setText(dict.value(QStringLiteral("title")).toString());
    m_remarkLabel->setText(dict.value(QStringLiteral("remark")).toString());
    m_timeLabel->setText(dict.value(QStringLiteral("addTime")).toString());
    m_moneyLabel->setText(dict.value(QStringLiteral("money")).toString());
    // A missing or non-numeric "status" converts to 0, which gives the grey colour. Only exactly 2
    // turns the remark red.
    const bool two = dict.value(QStringLiteral("status")).toLongLong() == 2;
    RecordLook::setTextColor(m_remarkLabel, two ? QColor(Qt::red) : RecordLook::systemLightGray());
    layoutSubviews();
}

// Two lines inset 15 px on each side: title and remark at y 14, 24 tall; money and time at y 44,
// 22 tall. Both fit inside the 80 px row.
void InvestRecordTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    Label::shareLine(m_titleLabel, m_remarkLabel, QRect(15, 14, w - 30, 24));
    Label::shareLine(m_moneyLabel, m_timeLabel, QRect(15, 44, w - 30, 22));
}

void InvestRecordTableViewCell::paintEvent(QPaintEvent *event)
{
    TableViewCell::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(NvAppSkinColor::sharedInstance().separatorColor(), 0.5));
    // The hairline sits half a pixel above the bottom edge so it stays inside the widget. It
    // starts at x 15, matching the label inset.
    painter.drawLine(QPointF(15, height() - 0.5), QPointF(width(), height() - 0.5));
}

InvestRecordTableView::InvestRecordTableView(NVRootViewController *screen, QWidget *parent) : NvTableView(parent)
{
    m_pages = new NvPagedRows<InvestRecordTableViewCellViewModel>(this, screen);
    // Every page request goes through this handler.
    m_pages->setRequestHandler([this](const NvPagedList::Request &request) {
        // With no delegate set, the request is failed at once so the pager does not wait for an
        // answer that never comes.
        if (m_recordDelegate)
            m_recordDelegate->requestData(request);
        else
            m_pages->pageFailed(request);
    });
    setSeparatorStyle(SeparatorStyle::None);
    // cellForRow casts dequeued cells to InvestRecordTableViewCell, which holds only because this
    // factory is registered under the same identifier.
    registerCellFactory(InvestRecordTableViewCell::kIdentifier, [] { return new InvestRecordTableViewCell; });
    setDataSource(this);
    setDelegate(this);
}

void InvestRecordTableView::refreshData() { m_pages->refresh(); }

void InvestRecordTableView::requestMoreData() { m_pages->loadMore(); }

void InvestRecordTableView::startRefreshing() { m_pages->startRefreshing(); }

void InvestRecordTableView::loadViewModel(const NvPagedList::Request &request, const InvestRecordTableViewViewModel &viewModel)
{
    // The pager decides from the request whether the rows replace or extend the list.
    m_pages->pageArrived(request, viewModel.list);
}

void InvestRecordTableView::showRows(const InvestRecordTableViewViewModel &viewModel)
{
    // Overwrites the pager's rows directly, outside any request, so reloadData is needed to show
    // them.
    m_pages->mutableRows() = viewModel.list;
    reloadData();
}

void InvestRecordTableView::loadFailed(const NvPagedList::Request &request) { m_pages->pageFailed(request); }

bool InvestRecordTableView::emptyDataSetShouldDisplay()
{
    const bool shows = NvTableView::emptyDataSetShouldDisplay();
    // Re-applies the no-separator style each time the empty state is checked, after the base class
    // has answered.
    setSeparatorStyle(SeparatorStyle::None);
    return shows;
}

// There is a single section, and its row count is the pager's row count.
int InvestRecordTableView::numberOfRowsInSection(TableView *, int) { return m_pages->count(); }

TableViewCell *InvestRecordTableView::cellForRow(TableView *table, const IndexPath &indexPath)
{
    auto *cell = static_cast<InvestRecordTableViewCell *>(table->dequeueReusableCell(InvestRecordTableViewCell::kIdentifier));
    // An out-of-range row returns the dequeued cell with whatever texts it last held.
    if (indexPath.row >= 0 && indexPath.row < m_pages->count())
        cell->updateWithModel(m_pages->rows().at(indexPath.row));
    return cell;
}

double InvestRecordTableView::heightForRow(TableView *, const IndexPath &) { return kRowHeight; }

QWidget *InvestRecordTableView::viewForHeaderInSection(TableView *table, int)
{
    // A fresh header is built on each call, sized to the table's current width and kHeaderHeight.
    auto *header = new CustomHeaderView(QRect(0, 0, table->width(), kHeaderHeight), QStringLiteral("投资产品/投资金额(元)"),
                                        QStringLiteral("状态/投资日期"));
    for (QLabel *label : {header->firstLable(), header->secondLabel()})
        RecordLook::setTextColor(label, RecordLook::systemLightGray());
    RecordLook::setBackground(header, RecordLook::groupTableBackground());
    return header;
}

double InvestRecordTableView::heightForHeaderInSection(TableView *, int) { return kHeaderHeight; }

void InvestRecordTableView::didSelectRow(TableView *, const IndexPath &indexPath)
{
    // A tap is ignored when there is no delegate or the row is outside the pager's rows.
    if (m_recordDelegate && indexPath.row >= 0 && indexPath.row < m_pages->count())
        m_recordDelegate->tableDidselectRow(indexPath.row, m_pages->rows().at(indexPath.row));
}
