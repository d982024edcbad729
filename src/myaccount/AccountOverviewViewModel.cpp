/*
 * Builds the asset ring's data from an account answer. initWithModel formats the figures, and
 * shares() turns the available, frozen and to-be-collected amounts into fractions of the total.
 * deleteTempData() then drops empty shares and sorts the rest, moving their colours with them.
 * ringSegments() turns those sorted shares into start and end fractions of the ring, with a stroke
 * duration for each segment.
 */
#include "AccountOverviewViewModel.h"

#include "core/NSString_FormatNumber.h"
#include "core/UIColor_Palette.h"

#include <algorithm>
#include <cmath>

QColor AccountOverviewViewModel::availableColor() { return Palette::colorFromHexString(QStringLiteral("#25B5F7")); }
QColor AccountOverviewViewModel::frozenColor() { return Palette::colorFromHexString(QStringLiteral("#2BCD82")); }
QColor AccountOverviewViewModel::collectColor() { return Palette::colorFromHexString(QStringLiteral("#FE9837")); }

std::vector<double> AccountOverviewViewModel::shares(const AccountModel &model)
{
    const double sum = model.investingAmount + model.toCollectEarnMoney + model.bondInvestingAmount +
                       model.toBondToCollectEarnMoney + model.noUseMoney + model.useMoney;
    // The negated comparison also sends a NaN total to the all-zero result, not only a zero or
    // negative one.
    if (sum == 0 || !(model.totalMoney > 0))
        return {0, 0, 0};
    auto share = [&](double part) {
        const double p = part / model.totalMoney;
        // Example: useMoney 30 of totalMoney 100 gives 0.3; a part larger than the total is held
        // at 1, and a non-finite ratio becomes 0.
        return std::isfinite(p) ? std::clamp(p, 0.0, 1.0) : 0.0;
    };
    return {share(model.useMoney), share(model.noUseMoney), share(model.toCollectMoney)};
}

AccountOverviewViewModel AccountOverviewViewModel::initWithModel(const std::optional<AccountModel> &model)
{
    const AccountModel m = model.value_or(AccountModel{});
    // Without an answer no figure is known: none reads as an amount.
    auto money = [&model](double amount) {
        return model ? FormatNumber::stringFormatNumberWithFloat(amount) : FormatNumber::unknownFigure();
    };
    AccountOverviewViewModel vm;
    // Colours are assigned before deleteTempData() so they are reordered together with the shares;
    // listType below keeps the fixed available, frozen, collect order whatever the ring's order.
    vm.colors = {availableColor(), frozenColor(), collectColor()};
    vm.totalNum = money(m.totalMoney);
    vm.describe = QStringLiteral("总资产(元)");
    vm.nums = shares(m);
    vm.deleteTempData();
    auto row = [&money](const QColor &color, const QString &describe, double amount) {
        return QVariantMap{{QStringLiteral("color"), color},
                           {QStringLiteral("describe"), describe},
                           {QStringLiteral("number"), money(amount)},
                           {QStringLiteral("other"), QVariantList()}};
    };
    vm.listType = {row(availableColor(), QStringLiteral("可用余额(元)"), m.useMoney),
                   row(frozenColor(), QStringLiteral("冻结金额(元)"), m.noUseMoney),
                   row(collectColor(), QStringLiteral("待收总额(元)"), m.toCollectMoney)};
    return vm;
}

void AccountOverviewViewModel::deleteTempData()
{
    std::vector<double> keptNums;
    std::vector<QColor> keptColors;
    for (size_t i = 0; i < nums.size(); ++i) {
        // Compared in single precision, so a share too small for a float also counts as zero and
        // is dropped with its colour.
        if (float(nums[i]) == 0.0f)
            continue;
        const QColor color = i < colors.size() ? colors[i] : QColor();
        // Inserts before the first kept share that is strictly smaller: {0.2, 0, 0.5} becomes
        // {0.5, 0.2}, and a tie lands after its equal, so equal shares keep input order.
        auto at = std::find_if(keptNums.begin(), keptNums.end(), [&](double kept) { return nums[i] > kept; });
        const auto offset = at - keptNums.begin();
        keptNums.insert(at, nums[i]);
        keptColors.insert(keptColors.begin() + offset, color);
    }
    nums = std::move(keptNums);
    colors = std::move(keptColors);
}

std::vector<RingSegment> AccountOverviewViewModel::ringSegments(const std::vector<double> &nums,
                                                                const std::vector<QColor> &colors, double space,
                                                                double durationTime)
{
    std::vector<RingSegment> segments;
    const size_t n = nums.size();
    if (n == 0)
        return segments;
    const double gap = n == 1 ? 0.0 : space;
    double start = 0;
    for (size_t i = 0; i < n; ++i) {
        const double p = std::clamp(std::isfinite(nums[i]) ? nums[i] : 0.0, 0.0, 1.0);
        // Example with space 0.005 and shares {0.6, 0.4}: lengths are 0.599 and 0.401, summing to
        // 1; the first is drawn from 0 to 0.594, the second from 0.599 to 0.995, each stopping one
        // gap short of the next start.
        const double length = gap + p * (1.0 - gap * double(n));
        const double end = std::min(start + length - gap, 1.0);
        const double from = std::min(start, 1.0);
        // Duration scales with the end fraction, so with durationTime 1 the first stroke takes
        // 0.594 s and the second 0.995 s, all strokes growing at one rate.
        segments.push_back({from, std::max(from, end), i < colors.size() ? colors[i] : QColor(),
                            std::max(from, end) * durationTime});
        start += length;
    }
    return segments;
}
