#pragma once

// The investor's own records: investments with detail and payback schedule,
// the repayment plan of all holdings, and the borrower's repayment list.

#include <QJsonArray>
#include <QString>

#include "core/NvCheckedNumber.h"

#include <boost/describe/class.hpp>

#include <optional>
#include <vector>

// One investment in a loan product.
struct CapitalRecordModel {
    QString name;
    Yuan money;
    TimeValue starTime;
    qint64 status = 0;
    std::optional<QString> statusStr;
    QString id;
};
BOOST_DESCRIBE_STRUCT(CapitalRecordModel, (), (name, money, starTime, status, statusStr, id))

struct CapitalRecordListModel {
    Count pageNumber;
    Count pageCount;
    std::vector<CapitalRecordModel> list;
};
BOOST_DESCRIBE_STRUCT(CapitalRecordListModel, (), (pageNumber, pageCount, list))

// An investment's detail. collections holds dictionaries with the keys of
// InvestRecordDetailCollectionItemModel.
struct InvestRecordDetailModel {
    QString id;
    QString uuid;
    QString name;
    Yuan money;
    TimeValue starTime;
    TimeValue interestTime;
    TimeValue dueDateTime;
    qint64 status = 0;
    QString statusStr;
    Percent apr;
    qint64 repaymentType = 0;
    Yuan discount;
    Yuan totalProfit;
    Yuan profitYet;
    Yuan collectProfit;
    QString protrcolUrl;
    QJsonArray collections;
};
BOOST_DESCRIBE_STRUCT(InvestRecordDetailModel, (), (id, uuid, name, money, starTime, interestTime, dueDateTime, status, statusStr, apr, repaymentType, discount, totalProfit, profitYet, collectProfit, protrcolUrl, collections))

// One instalment of a payback schedule; addTime in milliseconds, status 1 paid.
struct InvestRecordDetailCollectionItemModel {
    TimeNumber addTime;
    Yuan amount;
    qint64 status = 0;
    Count period;
};
BOOST_DESCRIBE_STRUCT(InvestRecordDetailCollectionItemModel, (), (addTime, amount, status, period))

// One instalment due to the user.
struct PaymentRecordModel {
    QString uuid;
    QString name;
    Percent apr;
    Yuan totalCapital;
    TimeValue startDate;
    TimeValue repaymentTime;
    Yuan capital;
    Yuan interest;
    QString period;
    QString allPeriod;
};
BOOST_DESCRIBE_STRUCT(PaymentRecordModel, (), (uuid, name, apr, totalCapital, startDate, repaymentTime, capital, interest, period, allPeriod))

struct PaymentRecordListModel {
    Count pageNumber;
    Count pageCount;
    std::vector<PaymentRecordModel> list;
};
BOOST_DESCRIBE_STRUCT(PaymentRecordListModel, (), (pageNumber, pageCount, list))

// One repayment the borrower owes; repaymentTime in seconds.
struct RepaymentModel {
    QString title;
    Count period;
    TimeNumber repaymentTime;
    Yuan overdueInterest;
    Yuan repaymentMoney;
};
BOOST_DESCRIBE_STRUCT(RepaymentModel, (), (title, period, repaymentTime, overdueInterest, repaymentMoney))

struct RepaymentListModel {
    std::vector<RepaymentModel> repaymentList;
};
BOOST_DESCRIBE_STRUCT(RepaymentListModel, (), (repaymentList))

// Amounts in double rather than single precision.
struct AccountInvestRecordListModel {
    QString title;
    QString investTime;
    QString buyTime;
    Yuan investInCome;
    Yuan investMoney;
    qint64 itemID = 0;
    qint64 investType = 0;
    qint64 status = 0;
    bool isBond = false;
};
BOOST_DESCRIBE_STRUCT(AccountInvestRecordListModel, (), (title, investTime, buyTime, investInCome, investMoney, itemID, investType, status, isBond))
