#pragma once

// Debt transfer: the market, a claim's detail and purchases, the seller's
// listable, selling and sold claims, and the buyer's bought claims.
// In these models apr is the transfer's discount rate and borrowApr the
// underlying loan's rate, both in percent, unless noted otherwise.

#include <QJsonArray>
#include <QString>

#include <boost/describe/class.hpp>

#include <optional>
#include <vector>

// Buyer's side.

// A claim on the market.
struct CreditAssignmentModel {
    std::optional<QString> id;
    std::optional<QString> uuid;
    QString borrowName;
    QString borrowType;
    double borrowApr = 0;
    QString borrowRepayType;
    QString name;
    double amount = 0;
    double remainAmount = 0;
    qint64 remainDays = 0;
    double apr = 0;
    double progress = 0;
    QString status;
};
BOOST_DESCRIBE_STRUCT(CreditAssignmentModel, (), (id, uuid, borrowName, borrowType, borrowApr, borrowRepayType, name, amount, remainAmount, remainDays, apr, progress, status))

struct CreditAssignmentListModel {
    qint64 pageNumber = 0;
    qint64 pageCount = 0;
    std::vector<CreditAssignmentModel> list;
};
BOOST_DESCRIBE_STRUCT(CreditAssignmentListModel, (), (pageNumber, pageCount, list))

struct CreditAssignmentDetailModel {
    QString id;
    QString borrowId;
    QString borrowName;
    double borrowApr = 0;
    QString borrowType;
    QString borrowContent;
    QString borrowTimeType;
    qint64 borrowTimeLimit = 0;
    QString borrowRepayType;
    QString name;
    double amount = 0;
    double remainAmount = 0;
    qint64 remainDays = 0;
    double apr = 0;
    double progress = 0;
    QString status;
    qint64 addTime = 0;
    double minBondMoney = 0;
    qint64 lastRepaymentTime = 0;
    qint64 tenderTimes = 0;
    double possibleEarnedAmount = 0;
    std::optional<QString> allInterest;
    std::optional<QString> allNeePayInterest;
};
BOOST_DESCRIBE_STRUCT(CreditAssignmentDetailModel, (), (id, borrowId, borrowName, borrowApr, borrowType, borrowContent, borrowTimeType, borrowTimeLimit, borrowRepayType, name, amount, remainAmount, remainDays, apr, progress, status, addTime, minBondMoney, lastRepaymentTime, tenderTimes, possibleEarnedAmount, allInterest, allNeePayInterest))

// One purchase of a claim.
struct CreditLogModel {
    qint64 tenderTime = 0;
    double money = 0;
    QString userName;
};
BOOST_DESCRIBE_STRUCT(CreditLogModel, (), (tenderTime, money, userName))

struct CreditLogListModel {
    qint64 pageNumber = 0;
    qint64 pageCount = 0;
    std::vector<CreditLogModel> list;
};
BOOST_DESCRIBE_STRUCT(CreditLogListModel, (), (pageNumber, pageCount, list))

// Preparation of a claim purchase; sessionId goes back as "session_id".
struct InitCreditAssignmentModel {
    qint64 hasSetPayPwd = 0;
    qint64 authorize = 0;
    QString authorizeType;
    double accountWait = 0;
    double useMoney = 0;
    double amount = 0;
    double minBondMoney = 0;
    qint64 frozen = 0;
    QString sessionId;
    double allInterest = 0;
    double allNeePayInterest = 0;
    double bondApr = 0;
    std::optional<QString> borrowRepayType;
    double possibleEarnedAmount = 0;
};
BOOST_DESCRIBE_STRUCT(InitCreditAssignmentModel, (), (hasSetPayPwd, authorize, authorizeType, accountWait, useMoney, amount, minBondMoney, frozen, sessionId, allInterest, allNeePayInterest, bondApr, borrowRepayType, possibleEarnedAmount))

// Seller's side.

// A holding that may be listed; kfid, borrowId, borrowTenderId and type go
// back in the listing request.
struct SaleableBondModel {
    QString borrowName;
    QString uuid;
    double apr = 0;
    double remainMoney = 0;
    qint64 holdDays = 0;
    qint64 reviewedTime = 0;
    qint64 lastRepayTime = 0;
    qint64 nextRepayTime = 0;
    QString kfid;
    QString borrowId;
    QString borrowTenderId;
    QString type;
    qint64 remainDays = 0;
};
BOOST_DESCRIBE_STRUCT(SaleableBondModel, (), (borrowName, uuid, apr, remainMoney, holdDays, reviewedTime, lastRepayTime, nextRepayTime, kfid, borrowId, borrowTenderId, type, remainDays))

struct SaleableBondListModel {
    qint64 pageNumber = 0;
    qint64 pageCount = 0;
    std::vector<SaleableBondModel> list;
};
BOOST_DESCRIBE_STRUCT(SaleableBondListModel, (), (pageNumber, pageCount, list))

// Terms of a new listing. minBondApr and maxBondApr are fractions (0.05 is
// 5 %); feeType 1 makes sellFee yuan, anything else a percentage.
struct BondToAddBondModel {
    double minBondApr = 0;
    double maxBondApr = 0;
    double minSoldAllAmount = 0;
    qint64 frozen = 0;
    QString sessionId;
    qint32 feeType = 0;
    double sellFee = 0;
    double totalIncome = 0;
    std::optional<QString> protrcolUrl;
};
BOOST_DESCRIBE_STRUCT(BondToAddBondModel, (), (minBondApr, maxBondApr, minSoldAllAmount, frozen, sessionId, feeType, sellFee, totalIncome, protrcolUrl))

// A listed claim.
struct SellingBondModel {
    QString id;
    QString uuid;
    QString name;
    double amount = 0;
    double apr = 0;
    double transfer = 0;
    double manageFee = 0;
    qint64 addTime = 0;
    qint64 endTime = 0;
    double progress = 0;
    qint64 nextRepayTime = 0;
    std::optional<QString> protrcolUrl;
    std::optional<QString> cancelSellingBondFlag;
};
BOOST_DESCRIBE_STRUCT(SellingBondModel, (), (id, uuid, name, amount, apr, transfer, manageFee, addTime, endTime, progress, nextRepayTime, protrcolUrl, cancelSellingBondFlag))

struct SellingBondListModel {
    qint64 pageNumber = 0;
    qint64 pageCount = 0;
    std::vector<SellingBondModel> list;
};
BOOST_DESCRIBE_STRUCT(SellingBondListModel, (), (pageNumber, pageCount, list))

// A sold claim.
struct SoldBondModel {
    QString name;
    QString borrowName;
    QString uuid;
    QString id;
    double amount = 0;
    double apr = 0;
    double transfer = 0;
    double soldCapital = 0;
    double payInterest = 0;
    double manageFee = 0;
    qint64 addTime = 0;
    double redemption = 0;
    std::optional<QString> protrcolUrl;
};
BOOST_DESCRIBE_STRUCT(SoldBondModel, (), (name, borrowName, uuid, id, amount, apr, transfer, soldCapital, payInterest, manageFee, addTime, redemption, protrcolUrl))

struct SoldBondListModel {
    qint64 pageNumber = 0;
    qint64 pageCount = 0;
    std::vector<SoldBondModel> list;
};
BOOST_DESCRIBE_STRUCT(SoldBondListModel, (), (pageNumber, pageCount, list))

// Bought claims.

struct BoughtBondModel {
    QString borrowTenderId;
    QString tenderId;
    QString name;
    double amount = 0;
    qint64 startTime = 0;
    qint64 status = 0;
    std::optional<QString> statusStr;
};
BOOST_DESCRIBE_STRUCT(BoughtBondModel, (), (borrowTenderId, tenderId, name, amount, startTime, status, statusStr))

struct BoughtBondListModel {
    qint64 pageNumber = 0;
    qint64 pageCount = 0;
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
    double bondMoney = 0;
    double offPrice = 0;
    double borrowApr = 0;
    double earnedMoney = 0;
    double toCollectMoney = 0;
    qint64 repayType = 0;
    QString repayTypeStr;
    qint64 addTime = 0;
    QString protocolUrl;
    QJsonArray logList;
};
BOOST_DESCRIBE_STRUCT(BondBoughtItemDetailModel, (), (id, name, uuid, status, statusStr, bondMoney, offPrice, borrowApr, earnedMoney, toCollectMoney, repayType, repayTypeStr, addTime, protocolUrl, logList))

struct BondDetailInterestModel {
    double interest = 0;
    double hasInterest = 0;
};
BOOST_DESCRIBE_STRUCT(BondDetailInterestModel, (), (interest, hasInterest))

struct AssignedClaimModel {
    qint64 oldAmount = 0;
    QString bondId;
    double beDate = 0;
    double revokeDate = 0;
    qint64 status = 0;
    double nowAmount = 0;
    double discount = 0;
    double startDate = 0;
    double returnDate = 0;
    double endDate = 0;
    double handFee = 0;
    QString title;
};
BOOST_DESCRIBE_STRUCT(AssignedClaimModel, (), (oldAmount, bondId, beDate, revokeDate, status, nowAmount, discount, startDate, returnDate, endDate, handFee, title))

// Amounts in double rather than single precision.
struct BondRecordModel {
    QString title;
    double investInCome = 0;
    double investMoney = 0;
    qint64 itemID = 0;
    qint64 investType = 0;
    qint64 status = 0;
};
BOOST_DESCRIBE_STRUCT(BondRecordModel, (), (title, investInCome, investMoney, itemID, investType, status))
