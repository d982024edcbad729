#pragma once

#include "api/models/AccountModels.h"
#include "core/NvAppError.h"

#include <QString>

#include <optional>

// What the login and the registration do with a successful answer.
namespace AccountSession {

// Stores the answer in the user profile. Saved: posts "LoginScuess" and
// answers true. Not saved (or no model): the user stays logged out, the
// failure is shown and logged, and it answers false.
bool storeLogin(const std::optional<DoLoginModel> &model);

// One diagnostic line about a login or registration answer: the outcome and
// the user id, never the tokens.
void logLoginAnswer(const char *what, const std::optional<DoLoginModel> &model, const NvAppError &error);

// Shown when a login answer cannot be stored.
inline QString saveFailedMessage() { return QStringLiteral("登录信息保存失败，请重试"); }

} // namespace AccountSession
