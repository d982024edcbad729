/*
 * Builds the placeholder values of the borrower view models. Fixed amounts go through
 * FormatNumber, the loan list always holds three identical loans, and progressText turns a
 * fraction into a percentage string.
 */
#include "BorrowViewModels.h"

#include "RecordLook.h"
#include "core/NSString_FormatNumber.h"

#include <cmath>

QString BorrowTableViewCellViewModel::borrowMoneyString() const { return FormatNumber::stringFormatNumberWithFloat(150000); }

QString BorrowTableViewCellViewModel::hadBorrowMoneyString() const { return FormatNumber::stringFormatNumberWithFloat(8000); }

QColor BorrowTableViewCellViewModel::borrowStatusColor() const { return RecordLook::systemGray(); }

QString BorrowTableViewCellViewModel::progressText(double progress)
{
    // Hundredths of a percent; the small allowance keeps 0.999 (stored as
    // 0.99899999...) from losing a hundredth to binary rounding.
    const qint64 hundredths = qint64(std::floor(progress * 10000.0 + 1e-6));
    QString text = QString::number(double(hundredths) / 100.0, 'f', 2);
    // Only zeros after the point are dropped, because the point stops the loop: 1.0 gives
    // "100.00", then "100.", then "100%".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text + QLatin1Char('%');
}

BorrowTableViewModel BorrowTableViewModel::withOverview()
{
    BorrowTableViewModel model;
    model.leftTitle = QStringLiteral("在借金额(元)");
    model.leftNumber = QStringLiteral("98,000");
    model.rightTitle = QStringLiteral("历史借款(元)");
    model.rightNumber = QStringLiteral("100,000");
    return model;
}

std::vector<BorrowTableViewCellViewModel> BorrowTableViewModel::borrowItems() const
{
    // Three default-built items; every getter returns a constant, so all three show alike.
    return std::vector<BorrowTableViewCellViewModel>(3);
}

QString BorrowDetailHeadCellViewModel::borrowMoneyString() const { return FormatNumber::stringFormatNumberWithFloat(100000); }

QString BorrowDetailHeadCellViewModel::hadBorrowMoneyString() const { return FormatNumber::stringFormatNumberWithFloat(50000); }

QStringList BorrowDetailTableViewViewModel::datas() const
{
    return {QStringLiteral("投资中"), QStringLiteral("担保标"), QStringLiteral("10%"), QStringLiteral("90天")};
}
