/*
 * Builds the auto-tender home: a grouped table of up to three sections driven by the view model,
 * and the screen that loads its data and acts on its rows and switch. The screen owns the view
 * model and passes its address to the table, which keeps only that pointer and rebuilds its rows
 * from it on each reload. On every appearance the screen fetches the account, then the settings,
 * reloading the table after each. Switch changes pass the table's balance check before reaching
 * switchAutoTenderIsOn, and row taps reach autoTenderHomepageDidSelectRowWithIndex. Authorisation
 * runs through EscrowAuthorization, whose alert buttons and payment result come back to this
 * screen.
 */
#include "AutoTenderHomepageVC.h"

#include "AutoTenderLook.h"
#include "api/UserService.h"
#include "core/NvAppService.h"
#include "core/NvAppSkinColor.h"
#include "platform/Hud.h"
#include "platform/Label.h"
#include "platform/MainQueue.h"
#include "platform/NavigationController.h"
#include "platform/Switch.h"
#include "platform/TextField.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "routing/ProductPageJumpMethod.h"
#include "ui/EscrowAuthorization.h"

#include <QLabel>

namespace {
// One reuse identifier serves every row, so each dequeued cell is an
// AutoTenderStatusTableViewCell.
const QString kCellId = QStringLiteral("kAutoTenderStatusTableViewCellID");
}

// --- The cell ------------------------------------------------------------------------

AutoTenderStatusTableViewCell::AutoTenderStatusTableViewCell(QWidget *parent)
    : TableViewCell(Style::Default, kCellId, parent)
{
    m_titleLabel = new QLabel(contentView());
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    QFont font = m_titleLabel->font();
    font.setPixelSize(15);
    m_titleLabel->setFont(font);
    // Every cell gets a switch; cellForRow shows it only on the status row.
    m_statusSwitch = new Switch(contentView());
    m_statusSwitch->setObjectName(QStringLiteral("statusSwitch"));
    m_statusSwitch->setOnTintColor(AutoTenderLook::orange());
    m_statusSwitch->setOn(false);
    setSelectionStyle(SelectionStyle::None);
}

void AutoTenderStatusTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    // The title leaves 90 px on the right for the switch and its margin.
    m_titleLabel->setGeometry(15, 0, w - 90, h);
    // The switch is 51 by 31 px, 15 px from the right edge and centred vertically; for a 44 px row
    // its top is at (44 - 31) / 2 = 6.
    m_statusSwitch->setGeometry(w - 51 - 15, (h - 31) / 2, 51, 31);
}

// --- The table -----------------------------------------------------------------------

AutoTenderHomepageTableView::AutoTenderHomepageTableView(QWidget *parent) : NvTableView(Style::Grouped, parent)
{
    setObjectName(QStringLiteral("autoTenderTableView"));
    registerCellFactory(kCellId, [] { return new AutoTenderStatusTableViewCell; });
    const int width = AutoTenderLook::screenWidth(this);
    auto *footer = new QWidget;
    // The footer is a fixed 130 px high, and the notes are wrapped inside it with an 18 px margin
    // on each side.
    footer->resize(width, 130);
    m_tipLabel = new Label::WrappingLabel(footer);
    m_tipLabel->setObjectName(QStringLiteral("tipLabelS"));
    m_tipLabel->setGeometry(18, 0, width - 36, 130);
    m_tipLabel->setWordWrap(true);
    QFont font = m_tipLabel->font();
    font.setPixelSize(13);
    m_tipLabel->setFont(font);
    AutoTenderLook::setTextColor(m_tipLabel, AutoTenderLook::lightGray());
    // Before any view model, the notes show "--" in place of the minimum amount.
    m_tipLabel->setText(AutoTenderHomepageTableViewViewModel::notesText(std::nullopt));
    setTableFooterView(footer);
    // Last: the table asks for rows as soon as it has a data source.
    setDataSource(this);
    setDelegate(this);
}

void AutoTenderHomepageTableView::loadDataWithViewModel(const AutoTenderHomepageTableViewViewModel *viewModel)
{
    m_viewModel = viewModel;
    // A null view model leaves the previous notes text in place.
    if (m_viewModel)
        m_tipLabel->setText(AutoTenderHomepageTableViewViewModel::notesText(m_viewModel->minUseMoney));
    reloadData();
}

AutoTenderStatusTableViewCell *AutoTenderHomepageTableView::statusCell() const
{
    return qobject_cast<AutoTenderStatusTableViewCell *>(cellForRowAt(IndexPath(1, 0)));
}

int AutoTenderHomepageTableView::numberOfSections(TableView *)
{
    // Without a view model the table has no sections, so no cell is requested.
    return m_viewModel ? int(m_viewModel->dataArray().size()) : 0;
}

int AutoTenderHomepageTableView::numberOfRowsInSection(TableView *, int section)
{
    const QList<QStringList> sections = m_viewModel ? m_viewModel->dataArray() : QList<QStringList>();
    // A section outside the current list yields zero rows rather than an out-of-range read.
    return section >= 0 && section < sections.size() ? int(sections.at(section).size()) : 0;
}

TableViewCell *AutoTenderHomepageTableView::cellForRow(TableView *, const IndexPath &indexPath)
{
    // The cast relies on kCellId being the only registered identifier.
    auto *cell = static_cast<AutoTenderStatusTableViewCell *>(dequeueReusableCell(kCellId));
    const QList<QStringList> sections = m_viewModel->dataArray();
    const QString title = sections.value(indexPath.section).value(indexPath.row);
    Switch *statusSwitch = cell->statusSwitch();
    // Reused cells keep their earlier connections. Without this, one flip could call
    // switchAutoTender once per time the cell was configured as the status row.
    statusSwitch->disconnect(this);
    const bool isStatusRow = indexPath.section == 1 && indexPath.row == 0;
    statusSwitch->setVisible(isStatusRow);
    if (isStatusRow) {
        // The switch is reset to the model's state on every reload, which undoes any position left
        // from a refused or abandoned change.
        statusSwitch->setOn(m_viewModel && m_viewModel->isOn());
        connect(statusSwitch, &Switch::valueChanged, this, [this, statusSwitch](bool on) { switchAutoTender(statusSwitch, on); });
    }
    if (indexPath.section == 0 && indexPath.row == 0) {
        // The balance row shows HTML, and rich text is switched off for the others because the
        // same cell may come back for another row.
        Label::useRichText(cell->titleLabel());
        cell->titleLabel()->setText(m_viewModel->balanceTitleHtml());
    } else {
        Label::useRichText(cell->titleLabel(), false);
        cell->titleLabel()->setText(title);
    }
    // The arrow appears only on the detail and log rows, the same two rows that
    // autoTenderHomepageDidSelectRowWithIndex acts on.
    const bool disclosure = (indexPath.section == 1 && indexPath.row == 1) || (indexPath.section == 2 && indexPath.row == 0);
    cell->setAccessoryType(disclosure ? TableViewCell::AccessoryType::DisclosureIndicator : TableViewCell::AccessoryType::None);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    return cell;
}

void AutoTenderHomepageTableView::didSelectRow(TableView *, const IndexPath &indexPath)
{
    if (m_autoDelegate)
        m_autoDelegate->autoTenderHomepageDidSelectRowWithIndex(indexPath);
}

double AutoTenderHomepageTableView::heightForHeaderInSection(TableView *, int)
{
    return 10;
}

double AutoTenderHomepageTableView::heightForFooterInSection(TableView *, int)
{
    return 0.01;
}

void AutoTenderHomepageTableView::switchAutoTender(Switch *statusSwitch, bool on)
{
    if (!m_autoDelegate || !m_viewModel)
        return;
    // Switching on from "0" needs the minimum balance; the screen is not told.
    if (m_viewModel->autoTenderSwitch == QStringLiteral("0") && m_viewModel->userMoney < double(m_viewModel->minUseMoney)) {
        Hud::showError(m_viewModel->lowBalanceMessage());
        // Without this reset, the switch would stay visually on after the refusal.
        statusSwitch->setOn(false);
        return;
    }
    m_autoDelegate->switchAutoTenderIsOn(on);
}

// --- The screen ----------------------------------------------------------------------

AutoTenderHomepageVC::AutoTenderHomepageVC(QObject *parent) : NVRootViewController(parent) {}

void AutoTenderHomepageVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    setNvRootViewControllerDelegate(this);
    setTitle(QStringLiteral("自动投标"));
    view()->setAutoFillBackground(true);
    AutoTenderLook::setFillColor(view(), NvAppSkinColor::sharedInstance().backgroundColor());
    m_tableView = new AutoTenderHomepageTableView(view());
    m_tableView->setBackgroundColor(NvAppSkinColor::sharedInstance().backgroundColor());
    m_tableView->setGeometry(view()->rect());
    m_tableView->setAutoDelegate(this);
    // Loaded before any answer, so the table shows the balance row with "--" and the status row
    // with its switch off.
    m_tableView->loadDataWithViewModel(&m_viewModel);
    m_tableView->show();
}

void AutoTenderHomepageVC::viewDidLayoutSubviews()
{
    NVRootViewController::viewDidLayoutSubviews();
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

void AutoTenderHomepageVC::viewWillAppear(bool animated)
{
    NVRootViewController::viewWillAppear(animated);
    // The depository decides on the signed pages; the screen lets the user through.
    m_authorizated = 1;
    // Runs on every appearance, so returning from the form, the status page or an authorisation
    // refreshes the state.
    requestData();
}

void AutoTenderHomepageVC::requestData()
{
    // Before the first settings the switch would show a state nobody knows.
    const ContentLoad load = beginContentLoad();
    // An error code other than 1, or a missing model, counts as failure and stops the chain.
    UserService::getUserInfoCallBack(load.ifNewest([this, load](const std::optional<AccountModel> &account, const NvAppError &error) {
        if (error.errCode() != 1 || !account)
            return contentLoadFailed();
        m_viewModel.takeAccount(*account);
        // The balance appears as soon as the account arrives; the settings are requested only
        // after that succeeds.
        m_tableView->loadDataWithViewModel(&m_viewModel);
        UserService::getAutoTenderDetailWithResult(load.ifNewest([this](const std::optional<AutoTenderDetail> &settings, const NvAppError &error) {
            if (error.errCode() != 1 || !settings)
                return contentLoadFailed();
            // Content counts as loaded only after both answers have arrived.
            contentLoaded();
            m_viewModel.takeSettings(*settings);
            m_tableView->loadDataWithViewModel(&m_viewModel);
        }));
    }));
}

void AutoTenderHomepageVC::switchAutoTenderIsOn(bool on)
{
    using Outcome = AutoTenderHomepageTableViewViewModel::SwitchOutcome;
    switch (m_viewModel.switchChanged(on, m_authorizated)) {
    case Outcome::RefusedLowBalance:
        Hud::showError(m_viewModel.lowBalanceMessage());
        break;
    case Outcome::NeedsAuthorization:
        needAuthorizated();
        break;
    case Outcome::OpenForm:
        MyAccountPageJumpMethod::jumpToAutoTenderParamsSettingFromVC(this, false);
        break;
    // The status page gets the enable value that reverses the current state.
    case Outcome::OpenStatusPage: {
        const QString url = NvAppService::sharedInstance().urlForWebView(
            QStringLiteral("app/invest/autoStatus.html"), {{QStringLiteral("enable"), m_viewModel.statusPageEnable()}});
        ProductPageJumpMethod::jumpToPayWebviewVC(this, url, QStringLiteral("自动投标"));
        break;
    }
    }
}

void AutoTenderHomepageVC::autoTenderHomepageDidSelectRowWithIndex(const IndexPath &indexPath)
{
    const bool detail = indexPath.section == 1 && indexPath.row == 1;
    const bool log = indexPath.section == 2 && indexPath.row == 0;
    // Taps on the balance and status rows do nothing.
    if (!detail && !log)
        return;
    if (m_authorizated == 0) {
        needAuthorizated();
        return;
    }
    if (detail)
        MyAccountPageJumpMethod::jumpToAutoTenderParamsSettingDetailFromVC(this);
    else
        MyAccountPageJumpMethod::jumpToAutoTenderLogListFromVC(this);
}

void AutoTenderHomepageVC::needAuthorizated()
{
    EscrowAuthorization::prompt(this);
}

void AutoTenderHomepageVC::normalAlertViewCancelClicked(NormalAlertView *)
{
    // Cancelling an alert also leaves this screen.
    NormalAlertView::dismiss(true);
    if (navigationController())
        navigationController()->pop(true);
}

void AutoTenderHomepageVC::normalAlertViewOkClicked(NormalAlertView *alert)
{
    // Checked before the dismissal, while the alert passed in is still the one that was shown.
    const bool authorise = EscrowAuthorization::isPrompt(alert);
    NormalAlertView::dismiss(true);
    // Closes any open keyboard before the authorisation flow starts.
    TextField::resignAllIn(view());
    if (authorise)
        EscrowAuthorization::authorize(this, this);
}

void AutoTenderHomepageVC::paysResult(const QVariantMap &result, qint32 remark)
{
    EscrowAuthorization::handleResult(this, result, remark,
                                      {0, QString(),
                                       [this] {
                                           // On success, the screen marks itself authorised and
                                           // reloads, so the switch and rows reflect the new
                                           // state.
                                           m_authorizated = 1;
                                           requestData();
                                       },
                                       EscrowAuthorization::ResultHandling::Failure::Alert, this});
}
