/*
 * The form for offering a claim for transfer. Section 0 shows the claim's value; section 1 holds
 * the amount field and the discount-rate stepper; section 2 shows the resulting price and fee. An
 * AssignedClaimBottomView serves as the footer for the name, tip, agreement link and submit
 * button. The table keeps a copy of the view model. Typing, the stepper and the end of editing
 * write the amount and rate into it, and updateView refreshes the three derived labels through the
 * pointers cellForRow stores. toAssignedClaim checks the name and the amount in cents against the
 * model's limits, then hands the model to the delegate.
 */
#include "AssignedClaimTableView.h"

#include "core/NSString_FormatNumber.h"
#include "AssignedClaimBottomView.h"
#include "platform/Button.h"
#include "core/NvAppSkinColor.h"
#include "core/NvMoney.h"
#include "platform/TableViewCell.h"
#include "platform/TextField.h"
#include "platform/TouchOutsideFields.h"
#include "ui/NVButton.h"
#include "ui/NvHudView.h"
#include "ui/RightTextFieldTableViewCell.h"

#include <QLabel>

namespace {

const QString kSystemCell = QStringLiteral("kAssignedClaimTableViewSystemCell");
const QString kClaimTextFieldCell = QStringLiteral("kAssignedClaimTableViewTextFieldCell");
const QString kAddSubCell = QStringLiteral("kAssignedClaimTableViewAddSubCell");

// The offer's name may be at most this many QString characters.
constexpr int kNameLength = 25;

} // namespace

AssignedClaimTableView::AssignedClaimTableView(QWidget *parent) : TableView(Style::Grouped, parent)
{
    setObjectName(QStringLiteral("assignedClaimTableView"));
    setBackgroundColor(NvAppSkinColor::sharedInstance().backgroundColor());

    m_bottomView = new AssignedClaimBottomView;
    connect(m_bottomView->okButton(), &Button::touchUpInside, this, &AssignedClaimTableView::toAssignedClaim);
    m_bottomView->okButton()->setAcceptEventInterval(kSubmitInterval);
    connect(m_bottomView, &AssignedClaimBottomView::protocolLinkActivated, this,
            &AssignedClaimTableView::protocolLinkClicked);
    m_claimTitleTextField = m_bottomView->claimTitleTextField();
    m_claimTitleTextField->setDelegate(this);
    setTableFooterView(m_bottomView);
    // A tap outside the fields calls endEditing, which takes the keyboard away from every field in
    // the table.
    TouchOutsideFields::install(viewport(), [this] { endEditing(); });

    registerCellFactory(kSystemCell, [] {
        auto *cell = new TableViewCell(TableViewCell::Style::Value1, kSystemCell);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        return cell;
    });
    registerCellFactory(kClaimTextFieldCell, [] {
        auto *cell = new RightTextFieldTableViewCell;
        cell->setReuseIdentifier(kClaimTextFieldCell);
        return cell;
    });
    registerCellFactory(kAddSubCell, [] {
        auto *cell = new AddSubTableViewCell;
        cell->setReuseIdentifier(kAddSubCell);
        return cell;
    });
    // Last: the table asks for its rows as soon as it has a data source.
    setDataSource(this);
    setDelegate(this);
}

void AssignedClaimTableView::loadViewModel(const AssignedClaimTableViewViewModel &viewModel)
{
    m_viewModel = viewModel;
    m_bottomView->setTip(m_viewModel->bondTip());
    // When the whole holding must be offered, the amount is fixed to the maximum before the cells
    // are built, so the field shows it.
    if (m_viewModel->offersWholeHolding())
        m_viewModel->setClaimCents(m_viewModel->maxClaimCents());
    layoutBottomView();
    reloadData();
    // Runs after reloadData because it writes through the label pointers that cellForRow stores.
    updateView();
}

void AssignedClaimTableView::updateView()
{
    if (!m_viewModel)
        return;
    // Each pointer stays null until its cell has been built.
    if (m_discountRateLabel)
        m_discountRateLabel->setText(m_viewModel->discountRateString());
    if (m_finalAmountLabel)
        m_finalAmountLabel->setText(m_viewModel->finalAmountString());
    if (m_finalAmountFee)
        m_finalAmountFee->setText(m_viewModel->finalAmountFee());
}

void AssignedClaimTableView::endEditing()
{
    TextField::resignAllIn(this);
}

void AssignedClaimTableView::toAssignedClaim()
{
    endEditing();
    const QString name = m_claimTitleTextField ? m_claimTitleTextField->text() : QString();
    if (name.isEmpty()) {
        NvHudView::showErrorWithText(QStringLiteral("请输入债权名称"));
        return;
    }
    // Without the listing terms there is nothing to offer.
    if (!m_viewModel)
        return;
    // A whole-holding offer always uses the maximum. Otherwise the field text is parsed, and text
    // that does not parse counts as 0.
    const qint64 amount = m_viewModel->offersWholeHolding()
                              ? m_viewModel->maxClaimCents()
                              : AssignedClaimTableViewViewModel::centsFromText(m_claimTextField ? m_claimTextField->text()
                                                                                                : QString())
                                    .value_or(0);
    // The minimum is enforced only when the limits leave a range. With a minimum of 10000 cents
    // and a maximum of 50000, an amount of 5000 is refused. With both at 10000 this check is
    // skipped.
    if (amount < m_viewModel->minClaimCents() && m_viewModel->maxClaimCents() - m_viewModel->minClaimCents() > 0) {
        NvHudView::showErrorWithText(QStringLiteral("输入金额需要大于最低可转让金额 %1元").arg(m_viewModel->minClaim()));
        return;
    }
    // With no minimum nothing above refuses an empty field; an offer of
    // nothing is never sent.
    if (amount <= 0) {
        NvHudView::showErrorWithText(QStringLiteral("请输入转让金额"));
        return;
    }
    if (amount > m_viewModel->maxClaimCents()) {
        NvHudView::showErrorWithText(QStringLiteral("金额必须小于等于债权价值"));
        return;
    }
    // The title and amount are written into the model only now, just before the delegate gets it.
    m_viewModel->setClaimTitle(name);
    m_viewModel->setClaimCents(amount);
    if (m_tableViewDelegate)
        m_tableViewDelegate->doAddBondDelegateWithViewModel(*m_viewModel);
}

void AssignedClaimTableView::protocolLinkClicked()
{
    // The agreement's address may not be in the model yet; a click then only asks the user to
    // wait.
    const std::optional<QString> url = m_viewModel ? m_viewModel->protrcolUrl() : std::nullopt;
    if (!url) {
        NvHudView::showErrorWithText(QStringLiteral("请稍后"));
        return;
    }
    if (m_tableViewDelegate)
        m_tableViewDelegate->clickProtrcolUrlButton(*url);
}

int AssignedClaimTableView::numberOfSections(TableView *) { return 3; }

int AssignedClaimTableView::numberOfRowsInSection(TableView *, int section) { return section == 0 ? 1 : 2; }

TableViewCell *AssignedClaimTableView::cellForRow(TableView *table, const IndexPath &indexPath)
{
    const bool loaded = m_viewModel.has_value();
    if (indexPath.section == 1 && indexPath.row == 0) {
        // The static cast holds because the factory for this identifier always creates a
        // RightTextFieldTableViewCell.
        auto *cell = static_cast<RightTextFieldTableViewCell *>(table->dequeueReusableCell(kClaimTextFieldCell));
        cell->leftTitle()->setText(QStringLiteral("债权转让"));
        TextField *field = cell->rightTextField();
        field->setObjectName(QStringLiteral("claimTextField"));
        field->setPlaceholder(QStringLiteral("金额必须小于等于债权价值"));
        // Offers are in yuan and cents: the pad with the point.
        field->setKeyboardType(TextField::KeyboardType::DecimalPad);
        field->setDelegate(this);
        // Before a model arrives the field is disabled. A whole-holding offer also disables it and
        // shows the maximum.
        const bool fixed = loaded && m_viewModel->offersWholeHolding();
        field->setEnabled(loaded && !fixed);
        if (fixed)
            field->setText(NvMoney::plainText(m_viewModel->maxClaimCents()));
        // Stored so the delegate methods can tell the amount field from the name field.
        m_claimTextField = field;
        return cell;
    }
    if (indexPath.section == 1 && indexPath.row == 1) {
        auto *cell = static_cast<AddSubTableViewCell *>(table->dequeueReusableCell(kAddSubCell));
        cell->leftTitle()->setText(QStringLiteral("折让率"));
        cell->setDelegate(this);
        cell->numberLabel()->setText(loaded ? m_viewModel->discountRateString() : QString());
        // Enables each stepper button only when the model allows another step in that direction.
        syncStepper(cell->addButton(), cell->subButton());
        m_discountRateLabel = cell->numberLabel();
        return cell;
    }
    TableViewCell *cell = table->dequeueReusableCell(kSystemCell);
    QLabel *value = cell->detailTextLabel();
    if (indexPath.section == 0) {
        cell->textLabel()->setText(QStringLiteral("债权价值"));
        value->setText(loaded ? m_viewModel->maxClaimString() : FormatNumber::unknownFigure());
    } else if (indexPath.row == 0) {
        cell->textLabel()->setText(QStringLiteral("转让价格"));
        value->setText(loaded ? m_viewModel->finalAmountString() : QString());
        m_finalAmountLabel = value;
    } else {
        cell->textLabel()->setText(QStringLiteral("转让手续费"));
        value->setText(loaded ? m_viewModel->finalAmountFee() : QString());
        m_finalAmountFee = value;
    }
    return cell;
}

double AssignedClaimTableView::heightForRow(TableView *, const IndexPath &) { return 44; }

double AssignedClaimTableView::heightForHeaderInSection(TableView *, int) { return 15; }

double AssignedClaimTableView::heightForFooterInSection(TableView *, int) { return 0.01; }

bool AssignedClaimTableView::shouldChangeCharactersInRange(TextField *field, int location, int length,
                                                           const QString &replacement)
{
    // The name is only limited in length: a 26th character is refused, whether typed or pasted.
    if (field == m_claimTitleTextField) {
        const QString result = field->text().replace(location, length, replacement);
        return result.size() <= kNameLength;
    }
    // Any other field, and the amount field before a model exists, refuses every edit.
    if (field != m_claimTextField || !m_viewModel)
        return false;
    const QString result = field->text().replace(location, length, replacement);
    // Only plain amounts in yuan with at most two decimals: no sign, no
    // exponent, no blanks, whether typed or pasted.
    const std::optional<qint64> cents = AssignedClaimTableViewViewModel::centsFromText(result);
    if (!cents)
        return false;
    // Overshooting the maximum does not reject silently. With a maximum of 500000 cents, typing
    // "6000" gives 600000, so the field is reset to the maximum's text, the model takes the
    // maximum, and the keystroke itself is refused.
    if (*cents > m_viewModel->maxClaimCents()) {
        field->setText(NvMoney::plainText(m_viewModel->maxClaimCents()));
        m_viewModel->setClaimCents(m_viewModel->maxClaimCents());
        updateView();
        return false;
    }
    // An accepted edit updates the model on every keystroke, so the price and fee follow the
    // typing.
    m_viewModel->setClaimCents(*cents);
    updateView();
    return true;
}

void AssignedClaimTableView::didEndEditing(TextField *field)
{
    if (!m_viewModel)
        return;
    if (field == m_claimTitleTextField) {
        m_viewModel->setClaimTitle(field->text());
        return;
    }
    if (field == m_claimTextField) {
        const std::optional<qint64> cents = AssignedClaimTableViewViewModel::centsFromText(field->text());
        // At the end of editing the amount is committed only if its whole yuan reach minClaim and
        // its cents stay within the maximum. For example, 9999 cents counts as 99 yuan, so it is
        // not committed when minClaim is 100.
        if (cents && *cents / 100 >= m_viewModel->minClaim() && *cents <= m_viewModel->maxClaimCents()) {
            m_viewModel->setClaimCents(*cents);
            updateView();
        }
    }
}

void AssignedClaimTableView::addButtonClick(Button *addButton, Button *subButton)
{
    if (!m_viewModel)
        return;
    m_viewModel->increaseRate();
    syncStepper(addButton, subButton);
    updateView();
}

// The parameters arrive as (sub, add) here but go to syncStepper as (add, sub), so each button
// gets its own state.
void AssignedClaimTableView::subButtonClick(Button *subButton, Button *addButton)
{
    if (!m_viewModel)
        return;
    m_viewModel->decreaseRate();
    syncStepper(addButton, subButton);
    updateView();
}

void AssignedClaimTableView::syncStepper(Button *addButton, Button *subButton)
{
    addButton->setEnabled(m_viewModel && m_viewModel->canIncreaseRate());
    subButton->setEnabled(m_viewModel && m_viewModel->canDecreaseRate());
}

void AssignedClaimTableView::resizeEvent(QResizeEvent *event)
{
    TableView::resizeEvent(event);
    layoutBottomView();
}

void AssignedClaimTableView::layoutBottomView()
{
    const int width = viewport()->width() > 0 ? viewport()->width() : this->width();
    // setViewWidth always resizes and lays out the footer again. This check skips that when a
    // resize, such as a purely vertical one, leaves the width unchanged.
    if (int(m_bottomView->viewWidth()) != width)
        m_bottomView->setViewWidth(width);
}
