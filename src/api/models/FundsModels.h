#pragma once

// Money movements: bank cards, recharge and withdrawal preparations with the
// branch picker's lists, recharge, withdrawal and fund-flow records.
// The card lists and the recharge and withdrawal record lists stay
// dictionaries (QJsonArray); screens wrap each element into its model with
// NvJson::fromJson.

#include <QJsonArray>
#include <QString>

#include "core/NvCheckedNumber.h"

#include <boost/describe/class.hpp>

#include <vector>

// One bound bank card (an element of the card lists below).
struct MyBankCardListItemModel {
    QString logoPicUrl;
    QString cardNumber;
    QString bankName;
    QString hiddenCardNumber;
    qint64 bankId = 0;
    qint64 canBeDisabled = 0;
    Yuan realTimeLimit;
};
BOOST_DESCRIBE_STRUCT(MyBankCardListItemModel, (), (logoPicUrl, cardNumber, bankName, hiddenCardNumber, bankId, canBeDisabled, realTimeLimit))

struct MyBankCardListModel {
    QJsonArray bankCardlist;
};
BOOST_DESCRIBE_STRUCT(MyBankCardListModel, (), (bankCardlist))

// A bank that cards may come from; id is sent as "bankId" on binding.
struct ToAddBankCardModel {
    qint64 id = 0;
    QString name;
    QString nid;
    QString code;
};
BOOST_DESCRIBE_STRUCT(ToAddBankCardModel, (), (id, name, nid, code))

// Preparation of a card binding.
struct ToAddBankCardList {
    QString realName;
    std::vector<ToAddBankCardModel> availableBankList;
    QString sessionId;
};
BOOST_DESCRIBE_STRUCT(ToAddBankCardList, (), (realName, availableBankList, sessionId))

struct InitRechargeModel {
    QJsonArray bankCardList;
    QString sessionId;
    QString bankNumber;
    qint64 authorizated = 0;
    QString mobilephone;
    Yuan useMoney;
};
BOOST_DESCRIBE_STRUCT(InitRechargeModel, (), (bankCardList, sessionId, bankNumber, authorizated, mobilephone, useMoney))

// A bank type of the branch picker.
struct CashBankTypeList {
    QString bankTypeCode;
    QString bankTypeName;
    qint64 sort = 0;
    qint64 stat = 0;
};
BOOST_DESCRIBE_STRUCT(CashBankTypeList, (), (bankTypeCode, bankTypeName, sort, stat))

// A province of the branch picker.
struct CashBankProvinceList {
    QString provCode;
    QString provName;
    QString sort;
};
BOOST_DESCRIBE_STRUCT(CashBankProvinceList, (), (provCode, provName, sort))

struct InitCashModel {
    QJsonArray bankCardList;
    std::vector<CashBankTypeList> bankTypeList;
    std::vector<CashBankProvinceList> provinceList;
    QString sessionId;
    QString bankNumber;
    qint64 authorizated = 0;
    Yuan useMoney;
};
BOOST_DESCRIBE_STRUCT(InitCashModel, (), (bankCardList, bankTypeList, provinceList, sessionId, bankNumber, authorizated, useMoney))

// list holds dictionaries with the keys of RechargeRecordModel.
struct RechargeRecordListModel {
    Count pageNumber;
    Count pageCount;
    QJsonArray list;
};
BOOST_DESCRIBE_STRUCT(RechargeRecordListModel, (), (pageNumber, pageCount, list))

struct RechargeRecordModel {
    TimeValue addTime;
    Yuan money;
    QString statusStr;
    QString tradeNumber;
    QString payment;
    QString typeStr;
    QString verifyRemark;
};
BOOST_DESCRIBE_STRUCT(RechargeRecordModel, (), (addTime, money, statusStr, tradeNumber, payment, typeStr, verifyRemark))

// list holds dictionaries with the keys of CashRecordModel.
struct CashRecordListModel {
    Count pageNumber;
    Count pageCount;
    QJsonArray list;
};
BOOST_DESCRIBE_STRUCT(CashRecordListModel, (), (pageNumber, pageCount, list))

struct CashRecordModel {
    TimeValue addTime;
    Yuan money;
    Yuan fee;
    QString statusStr;
    QString hiddenBankNumber;
    QString bankName;
};
BOOST_DESCRIBE_STRUCT(CashRecordModel, (), (addTime, money, fee, statusStr, hiddenBankNumber, bankName))

// One movement of money.
struct MoneyRecordModel {
    QString remark;
    SignedYuan money;
    TimeValue addTime;
    QString name;
};
BOOST_DESCRIBE_STRUCT(MoneyRecordModel, (), (remark, money, addTime, name))

struct MoneyRecordListModel {
    Count pageNumber;
    Count pageCount;
    std::vector<MoneyRecordModel> list;
};
BOOST_DESCRIBE_STRUCT(MoneyRecordListModel, (), (pageNumber, pageCount, list))

// Amounts in double rather than single precision.
struct RechargeWithCashRecordModel {
    TimeValue rechargeTime;
    qint64 status = 0;
    Yuan accountMoney;
    Yuan rechargeAmout;
    TimeValue withDriwTime;
    Yuan fee;
    bool isCash = false;
};
BOOST_DESCRIBE_STRUCT(RechargeWithCashRecordModel, (), (rechargeTime, status, accountMoney, rechargeAmout, withDriwTime, fee, isCash))

// A data model despite its name.
struct ToAddBankCardViewModel {
    QString sessionId;
    QJsonArray bankList;
};
BOOST_DESCRIBE_STRUCT(ToAddBankCardViewModel, (), (sessionId, bankList))
