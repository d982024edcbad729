#pragma once

#include "api/models/CouponMessageModels.h"

#include <QString>

#include <vector>

// One notice row: its name and its day, read from the notice each time.
struct NoticeListCellViewModel {
    NoticeModel model;
    explicit NoticeListCellViewModel(const NoticeModel &notice) : model(notice) {}
    QString noticeName() const { return model.noticeName; }
    QString noticeTime() const; // "createTime" (whole seconds) as "yyyy-MM-dd"
};

struct NoticeListTableViewViewModel {
    std::vector<NoticeListCellViewModel> noticeList;
    NoticeListTableViewViewModel() = default;
    explicit NoticeListTableViewViewModel(const NoticeListModel &model);
};
