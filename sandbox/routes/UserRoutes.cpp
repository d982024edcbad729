// The user facade's first half: tokens, app start, account and security
// information, passwords, e-mail, bank cards and the avatar.
#include "Routes.h"
#include "RouteSupport.h"

#include <QRegularExpression>

#include <QJsonDocument>
#include <QJsonObject>

using namespace SandboxRoutes;

namespace {

// Counts messages whose status is 0; messageSetting's type 4 sets it to 1, and an entry without a
// status reads as 0 and so counts as unread.
int unread(const QJsonArray &messages)
{
    int count = 0;
    for (const QJsonValue v : messages)
        count += v.toObject().value("status").toInt() == 0 ? 1 : 0;
    return count;
}

// The account summary: the balance, and the rest summed from the holdings.
QJsonObject accountInfo(const SandboxUser &user, const SandboxAccount &a)
{
    // All the sums stay in cents and are converted with yuanOf only in the returned object.
    qint64 investing = 0, invested = 0, toCollectInterest = 0;
    qint64 bondInvesting = 0, bondInvested = 0, bondToCollectInterest = 0, bondEarned = 0;
    for (const SandboxHolding &h : a.holdings) {
        // An open holding counts its whole principal as outstanding; otherwise the outstanding
        // amount is pending(false) minus pending(true), so 10500 and 500 leave 10000.
        const qint64 outstanding = h.open() ? h.principal : h.pending(false) - h.pending(true);
        // Holdings with claim set feed only the bond fields; all the others feed the ordinary
        // investment fields.
        if (h.claim) {
            bondInvesting += outstanding;
            bondInvested += h.principal;
            bondToCollectInterest += h.pending(true);
            bondEarned += h.received(true);
        } else {
            investing += outstanding;
            invested += h.principal + h.transferred; // in all, what was sold of it too
            toCollectInterest += h.pending(true);
        }
    }
    // totalMoney is the sum of useCents, noUseCents and toCollectCents, and todayEarnAmount is
    // always 0; toBondCollectMoney adds bondInvesting and bondToCollectInterest, so 20000 and 300
    // cents give 203.
    return QJsonObject{
        {"hideMobilePhone", hidePhone(user.phone)},
        {"useMoney", yuanOf(a.useCents)},
        {"totalMoney", yuanOf(a.useCents + a.noUseCents + a.toCollectCents)},
        {"noUseMoney", yuanOf(a.noUseCents)},
        {"toCollectMoney", yuanOf(a.toCollectCents)},
        {"bankCardCount", a.bankCards.size()},
        {"todayEarnAmount", 0},
        {"earnAmount", yuanOf(a.earnCents)},
        {"investingAmount", yuanOf(investing)},
        {"investedAmount", yuanOf(invested)},
        {"realNameStatus", a.realName.isEmpty() ? 0 : 1},
        {"hasSetPayPwd", a.payPassword.isEmpty() ? 0 : 1},
        {"payPwdLocked", a.payPasswordLocked ? 1 : 0},
        {"avatarUrl", a.avatarUrl},
        {"unreadMessageCount", unread(a.messages)},
        {"toBondCollectMoney", yuanOf(bondInvesting + bondToCollectInterest)},
        {"toCollectEarnMoney", yuanOf(toCollectInterest)},
        {"toBondToCollectEarnMoney", yuanOf(bondToCollectInterest)},
        {"bondInvestingAmount", yuanOf(bondInvesting)},
        {"bondEarnAmount", yuanOf(bondEarned)},
        {"bondInvestedAmount", yuanOf(bondInvested)},
    };
}

QJsonObject securityInfo(const SandboxUser &user, const SandboxAccount &a)
{
    // realnameStatus and tppStatus both follow whether a real name is stored, and phoneStatus is
    // always 1.
    const bool realName = !a.realName.isEmpty();
    return QJsonObject{
        {"username", user.username},
        {"email", a.email},
        {"phone", user.phone},
        {"bankNum", a.bankCards.size()},
        {"hideUserName", user.username.left(2) + QStringLiteral("****")},
        {"hideEmail", a.email.isEmpty() ? QString() : a.email.left(2) + QStringLiteral("****") + a.email.mid(a.email.indexOf('@'))},
        {"hidePhone", hidePhone(user.phone)},
        {"realnameStatus", realName ? 1 : 0},
        {"tppStatus", realName ? 1 : 0},
        {"cardID", realName ? a.idCard.left(4) + QStringLiteral("**********") + a.idCard.right(4) : QString()},
        {"hideRealname", realName ? QStringLiteral("*") + a.realName.mid(1) : QString()},
        {"realname", a.realName},
        {"emailStatus", a.emailBound ? 1 : 0},
        {"phoneStatus", 1},
        {"authorizated", a.authorized ? 1 : 0},
        {"hasSetPayPwd", a.payPassword.isEmpty() ? 0 : 1},
        {"payPwdLocked", a.payPasswordLocked ? 1 : 0},
        {"avatarUrl", a.avatarUrl},
    };
}

// Both forms of the pay-password change reach the same path: the user
// facade's "old_pwd"/"new_pwd" and the funds facade's "old_paypwd"/"new_paypwd".
SandboxReply changePayPassword(const SandboxRequest &request, SandboxAccount &a)
{
    // The funds form is recognised only by the presence of new_paypwd, and then both keys of that
    // form are required.
    const bool fundsForm = request.params.contains("new_paypwd");
    const char *oldKey = fundsForm ? "old_paypwd" : "old_pwd";
    const char *newKey = fundsForm ? "new_paypwd" : "new_pwd";
    if (auto bad = requireFilled(request, {oldKey, newKey}))
        return *bad;
    // Both values are Base64-decoded; a value that fails to decode becomes nullopt and is refused
    // below like a wrong or malformed password.
    const std::optional<QString> oldPassword = fromBase64(param(request, oldKey));
    const std::optional<QString> newPassword = fromBase64(param(request, newKey));
    // The checks run in a set order: an account without a pay password is refused before the old
    // one is compared, and a wrong old password is refused before the new one's length is checked.
    if (a.payPassword.isEmpty())
        return SandboxServer::fail(kRefused, QStringLiteral("请先设置交易密码"));
    if (!oldPassword || *oldPassword != a.payPassword)
        return SandboxServer::fail(kWrongPassword, QStringLiteral("原交易密码错误"));
    // The only rule applied here to the new pay password is a length of at least 6.
    if (!newPassword || newPassword->size() < 6)
        return SandboxServer::fail(kBadParameter, QStringLiteral("新交易密码格式错误"));
    a.payPassword = *newPassword;
    return SandboxServer::ok(QJsonObject{}, QStringLiteral("交易密码修改成功"));
}

} // namespace

namespace {

// The bank of a card number by its issuer prefix, among the banks cards may come from.
std::optional<QJsonObject> bankOfCardNumber(const QJsonArray &banks, const QString &number)
{
    // The first entry whose prefix the number starts with decides; its code is then looked up as
    // 'nid' in the bank list, so a prefix whose bank is absent from that list yields nullopt.
    static const QList<QPair<QString, QString>> prefixes{
        {"622202", "ICBC"}, {"621226", "ICBC"}, {"622848", "ABC"}, {"621661", "BOC"}, {"601382", "BOC"},
        {"621700", "CCB"}, {"622700", "CCB"}, {"621483", "CMB"}, {"622588", "CMB"}, {"622262", "BCOM"}};
    for (const auto &prefix : prefixes) {
        if (number.startsWith(prefix.first))
            return findIn(banks, QStringLiteral("nid"), prefix.second);
    }
    // A number that matches no prefix also gives nullopt, which addBank turns into an
    // unsupported-bank refusal.
    return std::nullopt;
}

// Unbinding the card "bankNo" names: the outcome's code (1 when unbound) and message.
std::pair<qint64, QString> disableCard(const SandboxRequest &r, SandboxAccount &a)
{
    // The function returns a code and message rather than a reply, so the JSON route and the page
    // route can each shape the same outcome; 1 means unbound.
    if (param(r, "bankNo").isEmpty())
        return {kBadParameter, QStringLiteral("参数不能为空：bankNo")};
    int index = -1;
    const std::optional<QJsonObject> card = findIn(a.bankCards, "cardNumber", param(r, "bankNo"), &index);
    if (!card)
        return {kNotFound, QStringLiteral("银行卡不存在")};
    // Only a card whose canBeDisabled is exactly 1 may be removed, and addBank sets it to 1 on
    // every card it adds.
    if (card->value("canBeDisabled").toInt() != 1)
        return {kRefused, QStringLiteral("该银行卡暂不能解绑")};
    a.bankCards.removeAt(index);
    // The message names the card by its last four digits, so '1234567890123456' gives 3456.
    return {1, QStringLiteral("尾号%1的银行卡已解绑").arg(card->value("cardNumber").toString().right(4))};
}

} // namespace

void registerUserRoutes(SandboxServer &server)
{
    server.addRoute("/app/user/refreshToken.html", [](const SandboxRequest &request, SandboxState &state) {
        if (auto bad = requireFilled(request, {"refresh_token"}))
            return *bad;
        // refreshTokens returns the new token set or nothing; nothing is answered with code 260
        // and a login-expired message.
        const std::optional<SandboxTokens> tokens = state.refreshTokens(param(request, "refresh_token"));
        if (!tokens)
            return SandboxServer::fail(260, QStringLiteral("登录已过期，请重新登录"));
        // value() yields a default user when the id is unknown, so username may come back empty
        // instead of the call failing.
        const SandboxUser user = state.users.value(tokens->userId);
        // expiresIn is sent as a string, and bindingId is always empty.
        return SandboxServer::ok(QJsonObject{
            {"expiresIn", QString::number(tokens->expiresIn)},
            {"oauthToken", tokens->oauthToken},
            {"refreshToken", tokens->refreshToken},
            {"userId", tokens->userId},
            {"bindingId", ""},
            {"username", user.username},
            {"tokenType", "bearer"},
        });
    });

    server.addRoute("/app/user/appStart.html", [](const SandboxRequest &request, SandboxState &) {
        if (auto bad = require(request, {"ackToken"}))
            return *bad;
        // ackToken only has to be present, and the answer always reports first as 0.
        return SandboxServer::ok(QJsonObject{{"first", 0}});
    });

    server.addRoute("/app/account/basic.html", loggedIn([](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
        return SandboxServer::ok(accountInfo(state.users.value(r.userId), a));
    }));

    server.addRoute("/app/account/securityInfo.html",
                    loggedIn([](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
                        return SandboxServer::ok(securityInfo(state.users.value(r.userId), a));
                    }));

    server.addRoute("/app/account/realnameIdentify.html",
                    loggedIn([](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
                        // realname and card_id must be filled, while ackToken only has to be
                        // present.
                        if (auto bad = requireFilled(r, {"realname", "card_id"}))
                            return *bad;
                        if (auto bad = require(r, {"ackToken"}))
                            return *bad;
                        if (!a.realName.isEmpty())
                            return SandboxServer::fail(kRefused, QStringLiteral("已完成实名认证"));
                        // The length check runs first, so a short or long number gets the format
                        // message; validIdNumber then judges the number against the state's
                        // current time.
                        if (param(r, "card_id").size() != 18)
                            return SandboxServer::fail(kBadParameter, QStringLiteral("身份证号码格式错误"));
                        if (!validIdNumber(param(r, "card_id"), state.now()))
                            return SandboxServer::fail(kBadParameter, kBadIdNumber);
                        // This form stores only the name and ID; unlike the signed real-name page,
                        // it takes no bank card.
                        a.realName = param(r, "realname");
                        a.idCard = param(r, "card_id");
                        return SandboxServer::ok(QJsonObject{{"realnameStatus", 1}}, QStringLiteral("实名认证成功"));
                    }));

    server.addRoute("/app/account/modifyPwd.html", loggedIn([](const SandboxRequest &r, SandboxState &state, SandboxAccount &) {
        // operator[] returns a reference into state.users, so the password written below is kept
        // in the state.
        SandboxUser &user = state.users[r.userId];
        std::optional<QString> oldPassword, newPassword;
        if (r.params.contains("oldPassword")) { // the older form sends the texts plain
            // Only the presence of oldPassword selects this form; newPassword is not checked for
            // presence and is judged only by acceptableLoginPassword below.
            oldPassword = param(r, "oldPassword");
            newPassword = param(r, "newPassword");
        } else {
            if (auto bad = requireFilled(r, {"old_pwd", "new_pwd"}))
                return *bad;
            // The newer form Base64-encodes both texts; a failed decode becomes nullopt and is
            // refused either as a wrong old password or as a bad new one.
            oldPassword = fromBase64(param(r, "old_pwd"));
            newPassword = fromBase64(param(r, "new_pwd"));
        }
        if (!oldPassword || *oldPassword != user.password)
            return SandboxServer::fail(kWrongPassword, QStringLiteral("原密码错误"));
        if (!newPassword || !acceptableLoginPassword(*newPassword))
            return SandboxServer::fail(kBadParameter, QStringLiteral("登录密码由8-16位数字及字母组成"));
        user.password = *newPassword;
        return SandboxServer::ok(QJsonObject{}, QStringLiteral("密码修改成功"));
    }));

    server.addRoute("/app/account/modifyPaypwd.html", loggedIn([](const SandboxRequest &r, SandboxState &, SandboxAccount &a) {
        return changePayPassword(r, a);
    }));

    // E-mail binding: a code "sent" per user and purpose, read back by tests from smsCodes.
    auto emailCode = [](const char *purpose) {
        // Each call stores a fresh code under userId/purpose/email and replaces any earlier code
        // for the same key, so only the latest code checks out.
        return loggedIn([purpose](const SandboxRequest &r, SandboxState &state, SandboxAccount &) {
            if (auto bad = requireFilled(r, {"email"}))
                return *bad;
            // The only check on the e-mail format is the presence of '@'.
            if (!param(r, "email").contains('@'))
                return SandboxServer::fail(kBadParameter, QStringLiteral("邮箱格式错误"));
            state.smsCodes.insert(r.userId + "/" + purpose + "/" + param(r, "email"), newSmsCode());
            return SandboxServer::ok(QJsonObject{}, QStringLiteral("验证码已发送至邮箱"));
        });
    };
    auto emailCheck = [](const char *purpose, bool binds) {
        return loggedIn([purpose, binds](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
            if (auto bad = requireFilled(r, {"code", "email"}))
                return *bad;
            const QString key = r.userId + "/" + purpose + "/" + param(r, "email");
            // The code must match the one stored for the same user, purpose and exact e-mail text,
            // so a code sent for one address does not verify another.
            if (state.smsCodes.value(key) != param(r, "code"))
                return SandboxServer::fail(kBadCode, QStringLiteral("验证码错误"));
            // The code is removed once it matches, so each code works only once.
            state.smsCodes.remove(key);
            // Only the bind purpose stores the address; checkModifyEmailCode verifies the code and
            // changes nothing.
            if (binds) {
                a.email = param(r, "email");
                a.emailBound = true;
            }
            return SandboxServer::ok();
        });
    };
    server.addRoute("/app/account/getBindEmailCode.html", emailCode("bindEmail"));
    server.addRoute("/app/account/bindEmail.html", emailCheck("bindEmail", true));
    server.addRoute("/app/account/getModifyEmailCode.html", emailCode("modifyEmail"));
    server.addRoute("/app/account/checkModifyEmailCode.html", emailCheck("modifyEmail", false));

    server.addRoute("/app/account/banklist.html", loggedIn([&server](const SandboxRequest &, SandboxState &, SandboxAccount &a) {
        // The card entries pass through withOwnAddresses, so addresses in them that the server
        // serves itself are joined to baseUrl.
        return SandboxServer::ok(QJsonObject{{"bankCardlist", withOwnAddresses(a.bankCards, server.baseUrl())}});
    }));

    server.addRoute("/app/account/toAddBank.html", loggedIn([](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
        if (a.realName.isEmpty())
            return SandboxServer::fail(kRefused, QStringLiteral("请先完成实名认证"));
        // The session id is issued under 'addBank/' plus the user id, the same scope addBank
        // consumes it under, so it cannot serve another user.
        return SandboxServer::ok(QJsonObject{
            {"realName", QStringLiteral("*") + a.realName.mid(1)},
            {"availableBankList", state.market.banks},
            {"sessionId", state.issueSessionId("addBank/" + r.userId)},
        });
    }));

    server.addRoute("/app/account/addBank.html", loggedIn([](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
        // All six fields must be present and bank_no must be filled; session_id must be filled
        // only on the bank-list channel, where bankId is set.
        if (auto bad = require(r, {"bankId", "province", "city", "area", "branch", "bank_no"}))
            return *bad;
        if (auto bad = requireFilled(r, {"bank_no"}))
            return *bad;
        if (!param(r, "bankId").isEmpty()) {
            if (auto bad = requireFilled(r, {"session_id"}))
                return *bad;
        }
        if (a.realName.isEmpty())
            return SandboxServer::fail(kRefused, QStringLiteral("请先开通支付账户"));
        const QString number = param(r, "bank_no");
        std::optional<QJsonObject> bank;
        if (param(r, "bankId").isEmpty()) {
            // The depository channel: the bank follows from the card number, the
            // holder from the account; no preparing call, so no session.
            bank = bankOfCardNumber(state.market.banks, number);
        } else {
            // The session is consumed before the card number's format is checked, so a rejected
            // number needs a fresh toAddBank call.
            if (!state.consumeSessionId(param(r, "session_id"), "addBank/" + r.userId))
                return SandboxServer::fail(kBadSession, QStringLiteral("页面已过期，请重新进入"));
            bank = findIn(state.market.banks, "id", param(r, "bankId"));
        }
        // Card numbers must be 16 to 19 digits and nothing else, so a number typed with spaces
        // fails the digit pattern.
        if (number.size() < 16 || number.size() > 19 || !QRegularExpression(QStringLiteral("^\\d+$")).match(number).hasMatch())
            return SandboxServer::fail(kBadParameter, QStringLiteral("银行卡号格式错误"));
        // This check comes after the format check, so a well-formed number from a bank that is not
        // listed gets the unsupported-bank reply.
        if (!bank)
            return SandboxServer::fail(kRefused, QStringLiteral("暂不支持该银行的银行卡"));
        // A card number that is already bound is refused, which keeps cardNumber unique within the
        // account for disableCard's lookup.
        if (findIn(a.bankCards, "cardNumber", number))
            return SandboxServer::fail(kRefused, QStringLiteral("该银行卡已绑定"));
        // hiddenCardNumber keeps the first and last four digits, so '1234567890123456' shows as
        // '1234 **** **** 3456'; realTimeLimit is fixed at 50000.
        QJsonObject card{
            {"logoPicUrl", bankLogoPath(*bank)},
            {"cardNumber", number},
            {"bankName", bank->value("name")},
            {"hiddenCardNumber", number.left(4) + QStringLiteral(" **** **** ") + number.right(4)},
            {"bankId", bank->value("id")},
            {"canBeDisabled", 1},
            {"realTimeLimit", 50000},
        };
        a.bankCards.append(card);
        // bankNum is the number of cards after the append.
        return SandboxServer::ok(QJsonObject{{"bankNum", a.bankCards.size()}}, QStringLiteral("绑卡成功"));
    }));

    // The JSON form serves the facade; the app opens the signed page (GET, "ifweb" = "1").
    server.addRoute("/app/account/disableBank.html", loggedIn([](const SandboxRequest &r, SandboxState &, SandboxAccount &a) {
        // Code 1 from disableCard means success; any other code is passed through as the failure
        // code.
        const auto [code, message] = disableCard(r, a);
        return code == 1 ? SandboxServer::ok(QJsonObject{}, QStringLiteral("解绑成功")) : SandboxServer::fail(code, message);
    }));
    // This route uses the same path as the JSON route and is given isWebPageRequest to tell its
    // requests apart from the JSON ones.
    server.addPageRoute("/app/account/disableBank.html",
                        loggedInPage(QStringLiteral("解绑银行卡"), [](const SandboxRequest &r, SandboxState &, SandboxAccount &a) {
                            const auto [code, message] = disableCard(r, a);
                            // outcomePage receives disableCard's code unchanged, which is 1 on
                            // success.
                            return outcomePage(QStringLiteral("解绑银行卡"), code, message);
                        }),
                        true, isWebPageRequest);

    // The image server's upload: its own JSON, not the API envelope. The
    // picture is kept and served at the address the answer gives.
    server.addRoute("/upload/appAvatar.html", [&server](const SandboxRequest &r, SandboxState &state) {
        // Replies use this endpoint's res_code/res_msg shape and include res_data only when there
        // is data.
        auto answer = [](const char *code, const QString &message, const QJsonObject &data = {}) {
            QJsonObject body{{"res_code", code}, {"res_msg", message}};
            if (!data.isEmpty())
                body.insert("res_data", data);
            return SandboxReply{200, QJsonDocument(body).toJson(QJsonDocument::Compact)};
        };
        // This route is not wrapped in loggedIn, so it checks the user id itself and answers in
        // its own format.
        if (r.userId.isEmpty())
            return answer("1001", QStringLiteral("登录已失效"));
        // nid must be exactly 'avatar', and the 'upload' file must be present and non-empty.
        if (param(r, "nid") != QLatin1String("avatar") || !r.files.contains("upload") || r.files.value("upload").isEmpty())
            return answer("1002", QStringLiteral("上传文件无效"));
        const QString userId = r.userId;
        // There is one address per user, so each upload by that user reuses the same path.
        const QString path = QStringLiteral("/images/avatar/%1.jpg").arg(userId);
        SandboxAccount &a = state.account(userId);
        a.avatarImage = r.files.value("upload");
        // The route captures only the user id and reads avatarImage when it is requested, so it
        // serves whatever picture the latest upload stored.
        server.addRoute(path, [userId](const SandboxRequest &, SandboxState &s) {
            const QByteArray image = s.account(userId).avatarImage;
            if (image.isEmpty())
                return SandboxReply{404, QByteArray(), QStringLiteral("text/plain")};
            // The content type is picked from the bytes: a PNG signature gives image/png, and
            // anything else is labelled image/jpeg, whatever the .jpg name says.
            const bool png = image.startsWith("\x89PNG");
            return SandboxReply{200, image, png ? QStringLiteral("image/png") : QStringLiteral("image/jpeg")};
        });
        // path.mid(1) drops the leading slash, so the join relies on baseUrl ending in one.
        const QString url = server.baseUrl() + path.mid(1);
        // The avatar is only taken into the profile by uploadAvatar.html.
        return answer("9999", QStringLiteral("上传成功"), QJsonObject{{"imgUrl", url}});
    });

    server.addRoute("/app/account/uploadAvatar.html", loggedIn([](const SandboxRequest &r, SandboxState &, SandboxAccount &a) {
        if (auto bad = requireFilled(r, {"imgUrl"}))
            return *bad;
        // Any filled imgUrl is stored as given, without being checked against an upload.
        a.avatarUrl = param(r, "imgUrl");
        return SandboxServer::ok(QJsonObject{{"avatarUrl", a.avatarUrl}}, QStringLiteral("头像修改成功"));
    }));
}
