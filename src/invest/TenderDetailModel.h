#pragma once

#include "AttributedText.h"
#include "api/models/ClaimModels.h"
#include "api/models/ProductModels.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the detail screen shows of one loaded product or claim: the rows of
// its detail table (two sections: the terms, then the rows that open the
// project pages and the records), the figure texts of the header cell and the
// answer they were made from.
class TenderDetailModel
{
public:
    // Nothing for nothing, as the screen hands over whatever arrived.
    static std::optional<TenderDetailModel> initWithdata(const std::optional<BorrowDetailModel> &model);
    static std::optional<TenderDetailModel> initWithBond(const std::optional<CreditAssignmentDetailModel> &model);

    double progress = 0;
    QList<QStringList> titleArry;
    QList<QStringList> dataArry;
    std::optional<BorrowDetailModel> borrowModel;
    std::optional<CreditAssignmentDetailModel> bondModel;
    // The figures of InvestTenderViewHeaderCell, numbers picked out in black.
    AttributedText BorrowingAmount;
    AttributedText BorrowingApr;
    AttributedText BorrowingTimeLimited;
    AttributedText BorrowinglowerAccount;
};

// The invest bar's user status for an open product: 7 newcomers only (for a
// user who may not invest), 6 sales not yet open, 59 withdrawn, else 4 open.
qint64 productUserStatus(const BorrowDetailModel &model);

// "%.0ld": no digit at all for 0.
QString wholeNumberOrEmpty(qint64 value);
