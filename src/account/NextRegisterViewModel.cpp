/*
 * Carries the data of registration step 2. It reads the phone and code left by step 1 and builds
 * the terms caption and address. It also checks the password for emptiness and sends the
 * registration, storing the answer through the account session the way a login is stored.
 */
#include "NextRegisterViewModel.h"

#include "AccountSession.h"
#include "RegisterViewModel.h"
#include "api/P2PAccountService.h"
#include "core/NvAppService.h"
#include "core/NvSceneContext.h"
#include "platform/AdvertisingId.h"

void NextRegisterViewModel::initDataFromSceneContext()
{
    auto context = NvSceneContext::findContextWithId(RegisterViewModel::kContextId);
    if (!context)
        return;
    // The context is closed once read; missing keys give empty strings.
    const QVariantMap param = context->objectForKey(RegisterViewModel::kContextKey).toMap();
    context->close();
    m_phone = param.value(QStringLiteral("phone")).toString();
    m_code = param.value(QStringLiteral("code")).toString();
}

QString NextRegisterViewModel::termsName(const QString &displayName)
{
    return QStringLiteral("《%1服务条款协议》").arg(displayName);
}

QString NextRegisterViewModel::termsCaption(const QString &displayName)
{
    return QStringLiteral("点击注册即同意%1").arg(termsName(displayName));
}

QString NextRegisterViewModel::termsCaptionHtml(const QString &displayName)
{
    const QString caption = termsCaption(displayName);
    const QString name = termsName(displayName);
    // The name is always inside the caption because the caption is built from it. For display name
    // "X" the caption is "点击注册即同意《X服务条款协议》", at is 7 and the tail is empty.
    const int at = caption.indexOf(name);
    // Each part is HTML-escaped before insertion, so markup characters in the display name show
    // literally.
    return QStringLiteral("<span style=\"color:#555555\">%1</span><span style=\"color:#ffffff\">%2</span>"
                          "<span style=\"color:#555555\">%3</span>")
        .arg(caption.left(at).toHtmlEscaped(), name.toHtmlEscaped(), caption.mid(at + name.length()).toHtmlEscaped());
}

QString NextRegisterViewModel::termsUrl()
{
    return NvAppService::sharedInstance().urlStringWithAPI(QStringLiteral("/app/extra/legal.html"));
}

QString NextRegisterViewModel::registerMessage(const QString &password)
{
    return password.isEmpty() ? QStringLiteral("密码不能为空") : QString();
}

void NextRegisterViewModel::registerAccount(const QString &inviter, const QString &password,
                                            std::function<void(LoginViewModel::Outcome)> done) const
{
    P2PAccountService::doRegistWithPhone(
        m_phone, m_code, inviter, QStringLiteral(""), NvAppService::base64StringFromText(password),
        AdvertisingId::identifier(), [done](const std::optional<DoLoginModel> &model, const NvAppError &error) {
            // The answer is logged before any outcome is chosen.
            AccountSession::logLoginAnswer("register", model, error);
            // A failed call gives Failed. A success gives Saved when storeLogin succeeds, and
            // SaveFailed otherwise.
            if (!error.isSuccess()) {
                done(LoginViewModel::Outcome::Failed);
                return;
            }
            done(AccountSession::storeLogin(model) ? LoginViewModel::Outcome::Saved
                                                   : LoginViewModel::Outcome::SaveFailed);
        });
}
