/*
 * Turns server message models into rows and measures them. Each row gets the content with line
 * breaks and a formatted time, and its height depends on whether it is unfolded and on the table
 * width.
 */
#include "MessageExpandTableViewCellViewModel.h"

#include "core/NSString_FormatNumber.h"
#include "platform/Label.h"

#include <QFont>

namespace {
// Text width is the table width less 15 on each side, at least 1 so that a zero-width table still
// measures.
int messageTextWidth(int screenWidth) { return qMax(1, screenWidth - 30); }
} // namespace

MessageExpandTableViewCellViewModel MessageExpandTableViewCellViewModel::fromModel(const MessageModel &model)
{
    MessageExpandTableViewCellViewModel vm;
    vm.flag = model.status;
    vm.messageID = model.id;
    vm.title = model.title;
    vm.rawContent = model.content;
    // rawContent keeps the text as received; only content gets the replacement.
    vm.content = QString(model.content).replace(QStringLiteral("<br/>"), QStringLiteral("\n"));
    vm.platformName = QString();
    vm.timestamp = model.addTime;
    // The timestamp is in milliseconds, so it is divided by 1000 before formatting with timeType.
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

QFont MessageExpandTableViewCellViewModel::contentFont()
{
    QFont font;
    font.setPixelSize(13);
    return font;
}

QString MessageExpandTableViewCellViewModel::shownContent(int screenWidth) const
{
    return Label::fittedText(content, contentFont(), messageTextWidth(screenWidth), kMaxContentLines);
}

int MessageExpandTableViewCellViewModel::cellHeight(int screenWidth) const
{
    if (!isExpended)
        return kFoldedHeight;
    // An unfolded text measuring 48 pixels high gives a row of 48 + 44 + 8 + 35 = 135.
    const int width = messageTextWidth(screenWidth);
    // The content's label is as wide and draws these lines.
    return Label::wrappedSize(shownContent(screenWidth), contentFont(), width).height() + 44 + 8 + 35;
}
