/*
 * The balance movement list. MoneyRecordVC builds the table and a paged row store that calls
 * requestData for each page; each answer's records become view models. The table reads its row
 * count, cells and heights from that store. A row's arrow flips isExpended on its model and
 * reloads that row, so the row's height is computed again from cellHeight.
 */
#include "MoneyRecordVC.h"
#include "core/NvMoney.h"

#include "api/UserService.h"
#include "core/NSString_FormatNumber.h"
#include "core/NvAppSkinColor.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Window.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
const QString kCell = QStringLiteral("moneyRecordCell");
}

// The amount goes through NvMoney cents to plain text, and addTime is divided by 1000 before
// formatting. The remark is replaced on a copy, so rawContent keeps the original "<br/>".
MoneyRecordTableViewCellViewModel::MoneyRecordTableViewCellViewModel(const MoneyRecordModel &record)
    : title(record.name), money(QStringLiteral("%1元").arg(NvMoney::plainText(NvMoney::cents(record.money)))),
      addTime(FormatNumber::stringWithTimeInterval(record.addTime / 1000, QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
      rawContent(record.remark), content(QString(record.remark).replace(QStringLiteral("<br/>"), QStringLiteral("\n")))
{
}

std::vector<MoneyRecordTableViewCellViewModel>
MoneyRecordTableViewCellViewModel::modelArrayToViewModelArray(const std::vector<MoneyRecordModel> &list)
{
    std::vector<MoneyRecordTableViewCellViewModel> rows;
    rows.reserve(list.size());
    for (const MoneyRecordModel &record : list)
        rows.emplace_back(record);
    return rows;
}

// For example, an expanded row on a 375-wide screen wraps the remark at width 355. If that takes
// 36 pixels, the height is 36 + 75 + 8 + 35 = 154.
double MoneyRecordTableViewCellViewModel::cellHeight(int screenWidth) const
{
    if (!isExpended)
        return kCollapsedHeight;
    QFont font;
    font.setPixelSize(13);
    // This matches the remark panel's width in layoutSubviews (w - 20) when the content view spans
    // the screen. qMax keeps the width at least 1 on very narrow windows.
    const int width = qMax(1, screenWidth - 20);
    // The remark's label is as wide and draws these lines.
    return Label::wrappedSize(content, font, width).height() + kCollapsedHeight + 8 + 35;
}

// --- Cell -------------------------------------------------------------------------

MoneyRecordTableViewCell::MoneyRecordTableViewCell(QWidget *parent) : TableViewCell(Style::Default, kCell, parent)
{
    const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();
    // Builds a wrapping label with a pixel font size and a colour set through the style sheet.
    auto label = [](QWidget *parent, const char *name, int pixelSize, const QColor &colour) {
        auto *l = new Label::WrappingLabel(parent);
        l->setObjectName(QLatin1String(name));
        QFont font = l->font();
        font.setPixelSize(pixelSize);
        l->setFont(font);
        // A style sheet: the cell's highlight would overwrite a palette colour.
        l->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
        return l;
    };
    m_title = label(contentView(), "title", 15, skin.titleFontColor());
    m_money = label(contentView(), "money", 15, skin.titleFontColor());
    m_money->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_time = label(contentView(), "time", 12, skin.tipFontColor());
    m_contentV = new QWidget(contentView());
    m_contentV->setObjectName(QStringLiteral("contentV"));
    m_contentV->setAutoFillBackground(true);
    QPalette palette = m_contentV->palette();
    palette.setColor(QPalette::Window, skin.viewBackgroundColor());
    m_contentV->setPalette(palette);
    m_contentLabel = label(m_contentV, "contentLabel", 13, skin.tipFontColor());
    m_contentLabel->setWordWrap(true);
    m_contentLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The remark as tall as the lines it draws at the panel's width, whatever
    // the row's height leaves below it.
    auto *remark = new QVBoxLayout(m_contentV);
    remark->setContentsMargins(0, 8, 0, 0);
    remark->setSpacing(0);
    remark->addWidget(m_contentLabel);
    remark->addStretch();
    m_arrow = new Button(QStringLiteral("详情"), contentView());
    m_arrow->setObjectName(QStringLiteral("arrow"));
    m_arrow->setTitleColor(skin.mainColor());
    QFont font = m_arrow->font();
    font.setPixelSize(12);
    m_arrow->setFont(font);
}

void MoneyRecordTableViewCell::updateUIWithViewModel(const MoneyRecordTableViewCellViewModel &viewModel)
{
    m_title->setText(viewModel.title);
    m_money->setText(viewModel.money);
    m_time->setText(viewModel.addTime);
    // The arrow's title follows the model, so a reused cell shows the state of the row it now
    // holds.
    m_arrow->setTitle(viewModel.isExpended ? QStringLiteral("收起 ⌃") : QStringLiteral("详情 ⌄"));
    m_contentV->setVisible(viewModel.isExpended);
    // The text is set only while expanded; a collapsed cell keeps whatever it held before, hidden.
    if (viewModel.isExpended)
        m_contentLabel->setText(viewModel.content);
    // Layout runs right away, so the geometry matches the new state without waiting for a resize.
    layoutSubviews();
}

void MoneyRecordTableViewCell::hidenSeparatorInset()
{
    // Used for the last row: a right inset of all but 8 pixels of the cell's current width.
    setSeparatorInset(QMargins(0, 0, width() - 8, 0));
}

void MoneyRecordTableViewCell::noHidenSeparatorInset()
{
    setSeparatorInset(QMargins(0, 0, 8, 0));
}

void MoneyRecordTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    // The title and the amount share one 24-pixel line.
    Label::shareLine(m_title, m_money, QRect(10, 12, w - 20, 24));
    m_time->setGeometry(10, 44, w - 100, 18);
    m_arrow->setGeometry(w - 80, 40, 70, 26);
    // A collapsed 75-pixel row gives the panel a height of 0; qMax stops it from going negative.
    m_contentV->setGeometry(10, 75, w - 20, qMax(0, h - 75 - 8));
}

// --- Table ------------------------------------------------------------------------

MoneyRecordTableView::MoneyRecordTableView(QWidget *parent) : NvTableView(parent)
{
    setObjectName(QStringLiteral("tableView"));
    // The factory behind kCell; cellForRow casts whatever dequeueReusableCell gives back for this
    // identifier.
    registerCellFactory(kCell, [] { return new MoneyRecordTableViewCell; });
    setDataSource(this);
    setDelegate(this);
}

// Ignores rows outside the store. A valid row has its flag toggled in place, and only that row is
// reloaded.
void MoneyRecordTableView::isExpendedCell(int row)
{
    if (!m_pages || row < 0 || row >= m_pages->count())
        return;
    auto &model = m_pages->mutableRows().at(size_t(row));
    model.isExpended = !model.isExpended;
    reloadRows({IndexPath(0, row)});
}

int MoneyRecordTableView::numberOfRowsInSection(TableView *, int)
{
    return m_pages ? m_pages->count() : 0;
}

TableViewCell *MoneyRecordTableView::cellForRow(TableView *table, const IndexPath &indexPath)
{
    // This cast holds only because kCell is registered to build MoneyRecordTableViewCell alone.
    auto *cell = static_cast<MoneyRecordTableViewCell *>(table->dequeueReusableCell(kCell));
    cell->updateUIWithViewModel(m_pages->rows().at(size_t(indexPath.row)));
    if (indexPath.row == m_pages->count() - 1)
        cell->hidenSeparatorInset();
    else
        cell->noHidenSeparatorInset();
    const int row = indexPath.row;
    cell->arrow()->setTag(row);
    // A reused cell still has the connection from its last row. Without this, one tap would toggle
    // several rows.
    QObject::disconnect(cell->arrow(), &Button::touchUpInside, nullptr, nullptr);
    // The row is read from the tag when the tap happens, so the tag set just above decides which
    // row is toggled.
    connect(cell->arrow(), &Button::touchUpInside, this, [this, cell] { isExpendedCell(cell->arrow()->tag()); });
    return cell;
}

double MoneyRecordTableView::heightForRow(TableView *, const IndexPath &indexPath)
{
    // Uses the window's width when a window exists, else the table's own width, to match the width
    // cellHeight assumes.
    const int width = Window::instance() ? Window::instance()->width() : this->width();
    return m_pages->rows().at(size_t(indexPath.row)).cellHeight(width);
}

void MoneyRecordTableView::didSelectRow(TableView *, const IndexPath &indexPath)
{
    // A tap on the row does nothing but clear its selection; only the arrow expands it.
    deselectRow(indexPath, false);
}

// --- Screen -----------------------------------------------------------------------

MoneyRecordVC::MoneyRecordVC(QObject *parent) : NVRootViewController(parent) {}

void MoneyRecordVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    m_tableView = new MoneyRecordTableView(view());
    m_tableView->setEmptyText(QStringLiteral("暂无投资记录"));
    m_tableView->setEmptyImg(QStringLiteral("empty_state_record"));
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
    // The store is a child of this screen and is handed to the table, which only points to it.
    m_pages = new NvPagedRows<MoneyRecordTableViewCellViewModel>(m_tableView, this);
    m_tableView->setPages(m_pages);
    m_pages->setRequestHandler([this](const NvPagedList::Request &request) { requestData(request); });
    // Starts loading page 1 through the request handler set just above.
    m_pages->startRefreshing();
}

void MoneyRecordVC::requestData(const NvPagedList::Request &request)
{
    UserService::logListWithPageNumber(
        request.page, m_pages->answer<MoneyRecordListModel>(request, [](const MoneyRecordListModel &page) {
            return MoneyRecordTableViewCellViewModel::modelArrayToViewModelArray(page.list);
        }));
}
