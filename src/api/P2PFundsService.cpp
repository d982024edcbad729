/*
 * Turns each funds, purchase and pay-password call into one request through the shared facade
 * helpers. The helper is chosen by what the completion wants: a mapped model, the payload, the
 * error alone, the whole envelope or the data dictionary. Optional arguments that a request cannot
 * do without short-circuit to the missing-argument completion instead of sending. Password and ID
 * card fields are Base64-encoded here before they go out. Amounts pass as given, except in the
 * rate preview, which truncates them.
 */
#include "api/P2PFundsService.h"

#include "api/FacadeSupport.h"
#include "api/models/Models.h"

#include <QJsonObject>

#include <cmath>

using namespace Facade;

namespace {
} // namespace

void P2PFundsService::initTenderWithID(const QString &uuid, ModelCompletion<InitTenderModel> completion)
{
    // The id is a plain QString, so there is no missing-argument path and it is sent as given.
    model<InitTenderModel>(s("/app/invest/toInvest.html"), {{s("uuid"), uuid}}, std::move(completion));
}

void P2PFundsService::upRateInterestJsonWithApr(double apr, double upApr, qint64 limit, double money,
                                                const QString &style, qint64 isDay, PayloadCompletion completion)
{
    payload(s("/app/invest/upRateInterestJson.html"),
            {{s("apr"), apr},
             {s("upapr"), upApr},
             {s("limit"), limit},
             {s("money"), qint64(std::trunc(money))},
             {s("style"), style},
             {s("isDay"), isDay}},
            std::move(completion));
}

void P2PFundsService::initInitCreditAssignmentWithID(const QString &claimId,
                                                     ModelCompletion<InitCreditAssignmentModel> completion)
{
    model<InitCreditAssignmentModel>(s("/app/bond/toBond.html"), {{s("id"), claimId}}, std::move(completion));
}

void P2PFundsService::doInvestWithRequst(const DoInvestRequestModel &request, PayloadCompletion completion)
{
    // doInvestPost() supplies the whole parameter set; nothing is added or checked here.
    payload(s("/app/invest/doInvest.html"), request.doInvestPost(), std::move(completion));
}

void P2PFundsService::doPurchaseBondWithSessionId(const Text &sessionId, const Text &money, const Text &claimId,
                                                  const Text &payPassword, PayloadCompletion completion)
{
    // Only the amount and the claim id are required; the session id and the pay password fall back
    // to empty text, and the pay password still goes through base64 when absent.
    if (!allPresent({&money, &claimId})) {
        missingArgument(s("doPurchaseBondWithSessionId"), std::move(completion));
        return;
    }
    payload(s("/app/bond/doBond.html"),
            {{s("session_id"), orEmpty(sessionId)},
             {s("money"), *money},
             {s("id"), *claimId},
             {s("paypwd"), base64(orEmpty(payPassword))}},
            std::move(completion));
}

void P2PFundsService::setPayPassword(const Text &payPassword, ErrorCompletion completion)
{
    if (!payPassword) {
        missingArgument(s("setPayPassword"), std::move(completion));
        return;
    }
    errorOnly(s("/app/account/setPaypwd.html"), {{s("payPwd"), base64(*payPassword)}}, std::move(completion));
}

void P2PFundsService::modifyPaypwdWithNewPassword(const QString &newPassword, const QString &oldPassword,
                                                  EnvelopeCompletion completion)
{
    // Built directly on send rather than on a helper because the completion receives the whole
    // envelope; the error is derived from the envelope and the transport error together.
    send(false, s("/app/account/modifyPaypwd.html"),
         {{s("new_paypwd"), base64(newPassword)}, {s("old_paypwd"), base64(oldPassword)}},
         [completion = std::move(completion)](const std::optional<NvServiceError> &transport,
                                              const std::optional<NvAppServiceResult> &envelope) {
             const NvAppError error(envelope, transport);
             if (completion)
                 completion(envelope, error);
         });
}

void P2PFundsService::getResetPaypwdCodeCallBack(ErrorCompletion completion)
{
    errorOnly(s("/app/account/getResetPaypwdCode.html"), {}, std::move(completion));
}

void P2PFundsService::checkResetPaypwdCodeWithCode(const QString &code, DictionaryCompletion completion)
{
    send(false, s("/app/account/checkResetPaypwdCode.html"), {{s("code"), code}},
         [completion = std::move(completion)](const std::optional<NvServiceError> &transport,
                                              const std::optional<NvAppServiceResult> &envelope) {
             // A missing envelope and an envelope without resData both give an empty object here,
             // so only the error tells a failed call from empty data.
             const QJsonObject data = envelope && envelope->resData ? *envelope->resData : QJsonObject();
             const NvAppError error(envelope, transport);
             if (completion)
                 completion(data, error);
         });
}

void P2PFundsService::resetPaypwdNowWithIdCard(const QString &idCard, const QString &code, const QString &newPassword,
                                               ErrorCompletion completion)
{
    // The parameters go out as id_card, new_paypwd, code, an order that differs from the
    // arguments, where code comes second.
    errorOnly(s("/app/account/resetPaypwd.html"),
              {{s("id_card"), base64(idCard)}, {s("new_paypwd"), base64(newPassword)}, {s("code"), code}},
              std::move(completion));
}

void P2PFundsService::payAuthorizationWith(const QString &types, const QString &onOff, PayloadCompletion completion)
{
    // Both values are passed through as text; the callers supply the comma list and the switch.
    payload(s("/app/account/authorization.html"), {{s("type"), types}, {s("on_off"), onOff}}, std::move(completion));
}

void P2PFundsService::initRecharge(ModelCompletion<InitRechargeModel> completion)
{
    model<InitRechargeModel>(s("/app/account/toRecharge.html"), {}, std::move(completion));
}

void P2PFundsService::sendRechargeSmsWithCardId(const Text &cardId, PayloadCompletion completion)
{
    if (!cardId) {
        missingArgument(s("sendRechargeSmsWithCardId"), std::move(completion));
        return;
    }
    payload(s("/app/recharge/sendRechargeSms.html"), {{s("cardId"), *cardId}}, std::move(completion));
}

void P2PFundsService::doRechargeWithViewController(ViewController *, const Text &sessionId, const QString &money,
                                                   qint64, PayloadCompletion completion)
{
    if (!sessionId) {
        missingArgument(s("doRechargeWithViewController"), std::move(completion));
        return;
    }
    payload(s("/app/account/doRecharge.html"), {{s("session_id"), *sessionId}, {s("money"), money}},
            std::move(completion));
}

void P2PFundsService::transfermoneyWithresult(PayloadCompletion completion)
{
    payload(s("/app/account/transfermoney.html"), {}, std::move(completion));
}

void P2PFundsService::initCash(ModelCompletion<InitCashModel> completion)
{
    model<InitCashModel>(s("/app/account/toCash.html"), {}, std::move(completion));
}

void P2PFundsService::getCityListWithProvince(const QString &provinceCode, PayloadCompletion completion)
{
    payload(s("/app/cash/getCityList.html"), {{s("prov_code"), provinceCode}}, std::move(completion));
}

void P2PFundsService::getBankListByCityAndBankTypeWithCity(const QString &cityCode, const QString &bankType,
                                                           PayloadCompletion completion)
{
    payload(s("/app/cash/getBankListByCityAndBankType.html"), {{s("city_code"), cityCode}, {s("bank_type"), bankType}},
            std::move(completion));
}

void P2PFundsService::doCashWithViewController(ViewController *, const QString &sessionId, const QString &money,
                                               const Text &payPassword, const MyBankCardListItemModel &bankCard,
                                               PayloadCompletion completion)
{
    // Unlike the recharge call, no argument is checked before sending, so this call never
    // completes with the missing-argument error.
    payload(s("/app/account/doCash.html"),
            {{s("session_id"), sessionId},
             {s("money"), money},
             {s("paypwd"), base64(orEmpty(payPassword))},
             {s("bank_no"), bankCard.cardNumber}},
            std::move(completion));
}

void P2PFundsService::toAddBondWitResult(ModelCompletion<BondToAddBondModel> completion)
{
    // No "resData" maps onto no model, so an envelope without one gives nothing.
    model<BondToAddBondModel>(s("/app/bond/toAddBond.html"), {}, std::move(completion));
}

void P2PFundsService::doAddBondWithRequestModel(const std::optional<DoAddBondRequestModel> &request,
                                                PayloadCompletion completion)
{
    // The request is optional so that a form that was never built can be passed; it is checked
    // before DoAddBondRequestPost() is called on it.
    if (!request) {
        missingArgument(s("doAddBondWithRequestModel"), std::move(completion));
        return;
    }
    payload(s("/app/bond/doAddBond.html"), request->DoAddBondRequestPost(), std::move(completion));
}

void P2PFundsService::stopBondWithBondId(const Text &listingId, ErrorCompletion completion)
{
    if (!listingId) {
        missingArgument(s("stopBondWithBondId"), std::move(completion));
        return;
    }
    // The listing id goes out under "id", the same key toBond uses for a claim id.
    errorOnly(s("/app/bond/stopBond.html"), {{s("id"), *listingId}}, std::move(completion));
}
