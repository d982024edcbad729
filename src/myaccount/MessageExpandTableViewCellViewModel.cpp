#include "MessageExpandTableViewCellViewModel.h"

#include "core/NSString_FormatNumber.h"

#include <QFont>
#include <QFontMetrics>

MessageExpandTableViewCellViewModel MessageExpandTableViewCellViewModel::fromModel(const MessageModel &model)
{
    MessageExpandTableViewCellViewModel vm;
    vm.flag = model.status;
    vm.messageID = model.id;
    vm.title = model.title;
    vm.rawContent = model.content;
    vm.content = QString(model.content).replace(QStringLiteral("<br/>"), QStringLiteral("\n"));
    vm.platformName = QString();
    vm.timestamp = model.addTime;
    vm.addTime = FormatNumber::stringWithTimeInterval(vm.timestamp / 1000, vm.timeType);
    return vm;
}

std::vector<MessageExpandTableViewCellViewModel> MessageExpandTableViewCellViewModel::modelArrayToViewModelArray(
    const std::vector<MessageModel> &models)
{
    std::vector<MessageExpandTableViewCellViewModel> rows;
    rows.reserve(models.size());
    for (const MessageModel &model : models)
        rows.push_back(fromModel(model));
    return rows;
}

int MessageExpandTableViewCellViewModel::cellHeight(int screenWidth) const
{
    if (!isExpended)
        return kFoldedHeight;
    QFont font;
    font.setPixelSize(13);
    const QRect bounds = QFontMetrics(font).boundingRect(QRect(0, 0, qMax(1, screenWidth - 30), 100000),
                                                         Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, content);
    return bounds.height() + 44 + 8 + 35;
}
