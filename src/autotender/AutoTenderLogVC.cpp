/*
 * Implements the bid-log screen in three layers: the card-style cell, a table that pages its rows
 * through NvPagedRows, and the screen that fetches pages. viewDidLoad creates the table and calls
 * start(this, this). The paged list's request handler then calls the screen's requestData. The
 * screen asks UserService for that page and answers back through pageArrived or pageFailed. The
 * table's data-source methods read only from the paged rows.
 */
#include "AutoTenderLogVC.h"

#include "AutoTenderLook.h"
#include "api/UserService.h"
#include "core/NvAppSkinColor.h"
#include "platform/Label.h"

#include <QLabel>
#include <QPointer>

namespace {

// The same id is used to register the cell factory and to dequeue cells; the static_cast in
// cellForRow depends on the two matching.
const QString kLogCellId = QStringLiteral("kAutoTenderLogListTableViewCellID");

// Builds a label on the card with a fixed pixel size, and sets its colour through the palette so
// the colour holds inside the table.
QLabel *label(QWidget *parent, const char *name, int pixelSize, const QColor &colour)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    QFont font = l->font();
    font.setPixelSize(pixelSize);
    l->setFont(font);
    AutoTenderLook::setTextColor(l, colour);
    return l;
}

void setColour(QLabel *l, const QColor &colour)
{
    AutoTenderLook::setTextColor(l, colour);
}

} // namespace

// --- The cell ------------------------------------------------------------------------

AutoTenderLogListTableViewCell::AutoTenderLogListTableViewCell(QWidget *parent)
    : TableViewCell(Style::Default, kLogCellId, parent)
{
    setBackgroundColor(NvAppSkinColor::sharedInstance().backgroundColor());
    setSelectionStyle(SelectionStyle::None);
    // The card is a white box placed 10 px below the cell's top. The background colour shows in
    // that gap, so cards look separated.
    m_card = new QWidget(contentView());
    m_card->setAutoFillBackground(true);
    AutoTenderLook::setFillColor(m_card, Qt::white);
    const QColor text = NvAppSkinColor::sharedInstance().titleFontColor();
    const QColor assist = NvAppSkinColor::sharedInstance().labelAssistColor();
    m_titleLabel = label(m_card, "titleLabel", 16, text);
    m_statusLabel = label(m_card, "statusLabel", 14, AutoTenderLook::darkGray());
    m_statusLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_amountCaption = label(m_card, "amountCaption", 13, assist);
    m_amountCaption->setText(QStringLiteral("投标金额(元)"));
    m_amountLabel = label(m_card, "amountLabel", 22, AutoTenderLook::darkGray());
    m_timeCaption = label(m_card, "timeCaption", 13, assist);
    m_timeCaption->setText(QStringLiteral("投标时间"));
    m_timeLabel = label(m_card, "timeLabel", 13, assist);
}

void AutoTenderLogListTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    // With kHeight 147 the card is 137 px tall. The lowest label ends at 104 + 20 = 124, leaving
    // 13 px of card below it.
    m_card->setGeometry(0, 10, w, kHeight - 10);
    Label::shareLine(m_titleLabel, m_statusLabel, QRect(15, 12, w - 30, 24));
    m_amountCaption->setGeometry(15, 46, w - 30, 18);
    m_amountLabel->setGeometry(15, 66, w - 30, 30);
    m_timeCaption->setGeometry(15, 104, 70, 20);
    m_timeLabel->setGeometry(85, 104, w - 100, 20);
}

void AutoTenderLogListTableViewCell::updateWithViewModel(const AutoTenderLogListCellViewModel &viewModel)
{
    m_titleLabel->setText(viewModel.titleName());
    m_statusLabel->setText(viewModel.tenderStatus());
    m_amountLabel->setText(viewModel.tenderAmount());
    m_timeLabel->setText(viewModel.tenderTime());
    // Cells are reused, so both labels are recoloured on every update; otherwise a failed row
    // could keep an earlier row's orange.
    const QColor colour = viewModel.succeeded() ? AutoTenderLook::orange() : AutoTenderLook::darkGray();
    setColour(m_amountLabel, colour);
    setColour(m_statusLabel, colour);
    layoutSubviews();
}

// --- The table -----------------------------------------------------------------------

AutoTenderLogListTableView::AutoTenderLogListTableView(QWidget *parent) : NvTableView(Style::Plain, parent)
{
    setObjectName(QStringLiteral("autoTenderLogTableView"));
    setSeparatorStyle(SeparatorStyle::None);
    // The factory makes new cells when dequeueReusableCell(kLogCellId) has none to reuse.
    registerCellFactory(kLogCellId, [] { return new AutoTenderLogListTableViewCell; });
    // Last: the table asks for rows as soon as it has a data source.
    setDataSource(this);
    setDelegate(this);
}

void AutoTenderLogListTableView::start(AutoTenderLogListTableViewDelegate *recordDelegate, NVRootViewController *screen)
{
    // The delegate is replaced on every call, but the paged list is created only once, so a second
    // start does not restart loading.
    m_recordDelegate = recordDelegate;
    if (m_pages)
        return;
    m_pages = new NvPagedRows<AutoTenderLogListCellViewModel>(this, screen);
    // With no delegate, the request fails at once, so the paged list is not left waiting for an
    // answer that will never come.
    m_pages->setRequestHandler([this](const NvPagedList::Request &request) {
        if (m_recordDelegate)
            m_recordDelegate->requestData(request);
        else
            m_pages->pageFailed(request);
    });
    // Asks for the first page right away; the answer arrives later through pageArrived or
    // pageFailed.
    m_pages->startRefreshing();
}

void AutoTenderLogListTableView::pageArrived(const NvPagedList::Request &request, std::vector<AutoTenderLogListCellViewModel> rows)
{
    // Before start there is no paged list, and an answer that arrives then is dropped.
    if (m_pages)
        m_pages->pageArrived(request, std::move(rows));
}

void AutoTenderLogListTableView::pageFailed(const NvPagedList::Request &request)
{
    if (m_pages)
        m_pages->pageFailed(request);
}

int AutoTenderLogListTableView::numberOfRowsInSection(TableView *, int)
{
    // The table shows zero rows until start has created the paged list.
    return m_pages ? m_pages->count() : 0;
}

TableViewCell *AutoTenderLogListTableView::cellForRow(TableView *, const IndexPath &indexPath)
{
    auto *cell = static_cast<AutoTenderLogListTableViewCell *>(dequeueReusableCell(kLogCellId));
    // An index outside the current rows leaves the dequeued cell unfilled instead of reading past
    // the end.
    if (m_pages && indexPath.row >= 0 && indexPath.row < m_pages->count())
        cell->updateWithViewModel(m_pages->rows().at(size_t(indexPath.row)));
    return cell;
}

double AutoTenderLogListTableView::heightForRow(TableView *, const IndexPath &)
{
    // The height is fixed and must match the card geometry in layoutSubviews.
    return AutoTenderLogListTableViewCell::kHeight;
}

// --- The screen ----------------------------------------------------------------------

AutoTenderLogVC::AutoTenderLogVC(QObject *parent) : NVRootViewController(parent) {}

void AutoTenderLogVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    setTitle(QStringLiteral("自动投标记录"));
    m_tableView = new AutoTenderLogListTableView(view());
    m_tableView->setBackgroundColor(NvAppSkinColor::sharedInstance().backgroundColor());
    m_tableView->setGeometry(view()->rect());
    m_tableView->setEmptyText(QStringLiteral("暂无投资记录"));
    m_tableView->setEmptyImg(QStringLiteral("empty_state_record"));
    // The screen serves both as the page fetcher and as the screen that shows a network problem.
    m_tableView->start(this, this);
    m_tableView->show();
}

void AutoTenderLogVC::viewDidLayoutSubviews()
{
    NVRootViewController::viewDidLayoutSubviews();
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

void AutoTenderLogVC::requestData(const NvPagedList::Request &request)
{
    // The callback can arrive after the screen is gone; QPointer then becomes null and the answer
    // is ignored.
    QPointer<AutoTenderLogVC> self(this);
    UserService::getAutoTenderLogListWithPageNumber(request.page, [self, request](const std::optional<AutoTenderLogListModel> &page,
                                                                                 const NvAppError &error) {
        if (!self || !self->m_tableView)
            return;
        // Error code 1 means success here. Any other code fails the page, and the paged list
        // decides what to show.
        if (error.errCode() != 1) {
            self->m_tableView->pageFailed(request);
            return;
        }
        // The server answered: a list that is missing or unusable is no bids,
        // not a network problem.
        std::vector<AutoTenderLogListCellViewModel> rows;
        if (page) {
            rows.reserve(size_t(page->list.size()));
            for (const QJsonValue &entry : page->list)
                rows.push_back(AutoTenderLogListCellViewModel::fromJson(entry.toObject()));
        }
        // An empty vector still counts as an arrived page, so a server with no bids shows the
        // empty state, not an error.
        self->m_tableView->pageArrived(request, std::move(rows));
    });
}
