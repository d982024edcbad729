/*
 * Plain aggregates for the login and account answers. Each struct is followed by
 * BOOST_DESCRIBE_STRUCT, which publishes its members to Boost.Describe so generic code can walk
 * them by name and type without code written per struct. The structs share no state and have no
 * methods, so nothing depends on the order in which they are filled.
 */
#pragma once

// Login and account answers.

#include <QString>

#include "core/NvCheckedNumber.h"

#include <boost/describe/class.hpp>

// Login, registration and token refresh.
struct DoLoginModel {
    QString expiresIn;
    QString oauthToken;
    QString refreshToken;
    QString userId;
    QString bindingId;
    QString username;
    QString tokenType;
};
// Boost.Describe sees only the members named in this list. A member added to the struct but not
// listed here stays invisible to anything that walks the descriptors, and a listed name that is
// not a member fails to compile.
BOOST_DESCRIBE_STRUCT(DoLoginModel, (), (expiresIn, oauthToken, refreshToken, userId, bindingId, username, tokenType))

// Account summary; amounts in yuan.
struct AccountModel {
    QString hideMobilePhone;
    Yuan useMoney;
    Yuan totalMoney;
    Yuan noUseMoney;
    Yuan toCollectMoney;
    Count bankCardCount;
    Yuan todayEarnAmount;
    Yuan earnAmount;
    Yuan investingAmount;
    Yuan investedAmount;
    // The integer flags carry an initializer of 0 because a plain qint64 member would otherwise be
    // indeterminate in a default-initialized model. QString members need no initializer since they
    // start empty.
    qint64 realNameStatus = 0;
    qint64 hasSetPayPwd = 0;
    qint64 payPwdLocked = 0;
    QString avatarUrl;
    Count unreadMessageCount;
    Yuan toBondCollectMoney;
    Yuan toCollectEarnMoney;
    Yuan toBondToCollectEarnMoney;
    Yuan bondInvestingAmount;
    Yuan bondEarnAmount;
    Yuan bondInvestedAmount;
};
BOOST_DESCRIBE_STRUCT(AccountModel, (), (hideMobilePhone, useMoney, totalMoney, noUseMoney, toCollectMoney, bankCardCount, todayEarnAmount, earnAmount, investingAmount, investedAmount, realNameStatus, hasSetPayPwd, payPwdLocked, avatarUrl, unreadMessageCount, toBondCollectMoney, toCollectEarnMoney, toBondToCollectEarnMoney, bondInvestingAmount, bondEarnAmount, bondInvestedAmount))

// The user's security state.
struct SecurityInfoModel {
    QString username;
    QString email;
    QString phone;
    Count bankNum;
    QString hideUserName;
    QString hideEmail;
    QString hidePhone;
    qint64 realnameStatus = 0;
    qint64 tppStatus = 0;
    QString cardID;
    QString hideRealname;
    QString realname;
    qint64 emailStatus = 0;
    qint64 phoneStatus = 0;
    qint64 authorizated = 0;
    qint64 hasSetPayPwd = 0;
    qint64 payPwdLocked = 0;
    QString avatarUrl;
};
BOOST_DESCRIBE_STRUCT(SecurityInfoModel, (), (username, email, phone, bankNum, hideUserName, hideEmail, hidePhone, realnameStatus, tppStatus, cardID, hideRealname, realname, emailStatus, phoneStatus, authorizated, hasSetPayPwd, payPwdLocked, avatarUrl))

// Account overview; amounts are double rather than single precision so that
// yuan and fen survive.
struct AccountOverviewModel {
    Yuan noUseMoney;
    Yuan waitInterest;
    Yuan investMoney;
    Yuan useMoney;
    Yuan transferMoney;
    Yuan total;
};
BOOST_DESCRIBE_STRUCT(AccountOverviewModel, (), (noUseMoney, waitInterest, investMoney, useMoney, transferMoney, total))
