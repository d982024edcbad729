/*
 * Builds the detail screen's model from a loaded product (BorrowDetailModel) or claim
 * (CreditAssignmentDetailModel). Both fill the same two title rows, with value rows in matching
 * positions, plus four header texts whose numbers are emphasised. The source answer is kept in
 * borrowModel or bondModel, and each built model sets one of them. productUserStatus picks a
 * product's invest bar state from its flags.
 */
#include "TenderDetailModel.h"

#include "core/NSString_FormatNumber.h"
#include "core/NvMoney.h"

using namespace FormatNumber;

namespace {

QString publishedOn(qint64 milliseconds)
{
    // Timestamps arrive in milliseconds; only whole seconds are formatted, as a date.
    return stringWithTimeInterval(milliseconds / 1000, QStringLiteral("yyyy-MM-dd"));
}

QString yuan(double value) { return stringFormatNumberWithFloat(value) + QStringLiteral("元"); }

QString times(qint64 count) { return QStringLiteral("%1笔").arg(count); }

// The text with its first `part` in black.
AttributedText withBlack(const QString &text, const QString &part)
{
    AttributedText out(text);
    out.emphasize(part, QColor(Qt::black));
    return out;
}

} // namespace

QString wholeNumberOrEmpty(qint64 value)
{
    // Zero gives an empty string, and any other value gives its plain digits, so 12 gives "12".
    return value == 0 ? QString() : QString::number(value);
}

std::optional<TenderDetailModel> TenderDetailModel::initWithdata(const std::optional<BorrowDetailModel> &model)
{
    if (!model)
        return std::nullopt;
    const BorrowDetailModel &m = *model;
    TenderDetailModel out;
    out.progress = m.progress;
    out.borrowModel = m;
    // A maximum of 0 means there is no upper limit. The range then runs from the minimum to the
    // no-limit text instead of to "0元".
    const QString upper = m.maxAmount == 0 ? QStringLiteral("无限制")
                                           : QStringLiteral("%1元").arg(stringDisposeWithFloat(m.maxAmount));
    out.titleArry = {{QStringLiteral("回款方式"), QStringLiteral("发布时间"), QStringLiteral("投资区间"), QStringLiteral("剩余可投")},
                     {QStringLiteral("了解项目"), QStringLiteral("投资记录")}};
    // dataArry mirrors titleArry entry for entry. The project row's value is a single space, so it
    // shows no figure. The record row shows the count, so 3 becomes "3笔".
    out.dataArry = {{repayText(m.repayType.toLongLong()), publishedOn(m.addTime),
                     QStringLiteral("%1元 ~ %2").arg(stringDisposeAndFormatWithFloat(m.minAmount), upper),
                     yuan(m.remainAmount)},
                    {QStringLiteral(" "), times(m.tenderTimes)}};

    out.BorrowingAmount = AttributedText(NvMoney::wholeYuanText(m.amount));
    out.BorrowingApr = AttributedText(stringDisposeWithFloat(m.apr) + QLatin1Char('%'));
    const QString term = wholeNumberOrEmpty(m.timeLimit);
    // timeType "1" means days and anything else means months. Only the number is emphasised, and a
    // zero term leaves it empty.
    out.BorrowingTimeLimited = withBlack(m.timeType == QLatin1String("1") ? QStringLiteral("投资期限 %1 天").arg(term)
                                                                          : QStringLiteral("投资期限 %1 个月").arg(term),
                                         term);
    const QString minimum = NvMoney::wholeYuanText(m.minAmount);
    out.BorrowinglowerAccount = withBlack(QStringLiteral("起购金额 %1 元").arg(minimum), minimum);
    return out;
}

std::optional<TenderDetailModel> TenderDetailModel::initWithBond(const std::optional<CreditAssignmentDetailModel> &model)
{
    if (!model)
        return std::nullopt;
    const CreditAssignmentDetailModel &m = *model;
    TenderDetailModel out;
    out.progress = m.progress;
    out.bondModel = m;
    out.titleArry = {{QStringLiteral("回款方式"), QStringLiteral("发布时间"), QStringLiteral("剩余可投"), QStringLiteral("起投金额")},
                     {QStringLiteral("了解项目"), QStringLiteral("转让记录")}};
    out.dataArry = {{repayText(m.borrowRepayType.toLongLong()), publishedOn(m.addTime), yuan(m.remainAmount),
                     yuan(m.minBondMoney)},
                    {QStringLiteral(" "), times(m.tenderTimes)}};

    // Unlike a product's amount, the claim amount uses the general number format rather than the
    // whole-yuan text.
    out.BorrowingAmount = AttributedText(stringFormatNumberWithFloat(m.amount));
    out.BorrowingApr = AttributedText(stringDisposeWithFloat(m.borrowApr) + QLatin1Char('%'));
    const QString days = QString::number(m.remainDays);
    out.BorrowingTimeLimited = withBlack(QStringLiteral("剩余期限 %1 天").arg(days), days);
    // The claim's apr fills the 折让率 line, while the yield figure above uses borrowApr.
    const QString discount = stringDisposeAndFormatWithFloat(m.apr) + QLatin1Char('%');
    out.BorrowinglowerAccount = withBlack(QStringLiteral("折让率 %1").arg(discount), discount);
    return out;
}

qint64 productUserStatus(const BorrowDetailModel &model)
{
    // The checks run in this order and the first match wins. A newcomer-only product the user
    // cannot buy reports 7 even if timeToStart is still positive.
    if (model.newbieOnly == 1 && model.canTender == 0)
        return 7;
    if (model.timeToStart > 0)
        return 6;
    if (model.status.toInt() == 59)
        return 59;
    return 4;
}
