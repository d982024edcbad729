/*
 * Holds the widget-free decisions of the password list. It supplies the row titles and the action
 * each title maps to, the step the depository trading-password row takes, the two signed page
 * addresses, the count-down label and the fingerprint flag in the user defaults. A security state
 * can be handed between screens through a scene context, and the server calls are wrapped so
 * callers get plain booleans instead of error objects. Every member is static, so nothing is kept
 * between calls.
 */
#include "ManagePwdViewModel.h"

#include "api/P2PFundsService.h"
#include "api/UserService.h"
#include "core/NvAppError.h"
#include "core/NvAppService.h"
#include "ui/GesturePasswordStore.h"
#include "core/NvSceneContext.h"
#include "platform/UserDefaults.h"

namespace {

// The same string serves both as the scene context id and as the key inside that context.
const QString kSecurityContext = QStringLiteral("SecurityInfoModel");
const QString kVtqPayPwdPath = QStringLiteral("/app/paypwd/vtqPayPwd.html");

} // namespace

QStringList ManagePwdViewModel::titles()
{
    // This list does not depend on any security state; the pay-password row appears only in
    // serverTitles.
    return {loginPasswordTitle(), vtqTitle(), gestureTitle(), fingerTitle()};
}

QStringList ManagePwdViewModel::serverTitles(const SecurityInfoModel &model)
{
    // The second row depends on hasSetPayPwd: any nonzero value gives the change title, and 0
    // gives the set title.
    return {loginPasswordTitle(), model.hasSetPayPwd != 0 ? modifyPayPwdTitle() : setPayPwdTitle(), vtqTitle(),
            gestureTitle(), fingerTitle()};
}

// Titles are matched exactly, so the fingerprint title and any other string fall through to None.
ManagePwdViewModel::RowAction ManagePwdViewModel::actionForTitle(const QString &title)
{
    if (title == loginPasswordTitle())
        return RowAction::ChangeLoginPassword;
    if (title == modifyPayPwdTitle())
        return RowAction::ChangePayPassword;
    if (title == setPayPwdTitle())
        return RowAction::SetPayPassword;
    if (title == vtqTitle())
        return RowAction::VtqPayPassword;
    if (title == gestureTitle())
        return RowAction::GesturePassword;
    return RowAction::None;
}

ManagePwdViewModel::VtqStep ManagePwdViewModel::vtqStep(const SecurityInfoModel &model)
{
    // Only tppStatus 1 counts as an open payment account. For example, tppStatus 1 with
    // hasSetPayPwd 0 gives OpenSetPage, and tppStatus 0 gives NoPaymentAccount whatever
    // hasSetPayPwd holds.
    if (model.tppStatus != 1)
        return VtqStep::NoPaymentAccount;
    return model.hasSetPayPwd != 0 ? VtqStep::AskSmsCode : VtqStep::OpenSetPage;
}

QString ManagePwdViewModel::setPayPwdUrl()
{
    return NvAppService::sharedInstance().urlForWebView(kVtqPayPwdPath, {});
}

QString ManagePwdViewModel::modifyPayPwdUrl()
{
    // Same path as setPayPwdUrl; only the two query parameters tell the change page from the
    // first-set page.
    return NvAppService::sharedInstance().urlForWebView(
        kVtqPayPwdPath, {{QStringLiteral("vtqPwdSet"), QStringLiteral("1")}, {QStringLiteral("ifweb"), QStringLiteral("1")}});
}

QString ManagePwdViewModel::tickTitle(int secondsLeft)
{
    // For example, 180 gives "剩余180秒".
    return QStringLiteral("剩余%1秒").arg(secondsLeft);
}

QString ManagePwdViewModel::touchIdKey()
{
    return GesturePasswordStore::touchIdKey();
}

bool ManagePwdViewModel::touchIdEnabled()
{
    return UserDefaults::standard().boolForKey(touchIdKey());
}

void ManagePwdViewModel::setTouchIdEnabled(bool enabled)
{
    UserDefaults::standard().setValue(touchIdKey(), enabled);
}

std::optional<SecurityInfoModel> ManagePwdViewModel::takeSecurityContext()
{
    // Finds an existing context without creating one, so nothing stored means nullopt.
    const std::shared_ptr<NvSceneContext> context = NvSceneContext::findContextWithId(kSecurityContext);
    if (!context)
        return std::nullopt;
    const QVariant value = context->objectForKey(kSecurityContext);
    // The context is closed before the type is checked, so a value of the wrong type is discarded
    // too and a second call returns nullopt.
    context->close();
    // Requires the exact meta type, so an empty or foreign QVariant yields nullopt rather than a
    // default model.
    if (value.metaType() != QMetaType::fromType<SecurityInfoModel>())
        return std::nullopt;
    return value.value<SecurityInfoModel>();
}

void ManagePwdViewModel::storeSecurityContext(const SecurityInfoModel &model)
{
    NvSceneContext::contextWithId(kSecurityContext)->setObject(QVariant::fromValue(model), kSecurityContext);
}

void ManagePwdViewModel::getSecurityInfo(std::function<void(bool ok, const SecurityInfoModel &model, bool shown)> done)
{
    UserService::getUserSecurityInfoBack(
        [done = std::move(done)](const std::optional<SecurityInfoModel> &model, const NvAppError &error) {
            // A success without a model gives ok false, shown false and a default-constructed
            // model, which is why callers show unreadableAnswerMessage themselves.
            if (done)
                done(error.isSuccess() && model.has_value(), model.value_or(SecurityInfoModel{}), !error.isSuccess());
        });
}

void ManagePwdViewModel::getResetPaypwdCode(std::function<void(bool ok)> done)
{
    // The answer body is ignored; only the success of the error object reaches the caller.
    P2PFundsService::getResetPaypwdCodeCallBack([done = std::move(done)](const NvAppError &error) {
        if (done)
            done(error.isSuccess());
    });
}

void ManagePwdViewModel::checkResetPaypwdCode(const QString &code, std::function<void(bool ok)> done)
{
    P2PFundsService::checkResetPaypwdCodeWithCode(code, [done = std::move(done)](const QJsonObject &, const NvAppError &error) {
        if (done)
            done(error.isSuccess());
    });
}
