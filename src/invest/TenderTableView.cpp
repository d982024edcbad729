/*
 * Drives the invest form for a product or a claim from a TenderTableViewModel. Section 0 shows
 * what is left to buy and the allowed range, and section 1 holds the amount field. Section 2 lists
 * coupon rows, an optional directional-password row and the balance, with the expected profit as
 * its header and the confirm button as its footer. Each keystroke is parsed to cents and written
 * to the view model, and the profit and pay figures are redrawn. Confirm runs the view model's
 * check and hands the outcome to the tender delegate. m_productType 0 takes the product path, and
 * any other value the claim path.
 */
#include "TenderTableView.h"

#include "core/NSString_FormatNumber.h"
#include "core/NvAppSkinColor.h"
#include "core/NvMoney.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/TextField.h"
#include "ui/ConfirmButtonView.h"
#include "ui/DirectionalCell.h"
#include "ui/TextFieldTableViewCell.h"

#include <QLabel>

#include <algorithm>

namespace {

const QString kTextFieldCell = QStringLiteral("kTenderTableViewTextFieldCell");
const QString kDirectionalCell = QStringLiteral("kTenderTableViewDirectionalCell");
const QString kNormalCell = QStringLiteral("kTenderTableViewNormalCell");
// Coupon rows keep an identifier of their own, so a value row never gets coupon data.
const QString kCouponCell = QStringLiteral("kTenderTableViewCouponCell");

constexpr int kConfirmHeight = 113;
constexpr int kProfitHeight = 44;

} // namespace

CouponsInfoCell::CouponsInfoCell(QWidget *parent) : TableViewCell(Style::Value1, kCouponCell, parent)
{
    setAccessoryType(AccessoryType::DisclosureIndicator);
}

void CouponsInfoCell::updateWithData(const TenderTableViewModel::CouponsInfo &data)
{
    textLabel()->setText(data.title);
    detailTextLabel()->setText(data.detail);
    m_canClick = data.canClick;
    // A row that cannot be clicked lets mouse events pass through; didSelectRow also checks
    // canClick.
    setAttribute(Qt::WA_TransparentForMouseEvents, !data.canClick);
}

TenderTableView::TenderTableView(QWidget *parent) : TableView(Style::Grouped, parent)
{
    setObjectName(QStringLiteral("tenderTableView"));
    setTableFooterView(new QWidget);
    setBackgroundColor(NvAppSkinColor::sharedInstance().backgroundColor());
    // Each factory's cell carries the identifier it is registered under. The static casts in
    // cellForRow rely on getting back the matching cell type.
    registerCellFactory(kTextFieldCell, [] {
        auto *cell = new TextFieldTableViewCell;
        cell->setReuseIdentifier(kTextFieldCell);
        return cell;
    });
    registerCellFactory(kDirectionalCell, [] {
        auto *cell = new DirectionalCell;
        cell->setReuseIdentifier(kDirectionalCell);
        return cell;
    });
    registerCellFactory(kNormalCell, [] {
        auto *cell = new TableViewCell(TableViewCell::Style::Value1, kNormalCell);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        return cell;
    });
    registerCellFactory(kCouponCell, [] { return new CouponsInfoCell; });
    setDataSource(this);
    setDelegate(this);
}

void TenderTableView::loadViewModel(TenderTableViewModel *viewModel)
{
    m_viewModel = viewModel;
    reloadData();
}

bool TenderTableView::showsRange() const
{
    // The range row is hidden only for a product whose model gives 0 for both minTender and
    // maxTender. Claims, and a missing model, always show it.
    return !(m_productType == 0 && m_viewModel && m_viewModel->minTender() == 0 && m_viewModel->maxTender() == 0);
}

int TenderTableView::couponRowCount() const
{
    return m_productType == 0 && m_viewModel ? int(m_viewModel->couponsInfoArray().size()) : 0;
}

int TenderTableView::numberOfSections(TableView *) { return 3; }

int TenderTableView::numberOfRowsInSection(TableView *, int section)
{
    switch (section) {
    case 0: return showsRange() ? 2 : 1;
    case 1: return 1;
    default: {
        // Section 2 holds the coupons, then the directional row when directional() is 1, then the
        // balance. Two coupons on a directional product give 4 rows: rows 0 and 1 are coupons, row
        // 2 is the password and row 3 is the balance.
        int rows = 1 + couponRowCount();
        if (m_productType == 0 && m_viewModel && m_viewModel->directional() == 1)
            ++rows;
        return rows;
    }
    }
}

TableViewCell *TenderTableView::valueCell(const QString &title, const QString &value)
{
    TableViewCell *cell = dequeueReusableCell(kNormalCell);
    cell->textLabel()->setText(title);
    cell->detailTextLabel()->setText(value);
    return cell;
}

TableViewCell *TenderTableView::cellForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        if (indexPath.row == 0)
            return valueCell(QStringLiteral("剩余可购金额"),
                             m_viewModel ? m_viewModel->surplusMoneyString() : FormatNumber::unknownFigure());
        return valueCell(QStringLiteral("投资区间"),
                         m_viewModel ? m_viewModel->tenderRegion() : FormatNumber::unknownFigure());
    }
    if (indexPath.section == 1) {
        auto *cell = static_cast<TextFieldTableViewCell *>(dequeueReusableCell(kTextFieldCell));
        // Kept so keystrokes and tender() can reach the amount field. It is reassigned each time
        // this row is built.
        m_textCell = cell;
        TextField *field = cell->inputMoney();
        field->setPlaceholder(QStringLiteral("请输入投资金额"));
        field->setDelegate(this);
        field->setEnabled(m_viewModel != nullptr);
        // For such a claim no keystroke ever happens. The view model gets the surplus cents
        // directly, and this repeats each time the row is built.
        if (m_viewModel && m_viewModel->isClaim()
            && m_viewModel->bondModel()->borrowRepayType.value_or(QString()) == QLatin1String("1")) {
            // The buyer takes the whole remaining claim.
            field->setText(NvMoney::groupedText(m_viewModel->surplusCents()));
            field->setEnabled(false);
            m_viewModel->setInputCents(m_viewModel->surplusCents());
        }
        return cell;
    }
    const int coupons = couponRowCount();
    if (indexPath.row < coupons) {
        auto *cell = static_cast<CouponsInfoCell *>(dequeueReusableCell(kCouponCell));
        // coupons is only above 0 when a view model exists, so m_viewModel is set here.
        cell->updateWithData(m_viewModel->couponsInfoArray().at(size_t(indexPath.row)));
        return cell;
    }
    const bool directional = m_productType == 0 && m_viewModel && m_viewModel->directional() == 1;
    // The index equal to the coupon count is the password row only for directional products;
    // otherwise that index is the balance.
    if (directional && indexPath.row == coupons) {
        auto *cell = static_cast<DirectionalCell *>(dequeueReusableCell(kDirectionalCell));
        m_directionPwdCell = cell;
        cell->directionPwdTextField()->setDelegate(this);
        return cell;
    }
    return valueCell(QStringLiteral("可用余额"), m_viewModel ? m_viewModel->useMoneyString() : FormatNumber::unknownFigure());
}

double TenderTableView::heightForHeaderInSection(TableView *, int section)
{
    return section == 0 ? 20 : section == 1 ? 10 : kProfitHeight;
}

double TenderTableView::heightForFooterInSection(TableView *, int section)
{
    // Only section 2 has a real footer, tall enough for ConfirmButtonView; the others get a
    // near-zero height.
    return section == 2 ? kConfirmHeight : 0.01;
}

QWidget *TenderTableView::viewForHeaderInSection(TableView *, int section)
{
    if (section != 2)
        return nullptr;
    auto *header = new QWidget;
    // Sized to the viewport because the label geometry below is computed from that width.
    header->resize(viewport()->width(), kProfitHeight);
    auto *label = new QLabel(header);
    label->setObjectName(QStringLiteral("profitMoney"));
    QFont f = label->font();
    f.setPixelSize(15);
    label->setFont(f);
    // On the rows' own left edge, where their titles start and their
    // separators begin, with as much room on the right.
    const int inset = separatorInset().left();
    // The width is the viewport minus the inset on both sides, floored at 0. A viewport of 375
    // with an inset of 15 gives 345.
    label->setGeometry(inset, 0, std::max(0, viewport()->width() - 2 * inset), kProfitHeight);
    label->setText(m_viewModel ? m_viewModel->profitString() : QStringLiteral("预计收益：0.00元"));
    m_profitMoney = label;
    return header;
}

QWidget *TenderTableView::viewForFooterInSection(TableView *, int section)
{
    if (section != 2)
        return nullptr;
    // A new footer is made each time the table asks. m_confirmView points at the latest one, which
    // is the one that refreshTotals and the type setup update.
    auto *footer = new ConfirmButtonView;
    footer->resize(viewport()->width(), kConfirmHeight);
    m_confirmView = footer;
    footer->confirm()->setCornerRadius(5);
    footer->confirm()->setBackgroundColor(NvAppSkinColor::sharedInstance().buttongroundColor());
    footer->confirm()->setEnabled(true);
    connect(footer->confirm(), &Button::touchUpInside, this, &TenderTableView::tender);
    if (m_productType == 0)
        isProductTypeNormal();
    else
        isProductTypeCreditAssignment();
    // Filled at once, so a freshly built footer shows the current figures instead of its defaults.
    refreshTotals();
    return footer;
}

void TenderTableView::isProductTypeNormal()
{
    if (!m_confirmView)
        return;
    m_confirmView->title()->setText(QStringLiteral("您需要支付"));
    // Products hide the discount line and collapse its height; the claim setup below shows it
    // again at 18.
    m_confirmView->setBondTitleHeight(0);
    m_confirmView->bondTitle()->hide();
    m_confirmView->bondMoney()->hide();
    m_confirmView->bondUnit()->hide();
}

void TenderTableView::isProductTypeCreditAssignment()
{
    if (!m_confirmView)
        return;
    m_confirmView->title()->setText(QStringLiteral("实际支付"));
    m_confirmView->bondTitle()->setText(QStringLiteral("折让金额"));
    m_confirmView->setBondTitleHeight(18);
    m_confirmView->bondTitle()->show();
    m_confirmView->bondMoney()->show();
    m_confirmView->bondUnit()->show();
}

void TenderTableView::refreshTotals()
{
    if (m_profitMoney)
        m_profitMoney->setText(m_viewModel ? m_viewModel->profitString() : QStringLiteral("预计收益：0.00元"));
    if (m_confirmView) {
        m_confirmView->money()->setText(m_viewModel ? m_viewModel->needPayMoney() : QStringLiteral("0.00"));
        if (m_productType != 0)
            m_confirmView->bondMoney()->setText(m_viewModel ? m_viewModel->bondAprMoney() : QStringLiteral("0.00"));
    }
}

bool TenderTableView::shouldChangeCharactersInRange(TextField *field, int location, int length, const QString &replacement)
{
    // Edits to any other field, such as the directional password, are allowed unchanged.
    if (!m_textCell || field != m_textCell->inputMoney())
        return true;
    QString candidate = field->text();
    // Applies the edit to a copy so the full resulting text is validated. Typing "5" after "12.3"
    // checks "12.35".
    candidate.replace(location, length, replacement);
    const std::optional<qint64> cents = TenderTableViewModel::amountForCandidate(candidate);
    // Text that amountForCandidate cannot turn into cents is rejected, so the field keeps its old
    // text.
    if (!cents)
        return false;
    if (!m_viewModel)
        return true;
    m_viewModel->setInputCents(*cents);
    // A new amount drops any chosen coupon before the totals are redrawn.
    m_viewModel->clearSelectedCoupons();
    refreshTotals();
    if (m_productType == 0) {
        // The cached flag decides later taps on 红包 and 加息券 rows. Only the coupon rows are
        // reloaded, so the amount cell being edited is not rebuilt.
        m_isEnableSelectCoupons = m_viewModel->isEnableSelectCoupons();
        QList<IndexPath> rows;
        for (int i = 0; i < couponRowCount(); ++i)
            rows << IndexPath(2, i);
        reloadRows(rows);
    }
    return true;
}

void TenderTableView::didSelectRow(TableView *, const IndexPath &indexPath)
{
    deselectRow(indexPath, true);
    // Only clickable coupon rows in section 2 act, and only when there is a view model and a
    // tender delegate.
    if (indexPath.section != 2 || !m_viewModel || indexPath.row >= couponRowCount() || !m_tenderDelegate)
        return;
    const auto info = m_viewModel->couponsInfoArray().at(size_t(indexPath.row));
    if (!info.canClick)
        return;
    if (info.title == QStringLiteral("红包") || info.title == QStringLiteral("加息券")) {
        if (!m_isEnableSelectCoupons) {
            Hud::showError(QStringLiteral("请输入投资金额"));
            return;
        }
        const bool red = info.title == QStringLiteral("红包");
        // Passes kind 0 for 红包 and 2 for 加息券, together with the selectable amount and the
        // red-packet cap in cents.
        m_tenderDelegate->tenderSelectCoupons(red ? m_viewModel->couponsList() : m_viewModel->upRateList(), red ? 0 : 2,
                                              m_viewModel->enableSelectCouponsCents(),
                                              m_viewModel->enbleSelectMaxRedCouponsCents());
    } else if (info.title == QStringLiteral("体验券")) {
        if (m_viewModel->canUseExperience() != 1) {
            Hud::showError(QStringLiteral("不支持体验券投标"));
            return;
        }
        // 体验券 uses kind 1 and is capped at canUseMaxExperienceAmount in cents, or 0 without a
        // model.
        m_tenderDelegate->tenderSelectCoupons(
            m_viewModel->ExperienceList(), 1, m_viewModel->enableSelectCouponsCents(),
            NvMoney::cents(m_viewModel->model() ? double(m_viewModel->model()->canUseMaxExperienceAmount) : 0.0));
    }
}

void TenderTableView::tender()
{
    // A missing amount cell counts as an empty amount. The password is only passed if the
    // directional row has been built.
    const bool amountEmpty = !m_textCell || m_textCell->inputMoney()->text().isEmpty();
    std::optional<QString> pwd;
    if (m_directionPwdCell)
        pwd = m_directionPwdCell->directionPwdTextField()->text();
    if (!m_viewModel) {
        Hud::showError(QStringLiteral("请先输入金额"));
        return;
    }
    const auto result = m_viewModel->confirmCheck(amountEmpty, pwd.value_or(QString()).isEmpty());
    // Without a tender delegate, only message outcomes are handled; the others are dropped.
    if (!m_tenderDelegate && result.outcome != TenderTableViewModel::ConfirmOutcome::Message)
        return;
    switch (result.outcome) {
    case TenderTableViewModel::ConfirmOutcome::Message:
        Hud::showError(result.message);
        break;
    case TenderTableViewModel::ConfirmOutcome::NeedAuthorization:
        m_tenderDelegate->needAuthorizated();
        break;
    case TenderTableViewModel::ConfirmOutcome::NeedSetPayPwd:
        m_tenderDelegate->needSetPayPwd();
        break;
    case TenderTableViewModel::ConfirmOutcome::NeedRecharge:
        m_tenderDelegate->needRechargeMoney();
        break;
    case TenderTableViewModel::ConfirmOutcome::Proceed:
        // Sends the view model's canonical amount text. The password is nullopt when no
        // directional row exists.
        m_tenderDelegate->tenderProductMoney(m_viewModel->canonicalInputMoney(), pwd);
        break;
    }
}
