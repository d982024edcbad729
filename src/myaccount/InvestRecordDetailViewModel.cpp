/*
 * Turns a record-detail answer into display rows without any widget. For the investment page it
 * builds a title section and a section of labelled values, formatted as yuan, percent or dates.
 * For the payback page it builds a summary plus the parsed periods. Each period helper parses the
 * JSON array afresh through periodsOf, so paybackPage reads the same list once per helper. Payback
 * totals are converted to whole cents with NvMoney before they are added and grouped.
 */
#include "InvestRecordDetailViewModel.h"
#include "core/NvMoney.h"

#include "core/NSString_FormatNumber.h"
#include "core/NvJsonMapper.h"

#include <cmath>

namespace InvestRecordDetailViewModel {

namespace {

// Appends the 元 sign to FormatNumber's rendering of the amount.
QString yuan(double amount) { return QStringLiteral("%1元").arg(FormatNumber::stringFormatNumberWithFloat(amount)); }

// The rate is narrowed to float before it is formatted.
QString percent(double rate) { return FormatNumber::stringFormatPercentNumberWithFloat(float(rate)); }

// Integer division truncates toward zero, so 1500 ms becomes second 1 and the date shown is that
// second's day.
QString day(qint64 milliseconds)
{
    return FormatNumber::stringWithTimeInterval(milliseconds / 1000, QStringLiteral("yyyy-MM-dd"));
}

QString dayAndTime(qint64 milliseconds)
{
    return FormatNumber::stringWithTimeInterval(milliseconds / 1000, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// For example, 3 gives "3期".
QString periodsText(qint64 count) { return QStringLiteral("%1期").arg(count); }

// Summary order is total, then next payback time (only while a period is open), then period count,
// then periods received, so it holds three or four rows.
PaybackPage paybackPage(qint64 totalCents, const QJsonArray &list)
{
    PaybackPage page;
    // Marks the page as having content, unlike a default PaybackPage, whose `empty` is true.
    page.empty = false;
    page.periods = periodsOf(list);
    page.summary.push_back({QStringLiteral("回款总额"), QStringLiteral("%1元").arg(NvMoney::groupedText(totalCents))});
    if (isPeriodNotAllReturn(list))
        page.summary.push_back({QStringLiteral("下期回款时间"), nextRepayTime(list)});
    // Counts only entries that parsed as periods. A status other than 0 or 1 is counted here but
    // neither as open nor as received.
    page.summary.push_back({QStringLiteral("总期数"), periodsText(qint64(page.periods.size()))});
    page.summary.push_back({QStringLiteral("已回款"), repaidPeriod(list)});
    return page;
}

} // namespace

// Divides by 1000.0 and truncates toward zero. For example, 2500 ms gives 2.5 and then 2 seconds.
qint64 periodSeconds(const InvestRecordDetailCollectionItemModel &period)
{
    return qint64(std::trunc(period.addTime / 1000.0));
}

// An entry whose fromJson yields nothing is skipped, so the result can be shorter than the array.
// Order is kept, and reserve uses the array size as an upper bound.
std::vector<InvestRecordDetailCollectionItemModel> periodsOf(const QJsonArray &list)
{
    std::vector<InvestRecordDetailCollectionItemModel> periods;
    periods.reserve(list.size());
    for (const QJsonValue &value : list) {
        if (auto period = NvJson::fromJson<InvestRecordDetailCollectionItemModel>(value))
            periods.push_back(*period);
    }
    return periods;
}

bool isPeriodNotAllReturn(const QJsonArray &list)
{
    // Status 0 means the period is still to be received. The first such period ends the scan.
    for (const auto &period : periodsOf(list)) {
        if (period.status == 0)
            return true;
    }
    return false;
}

QString nextRepayTime(const QJsonArray &list)
{
    // Takes the first open period in array order, which is not necessarily the earliest date.
    // Returns an empty string when every period is closed or the list is empty.
    for (const auto &period : periodsOf(list)) {
        if (period.status == 0)
            return FormatNumber::stringWithTimeInterval(periodSeconds(period), QStringLiteral("yyyy-MM-dd"));
    }
    return QString();
}

// Counts periods with status 1. For example, statuses [1, 1, 0] give "2期".
QString repaidPeriod(const QJsonArray &list)
{
    qint64 repaid = 0;
    for (const auto &period : periodsOf(list))
        repaid += period.status == 1 ? 1 : 0;
    return periodsText(repaid);
}

// Gives 10 rows when status is 1 (repaying), with received profit, interest start and due date
// added. Any other status gives 7 rows.
std::vector<Section> firstTitleArrayWithData(const InvestRecordDetailModel &model, const QString &listStatus)
{
    Section title{{QStringLiteral("标题"), model.name}};
    // An empty list-row status falls back to the answer's own statusStr.
    const QString status = listStatus.isEmpty() ? model.statusStr : listStatus;
    const bool repaying = model.status == 1;
    Section rows;
    rows.push_back({QStringLiteral("状态"), status});
    rows.push_back({QStringLiteral("金额"), yuan(model.money)});
    rows.push_back({QStringLiteral("优惠"), yuan(model.discount)});
    rows.push_back({QStringLiteral("年化利率"), percent(model.apr)});
    if (repaying)
        rows.push_back({QStringLiteral("已收收益"), yuan(model.profitYet)});
    rows.push_back({QStringLiteral("待收收益"), yuan(model.collectProfit)});
    rows.push_back({QStringLiteral("还款方式"), FormatNumber::repayText(model.repaymentType)});
    rows.push_back({QStringLiteral("投资时间"), dayAndTime(model.starTime)});
    if (repaying) {
        rows.push_back({QStringLiteral("计息起始日"), day(model.interestTime)});
        rows.push_back({QStringLiteral("到期日"), day(model.dueDateTime)});
    }
    return {title, rows};
}

std::vector<Section> firstTitleArrayWithData(const BondBoughtItemDetailModel &model)
{
    // A bond without a name gets an empty title rather than no title row. The rows section always
    // has 8 rows.
    Section title{{QStringLiteral("标题"), model.name.value_or(QString())}};
    Section rows{
        {QStringLiteral("状态"), model.statusStr},
        {QStringLiteral("债权金额"), yuan(model.bondMoney)},
        {QStringLiteral("优惠"), yuan(model.offPrice)},
        {QStringLiteral("年化利率"), percent(model.borrowApr)},
        {QStringLiteral("已收收益"), yuan(model.earnedMoney)},
        {QStringLiteral("待收收益"), yuan(model.toCollectMoney)},
        {QStringLiteral("还款方式"), FormatNumber::repayText(model.repayType)},
        {QStringLiteral("转入时间"), day(model.addTime)},
    };
    return {title, rows};
}

PaybackPage secondTalbeViewData(const InvestRecordDetailModel &model)
{
    // Any status other than 1 gives a default page, with `empty` true and no summary or periods.
    if (model.status != 1)
        return PaybackPage{};
    // Each amount becomes cents before the sum, so floating-point error in the addition cannot
    // shift the total by a cent.
    return paybackPage(NvMoney::cents(model.money) + NvMoney::cents(model.totalProfit), model.collections);
}

PaybackPage secondTalbeViewData(const BondBoughtItemDetailModel &model)
{
    // Always builds a page, even for an empty logList, which yields zero periods and "0期". The
    // total is principal plus profit still due plus profit already earned.
    return paybackPage(NvMoney::cents(model.bondMoney) + NvMoney::cents(model.toCollectMoney)
                           + NvMoney::cents(model.earnedMoney),
                       model.logList);
}

} // namespace InvestRecordDetailViewModel
