/*
 * Gathers every model header and drives the mapper declarations from one X-macro list.
 * QUORVEL_API_MODELS applies a macro X to each model name. Here X expands to extern template
 * declarations of NvJson::fromJson, fromJsonText and toJson for that model, which stop every
 * including file from instantiating those function templates itself. Expanding the same list with
 * an empty Extern argument yields the matching explicit instantiation definitions.
 */
#pragma once

// Every JSON data model of the API, and the mapper instantiated for each of
// them once (in Models.cpp) rather than in every file that maps an answer.

#include "api/models/AccountModels.h"
#include "api/models/ClaimModels.h"
#include "api/models/CouponMessageModels.h"
#include "api/models/FundsModels.h"
#include "api/models/ProductModels.h"
#include "api/models/RecordModels.h"
#include "core/NvJsonMapper.h"

// X(Model) for each model class, family by family.
#define QUORVEL_API_MODELS(X)                                                                                          \
    /* login and account */                                                                                           \
    X(DoLoginModel) X(AccountModel) X(SecurityInfoModel) X(AccountOverviewModel)                                      \
    /* products */                                                                                                    \
    X(BannerListModel) X(BannerModel) X(RecommendedBorrowListModel) X(ProductListModel) X(BorrowListItemModel)        \
    X(BorrowDetailModel) X(TenderLogListModel) X(TenderLogModel) X(InitTenderModel) X(ProductModel)                   \
    X(ProductDetailModel) X(TenderPersonInfoModel) X(IsverifyModel)                                                   \
    /* debt claims */                                                                                                 \
    X(CreditAssignmentListModel) X(CreditAssignmentModel) X(CreditAssignmentDetailModel) X(CreditLogListModel)        \
    X(CreditLogModel) X(InitCreditAssignmentModel) X(SaleableBondListModel) X(SaleableBondModel)                      \
    X(BondToAddBondModel) X(SellingBondListModel) X(SellingBondModel) X(SoldBondListModel) X(SoldBondModel)           \
    X(BoughtBondListModel) X(BoughtBondModel) X(BondBoughtItemDetailModel) X(BondDetailInterestModel)                 \
    X(AssignedClaimModel) X(BondRecordModel)                                                                          \
    /* funds */                                                                                                       \
    X(MyBankCardListItemModel) X(MyBankCardListModel) X(ToAddBankCardList) X(ToAddBankCardModel)                      \
    X(InitRechargeModel) X(InitCashModel) X(CashBankTypeList) X(CashBankProvinceList) X(RechargeRecordListModel)      \
    X(RechargeRecordModel) X(CashRecordListModel) X(CashRecordModel) X(MoneyRecordListModel) X(MoneyRecordModel)      \
    X(RechargeWithCashRecordModel) X(ToAddBankCardViewModel)                                                          \
    /* coupons, messages, auto-tender */                                                                              \
    X(CouponsListModel) X(CouponsModel) X(UpRateListModel) X(UpRateModel) X(ExperienceMoneyListModel)                 \
    X(ExperienceMoneyModel) X(MessageListModel) X(MessageModel) X(NoticeListModel) X(NoticeModel)                     \
    X(AutoTenderDetail) X(AutoTenderLogListModel) X(AutoTenderLogItemModel) X(DoInvestModel)                          \
    /* records */                                                                                                     \
    X(CapitalRecordListModel) X(CapitalRecordModel) X(InvestRecordDetailModel)                                        \
    X(InvestRecordDetailCollectionItemModel) X(PaymentRecordListModel) X(PaymentRecordModel) X(RepaymentListModel)    \
    X(RepaymentModel) X(AccountInvestRecordListModel)

// Model is the struct name, and Extern is either extern, giving explicit instantiation
// declarations, or empty, giving definitions. Each declared model needs exactly one definition in
// the program: with none the link fails, and with two the program is ill-formed. For example,
// X(BannerModel) in the extern form declares fromJson<BannerModel>, fromJsonText<BannerModel> and
// toJson<BannerModel> without emitting their code.
#define QUORVEL_MODEL_MAPPER(Model, Extern)                                                                            \
    Extern template std::optional<Model> NvJson::fromJson<Model>(const QJsonValue &, int *);                           \
    Extern template std::optional<Model> NvJson::fromJsonText<Model>(const QByteArray &, int *);                       \
    Extern template QJsonObject NvJson::toJson<Model>(const Model &);
// Binds Extern to extern so the list macro, which passes only one argument, can use the
// two-argument mapper. The name is undefined right after use so it does not leak into including
// files.
#define QUORVEL_EXTERN_MODEL_MAPPER(Model) QUORVEL_MODEL_MAPPER(Model, extern)
// Every name in the list must come from one of the headers included above, or this expansion fails
// to compile. A model left off the list still maps, but each file that uses it then instantiates
// the templates itself.
QUORVEL_API_MODELS(QUORVEL_EXTERN_MODEL_MAPPER)
#undef QUORVEL_EXTERN_MODEL_MAPPER
