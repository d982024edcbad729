/*
 * Loads the investor's balance and saved auto-tender settings and drives a four-section form that
 * turns the investor's choices into a save request. The screen (AutoTenderParamsSettingVC) asks
 * for the account first, then for the settings, and passes both to the table as one view model.
 * The table fills each input cell from that model once. Every later report from a cell overwrites
 * its part of the request model and re-runs checkParams, which enables the save button only while
 * AutoTenderSettingRules::isComplete accepts the request. Pressing save marks the request enabled
 * and hands it back to the screen, which checks it again with saveCheck. In edit mode the screen
 * posts the request and pops; otherwise it opens a web page built from the same parameters.
 */
#include "AutoTenderParamsSettingVC.h"

#include "AutoTenderLook.h"
#include "api/UserService.h"
#include "core/NSString_FormatNumber.h"
#include "core/NvAppService.h"
#include "core/NvAppSkinColor.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "routing/ProductPageJumpMethod.h"

#include <QLabel>
#include <QPointer>

namespace {

// Reuse identifiers for the four sections; they are the same strings the cell classes pass to
// their base constructor.
const QString kAmountId = QStringLiteral("kAutoTenderSettingFirstStyleCellID");
const QString kTermId = QStringLiteral("kAutoTenderSetiingSecondStyleCellID");
const QString kRateId = QStringLiteral("kAutoTenderSettingThirdStyleCellID");
const QString kRepaymentId = QStringLiteral("kAutoTenderSettingFourthStyleCellID");

} // namespace

// --- The table -----------------------------------------------------------------------

AutoTenderSettingTableView::AutoTenderSettingTableView(QWidget *parent) : NvTableView(Style::Grouped, parent)
{
    setObjectName(QStringLiteral("autoTenderSettingTableView"));
    // Factories are registered before setDataSource, because the table may dequeue cells as soon
    // as it has a data source.
    registerCellFactory(kAmountId, [] { return new AutoTenderSettingFirstStyleCell; });
    registerCellFactory(kTermId, [] { return new AutoTenderSetiingSecondStyleCell; });
    registerCellFactory(kRateId, [] { return new AutoTenderSettingThirdStyleCell; });
    registerCellFactory(kRepaymentId, [] { return new AutoTenderSettingFourthStyleCell; });

    // The header and footer are laid out once, at the width measured here; the label and button
    // inset of 16 matches the cells' side margin.
    const int width = AutoTenderLook::screenWidth(this);
    auto *header = new QWidget;
    header->setAutoFillBackground(true);
    AutoTenderLook::setFillColor(header, Qt::white);
    header->resize(width, 50);
    m_titleLabel = new QLabel(header);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setGeometry(16, 0, width - 16, 50);
    QFont font = m_titleLabel->font();
    font.setPixelSize(15);
    m_titleLabel->setFont(font);
    AutoTenderLook::setTextColor(m_titleLabel, AutoTenderLook::darkGray());
    Label::useRichText(m_titleLabel);
    // Placeholder shown until a view model arrives; showUserAmount replaces it with the formatted
    // balance.
    m_titleLabel->setText(QStringLiteral("您的可用余额: --元"));
    setTableHeaderView(header);

    auto *footer = new QWidget;
    footer->resize(width, 120);
    m_editButton = new Button(QStringLiteral("保存设置"), footer);
    m_editButton->setObjectName(QStringLiteral("editButton"));
    m_editButton->setGeometry(16, 40, width - 32, 44);
    m_editButton->setTitleColor(Qt::white);
    QFont buttonFont = m_editButton->font();
    buttonFont.setPixelSize(15);
    m_editButton->setFont(buttonFont);
    m_editButton->setCornerRadius(5);
    connect(m_editButton, &Button::touchUpInside, this, &AutoTenderSettingTableView::editAutoTenderParamsButton);
    setTableFooterView(footer);
    // Colours and enables the button for the request model's starting state. The button must exist
    // before setDataSource, since any cell report calls checkParams, which dereferences
    // m_editButton.
    checkParams();
    // Last: the table asks for rows as soon as it has a data source.
    setDataSource(this);
    setDelegate(this);
}

AutoTenderSettingFirstStyleCell *AutoTenderSettingTableView::amountCell() const
{
    // Section index equals cell kind, each section holding one row. qobject_cast yields nullptr
    // when the row has no live cell.
    return qobject_cast<AutoTenderSettingFirstStyleCell *>(cellForRowAt(IndexPath(0, 0)));
}

AutoTenderSetiingSecondStyleCell *AutoTenderSettingTableView::termCell() const
{
    return qobject_cast<AutoTenderSetiingSecondStyleCell *>(cellForRowAt(IndexPath(1, 0)));
}

AutoTenderSettingThirdStyleCell *AutoTenderSettingTableView::rateCell() const
{
    return qobject_cast<AutoTenderSettingThirdStyleCell *>(cellForRowAt(IndexPath(2, 0)));
}

AutoTenderSettingFourthStyleCell *AutoTenderSettingTableView::repaymentCell() const
{
    return qobject_cast<AutoTenderSettingFourthStyleCell *>(cellForRowAt(IndexPath(3, 0)));
}

void AutoTenderSettingTableView::loadViewModel(const AutoTenderSettingTableViewViewModel &viewModel)
{
    // reloadData makes cellForRow run again, and only sections not yet filled take values from
    // this model. A second load therefore refreshes the balance but leaves cells that were already
    // filled as the investor left them.
    m_viewModel = viewModel;
    showUserAmount();
    reloadData();
}

void AutoTenderSettingTableView::showUserAmount()
{
    // Without a view model the "--" placeholder stays.
    if (m_viewModel)
        m_titleLabel->setText(AutoTenderLook::balanceHtml(m_viewModel->userMoneyStr, true));
}

int AutoTenderSettingTableView::numberOfSections(TableView *)
{
    // One section per input cell, in the order amount, term, rate, repayment.
    return 4;
}

int AutoTenderSettingTableView::numberOfRowsInSection(TableView *, int)
{
    return 1;
}

TableViewCell *AutoTenderSettingTableView::cellForRow(TableView *, const IndexPath &indexPath)
{
    static const QString ids[4] = {kAmountId, kTermId, kRateId, kRepaymentId};
    // Out-of-range sections are clamped, so section 5 gets the repayment cell and -1 gets the
    // amount cell.
    const int section = qBound(0, indexPath.section, 3);
    // The static_cast relies on every factory registered above producing an AutoTenderSettingCell
    // subclass.
    auto *cell = static_cast<AutoTenderSettingCell *>(dequeueReusableCell(ids[section]));
    // The delegate is set on every dequeue, so a reused cell always reports to this table.
    switch (section) {
    case 0: static_cast<AutoTenderSettingFirstStyleCell *>(cell)->setDelegate(this); break;
    case 1: static_cast<AutoTenderSetiingSecondStyleCell *>(cell)->setDelegate(this); break;
    case 2: static_cast<AutoTenderSettingThirdStyleCell *>(cell)->setDelegate(this); break;
    default: static_cast<AutoTenderSettingFourthStyleCell *>(cell)->setDelegate(this); break;
    }
    // A cell configured before the view model exists receives nullptr and stays unfilled, so the
    // first configuration after loadViewModel still fills it. Once filled, a cell is never
    // refilled.
    if (!m_filled[section]) {
        cell->updateDataModel(m_viewModel ? &*m_viewModel : nullptr);
        m_filled[section] = m_viewModel.has_value();
    }
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    return cell;
}

double AutoTenderSettingTableView::heightForRow(TableView *, const IndexPath &indexPath)
{
    // Heights leave 10 below each cell's lowest control. The amount range fields end at 122 + 30 =
    // 152, giving 162. The term buttons end at 84 + 32 = 116, giving 126.
    switch (indexPath.section) {
    case 0: return AutoTenderLook::screenWidth(this) == 320 ? 208 : 162;
    case 1:
    case 2: return 126;
    default: return 82;
    }
}

double AutoTenderSettingTableView::heightForHeaderInSection(TableView *, int)
{
    // The 10-pixel section header is the gap between cells.
    return 10;
}

double AutoTenderSettingTableView::heightForFooterInSection(TableView *, int)
{
    return 0.01;
}

void AutoTenderSettingTableView::autotenderMoneyWithTenderType(qint64 tenderType, qint64 money, qint64 min, qint64 max)
{
    // Every amount report replaces all four fields. A mode change reports money, min and max as 0,
    // which wipes earlier amounts. Choosing fixed mode and typing 500 gives tenderStyle "2", money
    // "500", min "0", max "0".
    m_requestModel.tenderStyle = QString::number(tenderType);
    m_requestModel.money = QString::number(money);
    m_requestModel.min = QString::number(min);
    m_requestModel.max = QString::number(max);
    checkParams();
}

void AutoTenderSettingTableView::timeSelectWithTimelimitDown(qint64 timelimitDown, qint64 timelimitUp)
{
    // The term cell sends -1, -1 while neither term option applies and 0, 0 for no limit. Both are
    // stored as text, and the rules decide what counts as complete.
    m_requestModel.timelimitDown = QString::number(timelimitDown);
    m_requestModel.timelimitUp = QString::number(timelimitUp);
    checkParams();
}

void AutoTenderSettingTableView::AutoTenderAprSettingWithApr(double apr)
{
    // Kept to two decimals, so 8.5 becomes "8.50" and the rate cell's -1 becomes "-1.00".
    m_requestModel.aprDown = QString::number(apr, 'f', 2);
    checkParams();
}

void AutoTenderSettingTableView::autoTenderRepayMethod(const std::optional<QString> &style)
{
    // nullopt when no repayment option is selected; otherwise comma-joined codes such as "1,3".
    m_requestModel.style = style;
    checkParams();
}

void AutoTenderSettingTableView::checkParams()
{
    const bool complete = AutoTenderSettingRules::isComplete(m_requestModel);
    // The normal and Disabled states get the same colour choice, so the button's look follows
    // completeness rather than the platform's disabled styling.
    m_editButton->setBackgroundColor(complete ? NvAppSkinColor::sharedInstance().auxiliaryColor() : AutoTenderLook::lightGray());
    m_editButton->setBackgroundColor(complete ? NvAppSkinColor::sharedInstance().auxiliaryColor() : AutoTenderLook::lightGray(),
                                     Button::Disabled);
    m_editButton->setEnabled(complete);
}

void AutoTenderSettingTableView::editAutoTenderParamsButton()
{
    // Without a setting delegate the save button does nothing.
    if (!m_settingDelegate)
        return;
    // Set on every save, just before the delegate receives the table's own request model by
    // reference.
    m_requestModel.enable = QStringLiteral("true");
    m_settingDelegate->saveForEditAutoTenderParams(m_requestModel);
}

// --- The screen ----------------------------------------------------------------------

AutoTenderParamsSettingVC::AutoTenderParamsSettingVC(QObject *parent) : NVRootViewController(parent) {}

void AutoTenderParamsSettingVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    // The screen is its own root-controller delegate; its requestNow override re-runs
    // getDataFromSever.
    setNvRootViewControllerDelegate(this);
    setTitle(QStringLiteral("自动投资"));
    view()->setAutoFillBackground(true);
    AutoTenderLook::setFillColor(view(), NvAppSkinColor::sharedInstance().backgroundColor());
    m_tableView = new AutoTenderSettingTableView(view());
    m_tableView->setBackgroundColor(NvAppSkinColor::sharedInstance().backgroundColor());
    // Filling the view here and again in viewDidLayoutSubviews keeps the table sized to the
    // screen.
    m_tableView->setGeometry(view()->rect());
    m_tableView->setSettingTableViewDelegate(this);
    m_tableView->show();
    getDataFromSever();
}

void AutoTenderParamsSettingVC::viewDidLayoutSubviews()
{
    NVRootViewController::viewDidLayoutSubviews();
    // Layout can run before viewDidLoad has created the table.
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

// Two requests run in sequence: the account first, for its usable balance, then the settings. Both
// callbacks are wrapped by load.ifNewest of the load begun here. An errCode other than 1, or an
// empty result, fails the content load.
void AutoTenderParamsSettingVC::getDataFromSever()
{
    // Without the settings and the balance the form has nothing to start from.
    const ContentLoad load = beginContentLoad();
    UserService::getUserInfoCallBack(load.ifNewest([this, load](const std::optional<AccountModel> &account, const NvAppError &error) {
        if (error.errCode() != 1 || !account)
            return contentLoadFailed();
        // The balance is formatted before the second request and captured by value into its
        // callback.
        const QString money = FormatNumber::stringFormatNumberWithFloat(account->useMoney);
        UserService::getAutoTenderDetailWithResult(load.ifNewest([this, money](const std::optional<AutoTenderDetail> &settings, const NvAppError &error) {
            // m_tableView is set only in viewDidLoad; without it the callback returns without
            // marking the load either loaded or failed.
            if (!m_tableView)
                return;
            if (error.errCode() != 1 || !settings)
                return contentLoadFailed();
            contentLoaded();
            // The view model wraps the saved settings and carries the formatted balance for the
            // table's header.
            AutoTenderSettingTableViewViewModel viewModel(*settings);
            viewModel.userMoneyStr = money;
            m_tableView->loadViewModel(viewModel);
        }));
    }));
}

void AutoTenderParamsSettingVC::saveForEditAutoTenderParams(const AutoTenderSettingParamsRequestModel &request)
{
    // saveCheck returns a message when the request is refused; the message is shown and nothing is
    // sent.
    if (const std::optional<QString> refused = AutoTenderSettingRules::saveCheck(request)) {
        Hud::showError(*refused);
        return;
    }
    const QVariantMap parameters = request.autoTenderSettingParams();
    // Edit mode saves through a direct service call and leaves the screen on success. Setup mode
    // goes through a web page instead.
    if (m_isEdit) {
        Hud::showSpinner();
        // The callback may run after the screen is gone, so it holds a QPointer and checks it
        // before navigating.
        QPointer<AutoTenderParamsSettingVC> self(this);
        UserService::getAutoTenderParamsSettingWithRequest(parameters, [self](const NvAppError &error) {
            // A failure has replaced the spinner with its message; the entries stay.
            if (error.errCode() != 1)
                return;
            // The spinner is hidden only on success, right before popping back.
            Hud::hide();
            if (self && self->navigationController())
                self->navigationController()->pop(true);
        });
        return;
    }
    // In setup mode the request's parameters travel in the web page's URL, which opens in the pay
    // web view.
    const QString url = NvAppService::sharedInstance().urlForWebView(QStringLiteral("/app/invest/autoTender.html"), parameters);
    ProductPageJumpMethod::jumpToPayWebviewVC(this, url, QStringLiteral("自动投标"));
}
