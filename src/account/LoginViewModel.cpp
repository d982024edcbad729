/*
 * Implements the login rules. One account check, built on the shared validation with a single rule
 * number, is reused by the edit filter, the enabled flag and the pre-send messages. The login call
 * logs each answer and, only on success, has the session helper store it.
 */
#include "LoginViewModel.h"

#include "AccountSession.h"
#include "api/P2PAccountService.h"
#include "core/NSString_Validation.h"
#include "core/NvAppService.h"

namespace {
constexpr int kAccountRule = 7;
}

bool LoginViewModel::isAccountValid(const QString &account)
{
    return Validation::validationType(account, kAccountRule);
}

bool LoginViewModel::shouldChange(Field field, const QString &proposed, const QString &otherText)
{
    // In either field, an edit beyond 16 characters is refused and leaves the flag untouched.
    if (proposed.length() > kMaxLength)
        return false;
    // The flag needs a valid account and a non-empty password. The edited value is used for one of
    // them and the other field's text for the other.
    if (field == Field::Account)
        m_loginEnabled = isAccountValid(proposed) && !otherText.isEmpty();
    else
        m_loginEnabled = isAccountValid(otherText) && !proposed.isEmpty();
    return true;
}

QString LoginViewModel::validationMessage(const QString &account, const QString &password)
{
    if (!isAccountValid(account))
        return account.isEmpty() ? QStringLiteral("请输入账号") : QStringLiteral("请输入正确格式的账号");
    if (password.isEmpty())
        return QStringLiteral("请输入密码");
    return {};
}

void LoginViewModel::login(const QString &account, const QString &password, std::function<void(Outcome)> done)
{
    P2PAccountService::doLoginNowWithUserName(
        account, NvAppService::base64StringFromText(password),
        [done](const std::optional<DoLoginModel> &model, const NvAppError &error) {
            AccountSession::logLoginAnswer("reulst login", model, error);
            // Any error code other than Success ends as Failed; storing is attempted only after a
            // successful answer.
            if (error.errCode() != NvAppError::Success) {
                done(Outcome::Failed);
                return;
            }
            done(AccountSession::storeLogin(model) ? Outcome::Saved : Outcome::SaveFailed);
        });
}
