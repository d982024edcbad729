/*
 * Builds the claim-listing figures from the server's listing terms and the holding. The
 * constructor turns the minimum sale amount into whole yuan and the rate bounds into tenths of a
 * percent, and the stepper methods move the rate one tenth at a time inside those bounds. Price
 * and fee are worked out on each call from the claim in cents and the current rate, using half-up
 * integer division. The text methods format these figures through NvMoney, either for display or
 * for sending.
 */
#include "AssignedClaimTableViewViewModel.h"
#include "core/NvMoney.h"

#include "core/NSString_FormatNumber.h"

#include <QStringList>

#include <cmath>

namespace {

// Half-up division of non-negative numbers.
qint64 roundedDiv(qint64 numerator, qint64 denominator)
{
    // Doubling both sides and adding the denominator rounds a half up: 5 / 2 gives (10 + 2) / 4 =
    // 3, while 4 / 3 gives (8 + 3) / 6 = 1.
    return (numerator * 2 + denominator) / (denominator * 2);
}

QString money(qint64 cents)
{
    return NvMoney::groupedText(cents);
}

} // namespace

AssignedClaimTableViewViewModel::AssignedClaimTableViewViewModel(const BondToAddBondModel &terms, double holdingAmount,
                                                                 const QString &holdingName)
    : m_dataModel(terms)
    , m_maxClaimCents(NvMoney::cents(holdingAmount))
    , m_claimTitle(holdingName)
{
    const double minimum = std::trunc(terms.minSoldAllAmount);
    // A minimum that is NaN, infinite, zero or negative becomes 0, and a fractional one loses its
    // fraction, so 99.9 becomes 99.
    m_minClaim = std::isfinite(minimum) && minimum > 0 ? qint64(minimum) : 0;

    // The bounds arrive as fractions (0.05 is 5 %); the stepper moves in
    // tenths of a percent, so a bound between two steps is taken inwards.
    const double low = terms.minBondApr * 1000.0;
    const double high = terms.maxBondApr * 1000.0;
    // The small epsilon keeps a product that lands a hair above a whole step, such as 15.0000001,
    // at 15 instead of ceiling to 16; 12.3 still ceils to 13, inwards. A negative lower bound
    // becomes 0.
    m_minRateTenths = std::isfinite(low) ? qMax(0, int(std::ceil(low - 1e-6))) : 0;
    // A non-finite upper bound collapses the range to the lower bound, and the next line raises an
    // upper bound below the lower one to meet it, so the range always holds at least one value.
    m_maxRateTenths = std::isfinite(high) ? int(std::floor(high + 1e-6)) : m_minRateTenths;
    m_maxRateTenths = qMax(m_maxRateTenths, m_minRateTenths);
    m_rateTenths = m_minRateTenths;
}

void AssignedClaimTableViewViewModel::increaseRate()
{
    if (canIncreaseRate())
        ++m_rateTenths;
}

void AssignedClaimTableViewViewModel::decreaseRate()
{
    if (canDecreaseRate())
        --m_rateTenths;
}

qint64 AssignedClaimTableViewViewModel::priceCents() const
{
    // A negative claim counts as 0. For example, 1,000,000 cents at 10 tenths gives 1,000,000 *
    // 990 / 1000 = 990,000 cents, which is 9,900.00.
    return roundedDiv(qMax<qint64>(0, m_claimCents) * (1000 - m_rateTenths), 1000);
}

qint64 AssignedClaimTableViewViewModel::feeCents() const
{
    // The fee is three thousandths of the price: 990,000 * 3 / 1000 gives 2,970 cents, which is
    // 29.70.
    return roundedDiv(priceCents() * 3, 1000);
}

QString AssignedClaimTableViewViewModel::finalAmountString() const
{
    return money(priceCents()) + QStringLiteral("元");
}

QString AssignedClaimTableViewViewModel::finalAmountFee() const
{
    return money(feeCents()) + QStringLiteral("元");
}

QString AssignedClaimTableViewViewModel::discountRateString() const
{
    // The digit after the point is always written, so 10 tenths reads "1.0%" here, while
    // bondAprText sends "1".
    return QStringLiteral("%1.%2%").arg(m_rateTenths / 10).arg(m_rateTenths % 10);
}

QString AssignedClaimTableViewViewModel::claimString() const
{
    return money(m_claimCents) + QStringLiteral("元");
}

QString AssignedClaimTableViewViewModel::maxClaimString() const
{
    return money(m_maxClaimCents) + QStringLiteral("元");
}

QString AssignedClaimTableViewViewModel::feeString() const
{
    return FormatNumber::stringFormatNumberWithFloat(m_dataModel.sellFee);
}

QString AssignedClaimTableViewViewModel::bondTip() const
{
    // With feeType 1, sellFee is shown as a money amount; any other type treats it as a fraction
    // and shows it multiplied by 100 as a percent.
    const QString feeLine =
        m_dataModel.feeType == 1
            ? QStringLiteral("2.手续费将从转让后投资人支付的每笔成交额中扣除%1元").arg(feeString())
            : QStringLiteral("2.手续费将从转让后投资人支付的每笔成交额中扣除%1")
                  .arg(FormatNumber::stringFormatPercentNumberWithFloat(float(m_dataModel.sellFee * 100.0)));
    return QStringList{QStringLiteral("温馨提示："),
                       QStringLiteral("1.转让成功后可赎回金额=本金*(1-转让折扣率)+当前应收收益-转让手续费"), feeLine,
                       QStringLiteral("3.当期应收收益将由投资人投资时支付 ")}
        .join(QLatin1Char('\n'));
}

QString AssignedClaimTableViewViewModel::bondAprText() const
{
    // For example, 20 tenths sends "2", 15 sends "1.5" and 0 sends "0".
    if (m_rateTenths % 10 == 0)
        return QString::number(m_rateTenths / 10);
    return QStringLiteral("%1.%2").arg(m_rateTenths / 10).arg(m_rateTenths % 10);
}

QString AssignedClaimTableViewViewModel::bondMoneyText() const
{
    return NvMoney::plainText(m_claimCents);
}

std::optional<qint64> AssignedClaimTableViewViewModel::centsFromText(const QString &text)
{
    const std::optional<qint64> cents = NvMoney::typedCents(text);
    // More than a trillion yuan is no amount anyone holds.
    if (cents && *cents >= 1'000'000'000'000LL * 100)
        return std::nullopt;
    return cents;
}

