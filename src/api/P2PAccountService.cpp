/*
 * Builds the account requests from optional texts, refusing to send when required ones are absent,
 * and hands them to the shared facade helpers that decode the answer for the completion. The
 * profile update keeps the four current login fields, writes the new ones and restores the old
 * ones if saving fails. Each list download chains two requests: the first answer names the path of
 * the second, which must pass isRelativeApiPath before it is followed. The second answer's data is
 * then checked for nulls and written as a property list under Documents.
 */
#include "api/P2PAccountService.h"

#include "api/FacadeSupport.h"
#include "api/models/Models.h"
#include "core/NvAppUserProfile.h"
#include "platform/AppHome.h"
#include "platform/PropertyList.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

using namespace Facade;

namespace {


// A property list has no null: a list holding one is not stored rather than
// stored with holes.
bool holdsNull(const QJsonValue &value)
{
    // Undefined counts as null too, and objects and arrays are searched recursively, so one null
    // at any depth rejects the whole list; for example {"a":[1,null]} gives true.
    if (value.isNull() || value.isUndefined())
        return true;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (holdsNull(it.value()))
                return true;
        }
    } else if (value.isArray()) {
        for (const QJsonValue item : value.toArray()) {
            if (holdsNull(item))
                return true;
        }
    }
    return false;
}

void downloadList(const QString &firstPath, const QString &fileName)
{
    // Neither step sends parameters; each callback captures fileName by value because it runs
    // after downloadList has already returned.
    NvAppService::sharedInstance().sendPostRequestToURL(
        firstPath, {},
        [fileName](const std::optional<NvServiceError> &transport, const std::optional<NvAppServiceResult> &first) {
            const NvAppError firstError(first, transport);
            // A failed first answer ends the chain without a warning, and the stored file stays as
            // it was.
            if (!firstError.isSuccess())
                return;
            // A missing "json" key or data that is not an object gives an undefined value, which
            // isRelativeApiPath rejects because it is not a string.
            const QJsonValue json = resDataOf(first).toObject().value(QStringLiteral("json"));
            // The second path comes from the server's answer: only a path on
            // the API server itself is followed.
            if (!P2PAccountService::isRelativeApiPath(json)) {
                qWarning("%s: the list path of the answer is not a relative API path; download stopped",
                         qPrintable(fileName));
                return;
            }
            NvAppService::sharedInstance().sendPostRequestToURL(
                json.toString(), {},
                [fileName](const std::optional<NvServiceError> &transport2,
                           const std::optional<NvAppServiceResult> &second) {
                    const NvAppError secondError(second, transport2);
                    // A successful answer without a "resData" object also stops here, so an empty
                    // envelope never overwrites the stored file.
                    if (!secondError.isSuccess() || !second || !second->resData)
                        return;
                    const QJsonObject data = *second->resData;
                    if (holdsNull(data)) {
                        qWarning("%s: the list holds null values; not stored", qPrintable(fileName));
                        return;
                    }
                    const QString path = AppHome::documentPath(fileName);
                    if (!PropertyList::writeFile(path, data.toVariantMap())) {
                        qWarning("%s: writing the list failed", qPrintable(fileName));
                        return;
                    }
                    // Only the area list is read back and logged after writing, as a debug check
                    // of what was stored.
                    if (fileName == QLatin1String("areaData.plist")) {
                        qDebug() << "area data stored";
                        qDebug().noquote() << "dic = " << PropertyList::readFile(path);
                    }
                });
        });
}

} // namespace

bool P2PAccountService::isRelativeApiPath(const QJsonValue &value)
{
    if (!value.isString())
        return false;
    // A plain path and nothing else: no query (the common parameters, the
    // token among them, are the client's to add), no fragment and no percent
    // escapes, so that nothing can decode into a dot segment or a separator
    // after this check.
    const QString path = value.toString();
    // Only one leading slash is stripped: "//a" leaves "/a", whose first segment is empty and is
    // rejected by the segment loop below.
    const QString body = path.startsWith(QLatin1Char('/')) ? path.mid(1) : path;
    if (body.isEmpty())
        return false;
    // Character whitelist: '?', '#', '%', spaces and every non-ASCII character fail here; for
    // example "api/list?x=1" is rejected at the '?'.
    for (const QChar c : body) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                           || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-')
                           || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char('~') || c == QLatin1Char('/');
        if (!plain)
            return false;
    }
    for (const QString &segment : body.split(QLatin1Char('/'))) {
        // Empty segments catch doubled and trailing slashes, so "a//b" and "a/" both fail, as do
        // "a/./b" and "a/../b".
        if (segment.isEmpty() || segment == QLatin1String("..") || segment == QLatin1String("."))
            return false;
    }
    return true;
}

void P2PAccountService::doLoginNowWithUserName(const Text &userName, const Text &password,
                                               ModelCompletion<DoLoginModel> completion)
{
    // The return is needed because completion has been moved into missingArgument and must not be
    // handed on again.
    if (!allPresent({&userName, &password})) {
        missingArgument(s("doLoginNowWithUserName"), std::move(completion));
        return;
    }
    OrderedParameters params;
    params.add(s("id"), userName).add(s("pwd"), password);
    model<DoLoginModel>(s("/app/user/doLogin.html"), params.parameters(), std::move(completion));
}

void P2PAccountService::getRegisterCodeWithPhone(const Text &phone, PayloadCompletion completion)
{
    if (!phone) {
        missingArgument(s("getRegisterCodeWithPhone"), std::move(completion));
        return;
    }
    payload(s("/app/user/getRegisterCode.html"), {{s("phone"), *phone}}, std::move(completion));
}

void P2PAccountService::checkUserNameEnable(const QString &userName, ErrorCompletion completion) const
{
    errorOnly(s("/app/user/checkUsernameAvailable"), {{s("userName"), userName}}, std::move(completion), /*get=*/true);
}

void P2PAccountService::checkRegisterCodeWithPhone(const QString &phone, const QString &code,
                                                   PayloadCompletion completion)
{
    payload(s("/app/user/checkRegisterCode.html"), {{s("phone"), phone}, {s("code"), code}}, std::move(completion),
            /*get=*/true);
}

void P2PAccountService::doRegistWithPhone(const Text &phone, const Text &code, const Text &inviteCode,
                                          const Text &userName, const Text &password, const Text &adid,
                                          ModelCompletion<DoLoginModel> completion)
{
    // Without a user name the presence check is skipped entirely, so the other texts go to add()
    // as they are, possibly absent.
    if (userName && !allPresent({&phone, &code, &inviteCode, &password})) {
        missingArgument(s("doRegistWithPhone"), std::move(completion));
        return;
    }
    OrderedParameters params;
    // Only the user name is turned into text through orEmpty; the other fields are handed to add()
    // as optionals.
    params.add(s("phone"), phone)
        .add(s("code"), code)
        .add(s("inviter"), inviteCode)
        .add(s("username"), orEmpty(userName))
        .add(s("pwd"), password)
        .add(s("ackToken"), adid);
    model<DoLoginModel>(s("/app/user/doRegister.html"), params.parameters(), std::move(completion));
}

void P2PAccountService::getResetPwdCodeWithPhone(const Text &phone, PayloadCompletion completion)
{
    if (!phone) {
        missingArgument(s("getResetPwdCodeWithPhone"), std::move(completion));
        return;
    }
    payload(s("/app/user/getResetPwdCode.html"), {{s("phone_or_email"), *phone}}, std::move(completion));
}

void P2PAccountService::checkResetPwdWithCode(const Text &code, const Text &phone, PayloadCompletion completion)
{
    if (!allPresent({&code, &phone})) {
        missingArgument(s("checkResetPwdWithCode"), std::move(completion));
        return;
    }
    payload(s("/app/user/checkResetPwdCode.html"), {{s("code"), *code}, {s("phone_or_email"), *phone}},
            std::move(completion));
}

void P2PAccountService::resetPwdWithNewPwd(const Text &newPassword, const Text &sessionId, const Text &phone,
                                           PayloadCompletion completion)
{
    if (!newPassword) {
        missingArgument(s("resetPwdWithNewPwd"), std::move(completion));
        return;
    }
    OrderedParameters params;
    params.add(s("pwd"), base64(*newPassword)).add(s("phone_or_email"), phone).add(s("session_id"), orEmpty(sessionId));
    payload(s("/app/user/resetPwd.html"), params.parameters(), std::move(completion));
}

bool P2PAccountService::saveUserInfoWithModel(const std::optional<DoLoginModel> &model)
{
    if (!model)
        return false;
    // The four current values are read before any setter runs, so that a failed save can put them
    // back.
    NvAppUserProfile &profile = NvAppUserProfile::sharedInstance();
    const QString oauthToken = profile.oauthToken();
    const QString refreshToken = profile.refresh_token();
    const QString userId = profile.userId();
    const QString userName = profile.userName();

    profile.setOauthToken(model->oauthToken);
    profile.setRefresh_token(model->refreshToken);
    profile.setUserId(model->userId);
    profile.setUserName(model->username);
    // The new values are already in memory here; save() alone decides whether they stay.
    if (profile.save())
        return true;

    // Not stored: memory goes back to the file's state, so the app is not
    // logged on with a session the next launch would not know.
    profile.setOauthToken(oauthToken);
    profile.setRefresh_token(refreshToken);
    profile.setUserId(userId);
    profile.setUserName(userName);
    return false;
}

void P2PAccountService::initAreaDataWithVersion(qint64)
{
    // The version is ignored, so every call starts a fresh two-step download.
    downloadList(s("/app/extra/arealistVersion.html"), s("areaData.plist"));
}

void P2PAccountService::getRepayTypesWithVesion(qint64)
{
    downloadList(s("/app/extra/repayTypes.html"), s("repayTypes.plist"));
}
