// UserService: records, the seller side of debt transfer, coupons, messages, auto-tender.
#include "api/UserService.h"

#include "api/FacadeSupport.h"
#include "api/models/Models.h"

using namespace Facade;

namespace {


// The coupon lists always ask for pages of ten.
QVariantMap couponPage(qint64 page) { return {{s("page"), page}, {s("page_size"), s("10")}}; }

} // namespace

void UserService::createUserTenderLogListWithPageNumber(qint64 page, ModelCompletion<CapitalRecordListModel> completion)
{
    // pageParameters builds the single page field shared by most lists here; the coupon lists use
    // couponPage instead, which adds page_size.
    model<CapitalRecordListModel>(s("/app/account/investRecordList.html"), pageParameters(page), std::move(completion));
}

void UserService::logListWithPageNumber(qint64 page, ModelCompletion<MoneyRecordListModel> completion)
{
    model<MoneyRecordListModel>(s("/app/account/logList.html"), pageParameters(page), std::move(completion));
}

void UserService::getUserTenderLogDetailWithID(const QString &investmentId,
                                               ModelCompletion<InvestRecordDetailModel> completion)
{
    // The investment id goes under id, while the bought-bond detail below sends its id under
    // tender_id.
    model<InvestRecordDetailModel>(s("/app/account/investRecordDetail.html"), {{s("id"), investmentId}},
                                   std::move(completion));
}

void UserService::getUserBondLogDetailWithID(const QString &purchaseId, ModelCompletion<BondBoughtItemDetailModel> completion)
{
    model<BondBoughtItemDetailModel>(s("/app/bond/boughDetail.html"), {{s("tender_id"), purchaseId}},
                                     std::move(completion));
}

void UserService::createUserBoughtBondLogListPageNumber(qint64 page, ModelCompletion<BoughtBondListModel> completion)
{
    // The whole BoughtBondListModel comes back, so any page handling stays with the caller.
    model<BoughtBondListModel>(s("/app/bond/boughtBondList.html"), pageParameters(page), std::move(completion));
}

// Of the three seller lists only this one goes through paged<>; the selling and sold lists below
// return their whole list models.
void UserService::createSaleableBondListWithPageNumber(qint64 page, PagedCompletion<SaleableBondModel> completion)
{
    // An empty "resData" maps onto no model and so gives the empty page 0 of 0.
    paged<SaleableBondListModel, SaleableBondModel>(s("/app/bond/saleableBondList.html"), pageParameters(page),
                                                    std::move(completion));
}

void UserService::createSellingBondListWithPageNumber(qint64 page, ModelCompletion<SellingBondListModel> completion)
{
    model<SellingBondListModel>(s("/app/bond/sellingBondList.html"), pageParameters(page), std::move(completion));
}

void UserService::createSoldBondListWithPageNumber(qint64 page, ModelCompletion<SoldBondListModel> completion)
{
    model<SoldBondListModel>(s("/app/bond/soldBondList.html"), pageParameters(page), std::move(completion));
}

void UserService::addBondWithBondApr(const QString &bondApr, const QString &bondName, const QString &bondMoney,
                                     const QString &type, const QString &kfid, const QString &borrowTenderId,
                                     ErrorCompletion completion)
{
    // The six fields are sent in the form the caller gave them; no amount or rate is converted or
    // checked here.
    errorOnly(s("/app/bond/doAddBond.html"),
              {{s("bond_apr"), bondApr},
               {s("bond_name"), bondName},
               {s("bond_money"), bondMoney},
               {s("type"), type},
               {s("kfid"), kfid},
               {s("borrow_tender_id"), borrowTenderId}},
              std::move(completion));
}

void UserService::detailInterestWithMoney(const QString &money, const QString &id,
                                          ModelCompletion<BondDetailInterestModel> completion)
{
    // A preview of its own: sent to the listing path it would put the claim
    // on the market instead of computing an interest.
    model<BondDetailInterestModel>(s("/app/bond/detailInterest.html"), {{s("money"), money}, {s("id"), id}},
                                   std::move(completion));
}

void UserService::getRedEnvelopeListPageNumber(qint64 page, ModelCompletion<CouponsListModel> completion)
{
    // The three coupon lists differ only in path and model: page goes as a number, while page_size
    // goes as the text "10".
    model<CouponsListModel>(s("/app/invest/redEnvelopeList.html"), couponPage(page), std::move(completion));
}

void UserService::getUpRatesListPageNumber(qint64 page, ModelCompletion<UpRateListModel> completion)
{
    model<UpRateListModel>(s("/app/invest/upRateList.html"), couponPage(page), std::move(completion));
}

void UserService::getExperiencesListPageNumber(qint64 page, ModelCompletion<ExperienceMoneyListModel> completion)
{
    model<ExperienceMoneyListModel>(s("/app/invest/experienceList.html"), couponPage(page), std::move(completion));
}

void UserService::getInvestRepayPlanWithPageNumber(qint64 page, qint64 status,
                                                   ModelCompletion<PaymentRecordListModel> completion)
{
    // status is sent as a number next to the page; its value is not checked here.
    model<PaymentRecordListModel>(s("/app/account/investRepayPlan.html"), {{s("page"), page}, {s("status"), status}},
                                  std::move(completion));
}

void UserService::rechargeRecordWithPageNumber(qint64 page, ModelCompletion<RechargeRecordListModel> completion)
{
    // The recharge, cash and message lists each send only pageParameters(page) and return the
    // whole list model.
    model<RechargeRecordListModel>(s("/app/account/rechargeLogList.html"), pageParameters(page), std::move(completion));
}

void UserService::cashRecordWithPageNumber(qint64 page, ModelCompletion<CashRecordListModel> completion)
{
    model<CashRecordListModel>(s("/app/account/cashLogList.html"), pageParameters(page), std::move(completion));
}

void UserService::getUserMessageListWithPageNumber(qint64 page, ModelCompletion<MessageListModel> completion)
{
    model<MessageListModel>(s("/app/extra/messageList.html"), pageParameters(page), std::move(completion));
}

void UserService::optMessageWithType(qint64 type, const QString &messageId, ErrorCompletion completion)
{
    // type is passed through unchecked, so values other than 1 and 4 reach the server unchanged.
    errorOnly(s("/app/extra/messageSetting.html"), {{s("type"), type}, {s("id"), messageId}}, std::move(completion));
}

void UserService::getAutoTenderDetailWithResult(ModelCompletion<AutoTenderDetail> completion)
{
    model<AutoTenderDetail>(s("/app/invest/autoTenderDetail.html"), {}, std::move(completion));
}

void UserService::getAutoTenderParamsSettingWithRequest(const QVariantMap &parameters, ErrorCompletion completion)
{
    // The caller's map is the whole parameter set; no field is added, checked or renamed.
    errorOnly(s("/app/invest/autoTender.html"), parameters, std::move(completion));
}

void UserService::setAutoTenderEnable(const QVariantMap &parameters, ErrorCompletion completion)
{
    // Takes the same kind of caller map as getAutoTenderParamsSettingWithRequest and sends it
    // unchanged to the status path.
    errorOnly(s("app/invest/autoStatus.html"), parameters, std::move(completion));
}

void UserService::getAutoTenderLogListWithPageNumber(qint64 page, ModelCompletion<AutoTenderLogListModel> completion)
{
    model<AutoTenderLogListModel>(s("/app/invest/autoTenderList.html"), pageParameters(page), std::move(completion));
}

void UserService::exchangeRedpacket(const QString &redPacketId, ErrorCompletion completion)
{
    // The red packet id goes under id, the only field sent; the completion receives just the
    // error.
    errorOnly(s("app/invest/redEnvelopeExchange.html"), {{s("id"), redPacketId}}, std::move(completion));
}
