/*
 * Holds the widget-free rules of the three pay-password forms: the keystroke filter, the
 * password-format check, each form's validation order and its server calls. Each validate returns
 * the message of the first failing check, or an empty string when the form may be submitted; the
 * service callbacks are reduced to an ok flag, plus the server's message where a form shows it.
 */
#include "PayPasswordFormModels.h"

#include "api/P2PFundsService.h"
#include "api/UserService.h"
#include "core/NSString_Validation.h"

namespace {
// The validation rule used for every pay password; all three forms check through isPasswordValid,
// so changing it changes them together.
constexpr int kPayPasswordRule = 6;
} // namespace

namespace PayPasswordInput {

bool accepts(const QString &proposed, const QString &replacement, int maxLength)
{
    // Only a replacement that is exactly one space is refused; a pasted text that merely contains
    // spaces passes this check.
    if (replacement == QLatin1String(" "))
        return false;
    // The limit applies to the whole resulting text, so with the default 16 a paste that would
    // make 17 characters is refused entirely rather than cut.
    return proposed.length() <= maxLength;
}

bool isPasswordValid(const QString &password) { return Validation::validationType(password, kPayPasswordRule); }

} // namespace PayPasswordInput

QString ForgetPayPwdViewModel::phoneText(const QString &hidePhone)
{
    // An empty masked number, as getSecurityInfo reports on failure, shows as 您绑定的手机号:--.
    return QStringLiteral("您绑定的手机号:%1").arg(hidePhone.isEmpty() ? QStringLiteral("--") : hidePhone);
}

QString ForgetPayPwdViewModel::validate(const QString &idCard, const QString &code, const QString &password,
                                        const QString &again)
{
    // All four fields are checked for emptiness before format and match, so a form with any blank
    // field reports that blank first.
    if (idCard.isEmpty())
        return QStringLiteral("请输入身份证尾号后6位");
    if (code.isEmpty())
        return QStringLiteral("请输入验证码");
    if (password.isEmpty())
        return QStringLiteral("请输入新支付密码");
    if (again.isEmpty())
        return QStringLiteral("请输入确认支付密码");
    // The format is checked on the new password only; the equality check after it carries the rule
    // over to the repetition.
    if (!PayPasswordInput::isPasswordValid(password))
        return QStringLiteral("新支付密码格式不正确");
    if (again != password)
        return QStringLiteral("两次密码输入不一致");
    return {};
}

void ForgetPayPwdViewModel::getSecurityInfo(std::function<void(bool ok, const QString &hidePhone)> done)
{
    UserService::getUserSecurityInfoBack(
        [done = std::move(done)](const std::optional<SecurityInfoModel> &model, const NvAppError &error) {
            // ok needs both a successful error and a present model; a success without a model
            // still counts as failure.
            const bool ok = error.isSuccess() && model;
            done(ok, ok ? model->hidePhone : QString());
        });
}

void ForgetPayPwdViewModel::getResetPaypwdCode(std::function<void(bool ok)> done)
{
    P2PFundsService::getResetPaypwdCodeCallBack(
        [done = std::move(done)](const NvAppError &error) { done(error.isSuccess()); });
}

void ForgetPayPwdViewModel::resetPaypwd(const QString &idCard, const QString &code, const QString &again,
                                        std::function<void(bool ok)> done)
{
    P2PFundsService::resetPaypwdNowWithIdCard(idCard, code, again,
                                              [done = std::move(done)](const NvAppError &error) {
                                                  done(error.isSuccess());
                                              });
}

// The button comes alive as soon as both fields hold any text; format and match are left to
// validate at submission.
bool SetPayPasswordViewModel::buttonActive(const QString &first, const QString &second)
{
    return !first.isEmpty() && !second.isEmpty();
}

QString SetPayPasswordViewModel::validate(const QString &first, const QString &second)
{
    if (first.isEmpty())
        return QStringLiteral("请填交易密码密码");
    if (second.isEmpty())
        return QStringLiteral("请再输入交易密码");
    // Here the format is checked on the repetition, and the equality check after it extends the
    // rule to the first entry.
    if (!PayPasswordInput::isPasswordValid(second))
        return QStringLiteral("交易密码格式不正确");
    if (first != second)
        return QStringLiteral("两次密码输入不一致");
    return {};
}

void SetPayPasswordViewModel::setPayPassword(const QString &second,
                                             std::function<void(bool ok, const QString &message)> done)
{
    P2PFundsService::setPayPassword(second, [done = std::move(done)](const NvAppError &error) {
        // The server's message is passed on for success as well as failure, so the form can show
        // either.
        done(error.isSuccess(), error.errMessage());
    });
}

bool ResetPayWordViewModel::buttonActive(const QString &oldPassword, const QString &newPassword, const QString &again)
{
    return !oldPassword.isEmpty() && !newPassword.isEmpty() && !again.isEmpty();
}

QString ResetPayWordViewModel::validate(const QString &oldPassword, const QString &newPassword, const QString &again)
{
    if (oldPassword.isEmpty())
        return QStringLiteral("请填写旧支付密码");
    if (newPassword.isEmpty())
        return QStringLiteral("请填写新支付密码");
    // The new password's format is checked before the confirmation's presence, so an ill-formed
    // new password is reported even while the confirmation is still empty.
    if (!PayPasswordInput::isPasswordValid(newPassword))
        return QStringLiteral("新支付密码格式不正确");
    if (again.isEmpty())
        return QStringLiteral("请填写确认支付密码");
    if (again != newPassword)
        return QStringLiteral("两次密码输入不一致");
    return {};
}

void ResetPayWordViewModel::modifyPaypwd(const QString &newPassword, const QString &oldPassword,
                                         std::function<void(bool ok, const QString &message)> done)
{
    P2PFundsService::modifyPaypwdWithNewPassword(
        newPassword, oldPassword,
        [done = std::move(done)](const std::optional<NvAppServiceResult> &, const NvAppError &error) {
            done(error.isSuccess(), error.errMessage());
        });
}
