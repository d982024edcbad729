#pragma once

#include "api/models/CouponMessageModels.h"

#include <QFont>
#include <QString>

#include <vector>

// One row of the message centre.
struct MessageExpandTableViewCellViewModel {
    bool isExpended = false;
    qint64 flag = 0; // the message's "status" (0 = unread); 4 once the server took the read mark
    QString messageID;
    QString title;
    QString rawContent;
    QString content; // rawContent with every "<br/>" as a line break
    QString platformName;
    qint64 timestamp = 0; // milliseconds since 1970
    QString timeType = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    QString hadReadColorString = QStringLiteral("#999999");
    QString unReadColorString = QStringLiteral("#111111");
    QString addTime;

    bool isUnread() const { return flag == 0; }
    void setHadRead() { flag = 4; }

    static MessageExpandTableViewCellViewModel fromModel(const MessageModel &model);
    static std::vector<MessageExpandTableViewCellViewModel> modelArrayToViewModelArray(
        const std::vector<MessageModel> &models);

    static constexpr int kFoldedHeight = 44;
    // An unfolded row shows at most this many lines of its text (five or six
    // screens of it): a message longer than that is cut, its last line ending
    // in "…", as the HUD and alerts cut theirs.
    static constexpr int kMaxContentLines = 200;
    // The system font of size 13 the text is measured and shown in.
    static QFont contentFont();
    // What the unfolded row shows of the text within screenWidth − 30: the
    // text itself when it fits in kMaxContentLines lines, else its first
    // lines ending in "…". Only that start of the text is ever laid out, so a
    // message of any length costs what a row can show.
    QString shownContent(int screenWidth) const;
    // Folded 44; unfolded the height of shownContent() in contentFont()
    // within screenWidth − 30, plus 44 + 8 + 35.
    int cellHeight(int screenWidth) const;
};
