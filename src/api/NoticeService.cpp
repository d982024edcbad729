/*
 * Sends the notice-list request through the shared send helper and maps the envelope's data onto a
 * paged notice result for the completion; the banner request never reaches the network and only
 * reports a missing argument.
 */
#include "api/NoticeService.h"

#include "api/FacadeSupport.h"
#include "api/models/Models.h"

using namespace Facade;

void NoticeService::noticeLsitWithCurrentPage(qint64 page, NoticePageCompletion completion)
{
    send(false, QStringLiteral("/app/extra/noticeList.html"), pageParameters(page),
         [completion = std::move(completion)](const std::optional<NvServiceError> &transport,
                                              const std::optional<NvAppServiceResult> &envelope) {
             const NvAppError error(envelope, transport);
             std::optional<NvPagedData<NoticeModel>> page;
             if (envelope) {
                 // Any envelope yields a page, left empty when its data does not map onto
                 // NoticeListModel; only a missing envelope leaves the page empty as nothing.
                 page.emplace();
                 if (const auto list = NvJson::fromJson<NoticeListModel>(resDataOf(envelope))) {
                     page->currentPage = quint64(list->currentPage);
                     page->pageCount = quint64(list->pageCount);
                     page->dataArray = list->noticeList;
                 }
             }
             if (completion)
                 completion(page, error);
         });
}

void NoticeService::getBannerListResult(BannerListCompletion completion)
{
    missingArgument(QStringLiteral("getBannerListResult"), std::move(completion));
}
