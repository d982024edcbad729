#pragma once

// Coupons (red packets, experience coupons, rate-up coupons), messages and
// notices, and automatic investing.
//
// Coupon states: 0 usable (expired once expireTime has passed), 1 used,
// 2 invalid, 3 frozen, -1 expired.

#include <QJsonArray>
#include <QString>

#include "core/NvCheckedNumber.h"

#include <boost/describe/class.hpp>

#include <optional>
#include <vector>

// A red packet.
struct CouponsModel {
    QString id;
    QString name;
    Yuan amount;
    Yuan limitmoney;
    bool timetype = false;
    bool ifcontenttime = false;
    TimeValue addTime;
    TimeValue usedTime;
    TimeValue expireTime;
    qint64 status = 0;
    QString type;
    QString canExcharge;
    QString condition;
};
BOOST_DESCRIBE_STRUCT(CouponsModel, (), (id, name, amount, limitmoney, timetype, ifcontenttime, addTime, usedTime, expireTime, status, type, canExcharge, condition))

struct CouponsListModel {
    Count pageNumber;
    Count pageCount;
    std::vector<CouponsModel> list;
};
BOOST_DESCRIBE_STRUCT(CouponsListModel, (), (pageNumber, pageCount, list))

// A rate-up coupon; upApr in percent points.
struct UpRateModel {
    QString id;
    QString name;
    Percent upApr;
    Yuan limitmoney;
    bool timetype = false;
    bool ifcontenttime = false;
    TimeValue addTime;
    TimeValue usedTime;
    TimeValue expireTime;
    qint64 status = 0;
    QString condition;
};
BOOST_DESCRIBE_STRUCT(UpRateModel, (), (id, name, upApr, limitmoney, timetype, ifcontenttime, addTime, usedTime, expireTime, status, condition))

struct UpRateListModel {
    Count pageNumber;
    Count pageCount;
    std::vector<UpRateModel> list;
};
BOOST_DESCRIBE_STRUCT(UpRateListModel, (), (pageNumber, pageCount, list))

// An experience coupon; its state arrives as decimal text.
struct ExperienceMoneyModel {
    QString id;
    Yuan amount;
    QString name;
    TimeValue addTime;
    TimeValue usedTime;
    TimeValue expireTime;
    QString status;
};
BOOST_DESCRIBE_STRUCT(ExperienceMoneyModel, (), (id, amount, name, addTime, usedTime, expireTime, status))

struct ExperienceMoneyListModel {
    Count pageNumber;
    Count pageCount;
    std::vector<ExperienceMoneyModel> list;
};
BOOST_DESCRIBE_STRUCT(ExperienceMoneyListModel, (), (pageNumber, pageCount, list))

struct MessageModel {
    TimeValue addTime;
    QString content;
    QString id;
    qint64 status = 0;
    QString title;
};
BOOST_DESCRIBE_STRUCT(MessageModel, (), (addTime, content, id, status, title))

struct MessageListModel {
    Count pageNumber;
    Count pageCount;
    std::vector<MessageModel> list;
};
BOOST_DESCRIBE_STRUCT(MessageListModel, (), (pageNumber, pageCount, list))

// createTime is in seconds, unlike the milliseconds elsewhere.
struct NoticeModel {
    QString noticeName;
    TimeValue createTime;
};
BOOST_DESCRIBE_STRUCT(NoticeModel, (), (noticeName, createTime))

struct NoticeListModel {
    Count currentPage;
    Count pageCount;
    std::vector<NoticeModel> noticeList;
};
BOOST_DESCRIBE_STRUCT(NoticeListModel, (), (currentPage, pageCount, noticeList))

// The automatic-investing parameters. tenderStyle: 1 whole balance, 2 fixed
// amount (money), 3 a range (min..max). style: repayment types joined by ",".
struct AutoTenderDetail {
    qint64 id = 0;
    qint64 enable = 0;
    Yuan money;
    Yuan min;
    Yuan max;
    Percent aprDown;
    Count timelimitUp;
    Count timelimitDown;
    QString style;
    qint64 tenderStyle = 0;
    TimeValue updateTime;
    TimeValue addTime;
    std::optional<QString> minUseMoney;
    std::optional<QString> userMoney;
};
BOOST_DESCRIBE_STRUCT(AutoTenderDetail, (), (id, enable, money, min, max, aprDown, timelimitUp, timelimitDown, style, tenderStyle, updateTime, addTime, minUseMoney, userMoney))

// One automatic bid; status 1 succeeded.
struct AutoTenderLogItemModel {
    QString id;
    QString uuid;
    QString borrowName;
    Yuan tenderMoney;
    qint64 status = 0;
    QString remark;
    TimeValue addtime;
};
BOOST_DESCRIBE_STRUCT(AutoTenderLogItemModel, (), (id, uuid, borrowName, tenderMoney, status, remark, addtime))

// The bids stay dictionaries; the bid log wraps each into an AutoTenderLogItemModel.
struct AutoTenderLogListModel {
    Count pageNumber;
    Count pageCount;
    QJsonArray list;
};
BOOST_DESCRIBE_STRUCT(AutoTenderLogListModel, (), (pageNumber, pageCount, list))

struct DoInvestModel {
};
BOOST_DESCRIBE_STRUCT(DoInvestModel, (), ())
