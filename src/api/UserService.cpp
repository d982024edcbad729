// UserService: tokens, account and security, passwords, e-mail, bank cards, avatar.
#include "api/UserService.h"

#include "api/FacadeSupport.h"
#include "api/models/Models.h"
#include "core/NvAppUserProfile.h"
#include "platform/NotificationCenter.h"

#include <QJsonObject>

using namespace Facade;

namespace {
} // namespace

void UserService::refreshTokenResultCallBack(ModelCompletion<DoLoginModel> completion)
{
    // Read at call time: the lock refreshes after the profile was loaded.
    const QString refreshToken = NvAppUserProfile::sharedInstance().refresh_token();
    if (refreshToken.isEmpty()) {
        // The lock and the gesture screen wait behind a spinner for this answer.
        missingArgument(s("refreshTokenResultCallBack"), std::move(completion));
        return;
    }
    model<DoLoginModel>(s("/app/user/refreshToken.html"), {{s("refresh_token"), refreshToken}}, std::move(completion));
}

std::optional<NvAppServiceResult> UserService::refreshTokenWithSynchronousRequest()
{
    // The refresh token is read when the request is built, so a token saved to the profile just
    // before this call is the one sent.
    return NvAppService::sharedInstance().sendSynchronousRequestToUrl(
        s("/app/user/refreshToken.html"), {{s("refresh_token"), NvAppUserProfile::sharedInstance().refresh_token()}});
}

void UserService::ackstartWithAdid(const QString &adid, PayloadCompletion completion)
{
    // The advertising id goes under the field name ackToken, the same name
    // realnameIdentifyWithRealName uses for it.
    payload(s("/app/user/appStart.html"), {{s("ackToken"), adid}}, std::move(completion));
}

void UserService::getUserInfoCallBack(ModelCompletion<AccountModel> completion)
{
    model<AccountModel>(s("/app/account/basic.html"), {}, std::move(completion));
}

void UserService::getUserSecurityInfoBack(ModelCompletion<SecurityInfoModel> completion)
{
    // This is the same path getUserTypeWithRequest posts to; here the model comes back without the
    // user-state code or the notification.
    model<SecurityInfoModel>(s("/app/account/securityInfo.html"), {}, std::move(completion));
}

void UserService::getUserTypeWithRequest(UserTypeCompletion completion)
{
    // It posts directly instead of going through model<>, so that the answer can be mapped here
    // and the user-state code and notification added before the completion.
    NvAppService::sharedInstance().sendPostRequestToURL(
        s("/app/account/securityInfo.html"), {},
        [completion = std::move(completion)](const std::optional<NvServiceError> &transport,
                                             const std::optional<NvAppServiceResult> &envelope) {
            // The error is built from both the envelope and the transport error, and this one
            // object reaches the completion on either branch.
            const NvAppError error(envelope, transport);
            std::optional<SecurityInfoModel> info;
            // Mapping is tried only with an envelope and a success error; resDataOf picks the data
            // part that NvJson maps, and a failed mapping leaves info empty.
            if (envelope && error.isSuccess())
                info = NvJson::fromJson<SecurityInfoModel>(resDataOf(envelope));
            // Without a model there is no real-name state to judge: offering the
            // escrow account then would be a guess, so it counts as a failed answer.
            if (!info) {
                // The completion may be empty, so both branches test it before calling.
                if (completion)
                    completion(std::nullopt, 0, error);
                return;
            }
            // Example: realnameStatus 0 gives 100; any other value, such as 1 or 2, gives 1.
            const qint64 userState = info->realnameStatus == 0 ? 100 : 1;
            // For realnameStatus 0 the posted text is "100", from QString::number.
            NotificationCenter::defaultCenter().post(s("ShowAlertViewWithErrorType"), QString::number(userState));
            if (completion)
                completion(info, userState, error);
        });
}

void UserService::realnameIdentifyWithRealName(const QString &realName, const QString &idCard, const QString &adid,
                                               PayloadCompletion completion)
{
    payload(s("/app/account/realnameIdentify.html"),
            {{s("realname"), realName}, {s("card_id"), idCard}, {s("ackToken"), adid}}, std::move(completion));
}

void UserService::resetOldPassword(const QString &oldPassword, const QString &newPassword, ErrorCompletion completion)
{
    // base64 encodes each password before it goes into old_pwd and new_pwd.
    errorOnly(s("/app/account/modifyPwd.html"), {{s("old_pwd"), base64(oldPassword)}, {s("new_pwd"), base64(newPassword)}},
              std::move(completion));
}

void UserService::resetOldPasswordPlain(const QString &oldPassword, const QString &newPassword,
                                        ErrorCompletion completion) const
{
    // The same path as resetOldPassword, but with other field names and no encoding; it is an
    // instance method that reads no member.
    errorOnly(s("/app/account/modifyPwd.html"), {{s("oldPassword"), oldPassword}, {s("newPassword"), newPassword}},
              std::move(completion));
}

void UserService::resetOldPayPassword(const QString &oldPassword, const QString &newPassword, ErrorCompletion completion)
{
    // Same field names and Base64 encoding as the login password change; only the path differs.
    errorOnly(s("/app/account/modifyPaypwd.html"),
              {{s("old_pwd"), base64(oldPassword)}, {s("new_pwd"), base64(newPassword)}}, std::move(completion));
}

void UserService::sendBindEmailCodeWithEmail(const QString &email, ErrorCompletion completion)
{
    errorOnly(s("/app/account/getBindEmailCode.html"), {{s("email"), email}}, std::move(completion));
}

void UserService::bindEmailWithCode(const QString &code, const QString &email, ErrorCompletion completion)
{
    // The address is sent again together with the code; nothing here compares it with the one
    // given to sendBindEmailCodeWithEmail.
    errorOnly(s("/app/account/bindEmail.html"), {{s("code"), code}, {s("email"), email}}, std::move(completion));
}

void UserService::getModifyEmailCodeWithEmail(const QString &email, ErrorCompletion completion)
{
    errorOnly(s("/app/account/getModifyEmailCode.html"), {{s("email"), email}}, std::move(completion));
}

void UserService::checkModifyEmailCodeWithCode(const QString &code, const QString &email, ErrorCompletion completion)
{
    errorOnly(s("/app/account/checkModifyEmailCode.html"), {{s("code"), code}, {s("email"), email}},
              std::move(completion));
}

void UserService::getUserBankList(ModelCompletion<MyBankCardListModel> completion)
{
    model<MyBankCardListModel>(s("/app/account/banklist.html"), {}, std::move(completion));
}

void UserService::initToAddBank(ModelCompletion<ToAddBankCardList> completion)
{
    model<ToAddBankCardList>(s("/app/account/toAddBank.html"), {}, std::move(completion));
}

void UserService::addBankWithBankId(const Text &bankId, const Text &province, const Text &city, const Text &area,
                                    const Text &branch, const Text &bankNo, const Text &sessionId,
                                    PayloadCompletion completion)
{
    // Only bankId is checked; every other field is either filled in or dropped below.
    if (!bankId) {
        missingArgument(s("addBankWithBankId"), std::move(completion));
        return;
    }
    OrderedParameters params;
    // add returns the builder, so the fields chain in one statement; province to bankNo pass
    // through orEmpty, while sessionId is passed as its optional.
    params.add(s("bankId"), bankId)
        .add(s("province"), orEmpty(province))
        .add(s("city"), orEmpty(city))
        .add(s("area"), orEmpty(area))
        .add(s("branch"), orEmpty(branch))
        .add(s("bank_no"), orEmpty(bankNo))
        .add(s("session_id"), sessionId);
    // parameters() gives the map that payload sends.
    payload(s("/app/account/addBank.html"), params.parameters(), std::move(completion));
}

void UserService::disableBankWithBankNo(const Text &bankNo, ErrorCompletion completion)
{
    // As in addBankWithBankId, an absent value stops the call before any request, with the
    // completion handed to missingArgument.
    if (!bankNo) {
        missingArgument(s("disableBankWithBankNo"), std::move(completion));
        return;
    }
    errorOnly(s("/app/account/disableBank.html"), {{s("bankNo"), *bankNo}}, std::move(completion));
}

void UserService::uploadAvatarFilePath(const QString &filePath, AvatarUploadCompletion completion)
{
    // The file path, part name and MIME type are each one-element lists, matched by position, so
    // they must stay aligned if more files are added.
    NvAppService::sharedInstance().sendPostRequestWithFileToURL(
        s("/upload/appAvatar.html"), {{s("nid"), s("avatar")}}, {filePath}, {s("upload")}, {s("image/*")},
        [completion = std::move(completion)](const std::optional<NvServiceError> &,
                                             const std::optional<QJsonValue> &answer) {
            // The transport error is ignored; only the answer decides what the completion gets.
            if (!completion)
                return;
            // A missing answer, or JSON that is not an object (an array, for example), is reported
            // as nothing.
            if (answer && answer->isObject())
                completion(answer->toObject());
            else
                completion(std::nullopt);
        });
}

void UserService::uploadAvatarImageUrl(const QString &imageUrl, PayloadCompletion completion)
{
    payload(s("/app/account/uploadAvatar.html"), {{s("imgUrl"), imageUrl}}, std::move(completion));
}
