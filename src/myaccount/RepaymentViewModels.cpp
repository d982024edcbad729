/*
 * Formats one instalment's fields for display, wraps each list entry in a shared row object, and
 * sums the ticked rows for the bottom bar.
 */
#include "RepaymentViewModels.h"
#include "core/NvMoney.h"

#include "api/models/SamplePlist.h"
#include "core/NSString_FormatNumber.h"

#include <cmath>

QString RepaymentCellViewModel::repaymentMoneyString() const
{
    return FormatNumber::stringFormatNumberWithFloat(m_model.repaymentMoney);
}

QString RepaymentCellViewModel::overdueInterestString() const
{
    return FormatNumber::stringFormatNumberWithFloat(m_model.overdueInterest);
}

QString RepaymentCellViewModel::periodString() const { return QStringLiteral("第%1期").arg(m_model.period); }

QString RepaymentCellViewModel::repaymentTimeString() const
{
    // Drops the fraction of the stored time before passing it to the date formatter.
    return FormatNumber::stringWithTimeInterval(qint64(std::trunc(m_model.repaymentTime)), QStringLiteral("yyyy-MM-dd"));
}

RepaymentTableViewViewModel::RepaymentTableViewViewModel(const RepaymentListModel &model)
{
    m_repaymentList.reserve(model.repaymentList.size());
    // Each row is held by shared_ptr, so the copies of the list made for the table and for the
    // bottom bar all point at the same rows.
    for (const RepaymentModel &item : model.repaymentList)
        m_repaymentList.push_back(std::make_shared<RepaymentCellViewModel>(item));
}

qint64 RepaymentBottomViewViewModel::selectedCents() const
{
    qint64 cents = 0;
    for (const auto &row : m_viewModelList) {
        // Null entries are skipped. Adding whole cents keeps the total exact: 1234.56 and 100.10
        // give 123456 + 10010 = 133466, shown as 1334.66.
        if (row && row->isSelect)
            cents += NvMoney::cents(row->repaymentMoney());
    }
    return cents;
}

QString RepaymentBottomViewViewModel::totalNumberString() const
{
    return QStringLiteral("已选：%1元").arg(FormatNumber::stringFormatNumberWithFloat(double(selectedCents()) / 100.0));
}

RepaymentTableViewViewModel RepaymentSample::load(const QString &path)
{
    const std::optional<RepaymentListModel> model = SamplePlist::load<RepaymentListModel>(path);
    // A sample that is absent or cannot be read yields an empty list, so the table shows no rows.
    return model ? RepaymentTableViewViewModel(*model) : RepaymentTableViewViewModel();
}
