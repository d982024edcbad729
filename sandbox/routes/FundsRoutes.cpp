// The funds and purchase facade's paths, and the fake escrow service
// (MoneyMoreMore) that the app's escrow SDK stand-in talks to.
#include "Routes.h"
#include "PurchaseRoutes.h"
#include "RouteSupport.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QStringList>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>

using namespace SandboxRoutes;

namespace {

const QString kEscrowPath = QStringLiteral("/escrow/gateway.html");

// --- The fake escrow service ---------------------------------------------------

// Its key pair (made on first use) and the authorisations it waits for. The
// platform hands the private key to the app in "extraData" (the escrow SDK
// signs with it), so the service verifies with the public key.
struct EscrowService {
    QString publicKey;  // Base64 of the SubjectPublicKeyInfo DER
    QString privateKey; // Base64 of the PKCS#8 DER
    struct Order {
        QString userId;
        int event = 0;
    };
    QMap<QString, Order> orders; // "Remark1" -> order

    bool ensureKeys();
    bool verify(const QString &text, const QString &signatureBase64) const;
    std::optional<QString> decrypt(const QString &cipherBase64) const;
};

QByteArray bioBytes(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, qsizetype(size));
}

bool EscrowService::ensureKeys()
{
    if (!publicKey.isEmpty())
        return true;
    EVP_PKEY *key = EVP_RSA_gen(2048);
    if (!key)
        return false;
    BIO *pub = BIO_new(BIO_s_mem());
    BIO *priv = BIO_new(BIO_s_mem());
    const bool ok = i2d_PUBKEY_bio(pub, key) == 1 && i2d_PKCS8PrivateKey_bio(priv, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (ok) {
        publicKey = QString::fromLatin1(bioBytes(pub).toBase64());
        privateKey = QString::fromLatin1(bioBytes(priv).toBase64());
    }
    BIO_free(pub);
    BIO_free(priv);
    EVP_PKEY_free(key);
    return ok;
}

EVP_PKEY *readKey(const QString &base64, bool isPrivate)
{
    const QByteArray der = QByteArray::fromBase64(base64.toLatin1());
    const unsigned char *p = reinterpret_cast<const unsigned char *>(der.constData());
    return isPrivate ? d2i_AutoPrivateKey(nullptr, &p, long(der.size())) : d2i_PUBKEY(nullptr, &p, long(der.size()));
}

bool EscrowService::verify(const QString &text, const QString &signatureBase64) const
{
    EVP_PKEY *key = readKey(publicKey, false);
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    const QByteArray data = text.toUtf8();
    const QByteArray signature = QByteArray::fromBase64(signatureBase64.toLatin1());
    const bool ok = key && ctx && !signature.isEmpty()
        && EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, key) == 1
        && EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char *>(signature.constData()), size_t(signature.size()),
                            reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size())) == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return ok;
}

std::optional<QString> EscrowService::decrypt(const QString &cipherBase64) const
{
    EVP_PKEY *key = readKey(privateKey, true);
    EVP_PKEY_CTX *ctx = key ? EVP_PKEY_CTX_new(key, nullptr) : nullptr;
    const QByteArray cipher = QByteArray::fromBase64(cipherBase64.toLatin1());
    std::optional<QString> out;
    size_t length = 0;
    if (ctx && EVP_PKEY_decrypt_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1
        && EVP_PKEY_decrypt(ctx, nullptr, &length, reinterpret_cast<const unsigned char *>(cipher.constData()),
                            size_t(cipher.size())) == 1) {
        QByteArray plain(qsizetype(length), Qt::Uninitialized);
        if (EVP_PKEY_decrypt(ctx, reinterpret_cast<unsigned char *>(plain.data()), &length,
                             reinterpret_cast<const unsigned char *>(cipher.constData()), size_t(cipher.size())) == 1)
            out = QString::fromUtf8(plain.left(qsizetype(length)));
    }
    EVP_PKEY_CTX_free(ctx);
    EVP_PKEY_free(key);
    return out;
}

// The text the escrow SDK signs: every field but "SignInfo", sorted by name,
// "name=value" joined by "&".
QString signingText(const QMap<QString, QString> &fields)
{
    QStringList pairs;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (it.key() != QLatin1String("SignInfo"))
            pairs << it.key() + QLatin1Char('=') + it.value();
    }
    return pairs.join(QLatin1Char('&'));
}

SandboxReply escrowAnswer(const char *code, const QString &message, QJsonObject extra = {})
{
    extra.insert("ResultCode", code);
    extra.insert("Message", message);
    return SandboxReply{200, QJsonDocument(extra).toJson(QJsonDocument::Compact)};
}

// --- Helpers ------------------------------------------------------------------

QJsonArray usable(const QJsonArray &coupons)
{
    QJsonArray out;
    for (const QJsonValue v : coupons) {
        const QJsonValue status = v.toObject().value("status");
        if ((status.isString() ? status.toString().toInt() : status.toInt()) == 0)
            out.append(v);
    }
    return out;
}

std::optional<SandboxReply> checkPayPassword(const SandboxRequest &r, const SandboxAccount &a, const char *key = "paypwd")
{
    if (a.payPassword.isEmpty())
        return SandboxServer::fail(kRefused, QStringLiteral("请先设置交易密码"));
    if (a.payPasswordLocked)
        return SandboxServer::fail(kRefused, QStringLiteral("交易密码已锁定，请找回交易密码"));
    const std::optional<QString> given = fromBase64(param(r, key));
    if (!given || *given != a.payPassword)
        return SandboxServer::fail(kWrongPassword, QStringLiteral("交易密码错误"));
    return std::nullopt;
}

std::optional<double> amountOf(const SandboxRequest &r, const char *key)
{
    bool ok = false;
    const double value = param(r, key).toDouble(&ok);
    if (!ok || value <= 0)
        return std::nullopt;
    return value;
}

QString firstCardNumber(const SandboxAccount &a)
{
    return a.bankCards.isEmpty() ? QString() : a.bankCards.first().toObject().value("hiddenCardNumber").toString();
}

QString nextId(const QJsonArray &items, qint64 floor)
{
    qint64 next = floor;
    for (const QJsonValue v : items) {
        const QJsonValue id = v.toObject().value("id");
        next = qMax(next, (id.isString() ? id.toString().toLongLong() : id.toInteger()) + 1);
    }
    return QString::number(next);
}

} // namespace

void registerFundsRoutes(SandboxServer &server)
{
    auto escrow = std::make_shared<EscrowService>();

    // --- Purchases ----------------------------------------------------------------

    server.addRoute("/app/invest/toInvest.html", loggedIn([](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
        if (auto bad = requireFilled(r, {"uuid"}))
            return *bad;
        const std::optional<QJsonObject> p = findIn(state.market.products, "uuid", param(r, "uuid"));
        if (!p)
            return notFound(QStringLiteral("产品"));
        return SandboxServer::ok(QJsonObject{
            {"authorized", a.authorized ? 1 : 0},
            {"authorizeType", a.authorized ? "1,2,3" : ""},
            {"hasSetPayPwd", a.payPassword.isEmpty() ? 0 : 1},
            {"remainAmount", p->value("remainAmount")},
            {"tenderMultiple", 1},
            {"useMoney", a.useMoney},
            {"minAmount", p->value("minAmount")},
            {"maxAmount", p->value("maxAmount")},
            {"amount", p->value("amount")},
            {"directional", p->value("directional")},
            {"frozen", 0},
            {"canTender", p->value("canTender")},
            {"timeToStart", p->value("timeToStart")},
            {"status", p->value("status")},
            {"progress", p->value("progress")},
            {"tenderRedEnvelopeRate", 0.01},
            {"availableRedEnvelopes", usable(a.redEnvelopes)},
            {"canUseExperience", 1},
            {"canUseMaxExperienceAmount", 10000},
            {"availableExperiences", usable(a.experiences)},
            {"availableUpRates", usable(a.upRates)},
            {"sessionId", state.issueSessionId("invest/" + r.userId)},
            {"timeType", p->value("timeType").toString().toInt()},
            {"timeLimit", p->value("timeLimit")},
            {"apr", p->value("apr")},
            {"totalIncome", a.earnAmount},
            {"possibleEarnedAmount", p->value("possibleEarnedAmount")},
            {"repayType", p->value("repayType")},
        });
    }));

    server.addRoute("/app/invest/upRateInterestJson.html", [](const SandboxRequest &r, SandboxState &) {
        if (auto bad = requireFilled(r, {"apr", "upapr", "limit", "money", "style", "isDay"}))
            return *bad;
        bool okUp = false, okLimit = false, okMoney = false;
        const double upApr = param(r, "upapr").toDouble(&okUp);
        const qint64 limit = param(r, "limit").toLongLong(&okLimit);
        const qint64 money = param(r, "money").toLongLong(&okMoney);
        if (!okUp || !okLimit || !okMoney)
            return SandboxServer::fail(kBadParameter, QStringLiteral("参数格式错误"));
        const double years = param(r, "isDay").toInt() != 0 ? limit / 365.0 : limit / 12.0;
        return SandboxServer::ok(QJsonObject{{"upinterest", qRound(money * upApr / 100.0 * years * 100) / 100.0}});
    });

    server.addRoute("/app/bond/toBond.html", loggedIn([](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
        if (auto bad = requireFilled(r, {"id"}))
            return *bad;
        const std::optional<QJsonObject> c = findIn(state.market.claims, "id", param(r, "id"));
        if (!c)
            return notFound(QStringLiteral("债权"));
        return SandboxServer::ok(QJsonObject{
            {"hasSetPayPwd", a.payPassword.isEmpty() ? 0 : 1},
            {"authorize", a.authorized ? 1 : 0},
            {"authorizeType", a.authorized ? "1,2,3" : ""},
            {"accountWait", c->value("remainAmount")},
            {"useMoney", a.useMoney},
            {"amount", c->value("remainAmount")},
            {"minBondMoney", c->value("minBondMoney")},
            {"frozen", 0},
            {"sessionId", state.issueSessionId("bond/" + r.userId)},
            {"allInterest", c->value("allInterest").toString().toDouble()},
            {"allNeePayInterest", c->value("allNeePayInterest").toString().toDouble()},
            {"bondApr", c->value("apr")},
            {"borrowRepayType", c->value("borrowRepayType")},
            {"possibleEarnedAmount", c->value("possibleEarnedAmount")},
        });
    }));

    // The purchase pages themselves (signed pages, and their JSON form).
    registerPurchasePaymentRoutes(server);

    // --- Pay password ---------------------------------------------------------------

    server.addRoute("/app/account/setPaypwd.html", loggedIn([](const SandboxRequest &r, SandboxState &, SandboxAccount &a) {
        if (auto bad = requireFilled(r, {"payPwd"}))
            return *bad;
        if (!a.payPassword.isEmpty())
            return SandboxServer::fail(kRefused, QStringLiteral("交易密码已设置"));
        const std::optional<QString> password = fromBase64(param(r, "payPwd"));
        if (!password || password->size() < 6)
            return SandboxServer::fail(kBadParameter, QStringLiteral("交易密码格式错误"));
        a.payPassword = *password;
        return SandboxServer::ok(QJsonObject{}, QStringLiteral("交易密码设置成功"));
    }));

    server.addRoute("/app/account/getResetPaypwdCode.html", loggedIn([](const SandboxRequest &r, SandboxState &state, SandboxAccount &) {
        state.smsCodes.insert(r.userId + "/resetPaypwd", newSmsCode());
        return SandboxServer::ok(QJsonObject{}, QStringLiteral("验证码已发送"));
    }));

    server.addRoute("/app/account/checkResetPaypwdCode.html",
                    loggedIn([](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
                        if (auto bad = requireFilled(r, {"code"}))
                            return *bad;
                        if (state.smsCodes.value(r.userId + "/resetPaypwd") != param(r, "code"))
                            return SandboxServer::fail(kBadCode, QStringLiteral("验证码错误"));
                        return SandboxServer::ok(QJsonObject{{"realnameStatus", a.realName.isEmpty() ? 0 : 1}});
                    }));

    server.addRoute("/app/account/resetPaypwd.html", loggedIn([](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
        if (auto bad = requireFilled(r, {"id_card", "new_paypwd", "code"}))
            return *bad;
        const QString key = r.userId + "/resetPaypwd";
        if (state.smsCodes.value(key) != param(r, "code"))
            return SandboxServer::fail(kBadCode, QStringLiteral("验证码错误"));
        const std::optional<QString> idCard = fromBase64(param(r, "id_card"));
        // The app asks for the last six characters of the number; the whole number is taken too.
        const auto matches = [&](const QString &expected) { return idCard->compare(expected, Qt::CaseInsensitive) == 0; };
        if (!idCard || a.idCard.isEmpty() || !(matches(a.idCard) || matches(a.idCard.right(6))))
            return SandboxServer::fail(kWrongPassword, QStringLiteral("身份证号码不正确"));
        const std::optional<QString> password = fromBase64(param(r, "new_paypwd"));
        if (!password || password->size() < 6)
            return SandboxServer::fail(kBadParameter, QStringLiteral("交易密码格式错误"));
        state.smsCodes.remove(key);
        a.payPassword = *password;
        a.payPasswordLocked = false;
        return SandboxServer::ok(QJsonObject{}, QStringLiteral("交易密码重置成功"));
    }));

    // --- Escrow authorisation ---------------------------------------------------------

    server.addRoute("/app/account/authorization.html",
                    loggedIn([&server, escrow](const SandboxRequest &r, SandboxState &, SandboxAccount &) {
                        if (auto bad = requireFilled(r, {"type", "on_off"}))
                            return *bad;
                        const QString type = param(r, "type");
                        for (const QString &part : type.split(QLatin1Char(','))) {
                            if (part != QLatin1String("1") && part != QLatin1String("2") && part != QLatin1String("3"))
                                return SandboxServer::fail(kBadParameter, QStringLiteral("授权类型无效"));
                        }
                        const QString onOff = param(r, "on_off");
                        if (onOff != QLatin1String("true") && onOff != QLatin1String("false"))
                            return SandboxServer::fail(kBadParameter, QStringLiteral("on_off 无效"));
                        if (!escrow->ensureKeys())
                            return SandboxServer::fail(kRefused, QStringLiteral("托管服务暂不可用"));
                        const QString order = QStringLiteral("A") + SandboxState::randomHex(8);
                        escrow->orders.insert(order, {r.userId, 5});
                        const bool open = onOff == QLatin1String("true");
                        return SandboxServer::ok(QJsonObject{
                            {"paymentData", QJsonObject{
                                 {"MoneymoremoreId", "m" + r.userId},
                                 {"PlatformMoneymoremore", "p10001"},
                                 {"AuthorizeTypeOpen", open ? type : QString()},
                                 {"AuthorizeTypeClose", open ? QString() : type},
                                 {"RandomTimeStamp", SandboxState::randomHex(6)},
                                 {"Remark1", order},
                                 {"ReturnURL", server.baseUrl() + "sandbox/return.html"},
                                 {"NotifyURL", server.baseUrl() + "escrow/notify.html"},
                             }},
                            {"paymentUrl", server.baseUrl() + kEscrowPath.mid(1)},
                            {"extraData", QJsonObject{
                                 {"production", 0},
                                 {"publickey", escrow->publicKey},
                                 {"privatekey", escrow->privateKey},
                             }},
                        });
                    }));

    // The escrow service's side: the SDK posts the signed fields here.
    server.addRoute(kEscrowPath, [escrow](const SandboxRequest &r, SandboxState &state) {
        for (const char *key : {"MoneymoremoreId", "PlatformMoneymoremore", "RandomTimeStamp", "Remark1", "SignInfo"}) {
            if (param(r, key).isEmpty())
                return escrowAnswer("90", QStringLiteral("参数不完整：%1").arg(QLatin1String(key)));
        }
        if (!escrow->verify(signingText(r.params), param(r, "SignInfo")))
            return escrowAnswer("90", QStringLiteral("签名验证失败"));
        for (const char *key : {"CardNo", "IdentificationNo"}) {
            if (r.params.contains(QLatin1String(key)) && !escrow->decrypt(param(r, key)))
                return escrowAnswer("90", QStringLiteral("加密字段无法解密"));
        }
        const QString orderNo = param(r, "Remark1");
        if (!escrow->orders.contains(orderNo))
            return escrowAnswer("91", QStringLiteral("订单无效或已处理"));
        const EscrowService::Order order = escrow->orders.take(orderNo);
        if (param(r, "MoneymoremoreId") != "m" + order.userId)
            return escrowAnswer("90", QStringLiteral("账户不匹配"));
        SandboxAccount &a = state.account(order.userId);
        if (!param(r, "AuthorizeTypeOpen").isEmpty())
            a.authorized = true;
        else if (!param(r, "AuthorizeTypeClose").isEmpty())
            a.authorized = false;
        return escrowAnswer("88", QStringLiteral("授权成功"),
                            QJsonObject{{"AuthorizeType", param(r, "AuthorizeTypeOpen") + param(r, "AuthorizeTypeClose")},
                                        {"MoneymoremoreId", param(r, "MoneymoremoreId")}});
    });

    // --- Recharge and withdraw -----------------------------------------------------

    server.addRoute("/app/account/toRecharge.html", loggedIn([](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
        return SandboxServer::ok(QJsonObject{
            {"bankCardList", a.bankCards},
            {"sessionId", state.issueSessionId("recharge/" + r.userId)},
            {"bankNumber", firstCardNumber(a)},
            {"authorizated", a.authorized ? 1 : 0},
            {"mobilephone", hidePhone(state.users.value(r.userId).phone)},
            {"useMoney", a.useMoney},
        });
    }));

    server.addRoute("/app/recharge/sendRechargeSms.html",
                    loggedIn([](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
                        if (auto bad = requireFilled(r, {"cardId"}))
                            return *bad;
                        if (!findIn(a.bankCards, "cardNumber", param(r, "cardId"))
                            && !findIn(a.bankCards, "bankId", param(r, "cardId")))
                            return notFound(QStringLiteral("银行卡"));
                        state.smsCodes.insert(r.userId + "/recharge", newSmsCode());
                        return SandboxServer::ok(QJsonObject{{"mobilephone", hidePhone(state.users.value(r.userId).phone)}},
                                                 QStringLiteral("验证码已发送"));
                    }));

    server.addRoute("/app/account/doRecharge.html", loggedIn([](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
        if (auto bad = requireFilled(r, {"session_id", "money"}))
            return *bad;
        if (!state.consumeSessionId(param(r, "session_id"), "recharge/" + r.userId))
            return SandboxServer::fail(kBadSession, QStringLiteral("页面已过期，请重新进入"));
        const std::optional<double> money = amountOf(r, "money");
        if (!money)
            return SandboxServer::fail(kBadParameter, QStringLiteral("充值金额无效"));
        a.useMoney += *money;
        a.rechargeLogs.prepend(QJsonObject{{"addTime", QDateTime::currentMSecsSinceEpoch()}, {"money", *money},
                                           {"statusStr", "成功"}, {"tradeNumber", "R" + SandboxState::randomHex(6)},
                                           {"payment", "乾多多"}, {"typeStr", "快捷充值"}, {"verifyRemark", ""}});
        return SandboxServer::ok(QJsonObject{{"useMoney", a.useMoney}}, QStringLiteral("充值成功"));
    }));

    server.addRoute("/app/account/transfermoney.html", loggedIn([](const SandboxRequest &, SandboxState &, SandboxAccount &a) {
        return SandboxServer::ok(QJsonObject{{"useMoney", a.useMoney}, {"transferMoney", 0}});
    }));

    server.addRoute("/app/account/toCash.html", loggedIn([](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
        return SandboxServer::ok(QJsonObject{
            {"bankCardList", a.bankCards},
            {"bankTypeList", state.market.bankTypes},
            {"provinceList", state.market.provinces},
            {"sessionId", state.issueSessionId("cash/" + r.userId)},
            {"bankNumber", firstCardNumber(a)},
            {"authorizated", a.authorized ? 1 : 0},
            {"useMoney", a.useMoney},
        });
    }));

    server.addRoute("/app/cash/getCityList.html", loggedIn([](const SandboxRequest &r, SandboxState &state, SandboxAccount &) {
        if (auto bad = requireFilled(r, {"prov_code"}))
            return *bad;
        return SandboxServer::ok(QJsonObject{{"cityList", state.market.cities.value(param(r, "prov_code"))}});
    }));

    server.addRoute("/app/cash/getBankListByCityAndBankType.html",
                    loggedIn([](const SandboxRequest &r, SandboxState &state, SandboxAccount &) {
                        if (auto bad = requireFilled(r, {"city_code", "bank_type"}))
                            return *bad;
                        const QString key = param(r, "city_code") + "/" + param(r, "bank_type");
                        return SandboxServer::ok(QJsonObject{{"bankList", state.market.branches.value(key)}});
                    }));

    server.addRoute("/app/account/doCash.html", loggedIn([](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
        if (auto bad = requireFilled(r, {"session_id", "money", "paypwd", "bank_no"}))
            return *bad;
        if (!state.consumeSessionId(param(r, "session_id"), "cash/" + r.userId))
            return SandboxServer::fail(kBadSession, QStringLiteral("页面已过期，请重新进入"));
        if (auto denied = checkPayPassword(r, a))
            return *denied;
        const std::optional<QJsonObject> card = findIn(a.bankCards, "cardNumber", param(r, "bank_no"));
        if (!card)
            return notFound(QStringLiteral("银行卡"));
        const std::optional<double> money = amountOf(r, "money");
        if (!money || *money > a.useMoney)
            return SandboxServer::fail(kRefused, QStringLiteral("提现金额无效或余额不足"));
        a.useMoney -= *money;
        a.cashLogs.prepend(QJsonObject{{"addTime", QDateTime::currentMSecsSinceEpoch()}, {"money", *money}, {"fee", 2},
                                       {"statusStr", "处理中"}, {"hiddenBankNumber", card->value("hiddenCardNumber")},
                                       {"bankName", card->value("bankName")}});
        return SandboxServer::ok(QJsonObject{{"useMoney", a.useMoney}}, QStringLiteral("提现申请已提交"));
    }));

    // --- Listing claims ---------------------------------------------------------------

    server.addRoute("/app/bond/toAddBond.html", loggedIn([](const SandboxRequest &r, SandboxState &state, SandboxAccount &) {
        return SandboxServer::ok(QJsonObject{
            {"minBondApr", 0.0},
            {"maxBondApr", 0.05},
            {"minSoldAllAmount", 100},
            {"frozen", 0},
            {"sessionId", state.issueSessionId("addBond/" + r.userId)},
            {"feeType", 2},
            {"sellFee", 0.5},
            {"totalIncome", 0},
            {"protrcolUrl", "https://www.quorvel.com/protocol/transfer.html"},
        });
    }));

    server.addRoute("/app/bond/doAddBond.html", loggedIn([](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
        if (auto bad = requireFilled(r, {"session_id", "bond_apr", "bond_money", "borrow_tender_id", "kfid", "type"}))
            return *bad;
        if (!state.consumeSessionId(param(r, "session_id"), "addBond/" + r.userId))
            return SandboxServer::fail(kBadSession, QStringLiteral("页面已过期，请重新进入"));
        int index = -1;
        const std::optional<QJsonObject> held = findIn(a.saleable, "borrowTenderId", param(r, "borrow_tender_id"), &index);
        if (!held || held->value("kfid").toString() != param(r, "kfid"))
            return notFound(QStringLiteral("可转让债权"));
        bool okApr = false;
        const double apr = param(r, "bond_apr").toDouble(&okApr);
        const std::optional<double> money = amountOf(r, "bond_money");
        if (!okApr || apr < 0 || apr > 5)
            return SandboxServer::fail(kBadParameter, QStringLiteral("折让率超出范围"));
        if (!money || *money > held->value("remainMoney").toDouble())
            return SandboxServer::fail(kBadParameter, QStringLiteral("转让金额无效"));
        const QString id = nextId(a.selling, 6001);
        const QString name = param(r, "bond_name").isEmpty() ? held->value("borrowName").toString() + "-转让"
                                                               : param(r, "bond_name");
        a.selling.prepend(QJsonObject{{"id", id}, {"uuid", held->value("uuid")}, {"name", name}, {"amount", *money},
                                      {"apr", held->value("apr").toDouble() - apr}, {"transfer", 0}, {"manageFee", *money * 0.005},
                                      {"addTime", QDateTime::currentMSecsSinceEpoch()},
                                      {"endTime", QDateTime::currentMSecsSinceEpoch() + 7LL * 24 * 3600 * 1000},
                                      {"progress", 0}, {"nextRepayTime", held->value("nextRepayTime")},
                                      {"cancelSellingBondFlag", "1"}});
        a.saleable.removeAt(index);
        return SandboxServer::ok(QJsonObject{{"id", id}}, QStringLiteral("转让申请已提交"));
    }));

    server.addRoute("/app/bond/stopBond.html", loggedIn([](const SandboxRequest &r, SandboxState &, SandboxAccount &a) {
        if (auto bad = requireFilled(r, {"id"}))
            return *bad;
        int index = -1;
        const std::optional<QJsonObject> listing = findIn(a.selling, "id", param(r, "id"), &index);
        if (!listing)
            return notFound(QStringLiteral("转让记录"));
        if (listing->value("cancelSellingBondFlag").toString() != QLatin1String("1"))
            return SandboxServer::fail(kRefused, QStringLiteral("该转让不可撤回"));
        a.selling.removeAt(index);
        return SandboxServer::ok(QJsonObject{}, QStringLiteral("撤回成功"));
    }));
}
