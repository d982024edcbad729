#pragma once

// The notice facade: one page of the platform's notices. Nothing in the app
// creates it yet; the notice screen reads a bundled sample instead.

#include "api/FacadeCompletions.h"
#include "api/models/CouponMessageModels.h"

#include <QJsonArray>

#include <functional>

// What a notice source offers.
class NoticeServiceProtocol
{
public:
    virtual ~NoticeServiceProtocol() = default;
    using NoticePageCompletion = Facade::PagedCompletion<NoticeModel>;
    using BannerListCompletion = std::function<void(const std::optional<QJsonArray> &list, const NvAppError &error)>;
    virtual void noticeLsitWithCurrentPage(qint64 page, NoticePageCompletion completion) = 0;
    virtual void getBannerListResult(BannerListCompletion completion) = 0;
};

class NoticeService : public NoticeServiceProtocol
{
public:
    // "/app/extra/noticeList.html": "page". The answer maps onto
    // NoticeListModel ("currentPage", "pageCount", "noticeList"); nothing
    // when no answer arrived.
    void noticeLsitWithCurrentPage(qint64 page, NoticePageCompletion completion) override;
    // The platform offers no banner list for notices: completes at once (on a
    // later turn of the main loop) with nothing and the missing-argument error.
    void getBannerListResult(BannerListCompletion completion) override;
};
