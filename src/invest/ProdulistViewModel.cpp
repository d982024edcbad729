/*
 * Builds the product list's view models from paged server data. Each initWithData overload copies
 * the page numbers, logs a warning when its type and isSelf flags do not fit the data kind, and
 * fills tenderList through setmodel, setBondModel or setBondSellableModel. The rows carry styled
 * term, amount and rate texts, plus the ids that the detail jump reads.
 */
#include "ProdulistViewModel.h"
#include "core/NvMoney.h"

#include "TenderDetailModel.h"
#include "core/NSString_FormatNumber.h"

#include <QDebug>

#include <initializer_list>

namespace {

const QColor kBlack(Qt::black);

// The parts one after another, in one allocation.
QString joined(std::initializer_list<QStringView> parts)
{
    qsizetype size = 0;
    for (const QStringView part : parts)
        size += part.size();
    QString text;
    text.reserve(size);
    for (const QStringView part : parts)
        text.append(part);
    return text;
}

AttributedText rateText(double apr)
{
    // Qt's rounding, an exact tie away from zero ("12.13%" for 12.125).
    AttributedText rate(QString::number(apr, 'f', 2) + u'%');
    // Only the whole part before the decimal point is enlarged to 30. For example, 8.5 gives
    // "8.50%" with "8" enlarged; if no point is found, no span is added.
    const qsizetype point = rate.text.indexOf(QLatin1Char('.'));
    if (point >= 0)
        rate.addSpan(0, int(point), QColor(), 30);
    return rate;
}

template <class Items>
ProdulistViewModel pageOf(const Items &data)
{
    ProdulistViewModel model;
    model.currentPage = qint64(data.currentPage);
    model.totalPage = qint64(data.pageCount);
    model.totalNumber = qint64(data.pageCount);
    return model;
}

void warnMismatch(const char *kind, qint64 type, bool isSelf)
{
    qWarning() << "ProdulistViewModel: rows of" << kind << "asked for with type" << type << "isSelf" << isSelf;
}

} // namespace

ProdulistViewModel ProdulistViewModel::initWithData(const NvPagedData<BorrowListItemModel> &data, qint64 type,
                                                    bool isSelf)
{
    // A mismatch only logs a warning; the rows are still built from the data given.
    if (type != Product)
        warnMismatch("loan products", type, isSelf);
    ProdulistViewModel model = pageOf(data);
    model.tenderList = setmodel(data.dataArray);
    return model;
}

ProdulistViewModel ProdulistViewModel::initWithData(const NvPagedData<CreditAssignmentModel> &data, qint64 type,
                                                    bool isSelf)
{
    // Claims are expected for a non-Product type without the isSelf flag.
    if (type == Product || isSelf)
        warnMismatch("claims", type, isSelf);
    ProdulistViewModel model = pageOf(data);
    model.tenderList = setBondModel(data.dataArray);
    return model;
}

ProdulistViewModel ProdulistViewModel::initWithData(const NvPagedData<SaleableBondModel> &data, qint64 type,
                                                    bool isSelf)
{
    // Saleable holdings are expected for a non-Product type with the isSelf flag set.
    if (type == Product || !isSelf)
        warnMismatch("saleable holdings", type, isSelf);
    ProdulistViewModel model = pageOf(data);
    model.tenderList = setBondSellableModel(data.dataArray);
    return model;
}

std::vector<ProduListViewCellModel> ProdulistViewModel::setmodel(const std::vector<BorrowListItemModel> &items)
{
    std::vector<ProduListViewCellModel> rows;
    rows.reserve(items.size());
    for (const BorrowListItemModel &item : items) {
        // Each row is built in place at the back of the reserved vector.
        ProduListViewCellModel &row = rows.emplace_back();
        row.name = AttributedText(item.name);
        row.id = item.id;
        row.uuid = item.uuid;
        row.progress = item.progress;
        // Any true flag becomes 1, which the row cells read as showing the newcomer badge.
        row.newbieOnly = item.newbieOnly ? 1 : 0;

        // A term in months is written like the detail header's ("%.0ld": no
        // digit for 0), one in days always with its number.
        const QString term = wholeNumberOrEmpty(item.timeLimit);
        // Time type 0 selects the month form and any other value the day form, whose emphasized
        // number is also enlarged to 16.
        if (item.timeType.toInt() == 0) {
            row.timeLimited = AttributedText(joined({u"项目期限 ", term, u" 个月"}));
            row.timeLimited.emphasize(term, kBlack);
        } else {
            row.timeLimited = AttributedText(joined({u"项目期限 ", QString::number(item.timeLimit), u" 天"}));
            row.timeLimited.emphasize(term, kBlack, 16);
        }

        row.loweraccount = AttributedText(
            joined({u"起购金额 ", FormatNumber::stringDisposeAndFormatWithFloat(item.minAmount), u"元"}));
        row.loweraccount.emphasize(NvMoney::wholeYuanText(item.minAmount), kBlack, 16);

        // Only exactly 100 percent progress counts as sold out, and then the type field carries
        // the sold-out text.
        row.SoldOut = item.progress == 100.0;
        if (row.SoldOut)
            row.type = QStringLiteral("已售罄");
        row.apr = rateText(item.apr);
    }
    return rows;
}

std::vector<ProduListViewCellModel> ProdulistViewModel::setBondModel(const std::vector<CreditAssignmentModel> &items)
{
    std::vector<ProduListViewCellModel> rows;
    rows.reserve(items.size());
    for (const CreditAssignmentModel &item : items) {
        ProduListViewCellModel &row = rows.emplace_back();
        row.name = AttributedText(item.name);
        // A claim may lack its ids; a missing one becomes an empty string.
        row.id = item.id.value_or(QString());
        row.uuid = item.uuid.value_or(QString());
        row.remainMoney = item.remainAmount;
        row.progress = item.progress;

        row.timeLimited = AttributedText(joined({u"剩余期限 ", QString::number(item.remainDays), u" 天"}));
        row.timeLimited.emphasize(wholeNumberOrEmpty(item.remainDays), kBlack);

        const QString discount = FormatNumber::stringDisposeWithFloat(item.apr);
        row.loweraccount = AttributedText(joined({u"折让率 ", discount, u"%"}));
        // The emphasis includes the percent sign, so a discount text "1.5" is emphasized as
        // "1.5%".
        row.loweraccount.emphasize(discount + QLatin1Char('%'), kBlack);

        row.SoldOut = item.progress == 100.0;
        if (row.SoldOut)
            row.type = QStringLiteral("已售罄");
        // The large rate of a claim comes from borrowApr, while apr feeds the discount line above.
        row.apr = rateText(item.borrowApr);
    }
    return rows;
}

std::vector<ProduListViewCellModel> ProdulistViewModel::setBondSellableModel(const std::vector<SaleableBondModel> &items)
{
    std::vector<ProduListViewCellModel> rows;
    rows.reserve(items.size());
    for (const SaleableBondModel &item : items) {
        ProduListViewCellModel &row = rows.emplace_back();
        row.name = AttributedText(item.borrowName);
        row.borrowId = item.borrowId;
        // Saleable rows keep the server's type string and the borrow, kfid and tender ids.
        row.type = item.type;
        row.kfid = item.kfid;
        row.borrowTenderId = item.borrowTenderId;
        row.remainMoney = item.remainMoney;
        row.uuid = item.uuid;

        row.timeLimited = AttributedText(joined({u"持有天数 ", QString::number(item.holdDays), u" 天"}));
        row.timeLimited.emphasize(wholeNumberOrEmpty(item.holdDays), kBlack);

        const QString money = FormatNumber::stringFormatNumberWithFloat(item.remainMoney);
        row.loweraccount = AttributedText(joined({u"可转让金额 ", money, u"元"}));
        row.loweraccount.emphasize(money, kBlack);

        // Holdings are never marked sold out.
        row.SoldOut = false;
        row.apr = rateText(item.apr);
    }
    return rows;
}
