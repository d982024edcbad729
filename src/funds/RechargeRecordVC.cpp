/*
 * Turns the server's recharge or withdrawal record pages into table rows. appendRecords maps each
 * JSON item into one of RechargeRecordViewModel's two vectors, RechargeRecordPages owns that model
 * and merges each answer into it, and RechargeRecordListCellModel formats one record as a signed
 * amount, a time to the second and the status text. RechargeRecordVC builds the table in
 * viewDidLoad, hands paging to RechargeRecordPages, and its requestData picks the recharge or
 * withdrawal endpoint by m_cashRecord. viewDidLoad must run before viewWillAppear, because
 * viewWillAppear starts the refresh through m_pages.
 */
#include "RechargeRecordVC.h"

#include "api/UserService.h"
#include "core/NSString_FormatNumber.h"
#include "core/NvAppSkinColor.h"
#include "core/NvJsonMapper.h"
#include "ui/CustomHeaderView.h"
#include "ui/NvTableView.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <type_traits>

namespace {

const QString kRecordCell = QStringLiteral("cell");

// addTime arrives in milliseconds; integer division truncates it to whole seconds before
// formatting, e.g. 12999 becomes 12.
QString recordTime(qint64 milliseconds)
{
    return FormatNumber::stringWithTimeInterval(milliseconds / 1000, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

template <class Record>
void appendRecords(std::vector<Record> &records, const QJsonArray &list)
{
    // Items that fromJson cannot map give nullopt and are skipped, so a vector can grow by fewer
    // records than the list holds; earlier records stay and new ones follow in list order.
    for (const QJsonValue item : list) {
        if (const std::optional<Record> record = NvJson::fromJson<Record>(item))
            records.push_back(*record);
    }
}

} // namespace

RechargeRecordViewModel RechargeRecordViewModel::initWithRechargeRecordListModel(const RechargeRecordListModel &model)
{
    // Starts empty, so the result holds only this answer's records.
    RechargeRecordViewModel viewModel;
    viewModel.addDataWithRechargeRecordListModel(model);
    return viewModel;
}

RechargeRecordViewModel RechargeRecordViewModel::initWithCashRecordListModel(const CashRecordListModel &model)
{
    RechargeRecordViewModel viewModel;
    viewModel.addDataWithCashRecordListModel(model);
    return viewModel;
}

void RechargeRecordViewModel::addDataWithRechargeRecordListModel(const RechargeRecordListModel &model)
{
    appendRecords(rechargeListArray, model.list);
}

void RechargeRecordViewModel::addDataWithCashRecordListModel(const CashRecordListModel &model)
{
    appendRecords(cashListArray, model.list);
}

// --- Paging -----------------------------------------------------------------------

RechargeRecordPages::RechargeRecordPages(TableView *table, NVRootViewController *screen, bool cashRecord)
    : NvPagedList(table, screen), m_cashRecord(cashRecord)
{
}

int RechargeRecordPages::count() const
{
    // Only the vector matching the mode is counted, so the other vector never affects the rows.
    return int(m_cashRecord ? m_model.cashListArray.size() : m_model.rechargeListArray.size());
}

RechargeRecordListCellModel RechargeRecordPages::cellModelAt(int row) const
{
    // row must lie in [0, count()); vector::at throws std::out_of_range otherwise.
    if (m_cashRecord)
        return RechargeRecordListCellModel(m_model.cashListArray.at(size_t(row)));
    return RechargeRecordListCellModel(m_model.rechargeListArray.at(size_t(row)));
}

template <class ListModel>
Facade::ModelCompletion<ListModel> RechargeRecordPages::answer(const Request &request)
{
    // The QPointer lets the completion notice that the pages object was destroyed before the
    // answer came; the answer is then dropped.
    QPointer<RechargeRecordPages> self(this);
    return [self, request](const std::optional<ListModel> &page, const NvAppError &error) {
        if (self)
            self->arrived(request, page, error);
    };
}

template <class ListModel>
void RechargeRecordPages::arrived(const Request &request, const std::optional<ListModel> &page, const NvAppError &error)
{
    // An answer the base list no longer accepts is ignored and leaves the model untouched.
    if (!accept(request))
        return;
    // errCode 1 is the only success here; any other code settles the request as failed, passing
    // whether the list still has no rows.
    if (error.errCode() != 1) {
        settleFailed(request, count() == 0);
        return;
    }
    // Chosen at compile time from the list type, so each instantiation calls only the view-model
    // methods that take its own list type.
    constexpr bool cash = std::is_same_v<ListModel, CashRecordListModel>;
    const int before = count();
    // Page 1 (or lower) replaces everything: the model is cleared first, so a successful answer
    // without a list leaves zero rows rather than stale ones.
    if (request.page <= 1) {
        m_model = RechargeRecordViewModel();
        if (page) {
            if constexpr (cash)
                m_model = RechargeRecordViewModel::initWithCashRecordListModel(*page);
            else
                m_model = RechargeRecordViewModel::initWithRechargeRecordListModel(*page);
        }
    } else if (page) {
        if constexpr (cash)
            m_model.addDataWithCashRecordListModel(*page);
        else
            m_model.addDataWithRechargeRecordListModel(*page);
    }
    // Example: 20 rows shown, page 3 arrives with no mappable records, so count stays 20 and empty
    // is true; the loaded page steps back to 2 and the next pull-up asks for page 3 again. A page
    // whose items all fail to map counts as empty too.
    const bool empty = request.page <= 1 ? count() == 0 : count() == before;
    settleSucceeded(request, empty);
    if (request.page > 1 && empty)
        setLoadedPage(request.page - 1);
}

RechargeRecordListCellModel::RechargeRecordListCellModel(const RechargeRecordModel &record)
    : money(QStringLiteral("+%1").arg(FormatNumber::stringFormatNumberWithFloat(record.money))),
      addTime(recordTime(record.addTime)), statusStr(record.statusStr)
{
}

RechargeRecordListCellModel::RechargeRecordListCellModel(const CashRecordModel &record)
    : money(QStringLiteral("-%1").arg(FormatNumber::stringFormatNumberWithFloat(record.money))),
      addTime(recordTime(record.addTime)), statusStr(record.statusStr)
{
}

// --- Cell -------------------------------------------------------------------------

RechargeRecordListTableViewCell::RechargeRecordListTableViewCell(QWidget *parent)
    : TableViewCell(Style::Default, kRecordCell, parent)
{
    // Each label built by the lambda is parented to contentView, so the cell owns it.
    setSelectionStyle(SelectionStyle::None);
    const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();
    auto label = [this](const char *name, int pixelSize, const QColor &colour) {
        auto *l = new QLabel(contentView());
        l->setObjectName(QLatin1String(name));
        QFont font = l->font();
        font.setPixelSize(pixelSize);
        l->setFont(font);
        // A style sheet: the cell's highlight would overwrite a palette colour.
        l->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
        return l;
    };
    m_statusLabel = label("statusLabel", 15, skin.labelImportantColor());
    m_useMoneyLabel = label("useMoneyLabel", 12, skin.labelAssistColor());
    m_addTimeLabel = label("addTimeLabel", 12, skin.labelAssistColor());
    m_addTimeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_moneyLabel = label("moneyLabel", 16, QColor(255, 149, 0)); // the system orange
    m_moneyLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A one-pixel separator drawn by the cell itself, painted through its Window palette colour
    // with auto-fill; the table's own separators are turned off in viewDidLoad.
    m_bottomLineView = new QWidget(contentView());
    m_bottomLineView->setAutoFillBackground(true);
    QPalette palette = m_bottomLineView->palette();
    palette.setColor(QPalette::Window, skin.separatorColor());
    m_bottomLineView->setPalette(palette);
}

void RechargeRecordListTableViewCell::dataWithRecordModel(const RechargeRecordListCellModel &model)
{
    // useMoneyLabel is not written here; only money, time and status come from the model.
    m_moneyLabel->setText(model.money);
    m_addTimeLabel->setText(model.addTime);
    m_statusLabel->setText(model.statusStr);
}

void RechargeRecordListTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    // Status fills the left half at full height. Money and time both end 15 px from the right
    // edge: with w = 320, money spans x 160 to 305 and time spans x 120 (40 px left of centre) to
    // 305.
    m_statusLabel->setGeometry(15, 0, w / 2 - 15, h);
    m_moneyLabel->setGeometry(w / 2, 10, w / 2 - 15, 24);
    m_addTimeLabel->setGeometry(w / 2 - 40, 36, w / 2 + 25, 18);
    m_useMoneyLabel->setGeometry(15, h - 20, w / 2 - 15, 16);
    // With the 65 px row from heightForRow, the separator sits at y 64 and useMoneyLabel at y 45.
    m_bottomLineView->setGeometry(0, h - 1, w, 1);
}

// --- Screen -----------------------------------------------------------------------

RechargeRecordVC::RechargeRecordVC(QObject *parent) : NVRootViewController(parent) {}

void RechargeRecordVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    m_tableView = new NvTableView(view());
    m_tableView->setObjectName(QStringLiteral("tableView"));
    // m_cashRecord must be set before the view loads: the empty text, the header titles and the
    // pages' mode are all read from it, and the pages take a copy of the flag here.
    m_tableView->setEmptyText(m_cashRecord ? QStringLiteral("暂无提现记录") : QStringLiteral("暂无充值记录"));
    m_tableView->setEmptyImg(QStringLiteral("empty_state_record"));
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    // cellForRow dequeues with the same identifier and static_casts the result, relying on this
    // factory being the one registered for it.
    m_tableView->registerCellFactory(kRecordCell, [] { return new RechargeRecordListTableViewCell; });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);

    m_pages = new RechargeRecordPages(m_tableView, this, m_cashRecord);
    // The base list calls requestData for every page it wants, including the first one on
    // startRefreshing.
    m_pages->setRequestHandler([this](const NvPagedList::Request &request) { requestData(request); });
}

void RechargeRecordVC::viewWillAppear(bool animated)
{
    NVRootViewController::viewWillAppear(animated);
    // The segment switch happens inside a container already on show; it shows
    // the page as the user left it (a page never loaded loads now).
    const ViewController *container = parentViewController();
    // The refresh is skipped only when the container was already on show and a request was made
    // before; the first appearance, or a fresh appearance of the container, reloads page 1.
    if (container && container->isAppeared() && m_requested)
        return;
    m_requested = true;
    m_pages->startRefreshing();
}

void RechargeRecordVC::requestData(const NvPagedList::Request &request)
{
    if (m_cashRecord) {
        // A completion is made per request, so the arrival can be checked against that request.
        UserService::cashRecordWithPageNumber(request.page, m_pages->answer<CashRecordListModel>(request));
        return;
    }
    UserService::rechargeRecordWithPageNumber(request.page, m_pages->answer<RechargeRecordListModel>(request));
}

int RechargeRecordVC::numberOfRowsInSection(TableView *, int)
{
    // The data source is set before m_pages exists, so a query in between yields zero rows.
    return m_pages ? m_pages->count() : 0;
}

TableViewCell *RechargeRecordVC::cellForRow(TableView *table, const IndexPath &indexPath)
{
    auto *cell = static_cast<RechargeRecordListTableViewCell *>(table->dequeueReusableCell(kRecordCell));
    cell->dataWithRecordModel(m_pages->cellModelAt(indexPath.row));
    return cell;
}

double RechargeRecordVC::heightForRow(TableView *, const IndexPath &)
{
    // Matches the offsets in layoutSubviews: money at y 10 to 34 and time at y 36 to 54.
    return 65;
}

QWidget *RechargeRecordVC::viewForHeaderInSection(TableView *table, int)
{
    // A new header widget is made on each call; its 25 px height equals heightForHeaderInSection.
    return new CustomHeaderView(QRect(0, 0, table->width(), 25),
                                m_cashRecord ? QStringLiteral("提现状态") : QStringLiteral("充值状态"),
                                QStringLiteral("交易金额/时间"));
}

double RechargeRecordVC::heightForHeaderInSection(TableView *, int)
{
    return 25;
}
