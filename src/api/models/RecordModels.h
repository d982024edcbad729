#pragma once

// The investor's own records: investments with detail and payback schedule,
// the repayment plan of all holdings, and the borrower's repayment list.

#include <QJsonArray>
#include <QString>

#include <boost/describe/class.hpp>

#include <optional>
#include <vector>

// One investment in a loan product.
struct CapitalRecordModel {
    QString name;
    double money = 0;
    qint64 starTime = 0;
    qint64 status = 0;
    std::optional<QString> statusStr;
    QString id;
};
BOOST_DESCRIBE_STRUCT(CapitalRecordModel, (), (name, money, starTime, status, statusStr, id))

struct CapitalRecordListModel {
    qint64 pageNumber = 0;
    qint64 pageCount = 0;
    std::vector<CapitalRecordModel> list;
};
BOOST_DESCRIBE_STRUCT(CapitalRecordListModel, (), (pageNumber, pageCount, list))

// An investment's detail. collections holds dictionaries with the keys of
// InvestRecordDetailCollectionItemModel.
struct InvestRecordDetailModel {
    QString id;
    QString uuid;
    QString name;
    double money = 0;
    qint64 starTime = 0;
    qint64 interestTime = 0;
    qint64 dueDateTime = 0;
    qint64 status = 0;
    QString statusStr;
    double apr = 0;
    qint64 repaymentType = 0;
    double discount = 0;
    double totalProfit = 0;
    double profitYet = 0;
    double collectProfit = 0;
    QString protrcolUrl;
    QJsonArray collections;
};
BOOST_DESCRIBE_STRUCT(InvestRecordDetailModel, (), (id, uuid, name, money, starTime, interestTime, dueDateTime, status, statusStr, apr, repaymentType, discount, totalProfit, profitYet, collectProfit, protrcolUrl, collections))

// One instalment of a payback schedule; addTime in milliseconds, status 1 paid.
struct InvestRecordDetailCollectionItemModel {
    double addTime = 0;
    double amount = 0;
    qint64 status = 0;
    qint64 period = 0;
};
BOOST_DESCRIBE_STRUCT(InvestRecordDetailCollectionItemModel, (), (addTime, amount, status, period))

// One instalment due to the user.
struct PaymentRecordModel {
    QString uuid;
    QString name;
    double apr = 0;
    double totalCapital = 0;
    qint64 startDate = 0;
    qint64 repaymentTime = 0;
    double capital = 0;
    double interest = 0;
    QString period;
    QString allPeriod;
};
BOOST_DESCRIBE_STRUCT(PaymentRecordModel, (), (uuid, name, apr, totalCapital, startDate, repaymentTime, capital, interest, period, allPeriod))

struct PaymentRecordListModel {
    qint64 pageNumber = 0;
    qint64 pageCount = 0;
    std::vector<PaymentRecordModel> list;
};
BOOST_DESCRIBE_STRUCT(PaymentRecordListModel, (), (pageNumber, pageCount, list))

// One repayment the borrower owes; repaymentTime in seconds.
struct RepaymentModel {
    QString title;
    qint64 period = 0;
    double repaymentTime = 0;
    double overdueInterest = 0;
    double repaymentMoney = 0;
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
    double investInCome = 0;
    double investMoney = 0;
    qint64 itemID = 0;
    qint64 investType = 0;
    qint64 status = 0;
    bool isBond = false;
};
BOOST_DESCRIBE_STRUCT(AccountInvestRecordListModel, (), (title, investTime, buyTime, investInCome, investMoney, itemID, investType, status, isBond))
