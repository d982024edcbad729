#pragma once

// Loan products: banners, recommended products, the product list, a product's
// detail and investment records, and the preparation of an investment.

#include "api/models/CouponMessageModels.h"

#include <QDateTime>
#include <QString>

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
    std::vector<BannerModel> banner_list;
};
BOOST_DESCRIBE_STRUCT(BannerListModel, (), (banner_list))

// A loan product in a list.
struct BorrowListItemModel {
    QString id;
    QString uuid;
    QString name;
    double apr = 0;
    double amount = 0;
    QString timeType;
    qint64 timeLimit = 0;
    double progress = 0;
    QString status;
    double minAmount = 0;
    double remainAmount = 0;
    qint64 directional = 0;
    qint64 recommended = 0;
    qint64 type = 0;
    QDateTime addTime;
    bool newbieOnly = false;
    qint64 logonRequired = 0;
};
BOOST_DESCRIBE_STRUCT(BorrowListItemModel, (), (id, uuid, name, apr, amount, timeType, timeLimit, progress, status, minAmount, remainAmount, directional, recommended, type, addTime, newbieOnly, logonRequired))

struct RecommendedBorrowListModel {
    std::vector<BorrowListItemModel> recommendedBorrowList;
};
BOOST_DESCRIBE_STRUCT(RecommendedBorrowListModel, (), (recommendedBorrowList))

struct ProductListModel {
    qint64 pageNumber = 0;
    qint64 pageCount = 0;
    std::vector<BorrowListItemModel> list;
};
BOOST_DESCRIBE_STRUCT(ProductListModel, (), (pageNumber, pageCount, list))

struct BorrowDetailModel {
    QString id;
    QString uuid;
    QString name;
    double apr = 0;
    double amount = 0;
    QString timeType;
    qint64 timeLimit = 0;
    double progress = 0;
    QString status;
    qint64 recommneded = 0;
    QString type;
    double tenderedAmount = 0;
    double remainAmount = 0;
    qint64 addTime = 0;
    QString bidNumber;
    QString repayType;
    qint64 timeToStart = 0;
    double minAmount = 0;
    double praiseAccount = 0;
    double maxAmount = 0;
    QString content;
    qint64 tenderTimes = 0;
    qint64 directional = 0;
    qint64 newbieOnly = 0;
    qint64 canTender = 0;
    double possibleEarnedAmount = 0;
};
BOOST_DESCRIBE_STRUCT(BorrowDetailModel, (), (id, uuid, name, apr, amount, timeType, timeLimit, progress, status, recommneded, type, tenderedAmount, remainAmount, addTime, bidNumber, repayType, timeToStart, minAmount, praiseAccount, maxAmount, content, tenderTimes, directional, newbieOnly, canTender, possibleEarnedAmount))

// One investment in a product.
struct TenderLogModel {
    QString userName;
    qint64 tenderTime = 0;
    double money = 0;
    QString tenderType;
    double usedRedMoney = 0;
    double usedExperienceMoney = 0;
    double usedUpRate = 0;
};
BOOST_DESCRIBE_STRUCT(TenderLogModel, (), (userName, tenderTime, money, tenderType, usedRedMoney, usedExperienceMoney, usedUpRate))

struct TenderLogListModel {
    qint64 pageNumber = 0;
    qint64 pageCount = 0;
    std::vector<TenderLogModel> list;
};
BOOST_DESCRIBE_STRUCT(TenderLogListModel, (), (pageNumber, pageCount, list))

// Preparation of an investment; sessionId goes back as "session_id".
struct InitTenderModel {
    qint64 authorized = 0;
    QString authorizeType;
    qint64 hasSetPayPwd = 0;
    double remainAmount = 0;
    qint64 tenderMultiple = 0;
    double useMoney = 0;
    double minAmount = 0;
    double maxAmount = 0;
    double amount = 0;
    qint64 directional = 0;
    qint64 frozen = 0;
    qint64 canTender = 0;
    qint64 timeToStart = 0;
    QString status;
    double progress = 0;
    double tenderRedEnvelopeRate = 0;
    std::vector<CouponsModel> availableRedEnvelopes;
    qint64 canUseExperience = 0;
    double canUseMaxExperienceAmount = 0;
    std::vector<ExperienceMoneyModel> availableExperiences;
    std::vector<UpRateModel> availableUpRates;
    QString sessionId;
    qint64 timeType = 0;
    qint64 timeLimit = 0;
    double apr = 0;
    double totalIncome = 0;
    double possibleEarnedAmount = 0;
    std::optional<QString> repayType;
};
BOOST_DESCRIBE_STRUCT(InitTenderModel, (), (authorized, authorizeType, hasSetPayPwd, remainAmount, tenderMultiple, useMoney, minAmount, maxAmount, amount, directional, frozen, canTender, timeToStart, status, progress, tenderRedEnvelopeRate, availableRedEnvelopes, canUseExperience, canUseMaxExperienceAmount, availableExperiences, availableUpRates, sessionId, timeType, timeLimit, apr, totalIncome, possibleEarnedAmount, repayType))

struct ProductModel {
    double account = 0;
    double account_yes = 0;
    double apr = 0;
    qint64 addtime = 0;
    QString id;
    double lowest_account = 0;
    QString name;
    double scales = 0;
    qint64 time_limit = 0;
    qint64 borrow_time_type = 0;
    qint64 is_recommend = 0;
    qint64 open_experience = 0;
    qint64 type = 0;
    qint64 status = 0;
    QString uuid;
};
BOOST_DESCRIBE_STRUCT(ProductModel, (), (account, account_yes, apr, addtime, id, lowest_account, name, scales, time_limit, borrow_time_type, is_recommend, open_experience, type, status, uuid))

struct ProductDetailModel {
    double account = 0;
    double account_yes = 0;
    double apr = 0;
    qint64 addtime = 0;
    qint64 start_time = 0;
    QString bid_no;
    QString content;
    QString id;
    double lowest_account = 0;
    double most_accoun = 0;
    double part_account = 0;
    QString name;
    double scales = 0;
    qint64 time_limit = 0;
    qint64 borrow_time_type = 0;
    qint64 is_recommend = 0;
    qint64 open_experience = 0;
    qint64 type = 0;
    qint64 status = 0;
    qint64 style = 0;
    qint64 tender_times = 0;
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
    qint64 age = 0;
    QString education;
    qint64 maritalStatus = 0;
    QString city;
    qint64 workTime = 0;
    qint64 income = 0;
    qint64 car = 0;
    qint64 house = 0;
    std::vector<IsverifyModel> isverifyList;
};
BOOST_DESCRIBE_STRUCT(TenderPersonInfoModel, (), (name, age, education, maritalStatus, city, workTime, income, car, house, isverifyList))
