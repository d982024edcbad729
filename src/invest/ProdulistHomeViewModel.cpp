/*
 * Turns a recommendation answer into card view models, one per recommended item in server order,
 * each with styled name, term, rate, total and minimum-purchase texts and a sold-out flag.
 */
#include "ProdulistHomeViewModel.h"
#include "core/NvMoney.h"

#include "core/NSString_FormatNumber.h"

namespace {
const QColor kGray = QColor::fromRgbF(0.5, 0.5, 0.5);
const QColor kHomeTextOrange = QColor::fromRgbF(1.0, 0.5, 0.0);
} // namespace

ProdulistHomeModel::ProdulistHomeModel(const RecommendedBorrowListModel &data, int screenHeight)
    : tenderList(setmodel(data, screenHeight))
{
}

std::vector<ProdulistHomeViewModel> ProdulistHomeModel::setmodel(const RecommendedBorrowListModel &data,
                                                                 int screenHeight)
{
    std::vector<ProdulistHomeViewModel> cards;
    cards.reserve(data.recommendedBorrowList.size());
    for (const BorrowListItemModel &item : data.recommendedBorrowList) {
        ProdulistHomeViewModel card;
        card.name = AttributedText(item.name);

        const QString limit = QString::number(item.timeLimit);
        // A non-zero time type means days and zero means months; the number is then emphasized in
        // gray.
        card.timelimited = AttributedText(item.timeType.toInt() != 0 ? QStringLiteral("期限 %1 天").arg(limit)
                                                                      : QStringLiteral("期限 %1 个月").arg(limit));
        card.timelimited.emphasize(limit, kGray);

        const QString rate = FormatNumber::stringFormatNumberWithFloat(item.apr);
        card.annualyield = AttributedText(rate + QLatin1Char('%'));
        // Only the number, not the percent sign, gets the large size.
        card.annualyield.addSpan(0, int(rate.size()), QColor(), screenHeight > 568 ? 70 : 50);

        const QString total = FormatNumber::stringWithUnit(item.amount);
        card.lowercast = AttributedText(QStringLiteral("总额 %1元").arg(total));
        // Offset 3 skips the two label characters and the space, so the orange span covers just
        // the amount.
        card.lowercast.addSpan(3, int(total.size()), kHomeTextOrange);

        const QString minimum = NvMoney::wholeYuanText(item.minAmount);
        card.hadcastPeople = AttributedText(QStringLiteral("%1元起购").arg(minimum));
        card.hadcastPeople.emphasize(minimum, kGray);

        // Only a progress of exactly 100 marks the card full.
        card.isFull = item.progress == 100.0;
        cards.push_back(std::move(card));
    }
    return cards;
}
