#include "AccountSession.h"

#include "api/P2PAccountService.h"
#include "core/NvLogMask.h"
#include "platform/Hud.h"
#include "platform/NotificationCenter.h"

#include <QDebug>

namespace AccountSession {

bool storeLogin(const std::optional<DoLoginModel> &model)
{
    // The facade puts the profile back as it was when the save fails, so a
    // login that is not on disk does not take effect.
    if (P2PAccountService::saveUserInfoWithModel(model)) {
        NotificationCenter::defaultCenter().post(QStringLiteral("LoginScuess"));
        return true;
    }
    qWarning() << "写入失败";
    Hud::showError(saveFailedMessage());
    return false;
}

void logLoginAnswer(const char *what, const std::optional<DoLoginModel> &model, const NvAppError &error)
{
    qInfo().noquote() << QStringLiteral("%1: code %2, user %3")
                             .arg(QLatin1String(what))
                             .arg(error.errCode())
                             .arg(model ? NvLogMask::maskedPersonal(model->userId) : QStringLiteral("(null)"));
}

} // namespace AccountSession
