/*
 * Implements the read-only settings screen: a two-label cell, a grouped table with a "修改参数" footer
 * button, and the screen. viewDidLoad shows placeholder rows. Each viewWillAppear then fetches the
 * settings, and only the newest answer is applied. A failed load goes to the root controller's
 * failure handling. The edit button checks the balance before the delegate, which is the screen,
 * opens the settings form.
 */
#include "AutoTenderParamsSettingDetailVC.h"

#include "AutoTenderLook.h"
#include "api/UserService.h"
#include "core/NvAppSkinColor.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "routing/MyAccountPageJumpMethod.h"

#include <QLabel>

namespace {
// The same id is used for registration and dequeue; the static_cast in cellForRow depends on the
// two matching.
const QString kDetailCellId = QStringLiteral("kAutoTenderParamsDettailTableViewCellID");
}

AutoTenderParamsDetailTableViewCell::AutoTenderParamsDetailTableViewCell(QWidget *parent)
    : TableViewCell(Style::Default, kDetailCellId, parent)
{
    m_titleLabel = new QLabel(contentView());
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_detailLabel = new QLabel(contentView());
    m_detailLabel->setObjectName(QStringLiteral("detailLabel"));
    m_detailLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The detail font starts as a copy of the title font, so both labels share a family and differ
    // only in size.
    QFont font = m_titleLabel->font();
    font.setPixelSize(15);
    m_titleLabel->setFont(font);
    font.setPixelSize(14);
    m_detailLabel->setFont(font);
    AutoTenderLook::setTextColor(m_detailLabel, AutoTenderLook::darkGray());
    setSelectionStyle(SelectionStyle::None);
}

void AutoTenderParamsDetailTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    // The title gets a fixed 80 px. The detail runs from x = 95 to 15 px short of the right edge
    // (95 + w - 110 = w - 15).
    m_titleLabel->setGeometry(15, 0, 80, h);
    m_detailLabel->setGeometry(95, 0, w - 110, h);
}

AutoTenderParamsDetailTableView::AutoTenderParamsDetailTableView(QWidget *parent) : NvTableView(Style::Grouped, parent)
{
    setObjectName(QStringLiteral("paramsDetailTableView"));
    registerCellFactory(kDetailCellId, [] { return new AutoTenderParamsDetailTableViewCell; });
    // The footer width is fixed once here, from the main window width at construction time.
    const int width = AutoTenderLook::screenWidth(this);
    auto *footer = new QWidget;
    footer->resize(width, 100);
    m_editButton = new Button(QStringLiteral("修改参数"), footer);
    m_editButton->setObjectName(QStringLiteral("editButton"));
    // Inset 18 px on each side, so the button is width - 36 wide.
    m_editButton->setGeometry(18, 20, width - 36, 40);
    m_editButton->setBackgroundColor(NvAppSkinColor::sharedInstance().auxiliaryColor());
    m_editButton->setTitleColor(Qt::white);
    m_editButton->setCornerRadius(10);
    connect(m_editButton, &Button::touchUpInside, this, &AutoTenderParamsDetailTableView::editAction);
    setTableFooterView(footer);
    // Last: the table asks for rows as soon as it has a data source.
    setDataSource(this);
    setDelegate(this);
}

void AutoTenderParamsDetailTableView::loadDataWithViewModel(const AutoTenderParamsDetailTableViewViewModel &viewModel)
{
    // Copies the view model, so the caller may pass a temporary; reloadData then asks for the rows
    // again.
    m_viewModel = viewModel;
    reloadData();
}

int AutoTenderParamsDetailTableView::numberOfRowsInSection(TableView *, int)
{
    // dataArray always has four rows, so this is always 4.
    return int(m_viewModel.dataArray().size());
}

TableViewCell *AutoTenderParamsDetailTableView::cellForRow(TableView *, const IndexPath &indexPath)
{
    auto *cell = static_cast<AutoTenderParamsDetailTableViewCell *>(dequeueReusableCell(kDetailCellId));
    // QList::value gives a default Row with empty texts for an index out of range.
    const auto row = m_viewModel.dataArray().value(indexPath.row);
    cell->titleLabel()->setText(row.title);
    cell->detailLabel()->setText(row.detail);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    return cell;
}

double AutoTenderParamsDetailTableView::heightForRow(TableView *, const IndexPath &)
{
    return 44;
}

double AutoTenderParamsDetailTableView::heightForHeaderInSection(TableView *, int)
{
    return 10;
}

double AutoTenderParamsDetailTableView::heightForFooterInSection(TableView *, int)
{
    return 0.01;
}

void AutoTenderParamsDetailTableView::editAction()
{
    // With no delegate the button does nothing at all, not even the balance message.
    if (!m_paramsDetailDelegate)
        return;
    // For example, a balance of 50 against a minimum of 100 shows "可用余额小于100元" and does not open
    // the form.
    if (!m_viewModel.mayEdit()) {
        Hud::showError(m_viewModel.lowBalanceMessage());
        return;
    }
    m_paramsDetailDelegate->sureToEditAutoTenderParams();
}

AutoTenderParamsSettingDetailVC::AutoTenderParamsSettingDetailVC(QObject *parent) : NVRootViewController(parent) {}

void AutoTenderParamsSettingDetailVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    // Registering as the root delegate lets the root controller's retry call requestNow, which
    // fetches again.
    setNvRootViewControllerDelegate(this);
    view()->setAutoFillBackground(true);
    AutoTenderLook::setFillColor(view(), NvAppSkinColor::sharedInstance().backgroundColor());
    m_tableView = new AutoTenderParamsDetailTableView(view());
    m_tableView->setBackgroundColor(NvAppSkinColor::sharedInstance().backgroundColor());
    m_tableView->setGeometry(view()->rect());
    m_tableView->setParamsDetailDelegate(this);
    // Placeholder rows are shown until the first answer arrives.
    m_tableView->loadDataWithViewModel(AutoTenderParamsDetailTableViewViewModel());
    m_tableView->show();
}

void AutoTenderParamsSettingDetailVC::viewDidLayoutSubviews()
{
    NVRootViewController::viewDidLayoutSubviews();
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

void AutoTenderParamsSettingDetailVC::viewWillAppear(bool animated)
{
    NVRootViewController::viewWillAppear(animated);
    // Fetching on every appearance keeps the rows current with any change made while another
    // screen was on top.
    getDataFromServer();
}

void AutoTenderParamsSettingDetailVC::getDataFromServer()
{
    const ContentLoad load = beginContentLoad();
    // ifNewest wraps the callback so it runs only for the newest load; answers to earlier loads
    // are dropped.
    UserService::getAutoTenderDetailWithResult(load.ifNewest([this](const std::optional<AutoTenderDetail> &settings, const NvAppError &error) {
        if (!m_tableView)
            return;
        // A failed call and a missing body are treated the same way, and the rows shown before
        // stay in place.
        if (error.errCode() != 1 || !settings) {
            // Empty rows would read as settings that say nothing.
            contentLoadFailed();
            return;
        }
        // The load is marked done before the rows are replaced.
        contentLoaded();
        m_tableView->loadDataWithViewModel(AutoTenderParamsDetailTableViewViewModel(*settings));
    }));
}

void AutoTenderParamsSettingDetailVC::sureToEditAutoTenderParams()
{
    MyAccountPageJumpMethod::jumpToAutoTenderParamsSettingFromVC(this, true);
}
