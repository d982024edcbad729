/*
 * Turns a notice list model into row view models, one per notice and in the same order, and
 * formats a notice's creation time as a day.
 */
#include "NoticeListViewModels.h"

#include "core/NSString_FormatNumber.h"

QString NoticeListCellViewModel::noticeTime() const
{
    return FormatNumber::stringWithTimeInterval(model.createTime, QStringLiteral("yyyy-MM-dd"));
}

NoticeListTableViewViewModel::NoticeListTableViewViewModel(const NoticeListModel &model)
{
    noticeList.reserve(model.noticeList.size());
    for (const NoticeModel &notice : model.noticeList)
        noticeList.emplace_back(notice);
}
