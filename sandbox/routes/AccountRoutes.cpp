// Getting into an account: login, registration, the forgotten login password,
// and the area list's two-step download.
#include "Routes.h"
#include "RouteSupport.h"

#include <QJsonObject>
#include <QRandomGenerator>

using namespace SandboxRoutes;

// bounded's upper limit is exclusive, so every code has six digits, from 100000 to 999999, with no
// leading zero.
QString SandboxRoutes::newSmsCode() { return QString::number(QRandomGenerator::global()->bounded(100000, 1000000)); }

namespace {

// One path serves both as the route registered below and as the "json" value the version answer
// points to, so the two cannot drift apart.
const QString kAreaDataPath = QStringLiteral("/app/extra/areaListData.html");

QJsonObject loginAnswer(const SandboxTokens &tokens, const SandboxUser &user)
{
    // expiresIn goes out as text rather than a number. Login and registration both answer this
    // shape.
    return QJsonObject{
        {"expiresIn", QString::number(tokens.expiresIn)},
        {"oauthToken", tokens.oauthToken},
        {"refreshToken", tokens.refreshToken},
        {"userId", tokens.userId},
        {"bindingId", ""},
        {"username", user.username},
        {"tokenType", "bearer"},
    };
}

} // namespace

void registerAccountRoutes(SandboxServer &server)
{
    // findUser matches "id" against user name, phone or user id. An unknown user, an undecodable
    // password and a wrong password all get the same failure and message. Each login issues a new
    // token pair, and earlier pairs stay valid.
    server.addRoute("/app/user/doLogin.html", [](const SandboxRequest &request, SandboxState &state) {
        if (auto bad = requireFilled(request, {"id", "pwd"}))
            return *bad;
        const std::optional<QString> password = fromBase64(param(request, "pwd"));
        const std::optional<SandboxUser> user = state.findUser(param(request, "id"));
        if (!user || !password || *password != user->password)
            return SandboxServer::fail(kWrongPassword, QStringLiteral("用户名或密码错误"));
        return SandboxServer::ok(loginAnswer(state.issueTokens(user->userId), *user), QStringLiteral("登录成功"));
    });

    server.addRoute("/app/user/getRegisterCode.html", [](const SandboxRequest &request, SandboxState &state) {
        if (auto bad = requireFilled(request, {"phone"}))
            return *bad;
        const QString phone = param(request, "phone");
        if (state.findUser(phone))
            return SandboxServer::fail(kRefused, QStringLiteral("该手机号已注册"));
        // A new code replaces any earlier one under the same key, so only the latest code sent
        // works.
        state.smsCodes.insert("register/" + phone, newSmsCode());
        return SandboxServer::ok(QJsonObject{{"phone", hidePhone(phone)}}, QStringLiteral("验证码已发送"));
    });

    server.addRoute("/app/user/checkRegisterCode.html", [](const SandboxRequest &request, SandboxState &state) {
        if (request.method != QLatin1String("GET"))
            return SandboxServer::fail(kRefused, QStringLiteral("请求方式错误"));
        if (auto bad = requireFilled(request, {"phone", "code"}))
            return *bad;
        // The code is only compared, not removed, so doRegister can check it again.
        if (state.smsCodes.value("register/" + param(request, "phone")) != param(request, "code"))
            return SandboxServer::fail(kBadCode, QStringLiteral("验证码错误"));
        return SandboxServer::ok(QJsonObject{{"phone", param(request, "phone")}});
    });

    server.addRoute("/app/user/checkUsernameAvailable", [](const SandboxRequest &request, SandboxState &state) {
        if (request.method != QLatin1String("GET"))
            return SandboxServer::fail(kRefused, QStringLiteral("请求方式错误"));
        if (auto bad = requireFilled(request, {"userName"}))
            return *bad;
        // findUser matches user names, phones and user ids alike, so a name equal to any of them
        // counts as taken.
        if (state.findUser(param(request, "userName")))
            return SandboxServer::fail(kRefused, QStringLiteral("用户名已存在"));
        return SandboxServer::ok();
    });

    server.addRoute("/app/user/doRegister.html", [](const SandboxRequest &request, SandboxState &state) {
        if (auto bad = require(request, {"phone", "code", "inviter", "username", "pwd"}))
            return *bad;
        const QString phone = param(request, "phone");
        if (state.findUser(phone))
            return SandboxServer::fail(kRefused, QStringLiteral("该手机号已注册"));
        // The isEmpty test matters because QMap::value answers an empty string for a missing key:
        // without it, an empty code would match a phone that was never sent one.
        if (param(request, "code").isEmpty() || state.smsCodes.value("register/" + phone) != param(request, "code"))
            return SandboxServer::fail(kBadCode, QStringLiteral("验证码错误"));
        const std::optional<QString> password = fromBase64(param(request, "pwd"));
        if (!password || !acceptableLoginPassword(*password))
            return SandboxServer::fail(kBadParameter, QStringLiteral("登录密码由8-16位数字及字母组成"));
        const QString inviter = param(request, "inviter");
        if (!inviter.isEmpty() && !state.findUser(inviter))
            return SandboxServer::fail(kBadParameter, QStringLiteral("邀请人不存在"));
        // The code is removed only after every check has passed, so a refusal for the password or
        // the inviter leaves it usable for the next try.
        state.smsCodes.remove("register/" + phone);
        // The new id is one above the largest numeric id and never below 10087. For example, with
        // users 10086 and 10087 the new id is 10088. A non-numeric id converts to 0 and does not
        // raise it.
        qint64 next = 10087;
        for (const QString &id : state.users.keys())
            next = qMax(next, id.toLongLong() + 1);
        const QString userId = QString::number(next);
        // With no user name given, the default is "qv" plus the phone's last eight characters:
        // phone 13812345678 gives qv12345678.
        const QString username = param(request, "username").isEmpty() ? QStringLiteral("qv") + phone.right(8)
                                                                       : param(request, "username");
        const SandboxUser user{userId, username, phone, *password};
        state.users.insert(userId, user);
        // Creates the empty account data now, so the account routes find some for the new user,
        // who is logged in by the answer.
        state.account(userId);
        return SandboxServer::ok(loginAnswer(state.issueTokens(userId), user), QStringLiteral("注册成功"));
    });

    server.addRoute("/app/user/getResetPwdCode.html", [](const SandboxRequest &request, SandboxState &state) {
        if (auto bad = requireFilled(request, {"phone_or_email"}))
            return *bad;
        const QString phone = param(request, "phone_or_email");
        if (!state.findUser(phone))
            return SandboxServer::fail(kNotFound, QStringLiteral("该手机号未注册"));
        state.smsCodes.insert("reset/" + phone, newSmsCode());
        return SandboxServer::ok(QJsonObject{{"phone", hidePhone(phone)}}, QStringLiteral("验证码已发送"));
    });

    server.addRoute("/app/user/checkResetPwdCode.html", [](const SandboxRequest &request, SandboxState &state) {
        if (auto bad = requireFilled(request, {"code", "phone_or_email"}))
            return *bad;
        const QString phone = param(request, "phone_or_email");
        const std::optional<SandboxUser> user = state.findUser(phone);
        // An unregistered phone and a wrong code get the same failure. The code is removed on
        // success, so it opens exactly one reset session.
        if (!user || state.smsCodes.value("reset/" + phone) != param(request, "code"))
            return SandboxServer::fail(kBadCode, QStringLiteral("验证码错误"));
        state.smsCodes.remove("reset/" + phone);
        // The purpose carries the user id, so resetPwd.html accepts the session only together with
        // that same user's phone.
        return SandboxServer::ok(QJsonObject{{"sessionId", state.issueSessionId("resetPwd/" + user->userId)}});
    });

    server.addRoute("/app/user/resetPwd.html", [](const SandboxRequest &request, SandboxState &state) {
        if (auto bad = requireFilled(request, {"pwd", "phone_or_email", "session_id"}))
            return *bad;
        const std::optional<SandboxUser> user = state.findUser(param(request, "phone_or_email"));
        // The session is consumed before the password is checked, so a refused password uses it up
        // and the next try needs a new code.
        if (!user || !state.consumeSessionId(param(request, "session_id"), "resetPwd/" + user->userId))
            return SandboxServer::fail(kBadSession, QStringLiteral("操作已过期，请重新获取验证码"));
        const std::optional<QString> password = fromBase64(param(request, "pwd"));
        if (!password || !acceptableLoginPassword(*password))
            return SandboxServer::fail(kBadParameter, QStringLiteral("登录密码由8-16位数字及字母组成"));
        // findUser answers a copy, so the stored user is written through the map.
        state.users[user->userId].password = *password;
        return SandboxServer::ok(QJsonObject{}, QStringLiteral("密码重置成功"));
    });

    // The area list's two-step download.
    server.addRoute("/app/extra/arealistVersion.html", [](const SandboxRequest &, SandboxState &state) {
        // The version is read from the same areas object that the second route answers whole, so
        // the two answers always agree.
        return SandboxServer::ok(QJsonObject{{"json", kAreaDataPath}, {"version", state.market.areas.value("version")}});
    });
    server.addRoute(kAreaDataPath, [](const SandboxRequest &, SandboxState &state) {
        return SandboxServer::ok(state.market.areas);
    });
}
