/*
 * Turns each product and transfer-market request into one call on the facade helpers: a fixed
 * server path, a parameter map built from the arguments, and the caller's completion moved through
 * unchanged. Single-model answers go through model<>, and the two paged lists go through paged<>,
 * which is given both the list model and its item type. The methods are static, keep no state and
 * need no call order. Only createProductWithUUID checks an argument before sending.
 */
#include "api/P2PProductService.h"

#include "api/FacadeSupport.h"
#include "api/models/Models.h"

using namespace Facade;

namespace {
} // namespace

void P2PProductService::getRecommendBannerWithResult(ModelCompletion<BannerListModel> completion)
{
    model<BannerListModel>(s("/app/index/banner.html"), {}, std::move(completion));
}

void P2PProductService::getRecommendProductInfoWithResult(ModelCompletion<RecommendedBorrowListModel> completion)
{
    model<RecommendedBorrowListModel>(s("/app/index/newestBorrow.html"), {}, std::move(completion));
}

void P2PProductService::createProductWithUUID(const std::optional<QString> &uuid,
                                              ModelCompletion<BorrowDetailModel> completion)
{
    // An absent uuid ends the call here: the completion goes to missingArgument instead, and the
    // detail path is never requested.
    if (!uuid) {
        missingArgument(s("createProductWithUUID"), std::move(completion));
        return;
    }
    model<BorrowDetailModel>(s("/app/invest/detail.html"), {{s("uuid"), *uuid}}, std::move(completion));
}

void P2PProductService::createProductListWithPageNumber(qint64 page, PagedCompletion<BorrowListItemModel> completion)
{
    // paged<> is given the list model the answer maps onto and the item type, so the completion
    // receives BorrowListItemModel items rather than the whole ProductListModel.
    paged<ProductListModel, BorrowListItemModel>(s("/app/invest/investList.html"), pageParameters(page),
                                                 std::move(completion));
}

void P2PProductService::createProductLogListWithID(const QString &productId, qint64 page,
                                                   ModelCompletion<TenderLogListModel> completion)
{
    // Unlike the paged lists, this sends page and the product id itself and hands back the whole
    // TenderLogListModel, so any page handling is left to the caller.
    model<TenderLogListModel>(s("/app/invest/tenderList.html"), {{s("page"), page}, {s("id"), productId}},
                              std::move(completion));
}

void P2PProductService::createCreditAssignmentListWithPageNumber(qint64 page,
                                                                 PagedCompletion<CreditAssignmentModel> completion)
{
    paged<CreditAssignmentListModel, CreditAssignmentModel>(s("/app/bond/bondList.html"), pageParameters(page),
                                                            std::move(completion));
}

void P2PProductService::createCreditAssignmentWithUuid(const QString &uuid, const QString &claimId,
                                                       ModelCompletion<CreditAssignmentDetailModel> completion)
{
    model<CreditAssignmentDetailModel>(s("/app/bond/detail.html"), {{s("uuid"), uuid}, {s("id"), claimId}},
                                       std::move(completion));
}

void P2PProductService::createCreditAssignmentLogListWithPageNumber(qint64 page, const QString &claimId,
                                                                    const QString &uuid,
                                                                    ModelCompletion<CreditLogListModel> completion)
{
    // The claim is named by the same id and uuid pair as in createCreditAssignmentWithUuid, with
    // the page added; the whole CreditLogListModel comes back.
    model<CreditLogListModel>(s("/app/bond/tenderList.html"), {{s("page"), page}, {s("id"), claimId}, {s("uuid"), uuid}},
                              std::move(completion));
}
