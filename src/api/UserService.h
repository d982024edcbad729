#pragma once

// The user facade: token refresh, app start, account and security
// information, passwords and e-mail, bank cards and the avatar
// (UserService.cpp); the investor's records, the seller side of debt
// transfer, coupons, messages and auto-tender (UserService_Records.cpp).
//
// One static method per server call, named after the action, with the
// caller's completion last (see FacadeCompletions.h for the kinds). Plain
// QString arguments are sent as given (the callers always pass them); a
// std::optional<QString> argument may be absent, with the effect its comment
// states. Passwords are passed plain and encoded here.

#include "api/FacadeCompletions.h"
#include "api/models/AccountModels.h"
#include "api/models/ClaimModels.h"
#include "api/models/CouponMessageModels.h"
#include "api/models/FundsModels.h"
#include "api/models/RecordModels.h"
#include "core/NvAppServiceResult.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class UserService
{
public:
    using Text = std::optional<QString>;
    template <class Model>
    using ModelCompletion = Facade::ModelCompletion<Model>;
    using PayloadCompletion = Facade::PayloadCompletion;
    using ErrorCompletion = Facade::ErrorCompletion;
    template <class Item>
    using PagedCompletion = Facade::PagedCompletion<Item>;

    // --- Tokens and app start ----------------------------------------------

    // "/app/user/refreshToken.html" with the profile's refresh token. With no
    // refresh token in the profile nothing is sent and the completion gets the
    // missing-argument error. Nothing is stored: callers hand a good model to
    // P2PAccountService::saveUserInfoWithModel().
    static void refreshTokenResultCallBack(ModelCompletion<DoLoginModel> completion);
    // The same call, blocking, without the non-empty test; no error object is
    // made. Nothing when the call failed.
    static std::optional<NvAppServiceResult> refreshTokenWithSynchronousRequest();
    // "/app/user/appStart.html": "ackToken" = advertising id.
    static void ackstartWithAdid(const QString &adid, PayloadCompletion completion);

    // --- Account and security --------------------------------------------------

    static void getUserInfoCallBack(ModelCompletion<AccountModel> completion);        // "/app/account/basic.html"
    static void getUserSecurityInfoBack(ModelCompletion<SecurityInfoModel> completion); // "/app/account/securityInfo.html"

    // The security information plus the user-state code: on a successful answer
    // whose model maps, the code is 100 while the user has not passed real-name
    // identification (realnameStatus 0) and 1 otherwise, and
    // "ShowAlertViewWithErrorType" is posted with it as text before the
    // completion runs. Otherwise nothing is posted: (nothing, 0, error).
    using UserTypeCompletion =
        std::function<void(const std::optional<SecurityInfoModel> &model, qint64 userState, const NvAppError &error)>;
    static void getUserTypeWithRequest(UserTypeCompletion completion);

    // "/app/account/realnameIdentify.html": "realname", "card_id", "ackToken".
    static void realnameIdentifyWithRealName(const QString &realName, const QString &idCard, const QString &adid,
                                             PayloadCompletion completion);

    // "/app/account/modifyPwd.html": "old_pwd", "new_pwd", both Base64.
    static void resetOldPassword(const QString &oldPassword, const QString &newPassword, ErrorCompletion completion);
    // The older instance form of the same call: "oldPassword" and "newPassword"
    // sent plain. (A static and an instance method cannot share a signature in
    // C++, hence the name.)
    void resetOldPasswordPlain(const QString &oldPassword, const QString &newPassword, ErrorCompletion completion) const;
    // "/app/account/modifyPaypwd.html": "old_pwd", "new_pwd", both Base64.
    static void resetOldPayPassword(const QString &oldPassword, const QString &newPassword, ErrorCompletion completion);

    static void sendBindEmailCodeWithEmail(const QString &email, ErrorCompletion completion);  // "email"
    static void bindEmailWithCode(const QString &code, const QString &email, ErrorCompletion completion);
    static void getModifyEmailCodeWithEmail(const QString &email, ErrorCompletion completion);
    static void checkModifyEmailCodeWithCode(const QString &code, const QString &email, ErrorCompletion completion);

    // --- Bank cards ----------------------------------------------------------

    static void getUserBankList(ModelCompletion<MyBankCardListModel> completion); // "/app/account/banklist.html"
    static void initToAddBank(ModelCompletion<ToAddBankCardList> completion);     // "/app/account/toAddBank.html"
    // "/app/account/addBank.html", ordered: "bankId", "province", "city",
    // "area", "branch", "bank_no", "session_id". Province to card number are
    // sent as the empty text when absent; an absent session id leaves out
    // "session_id"; an absent bank id sends nothing (missing-argument error).
    static void addBankWithBankId(const Text &bankId, const Text &province, const Text &city, const Text &area,
                                  const Text &branch, const Text &bankNo, const Text &sessionId,
                                  PayloadCompletion completion);
    // "/app/account/disableBank.html": "bankNo"; absent: nothing sent.
    static void disableBankWithBankNo(const Text &bankNo, ErrorCompletion completion);

    // --- Avatar -----------------------------------------------------------------

    // Multipart POST of the file (part "upload", "image/*", field "nid" =
    // "avatar") to the image server's "/upload/appAvatar.html". The image
    // server answers its own JSON ("res_code" "9999" = stored, "res_data" with
    // "imgUrl"), handed over as it came; nothing on any failure. No error object
    // is made: nothing is shown or posted.
    using AvatarUploadCompletion = std::function<void(const std::optional<QJsonObject> &answer)>;
    static void uploadAvatarFilePath(const QString &filePath, AvatarUploadCompletion completion);
    // "/app/account/uploadAvatar.html": "imgUrl".
    static void uploadAvatarImageUrl(const QString &imageUrl, PayloadCompletion completion);

    // --- Records (UserService_Records.cpp); "page" counts from 1 ------------------

    static void createUserTenderLogListWithPageNumber(qint64 page, ModelCompletion<CapitalRecordListModel> completion);
    static void logListWithPageNumber(qint64 page, ModelCompletion<MoneyRecordListModel> completion);
    static void getUserTenderLogDetailWithID(const QString &investmentId, ModelCompletion<InvestRecordDetailModel> completion);
    static void getUserBondLogDetailWithID(const QString &purchaseId, ModelCompletion<BondBoughtItemDetailModel> completion);
    static void createUserBoughtBondLogListPageNumber(qint64 page, ModelCompletion<BoughtBondListModel> completion);
    // The transferable holdings, as a page (an empty "resData" gives an empty page 0 of 0).
    static void createSaleableBondListWithPageNumber(qint64 page, PagedCompletion<SaleableBondModel> completion);
    static void createSellingBondListWithPageNumber(qint64 page, ModelCompletion<SellingBondListModel> completion);
    static void createSoldBondListWithPageNumber(qint64 page, ModelCompletion<SoldBondListModel> completion);
    // "/app/bond/doAddBond.html" with the six listing fields as given.
    static void addBondWithBondApr(const QString &bondApr, const QString &bondName, const QString &bondMoney,
                                   const QString &type, const QString &kfid, const QString &borrowTenderId,
                                   ErrorCompletion completion);
    // The interest preview of a claim for an amount: "/app/bond/detailInterest.html".
    static void detailInterestWithMoney(const QString &money, const QString &id,
                                        ModelCompletion<BondDetailInterestModel> completion);
    // The three coupon lists; "page_size" is always "10".
    static void getRedEnvelopeListPageNumber(qint64 page, ModelCompletion<CouponsListModel> completion);
    static void getUpRatesListPageNumber(qint64 page, ModelCompletion<UpRateListModel> completion);
    static void getExperiencesListPageNumber(qint64 page, ModelCompletion<ExperienceMoneyListModel> completion);
    static void getInvestRepayPlanWithPageNumber(qint64 page, qint64 status, ModelCompletion<PaymentRecordListModel> completion);
    static void rechargeRecordWithPageNumber(qint64 page, ModelCompletion<RechargeRecordListModel> completion);
    static void cashRecordWithPageNumber(qint64 page, ModelCompletion<CashRecordListModel> completion);
    static void getUserMessageListWithPageNumber(qint64 page, ModelCompletion<MessageListModel> completion);
    // "type": 1 deletes the message, 4 marks it read.
    static void optMessageWithType(qint64 type, const QString &messageId, ErrorCompletion completion);
    static void getAutoTenderDetailWithResult(ModelCompletion<AutoTenderDetail> completion);
    // The caller's dictionary, sent unchanged (AutoTenderSettingParamsRequestModel).
    static void getAutoTenderParamsSettingWithRequest(const QVariantMap &parameters, ErrorCompletion completion);
    static void setAutoTenderEnable(const QVariantMap &parameters, ErrorCompletion completion);
    static void getAutoTenderLogListWithPageNumber(qint64 page, ModelCompletion<AutoTenderLogListModel> completion);
    static void exchangeRedpacket(const QString &redPacketId, ErrorCompletion completion);
};
