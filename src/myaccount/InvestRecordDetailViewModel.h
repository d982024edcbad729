#pragma once

#include "api/models/ClaimModels.h"
#include "api/models/RecordModels.h"

#include <QJsonArray>
#include <QString>

#include <vector>

// What the record detail shows, built from its answer without any widget:
// the rows of the investment page and the summary and timeline of the payback
// page. Amount sums are taken in whole cents.
namespace InvestRecordDetailViewModel {

struct Row {
    QString title;
    QString data;
    bool operator==(const Row &) const = default;
};
using Section = std::vector<Row>;

// The investment page: section 0 the title row, section 1 the record's rows.
// `listStatus` is the status text of the list row that opened the detail
// (shown for a loan product; the answer's own text stands in when it is empty).
std::vector<Section> firstTitleArrayWithData(const InvestRecordDetailModel &model, const QString &listStatus);
std::vector<Section> firstTitleArrayWithData(const BondBoughtItemDetailModel &model);

// The payback page: no sections for a loan product that is not being repaid
// (the page then shows its empty state), otherwise the summary rows and one
// period per entry of the answer's list.
struct PaybackPage {
    bool empty = true;
    Section summary;
    std::vector<InvestRecordDetailCollectionItemModel> periods;
};
PaybackPage secondTalbeViewData(const InvestRecordDetailModel &model);
PaybackPage secondTalbeViewData(const BondBoughtItemDetailModel &model);

// The periods of a "collections" or "logList" array; entries that are no
// period are left out.
std::vector<InvestRecordDetailCollectionItemModel> periodsOf(const QJsonArray &list);
// True as soon as one period is still to be received (status 0).
bool isPeriodNotAllReturn(const QJsonArray &list);
// The first open period's payback day, "" when none is open.
QString nextRepayTime(const QJsonArray &list);
// "%ld期" with the number of received periods (status 1).
QString repaidPeriod(const QJsonArray &list);

// A period's payback time (milliseconds) as whole seconds.
qint64 periodSeconds(const InvestRecordDetailCollectionItemModel &period);

} // namespace InvestRecordDetailViewModel
