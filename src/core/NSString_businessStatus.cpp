/*
 * Maps a loan product's numeric status to its display text.
 */
#include "NSString_businessStatus.h"

namespace businessStatus {

QString fullStatusWithProductStatus(int status)
{
    switch (status) {
    case -2: return QStringLiteral("撤回处理中");
    case -1: return QStringLiteral("用户撤回");
    // Statuses 0 and 1 share one text.
    case 0:
    case 1: return QStringLiteral("满标待审");
    case 2: return QStringLiteral("初审未通过");
    case 3: return QStringLiteral("复审通过");
    case 4: return QStringLiteral("复审未通过");
    case 5: return QStringLiteral("管理员撤回");
    case 6: return QStringLiteral("还款中");
    case 7: return QStringLiteral("部分还款");
    case 8: return QStringLiteral("还款成功");
    case 9: return QStringLiteral("登记成功");
    case 11: return QStringLiteral("募集中");
    default: return QString();
    }
}

} // namespace businessStatus
