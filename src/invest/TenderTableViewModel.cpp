/*
 * Builds the tender form's state from a product answer or a claim answer, and derives every
 * figure, text and confirm check the form shows from it. A claim answer, once set, wins: most
 * figures read it first and give 0 or an empty text for coupon values, while product figures fall
 * back to 0 when no answer is held. The coupon rows live in three shared lists that initViewModel
 * fills and setModel prunes in place, so a picker holding the same list objects sees the same
 * rows. The entered amount arrives in cents through setInputCents after amountForCandidate accepts
 * the field's text, and confirmCheck weighs it against the answer and the chosen coupons.
 */
#include "TenderTableViewModel.h"
#include "core/NvMoney.h"

#include "core/NSString_FormatNumber.h"
#include "core/NSString_Validation.h"

#include <QLocale>
#include <QSet>

#include <cmath>

namespace {

// Whole yuan of a server amount, cut towards zero.
qint64 wholeYuan(double value)
{
    // Non-finite values become 0 instead of an undefined integer conversion; 12.9 gives 12 and
    // -3.7 gives -3.
    return std::isfinite(value) ? qint64(std::trunc(value)) : 0;
}

// Every amount text with the 元 suffix goes through here, so all of them share NvMoney's grouping.
QString yuan(qint64 cents)
{
    return QStringLiteral("%1元").arg(NvMoney::groupedText(cents));
}

// The total of one figure over the chosen rows of a list, in list order.
template <class T>
T chosenTotal(const CouponRowList &list, T (CouponsTableViewCellViewModel::*figure)() const)
{
    // Starting at T's zero lets the same loop sum cents (qint64) and rate points (double);
    // unchosen rows add nothing, so an empty list or no choice gives 0.
    T sum = 0;
    for (const CouponRow &row : *list) {
        if (row->isSelected())
            sum += (*row.*figure)();
    }
    return sum;
}

// Keeps, in place, only the rows whose coupon the answer still offers. One the
// answer has dropped is spent or gone: counted as chosen it would quote a
// wrong amount to pay and be refused by the purchase page. The list object
// stays, because the coupon picker shares it.
template <class Offered>
void keepOffered(const CouponRowList &list, const std::vector<Offered> &offered)
{
    // A set of the ids still offered, so each row is checked without rescanning the answer.
    QSet<QString> ids;
    for (const Offered &coupon : offered)
        ids.insert(coupon.id);
    // Removed rows are unchosen first, so a picker still holding one sees it unchosen; rows A, B,
    // C with the answer offering A and C leave A, C in that order.
    std::erase_if(*list, [&ids](const CouponRow &row) {
        if (ids.contains(row->couponsId()))
            return false;
        row->setIsSelected(false);
        row->setTemIsSelected(false);
        return true;
    });
}

} // namespace

std::optional<qint64> TenderTableViewModel::amountForCandidate(const QString &candidate)
{
    if (candidate.isEmpty())
        return qint64(0);
    // Eleven characters cap the value at 99,999,999,999 yuan, whose cents still fit in qint64.
    if (candidate.size() > 11 || !Validation::isPrueInt(candidate))
        return std::nullopt;
    // Read with 64 bits: eleven digits do not fit the 32-bit scanner's range.
    bool ok = false;
    const qint64 value = candidate.trimmed().toLongLong(&ok);
    // A reading below 1, or an unreadable one, is refused, so a non-empty amount is at least 100
    // cents.
    if (!ok || value < 1)
        return std::nullopt;
    // Whole yuan only: "250" becomes 25000 cents.
    return value * 100;
}

// Each offered red packet, experience coupon and rate-up coupon gets its own row object;
// m_bondModel stays empty, so the result is a product model.
TenderTableViewModel TenderTableViewModel::initViewModel(const InitTenderModel &model)
{
    TenderTableViewModel vm;
    vm.m_model = model;
    for (const CouponsModel &c : model.availableRedEnvelopes)
        vm.m_couponsList->push_back(std::make_shared<CouponsTableViewCellViewModel>(c));
    for (const ExperienceMoneyModel &e : model.availableExperiences)
        vm.m_experienceList->push_back(
            std::make_shared<CouponsTableViewCellViewModel>(CouponsTableViewCellViewModel::initExperienceMoneyModel(e)));
    for (const UpRateModel &u : model.availableUpRates)
        vm.m_upRateList->push_back(
            std::make_shared<CouponsTableViewCellViewModel>(CouponsTableViewCellViewModel::initUpRateModel(u)));
    return vm;
}

// A claim model carries no coupon rows: its lists stay empty and m_model unset.
TenderTableViewModel TenderTableViewModel::initViewWithBondModel(const InitCreditAssignmentModel &model)
{
    TenderTableViewModel vm;
    vm.m_bondModel = model;
    return vm;
}

void TenderTableViewModel::setModel(const InitTenderModel &model)
{
    m_model = model;
    // Dropping the claim answer makes every figure read the product answer again.
    m_bondModel.reset();
    keepOffered(m_couponsList, model.availableRedEnvelopes);
    keepOffered(m_experienceList, model.availableExperiences);
    keepOffered(m_upRateList, model.availableUpRates);
}

void TenderTableViewModel::setBondModel(const InitCreditAssignmentModel &model)
{
    // Only the claim answer changes; the product answer and the coupon lists stay, but
    // product-only figures read 0 while it is set.
    m_bondModel = model;
}

void TenderTableViewModel::clearSelectedCoupons()
{
    // Rows stay in their lists; only both choice flags are cleared.
    for (const CouponRowList &list : {m_couponsList, m_upRateList, m_experienceList}) {
        for (const CouponRow &row : *list) {
            row->setIsSelected(false);
            row->setTemIsSelected(false);
        }
    }
}

// --- Figures ---------------------------------------------------------------------

qint64 TenderTableViewModel::surplusCents() const
{
    // For a claim the remaining amount is its accountWait; with no answer at all the figure is 0.
    if (m_bondModel)
        return NvMoney::cents(m_bondModel->accountWait);
    return m_model ? NvMoney::cents(m_model->remainAmount) : 0;
}

qint64 TenderTableViewModel::minTender() const
{
    if (m_bondModel)
        return wholeYuan(m_bondModel->minBondMoney);
    return m_model ? wholeYuan(m_model->minAmount) : 0;
}

qint64 TenderTableViewModel::maxTender() const
{
    // A claim has no upper bound here, and 0 reads as no limit.
    if (m_bondModel)
        return 0;
    return m_model ? wholeYuan(m_model->maxAmount) : 0;
}

qint64 TenderTableViewModel::tenderMultiple() const
{
    return !m_bondModel && m_model ? qint64(m_model->tenderMultiple) : qint64(0);
}

qint64 TenderTableViewModel::useMoneyCents() const
{
    if (m_bondModel)
        return NvMoney::cents(m_bondModel->useMoney);
    return m_model ? NvMoney::cents(m_model->useMoney) : 0;
}

qint64 TenderTableViewModel::directional() const
{
    // A value of 1 is what makes confirmCheck ask for the directional password.
    return !m_bondModel && m_model ? m_model->directional : 0;
}

qint64 TenderTableViewModel::authorized() const
{
    if (m_bondModel)
        return m_bondModel->authorize;
    return m_model ? m_model->authorized : 0;
}

qint64 TenderTableViewModel::hasSetPayPwd() const
{
    if (m_bondModel)
        return m_bondModel->hasSetPayPwd;
    return m_model ? m_model->hasSetPayPwd : 0;
}

qint64 TenderTableViewModel::canUseExperience() const
{
    return !m_bondModel && m_model ? m_model->canUseExperience : 0;
}

qint64 TenderTableViewModel::chosenSum(const CouponRowList &list) const
{
    // Coupons never count for a claim, whatever rows are chosen.
    return m_bondModel ? 0 : chosenTotal(list, &CouponsTableViewCellViewModel::moneyCents);
}

qint64 TenderTableViewModel::selectCouponsCents() const { return chosenSum(m_couponsList); }
qint64 TenderTableViewModel::selectExperienceCouponsCents() const { return chosenSum(m_experienceList); }
double TenderTableViewModel::selectUpRate() const
{
    return m_bondModel ? 0.0 : chosenTotal(m_upRateList, &CouponsTableViewCellViewModel::upApr);
}

std::optional<QString> TenderTableViewModel::upRateProfitText(const QJsonValue &value)
{
    // A string is kept verbatim, so "7.50" keeps its trailing zero; a number such as 7.5 prints as
    // "7.5"; null, bools, arrays and objects give nothing.
    if (value.isString())
        return value.toString();
    if (value.isDouble() && std::isfinite(value.toDouble()))
        return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    return std::nullopt;
}

qint64 TenderTableViewModel::enableSelectCouponsCents() const
{
    // Every offered red packet is summed whether chosen or not, the total the picker may choose
    // from.
    if (m_bondModel)
        return 0;
    qint64 sum = 0;
    for (const CouponRow &row : *m_couponsList)
        sum += row->moneyCents();
    return sum;
}

qint64 TenderTableViewModel::enbleSelectMaxRedCouponsCents() const
{
    if (m_bondModel || !m_model)
        return 0;
    // Red packets may pay at most this share: cut down to the cent, never rounded up past it.
    return NvMoney::shareCents(m_inputCents, m_model->tenderRedEnvelopeRate);
}

// --- Texts -----------------------------------------------------------------------

QString TenderTableViewModel::surplusMoneyString() const { return yuan(surplusCents()); }
QString TenderTableViewModel::useMoneyString() const { return yuan(useMoneyCents()); }

QString TenderTableViewModel::selectCouponsString() const
{
    return m_bondModel ? QString() : yuan(selectCouponsCents());
}

QString TenderTableViewModel::selectExperienceCouponsString() const
{
    return m_bondModel ? QString() : yuan(selectExperienceCouponsCents());
}

QString TenderTableViewModel::selectUpRateCouponsString() const
{
    return m_bondModel ? QString() : FormatNumber::stringDisposeAndFormatWithFloat(selectUpRate()) + QLatin1Char('%');
}

QString TenderTableViewModel::needPayMoney() const
{
    // Example: 10,000 yuan entered, bondApr 2, amount 50,000 and allNeePayInterest 500 give 9800 +
    // 500 / 50000 × 10000 = 9900, shown as 9900.00.
    if (m_bondModel) {
        const InitCreditAssignmentModel &b = *m_bondModel;
        const double input = double(m_inputCents) / 100.0;
        // The price after the discount, plus the interest already accrued on
        // this share of the claim (none when the claim's amount is unknown).
        double price = input * (100.0 - b.bondApr) / 100.0;
        if (b.amount > 0)
            price += b.allNeePayInterest / b.amount * input;
        return NvMoney::plainText(NvMoney::cents(price));
    }
    // For a product only red packets lower what is paid, never below 0: 100.00 entered with 150.00
    // of packets gives 0.
    return NvMoney::groupedText(qMax<qint64>(m_inputCents - selectCouponsCents(), 0));
}

QString TenderTableViewModel::bondAprMoney() const
{
    const double bondApr = m_bondModel ? m_bondModel->bondApr : 0.0;
    // The claim's discount on the entered amount: 10,000 yuan at 2 gives 200.00; without a claim
    // it is 0.
    return NvMoney::plainText(NvMoney::cents(double(m_inputCents) / 100.0 * bondApr / 100.0));
}

QString TenderTableViewModel::profitString() const
{
    // Earnings use whole yuan only, so 100.99 entered counts as 100; with amount 100,000 and
    // interest 5,000, 2,000 entered earns 100 yuan.
    const qint64 n = inputWholeYuan();
    double amount = 0;
    double interest = 0;
    if (m_bondModel) {
        amount = m_bondModel->amount;
        interest = m_bondModel->allInterest;
    } else if (m_model) {
        amount = m_model->amount;
        interest = m_model->possibleEarnedAmount;
    }
    // No amount: nothing to share the interest by, so no earnings.
    const qint64 profit = amount > 0 ? NvMoney::cents(double(n) * interest / amount) : 0;
    const QString p = NvMoney::groupedText(profit);
    if (!m_bondModel && selectUpRate() > 0) {
        // Until setUpRateProfit receives the server's figure, the extra part shows as "--".
        const QString extra = m_upRateProfit.value_or(QStringLiteral("--"));
        return QStringLiteral("预计收益：%1元 + %2元").arg(p, extra);
    }
    return QStringLiteral("预计收益：%1元").arg(p);
}

QString TenderTableViewModel::tenderRegion() const
{
    const qint64 surplus = surplusCents();
    // At or below the minimum the buyer must take the rest, so the range collapses to the
    // remaining amount: 300.00 left with a minimum of 500 shows just 300.
    const bool atMinimum = surplus <= minTender() * 100;
    if (m_bondModel) {
        const InitCreditAssignmentModel &b = *m_bondModel;
        // A missing repay type counts as not "1"; "1" also shows only the remaining amount.
        if (atMinimum || b.borrowRepayType.value_or(QString()) == QLatin1String("1"))
            return yuan(surplus);
        const QString lower = b.minBondMoney == 0 ? QStringLiteral("不限") : yuan(NvMoney::cents(b.minBondMoney));
        // A claim's upper bound is what remains of it (accountWait).
        return QStringLiteral("%1-%2").arg(lower, yuan(NvMoney::cents(b.accountWait)));
    }
    // "不限" says the answer set no bound; without an answer nothing is known.
    if (!m_model)
        return FormatNumber::unknownFigure();
    if (atMinimum)
        return NvMoney::plainText(surplus) + QStringLiteral("元");
    const QString lower = m_model->minAmount == 0 ? QStringLiteral("不限") : yuan(NvMoney::cents(m_model->minAmount));
    const QString upper = m_model->maxAmount == 0 ? QStringLiteral("不限") : yuan(NvMoney::cents(m_model->maxAmount));
    return QStringLiteral("%1-%2").arg(lower, upper);
}

std::vector<TenderTableViewModel::CouponsInfo> TenderTableViewModel::couponsInfoArray() const
{
    // A claim or no answer shows no coupon rows; otherwise exactly two, red packets then rate-up,
    // each unclickable when its list is empty; experience coupons get no row.
    if (m_bondModel || !m_model)
        return {};
    std::vector<CouponsInfo> rows;
    if (m_couponsList->empty())
        rows.push_back({QStringLiteral("红包"), QStringLiteral("无可用红包"), false});
    else
        rows.push_back({QStringLiteral("红包"),
                        selectCouponsCents() > 0 ? selectCouponsString() : QStringLiteral("请选择红包"), true});
    if (m_upRateList->empty())
        rows.push_back({QStringLiteral("加息券"), QStringLiteral("无可用加息券"), false});
    else
        rows.push_back({QStringLiteral("加息券"),
                        selectUpRate() > 0 ? selectUpRateCouponsString() : QStringLiteral("请选择加息券"),
                        true});
    return rows;
}

QString TenderTableViewModel::chosenIds(const CouponRowList &list) const
{
    // Never a null text: the purchase page gets the key with an empty value.
    if (m_bondModel)
        return QStringLiteral("");
    QStringList ids;
    for (const CouponRow &row : *list) {
        if (row->isSelected())
            ids << row->couponsId();
    }
    // Ids are joined in list order with commas, e.g. "a1,b7".
    return ids.isEmpty() ? QStringLiteral("") : ids.join(QLatin1Char(','));
}

QString TenderTableViewModel::useRedCouponsString() const { return chosenIds(m_couponsList); }
QString TenderTableViewModel::useUpRateCouponsString() const { return chosenIds(m_upRateList); }
QString TenderTableViewModel::useExperienceCouponsString() const { return chosenIds(m_experienceList); }

// --- Confirm ---------------------------------------------------------------------

TenderTableViewModel::ConfirmResult TenderTableViewModel::confirmCheck(bool amountFieldEmpty,
                                                                      bool directionalPasswordEmpty) const
{
    // a entered, e chosen experience coupons, s remaining, m minimum, r chosen red packets, b
    // balance, all in cents.
    auto message = [](const QString &text) { return ConfirmResult{ConfirmOutcome::Message, text}; };
    const qint64 a = m_inputCents;
    const qint64 e = selectExperienceCouponsCents();
    const qint64 s = surplusCents();
    const qint64 m = minTender() * 100;
    const qint64 r = selectCouponsCents();
    const qint64 b = useMoneyCents();

    // An empty field still passes when chosen experience coupons may be used on their own.
    if (amountFieldEmpty && !(e > 0 && canUseExperience() != 0))
        return message(QStringLiteral("请先输入金额"));
    if (directional() == 1 && directionalPasswordEmpty)
        return message(QStringLiteral("请输入定向密码"));
    if (!isClaim()) {
        const qint64 multiple = tenderMultiple();
        // A multiple of 0 has no whole multiples: every amount fails while the rule applies.
        const bool isMultiple = multiple > 0 && a % (multiple * 100) == 0;
        if (!isMultiple && s > m)
            return message(QStringLiteral("投资金额只能为%1的整数倍").arg(multiple));
    }
    // Experience coupons count towards the amount invested, so a + e, not a, is held against the
    // remainder and the minimum.
    if (a + e > s)
        return message(QStringLiteral("您输入的投资金额超过了剩余可投金额"));
    // Example: s 300.00, m 500.00, a 200.00 gives "buy the rest at once"; a 300.00 passes this
    // check and the next.
    if (s <= m && a + e < s)
        return message(QStringLiteral("您需一次性购买剩余的产品"));
    // Falling below the minimum is refused only while more than the sum remains; a remainder under
    // the minimum was handled just above.
    if (a + e < m && a + e < s)
        return message(QStringLiteral("实际投资金额不能小于最小投标金额%1元！").arg(minTender()));
    // Account checks run after every amount check, so a wrong amount is reported before any
    // dialog.
    if (authorized() == 0)
        return {ConfirmOutcome::NeedAuthorization, {}};
    if (hasSetPayPwd() == 0)
        return {ConfirmOutcome::NeedSetPayPwd, {}};
    // Red packets lower what the balance must cover; experience coupons do not: a 1000.00, r
    // 100.00, b 899.00 needs a recharge.
    if (a - r > b)
        return {ConfirmOutcome::NeedRecharge, {}};
    // A default result is Proceed with no message.
    return {};
}
