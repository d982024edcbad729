#pragma once

// The product facade: the home page's banners and newest loans, the paged
// loan list with a product's detail and investment records, and the paged
// transfer market with a claim's detail and purchase records.
// Completion kinds: FacadeCompletions.h.

#include "api/FacadeCompletions.h"
#include "api/models/ClaimModels.h"
#include "api/models/ProductModels.h"

#include <QString>

#include <optional>

class P2PProductService
{
public:
    template <class Model>
    using ModelCompletion = Facade::ModelCompletion<Model>;
    template <class Item>
    using PagedCompletion = Facade::PagedCompletion<Item>;

    static void getRecommendBannerWithResult(ModelCompletion<BannerListModel> completion);                  // "/app/index/banner.html"
    static void getRecommendProductInfoWithResult(ModelCompletion<RecommendedBorrowListModel> completion);  // "/app/index/newestBorrow.html"
    // "/app/invest/detail.html": "uuid"; absent: nothing sent.
    static void createProductWithUUID(const std::optional<QString> &uuid, ModelCompletion<BorrowDetailModel> completion);
    // "/app/invest/investList.html": "page".
    static void createProductListWithPageNumber(qint64 page, PagedCompletion<BorrowListItemModel> completion);
    // "/app/invest/tenderList.html": "page", "id".
    static void createProductLogListWithID(const QString &productId, qint64 page, ModelCompletion<TenderLogListModel> completion);
    // "/app/bond/bondList.html": "page".
    static void createCreditAssignmentListWithPageNumber(qint64 page, PagedCompletion<CreditAssignmentModel> completion);
    // "/app/bond/detail.html": "uuid", "id".
    static void createCreditAssignmentWithUuid(const QString &uuid, const QString &claimId,
                                               ModelCompletion<CreditAssignmentDetailModel> completion);
    // "/app/bond/tenderList.html": "page", "id", "uuid".
    static void createCreditAssignmentLogListWithPageNumber(qint64 page, const QString &claimId, const QString &uuid,
                                                            ModelCompletion<CreditLogListModel> completion);
};
