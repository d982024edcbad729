/*
 * Sends two fixed POST requests through NvAppService's shared instance. The server-list answer may
 * replace the API and image servers. The invitation answer goes to the caller. isUsableServer
 * judges each server value on its own, so one bad value does not stop the other from being
 * applied.
 */
#include "ExtraService.h"

#include "core/NvAppError.h"
#include "core/NvAppService.h"

#include <QDebug>
#include <QJsonValue>
#include <QUrl>

bool ExtraService::isUsableServer(const QJsonValue &value)
{
    if (!value.isString())
        return false;
    const QString text = value.toString();
    // StrictMode makes the parse reject malformed text instead of repairing it.
    const QUrl url(text, QUrl::StrictMode);
    // Any surrounding whitespace refuses the value outright.
    if (text != text.trimmed())
        return false;
    // Lower-cased, so the scheme matches in any letter case.
    const QString scheme = url.scheme().toLower();
    // Every request carries the OAuth token: a server reached in clear text
    // would hand it to anyone on the way.
    return url.isValid() && scheme == QLatin1String("https")
           && !url.host().isEmpty() && !url.hasQuery() && !url.hasFragment() && url.userInfo().isEmpty();
}

void ExtraService::getServersInfoResult()
{
    NvAppService::sharedInstance().sendPostRequestToURL(
        QStringLiteral("/app/extra/servers.html"), {},
        [](const std::optional<NvServiceError> &error, const std::optional<NvAppServiceResult> &result) {
            const NvAppError appError(result, error);
            // Without a success code and an envelope, the configured servers stay.
            if (appError.errCode() != NvAppError::Success || !result)
                return;
            // A missing resData becomes an empty object; its lookups give Undefined, which
            // isUsableServer refuses.
            const QJsonObject data = result->resData.value_or(QJsonObject());
            auto &service = NvAppService::sharedInstance();
            // A server list that names no usable server must not leave the app
            // without one: keep what start-up configured.
            const QJsonValue appServer = data.value(QStringLiteral("appServer"));
            if (isUsableServer(appServer))
                service.setProductionServer(appServer.toString());
            else
                qWarning() << "server list: unusable appServer ignored";
            const QJsonValue imageServer = data.value(QStringLiteral("imageServer"));
            if (isUsableServer(imageServer))
                service.setImageServer(imageServer.toString());
            else
                qWarning() << "server list: unusable imageServer ignored";
        });
}

void ExtraService::getUserInviteResultCallBack(InviteResult result)
{
    NvAppService::sharedInstance().sendPostRequestToURL(
        QStringLiteral("/app/extra/userInvite.html"), {},
        [result = std::move(result)](const std::optional<NvServiceError> &error,
                                     const std::optional<NvAppServiceResult> &envelope) {
            const NvAppError appError(envelope, error);
            // resData goes along only when an envelope arrived; on a transport failure the
            // callback still runs, with nothing.
            if (result)
                result(envelope ? envelope->resData : std::nullopt, appError);
        });
}
