/*
 * Response shapes for debt transfer, arranged as the buyer's path through the market, the seller's
 * path from a listable holding to listed and sold claims, and the buyer's record of bought claims.
 * Each paged answer is a small list struct holding pageNumber, pageCount and a std::vector of the
 * item struct, which is declared just above it. All structs are passive aggregates, and the
 * BOOST_DESCRIBE_STRUCT after each one publishes its members to Boost.Describe for generic
 * mapping.
 */
#pragma once

// Debt transfer: the market, a claim's detail and purchases, the seller's
// listable, selling and sold claims, and the buyer's bought claims.
// In these models apr is the transfer's discount rate and borrowApr the
// underlying loan's rate, both in percent, unless noted otherwise.

#include <QJsonArray>
#include <QString>

#include "core/NvCheckedNumber.h"

#include <boost/describe/class.hpp>

#include <optional>
#include <vector>

// Buyer's side.

// A claim on the market.
struct CreditAssignmentModel {
    // id and uuid are std::optional, so a market entry can hold no identifier at all, which is
    // distinct from holding an empty string. Code that reads them has to test has_value() before
    // dereferencing.
    std::optional<QString> id;
    std::optional<QString> uuid;
    QString borrowName;
    QString borrowType;
    Percent borrowApr;
    QString borrowRepayType;
    QString name;
    Yuan amount;
    Yuan remainAmount;
    Count remainDays;
    Percent apr;
    Percent progress;
    QString status;
};
BOOST_DESCRIBE_STRUCT(CreditAssignmentModel, (), (id, uuid, borrowName, borrowType, borrowApr, borrowRepayType, name, amount, remainAmount, remainDays, apr, progress, status))

struct CreditAssignmentListModel {
    Count pageNumber;
    Count pageCount;
    std::vector<CreditAssignmentModel> list;
};
BOOST_DESCRIBE_STRUCT(CreditAssignmentListModel, (), (pageNumber, pageCount, list))

struct CreditAssignmentDetailModel {
    QString id;
    QString borrowId;
    QString borrowName;
    Percent borrowApr;
    QString borrowType;
    QString borrowContent;
    QString borrowTimeType;
    Count borrowTimeLimit;
    QString borrowRepayType;
    QString name;
    Yuan amount;
    Yuan remainAmount;
    Count remainDays;
    Percent apr;
    Percent progress;
    QString status;
    TimeValue addTime;
    Yuan minBondMoney;
    TimeValue lastRepaymentTime;
    Count tenderTimes;
    Yuan possibleEarnedAmount;
    // These two names are optional text here but Yuan in InitCreditAssignmentModel. The two
    // structs type the same names differently, so moving a value from one to the other needs an
    // explicit conversion.
    std::optional<QString> allInterest;
    std::optional<QString> allNeePayInterest;
};
BOOST_DESCRIBE_STRUCT(CreditAssignmentDetailModel, (), (id, borrowId, borrowName, borrowApr, borrowType, borrowContent, borrowTimeType, borrowTimeLimit, borrowRepayType, name, amount, remainAmount, remainDays, apr, progress, status, addTime, minBondMoney, lastRepaymentTime, tenderTimes, possibleEarnedAmount, allInterest, allNeePayInterest))

// One purchase of a claim.
struct CreditLogModel {
    TimeValue tenderTime;
    Yuan money;
    QString userName;
};
BOOST_DESCRIBE_STRUCT(CreditLogModel, (), (tenderTime, money, userName))

struct CreditLogListModel {
    Count pageNumber;
    Count pageCount;
    std::vector<CreditLogModel> list;
};
BOOST_DESCRIBE_STRUCT(CreditLogListModel, (), (pageNumber, pageCount, list))

// Preparation of a claim purchase; sessionId goes back as "session_id".
struct InitCreditAssignmentModel {
    // The integer flags start at 0 so a default-constructed model has defined values. They are
    // qint64 rather than bool, so they can hold values other than 0 and 1.
    qint64 hasSetPayPwd = 0;
    qint64 authorize = 0;
    QString authorizeType;
    Yuan accountWait;
    Yuan useMoney;
    Yuan amount;
    Yuan minBondMoney;
    qint64 frozen = 0;
    QString sessionId;
    Yuan allInterest;
    Yuan allNeePayInterest;
    Percent bondApr;
    std::optional<QString> borrowRepayType;
    Yuan possibleEarnedAmount;
};
BOOST_DESCRIBE_STRUCT(InitCreditAssignmentModel, (), (hasSetPayPwd, authorize, authorizeType, accountWait, useMoney, amount, minBondMoney, frozen, sessionId, allInterest, allNeePayInterest, bondApr, borrowRepayType, possibleEarnedAmount))

// Seller's side.

// A holding that may be listed; kfid, borrowId, borrowTenderId and type go
// back in the listing request.
struct SaleableBondModel {
    QString borrowName;
    QString uuid;
    Percent apr;
    Yuan remainMoney;
    Count holdDays;
    TimeValue reviewedTime;
    TimeValue lastRepayTime;
    TimeValue nextRepayTime;
    QString kfid;
    QString borrowId;
    QString borrowTenderId;
    QString type;
    Count remainDays;
};
BOOST_DESCRIBE_STRUCT(SaleableBondModel, (), (borrowName, uuid, apr, remainMoney, holdDays, reviewedTime, lastRepayTime, nextRepayTime, kfid, borrowId, borrowTenderId, type, remainDays))

struct SaleableBondListModel {
    Count pageNumber;
    Count pageCount;
    std::vector<SaleableBondModel> list;
};
BOOST_DESCRIBE_STRUCT(SaleableBondListModel, (), (pageNumber, pageCount, list))

// Terms of a new listing. minBondApr and maxBondApr are fractions (0.05 is
// 5 %); feeType 1 makes sellFee yuan, anything else a percentage.
struct BondToAddBondModel {
    // These bounds are RateFraction, unlike the Percent apr fields elsewhere in this file.
    // Comparing a listing's rate against them needs a scaling by 100: an apr of 5 matches a bound
    // of 0.05.
    RateFraction minBondApr;
    RateFraction maxBondApr;
    Yuan minSoldAllAmount;
    qint64 frozen = 0;
    QString sessionId;
    // The initializer 0 falls into the "anything else" branch of the fee rule above. A model whose
    // feeType was never set therefore reads sellFee as a percentage.
    qint32 feeType = 0;
    Yuan sellFee;
    Yuan totalIncome;
    // The protocol link is optional text in each seller-side struct that carries it.
    // BondBoughtItemDetailModel instead has protocolUrl as a plain QString.
    std::optional<QString> protrcolUrl;
};
BOOST_DESCRIBE_STRUCT(BondToAddBondModel, (), (minBondApr, maxBondApr, minSoldAllAmount, frozen, sessionId, feeType, sellFee, totalIncome, protrcolUrl))

// A listed claim.
struct SellingBondModel {
    QString id;
    QString uuid;
    QString name;
    Yuan amount;
    Percent apr;
    Yuan transfer;
    Yuan manageFee;
    TimeValue addTime;
    TimeValue endTime;
    Percent progress;
    TimeValue nextRepayTime;
    std::optional<QString> protrcolUrl;
    std::optional<QString> cancelSellingBondFlag;
};
BOOST_DESCRIBE_STRUCT(SellingBondModel, (), (id, uuid, name, amount, apr, transfer, manageFee, addTime, endTime, progress, nextRepayTime, protrcolUrl, cancelSellingBondFlag))

struct SellingBondListModel {
    Count pageNumber;
    Count pageCount;
    std::vector<SellingBondModel> list;
};
BOOST_DESCRIBE_STRUCT(SellingBondListModel, (), (pageNumber, pageCount, list))

// A sold claim.
struct SoldBondModel {
    QString name;
    QString borrowName;
    QString uuid;
    QString id;
    Yuan amount;
    Percent apr;
    Yuan transfer;
    Yuan soldCapital;
    Yuan payInterest;
    Yuan manageFee;
    TimeValue addTime;
    Yuan redemption;
    std::optional<QString> protrcolUrl;
};
BOOST_DESCRIBE_STRUCT(SoldBondModel, (), (name, borrowName, uuid, id, amount, apr, transfer, soldCapital, payInterest, manageFee, addTime, redemption, protrcolUrl))

struct SoldBondListModel {
    Count pageNumber;
    Count pageCount;
    std::vector<SoldBondModel> list;
};
BOOST_DESCRIBE_STRUCT(SoldBondListModel, (), (pageNumber, pageCount, list))

// Bought claims.

struct BoughtBondModel {
    QString borrowTenderId;
    QString tenderId;
    QString name;
    Yuan amount;
    TimeValue startTime;
    // status is numeric while statusStr is optional text, so a bought claim can carry a status
    // code with no label to show.
    qint64 status = 0;
    std::optional<QString> statusStr;
};
BOOST_DESCRIBE_STRUCT(BoughtBondModel, (), (borrowTenderId, tenderId, name, amount, startTime, status, statusStr))

struct BoughtBondListModel {
    Count pageNumber;
    Count pageCount;
    std::vector<BoughtBondModel> list;
};
BOOST_DESCRIBE_STRUCT(BoughtBondListModel, (), (pageNumber, pageCount, list))

// A bought claim's detail. logList holds dictionaries with the keys of
// InvestRecordDetailCollectionItemModel.
struct BondBoughtItemDetailModel {
    QString id;
    std::optional<QString> name;
    QString uuid;
    qint64 status = 0;
    QString statusStr;
    Yuan bondMoney;
    Yuan offPrice;
    Percent borrowApr;
    Yuan earnedMoney;
    Yuan toCollectMoney;
    qint64 repayType = 0;
    QString repayTypeStr;
    TimeValue addTime;
    QString protocolUrl;
    // logList stays a raw QJsonArray rather than a vector of models, so the struct itself puts no
    // type on its entries. Each entry becomes a typed item only when it is mapped on its own.
    QJsonArray logList;
};
BOOST_DESCRIBE_STRUCT(BondBoughtItemDetailModel, (), (id, name, uuid, status, statusStr, bondMoney, offPrice, borrowApr, earnedMoney, toCollectMoney, repayType, repayTypeStr, addTime, protocolUrl, logList))

struct BondDetailInterestModel {
    Yuan interest;
    Yuan hasInterest;
};
BOOST_DESCRIBE_STRUCT(BondDetailInterestModel, (), (interest, hasInterest))

struct AssignedClaimModel {
    // oldAmount is WholeYuan while the other amounts here are Yuan, and the dates are TimeNumber
    // rather than the TimeValue used by the other claim models. This struct's fields are therefore
    // typed apart from the rest of the file.
    WholeYuan oldAmount;
    QString bondId;
    TimeNumber beDate;
    TimeNumber revokeDate;
    qint64 status = 0;
    Yuan nowAmount;
    Yuan discount;
    TimeNumber startDate;
    TimeNumber returnDate;
    TimeNumber endDate;
    Yuan handFee;
    QString title;
};
BOOST_DESCRIBE_STRUCT(AssignedClaimModel, (), (oldAmount, bondId, beDate, revokeDate, status, nowAmount, discount, startDate, returnDate, endDate, handFee, title))

// Amounts in double rather than single precision.
struct BondRecordModel {
    QString title;
    Yuan investInCome;
    Yuan investMoney;
    qint64 itemID = 0;
    qint64 investType = 0;
    qint64 status = 0;
};
BOOST_DESCRIBE_STRUCT(BondRecordModel, (), (title, investInCome, investMoney, itemID, investType, status))
