#pragma once

// The account facade: login, registration with its SMS code, the forgotten
// login password, storing a login answer in the profile, and the two-step
// downloads of the repayment-type texts and the area data into property lists
// in Documents. Completion kinds: FacadeCompletions.h.

#include "api/FacadeCompletions.h"
#include "api/models/AccountModels.h"

#include <QJsonValue>
#include <QString>

#include <optional>

class P2PAccountService
{
public:
    using Text = std::optional<QString>;
    template <class Model>
    using ModelCompletion = Facade::ModelCompletion<Model>;
    using PayloadCompletion = Facade::PayloadCompletion;
    using ErrorCompletion = Facade::ErrorCompletion;

    // "/app/user/doLogin.html", ordered: "id" = user name, "pwd" as given (the
    // login screen encodes it). Absent user name or password: nothing sent.
    static void doLoginNowWithUserName(const Text &userName, const Text &password, ModelCompletion<DoLoginModel> completion);
    // "/app/user/getRegisterCode.html": "phone"; absent: nothing sent.
    static void getRegisterCodeWithPhone(const Text &phone, PayloadCompletion completion);
    // GET "/app/user/checkUsernameAvailable": "userName".
    void checkUserNameEnable(const QString &userName, ErrorCompletion completion) const;
    // GET "/app/user/checkRegisterCode.html": "phone", "code".
    static void checkRegisterCodeWithPhone(const QString &phone, const QString &code, PayloadCompletion completion);
    // "/app/user/doRegister.html", ordered: "phone", "code", "inviter",
    // "username", "pwd" (as given), "ackToken". An absent user name becomes the
    // empty text and the request goes out at once; with a user name given,
    // phone, code, invitation code and password must all be present, else
    // nothing is sent.
    static void doRegistWithPhone(const Text &phone, const Text &code, const Text &inviteCode, const Text &userName,
                                  const Text &password, const Text &adid, ModelCompletion<DoLoginModel> completion);
    // "/app/user/getResetPwdCode.html": "phone_or_email"; absent: nothing sent.
    static void getResetPwdCodeWithPhone(const Text &phone, PayloadCompletion completion);
    // "/app/user/checkResetPwdCode.html", ordered: "code", "phone_or_email";
    // both required. The payload carries the "sessionId" of the reset.
    static void checkResetPwdWithCode(const Text &code, const Text &phone, PayloadCompletion completion);
    // "/app/user/resetPwd.html", ordered: "pwd" (Base64 of the new password),
    // "phone_or_email", "session_id" (empty text when absent). Absent new
    // password: nothing sent.
    static void resetPwdWithNewPwd(const Text &newPassword, const Text &sessionId, const Text &phone,
                                   PayloadCompletion completion);

    // Copies the OAuth token, refresh token, user id and user name of a login,
    // registration or refresh answer into the profile and saves it; the
    // expiry, binding id and the rest stay as they were. When saving fails the
    // profile in memory goes back to what it was (what the file still holds),
    // so a login that was not stored does not take effect. No model (an answer
    // that did not map): nothing changes and the answer is false.
    static bool saveUserInfoWithModel(const std::optional<DoLoginModel> &model);

    // Two-step downloads: the first path answers in "resData"."json" the API
    // path of the list itself, whose "resData" is written to Documents as a
    // property list, replacing the previous file in one step. The version is
    // not sent. A failed answer, a second path that is not a plain relative
    // API path, or a list that a property list cannot hold stops the download
    // and keeps the previous file.
    static void initAreaDataWithVersion(qint64 version);  // "/app/extra/arealistVersion.html" -> "areaData.plist"
    static void getRepayTypesWithVesion(qint64 version);  // "/app/extra/repayTypes.html" -> "repayTypes.plist"

    // Whether "json" of a first download answer names a path the second step
    // may use: a plain relative path (letters, digits, "-", "_", ".", "~" and
    // "/" between non-empty segments other than "." and ".."; one leading "/"
    // allowed), without query, fragment or percent escapes.
    static bool isRelativeApiPath(const QJsonValue &value);
};
