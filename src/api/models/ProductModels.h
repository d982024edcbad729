/*
 * Response shapes for loan products: home banners, the recommended and paged product lists, one
 * product's detail and investment log, the borrower's profile and the preparation of an
 * investment. Lists are structs holding a std::vector of the item model. BOOST_DESCRIBE_STRUCT
 * after each struct publishes its members for generic mapping. InitTenderModel embeds the coupon
 * models, which is why CouponMessageModels.h is included.
 */
#pragma once

// Loan products: banners, recommended products, the product list, a product's
// detail and investment records, and the preparation of an investment.

#include "api/models/CouponMessageModels.h"

#include <QDateTime>
#include <QString>

#include "core/NvCheckedNumber.h"

#include <boost/describe/class.hpp>

#include <optional>
#include <vector>

struct BannerModel {
    QString link;
    QString imageUrl;
    QString title;
};
BOOST_DESCRIBE_STRUCT(BannerModel, (), (link, imageUrl, title))

struct BannerListModel {
    // banner_list keeps snake_case, like the ProductModel members below, while the other models
    // here use camelCase. Boost.Describe reports member names exactly as written, so renaming a
    // member changes the name any name-driven mapping sees.
    std::vector<BannerModel> banner_list;
};
BOOST_DESCRIBE_STRUCT(BannerListModel, (), (banner_list))

// A loan product in a list.
struct BorrowListItemModel {
    QString id;
    QString uuid;
    QString name;
    Percent apr;
    Yuan amount;
    QString timeType;
    Count timeLimit;
    Percent progress;
    QString status;
    Yuan minAmount;
    Yuan remainAmount;
    qint64 directional = 0;
    qint64 recommended = 0;
    qint64 type = 0;
    // addTime is a QDateTime here, but BorrowDetailModel uses TimeValue for the same name. Code
    // reading addTime from a list row and from a detail therefore gets different types.
    QDateTime addTime;
    // newbieOnly is bool here but qint64 in BorrowDetailModel, so the same flag's type depends on
    // which answer it came from.
    bool newbieOnly = false;
    qint64 logonRequired = 0;
};
BOOST_DESCRIBE_STRUCT(BorrowListItemModel, (), (id, uuid, name, apr, amount, timeType, timeLimit, progress, status, minAmount, remainAmount, directional, recommended, type, addTime, newbieOnly, logonRequired))

struct RecommendedBorrowListModel {
    std::vector<BorrowListItemModel> recommendedBorrowList;
};
BOOST_DESCRIBE_STRUCT(RecommendedBorrowListModel, (), (recommendedBorrowList))

struct ProductListModel {
    Count pageNumber;
    Count pageCount;
    std::vector<BorrowListItemModel> list;
};
BOOST_DESCRIBE_STRUCT(ProductListModel, (), (pageNumber, pageCount, list))

struct BorrowDetailModel {
    QString id;
    QString uuid;
    QString name;
    Percent apr;
    Yuan amount;
    QString timeType;
    Count timeLimit;
    Percent progress;
    QString status;
    qint64 recommneded = 0;
    QString type;
    Yuan tenderedAmount;
    Yuan remainAmount;
    TimeValue addTime;
    QString bidNumber;
    QString repayType;
    TimeValue timeToStart;
    Yuan minAmount;
    Yuan praiseAccount;
    Yuan maxAmount;
    QString content;
    Count tenderTimes;
    qint64 directional = 0;
    qint64 newbieOnly = 0;
    qint64 canTender = 0;
    Yuan possibleEarnedAmount;
};
BOOST_DESCRIBE_STRUCT(BorrowDetailModel, (), (id, uuid, name, apr, amount, timeType, timeLimit, progress, status, recommneded, type, tenderedAmount, remainAmount, addTime, bidNumber, repayType, timeToStart, minAmount, praiseAccount, maxAmount, content, tenderTimes, directional, newbieOnly, canTender, possibleEarnedAmount))

// One investment in a product.
struct TenderLogModel {
    QString userName;
    TimeValue tenderTime;
    Yuan money;
    QString tenderType;
    Yuan usedRedMoney;
    Yuan usedExperienceMoney;
    Percent usedUpRate;
};
BOOST_DESCRIBE_STRUCT(TenderLogModel, (), (userName, tenderTime, money, tenderType, usedRedMoney, usedExperienceMoney, usedUpRate))

struct TenderLogListModel {
    Count pageNumber;
    Count pageCount;
    std::vector<TenderLogModel> list;
};
BOOST_DESCRIBE_STRUCT(TenderLogListModel, (), (pageNumber, pageCount, list))

// Preparation of an investment; sessionId goes back as "session_id".
struct InitTenderModel {
    qint64 authorized = 0;
    QString authorizeType;
    qint64 hasSetPayPwd = 0;
    Yuan remainAmount;
    // tenderMultiple is the only member in this file with a nonzero initializer. A freshly
    // constructed model holds 1 here rather than the type's default value.
    YuanMultiple tenderMultiple{1};
    Yuan useMoney;
    Yuan minAmount;
    Yuan maxAmount;
    Yuan amount;
    qint64 directional = 0;
    qint64 frozen = 0;
    qint64 canTender = 0;
    TimeValue timeToStart;
    QString status;
    Percent progress;
    // This is a RateFraction, the same type as the fractional listing bounds in
    // BondToAddBondModel. It is on that scale, where 0.05 corresponds to 5 in a Percent field such
    // as apr.
    RateFraction tenderRedEnvelopeRate;
    // The three coupon vectors hold typed CouponsModel, ExperienceMoneyModel and UpRateModel
    // elements instead of QJsonArray, so the nested coupon lists are part of this model's
    // described shape.
    std::vector<CouponsModel> availableRedEnvelopes;
    qint64 canUseExperience = 0;
    Yuan canUseMaxExperienceAmount;
    std::vector<ExperienceMoneyModel> availableExperiences;
    std::vector<UpRateModel> availableUpRates;
    QString sessionId;
    qint64 timeType = 0;
    Count timeLimit;
    Percent apr;
    Yuan totalIncome;
    Yuan possibleEarnedAmount;
    std::optional<QString> repayType;
};
BOOST_DESCRIBE_STRUCT(InitTenderModel, (), (authorized, authorizeType, hasSetPayPwd, remainAmount, tenderMultiple, useMoney, minAmount, maxAmount, amount, directional, frozen, canTender, timeToStart, status, progress, tenderRedEnvelopeRate, availableRedEnvelopes, canUseExperience, canUseMaxExperienceAmount, availableExperiences, availableUpRates, sessionId, timeType, timeLimit, apr, totalIncome, possibleEarnedAmount, repayType))

struct ProductModel {
    // A product shape separate from BorrowListItemModel, with its own snake_case member names and
    // an integer status instead of text.
    Yuan account;
    Yuan account_yes;
    Percent apr;
    TimeValue addtime;
    QString id;
    Yuan lowest_account;
    QString name;
    Percent scales;
    Count time_limit;
    qint64 borrow_time_type = 0;
    qint64 is_recommend = 0;
    qint64 open_experience = 0;
    qint64 type = 0;
    qint64 status = 0;
    QString uuid;
};
BOOST_DESCRIBE_STRUCT(ProductModel, (), (account, account_yes, apr, addtime, id, lowest_account, name, scales, time_limit, borrow_time_type, is_recommend, open_experience, type, status, uuid))

struct ProductDetailModel {
    Yuan account;
    Yuan account_yes;
    Percent apr;
    TimeValue addtime;
    TimeValue start_time;
    QString bid_no;
    QString content;
    QString id;
    Yuan lowest_account;
    Yuan most_accoun;
    Yuan part_account;
    QString name;
    Percent scales;
    Count time_limit;
    qint64 borrow_time_type = 0;
    qint64 is_recommend = 0;
    qint64 open_experience = 0;
    qint64 type = 0;
    qint64 status = 0;
    qint64 style = 0;
    Count tender_times;
    QString uuid;
};
BOOST_DESCRIBE_STRUCT(ProductDetailModel, (), (account, account_yes, apr, addtime, start_time, bid_no, content, id, lowest_account, most_accoun, part_account, name, scales, time_limit, borrow_time_type, is_recommend, open_experience, type, status, style, tender_times, uuid))

// One verification item of a borrower's profile. No answer carries it, so
// both fields are optional and any item maps.
struct IsverifyModel {
    std::optional<QString> name;
    std::optional<QString> status;
};
BOOST_DESCRIBE_STRUCT(IsverifyModel, (), (name, status))

// A borrower's profile.
struct TenderPersonInfoModel {
    QString name;
    // The profile's numeric fields are qint64 initialised to 0, so a default-constructed profile
    // reads 0 for age or income rather than an indeterminate value.
    qint64 age = 0;
    QString education;
    qint64 maritalStatus = 0;
    QString city;
    qint64 workTime = 0;
    qint64 income = 0;
    qint64 car = 0;
    qint64 house = 0;
    // Each IsverifyModel has only optional members, so an element may carry no name or status at
    // all. Display code has to check both before use.
    std::vector<IsverifyModel> isverifyList;
};
BOOST_DESCRIBE_STRUCT(TenderPersonInfoModel, (), (name, age, education, maritalStatus, city, workTime, income, car, house, isverifyList))
