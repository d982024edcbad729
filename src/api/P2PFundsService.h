#pragma once

// The funds and purchase facade: preparing investments and claim purchases
// (their answers carry the one-time "sessionId" that the next step sends back
// as "session_id"), the rate-up preview, the pay password, the escrow
// authorisation request (its payload goes to MMMPay), recharge and withdraw
// preparation, the branch lookup, and listing or withdrawing a claim.
// Completion kinds: FacadeCompletions.h. Passwords and the ID card number are
// passed plain and Base64-encoded here.

#include "api/FacadeCompletions.h"
#include "api/models/ClaimModels.h"
#include "api/models/FundsModels.h"
#include "api/models/ProductModels.h"
#include "api/requests/DoAddBondRequestModel.h"
#include "api/requests/DoInvestRequestModel.h"
#include "core/NvAppServiceResult.h"

#include <QString>

#include <functional>
#include <optional>

class ViewController;

class P2PFundsService
{
public:
    using Text = std::optional<QString>;
    template <class Model>
    using ModelCompletion = Facade::ModelCompletion<Model>;
    using PayloadCompletion = Facade::PayloadCompletion;
    using ErrorCompletion = Facade::ErrorCompletion;
    // The whole envelope (nothing when no answer arrived) beside the error.
    using EnvelopeCompletion = std::function<void(const std::optional<NvAppServiceResult> &envelope, const NvAppError &error)>;
    // Always a dictionary: "resData" copied, empty when there was none.
    using DictionaryCompletion = std::function<void(const QJsonObject &resData, const NvAppError &error)>;

    // --- Purchases ------------------------------------------------------------

    // "/app/invest/toInvest.html": "uuid".
    static void initTenderWithID(const QString &uuid, ModelCompletion<InitTenderModel> completion);
    // "/app/invest/upRateInterestJson.html": "apr" and "upapr" as floating
    // numbers, "limit" and "money" as integers (the amount's fraction dropped),
    // "style" as text, "isDay" as integer. The screen reads "upinterest".
    static void upRateInterestJsonWithApr(double apr, double upApr, qint64 limit, double money, const QString &style,
                                          qint64 isDay, PayloadCompletion completion);
    // "/app/bond/toBond.html": "id".
    static void initInitCreditAssignmentWithID(const QString &claimId, ModelCompletion<InitCreditAssignmentModel> completion);
    // "/app/invest/doInvest.html" with request.doInvestPost().
    static void doInvestWithRequst(const DoInvestRequestModel &request, PayloadCompletion completion);
    // "/app/bond/doBond.html": "session_id" and "paypwd" (Base64) default to
    // the empty text; absent amount or claim id: nothing sent.
    static void doPurchaseBondWithSessionId(const Text &sessionId, const Text &money, const Text &claimId,
                                            const Text &payPassword, PayloadCompletion completion);

    // --- Pay password -----------------------------------------------------------

    // "/app/account/setPaypwd.html": "payPwd" (Base64); absent: nothing sent.
    static void setPayPassword(const Text &payPassword, ErrorCompletion completion);
    // "/app/account/modifyPaypwd.html": "new_paypwd", "old_paypwd" (Base64).
    static void modifyPaypwdWithNewPassword(const QString &newPassword, const QString &oldPassword,
                                            EnvelopeCompletion completion);
    static void getResetPaypwdCodeCallBack(ErrorCompletion completion); // "/app/account/getResetPaypwdCode.html"
    // "/app/account/checkResetPaypwdCode.html": "code".
    static void checkResetPaypwdCodeWithCode(const QString &code, DictionaryCompletion completion);
    // "/app/account/resetPaypwd.html": "id_card" and "new_paypwd" Base64, "code" plain.
    static void resetPaypwdNowWithIdCard(const QString &idCard, const QString &code, const QString &newPassword,
                                         ErrorCompletion completion);

    // --- Escrow authorisation, recharge, withdraw -------------------------------

    // "/app/account/authorization.html": "type" (callers pass "1,2,3") and
    // "on_off" ("true"). The payload is the escrow service's payment parameters
    // for MMMPay::authorizationWithViewController().
    static void payAuthorizationWith(const QString &types, const QString &onOff, PayloadCompletion completion);
    static void initRecharge(ModelCompletion<InitRechargeModel> completion); // "/app/account/toRecharge.html"
    // "/app/recharge/sendRechargeSms.html": "cardId"; absent: nothing sent.
    static void sendRechargeSmsWithCardId(const Text &cardId, PayloadCompletion completion);
    // "/app/account/doRecharge.html": "session_id", "money"; the screen and the
    // recharge type are not used. Absent session id: nothing sent.
    static void doRechargeWithViewController(ViewController *screen, const Text &sessionId, const QString &money,
                                             qint64 rechargeType, PayloadCompletion completion);
    static void transfermoneyWithresult(PayloadCompletion completion); // "/app/account/transfermoney.html"
    static void initCash(ModelCompletion<InitCashModel> completion);  // "/app/account/toCash.html"
    // "/app/cash/getCityList.html": "prov_code".
    static void getCityListWithProvince(const QString &provinceCode, PayloadCompletion completion);
    // "/app/cash/getBankListByCityAndBankType.html": "city_code", "bank_type".
    static void getBankListByCityAndBankTypeWithCity(const QString &cityCode, const QString &bankType,
                                                     PayloadCompletion completion);
    // "/app/account/doCash.html": "session_id", "money", "paypwd" (Base64, the
    // empty text when absent), "bank_no" = the card's cardNumber. The screen is not used.
    static void doCashWithViewController(ViewController *screen, const QString &sessionId, const QString &money,
                                         const Text &payPassword, const MyBankCardListItemModel &bankCard,
                                         PayloadCompletion completion);

    // --- Listing claims -----------------------------------------------------------

    static void toAddBondWitResult(ModelCompletion<BondToAddBondModel> completion); // "/app/bond/toAddBond.html"
    // "/app/bond/doAddBond.html" with request->DoAddBondRequestPost(); absent request: nothing sent.
    static void doAddBondWithRequestModel(const std::optional<DoAddBondRequestModel> &request, PayloadCompletion completion);
    // "/app/bond/stopBond.html": "id"; absent: nothing sent.
    static void stopBondWithBondId(const Text &listingId, ErrorCompletion completion);
};
