// The funds and purchase facade's paths, and the fake escrow service
// (MoneyMoreMore) that the app's escrow SDK stand-in talks to.
#include "Routes.h"
#include "CouponRules.h"
#include "PurchaseRoutes.h"
#include "RouteSupport.h"
#include "SandboxLedger.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRandomGenerator>
#include <QStringList>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cmath>

#include <memory>

using namespace SandboxRoutes;

namespace {

// The listing terms the sandbox offers: rate bounds as fractions, the
// smallest amount that may be offered (yuan), the fee as a fraction of the price.
constexpr double kListingMinApr = 0.0;
constexpr double kListingMaxApr = 0.05;
constexpr double kListingMinAmount = 100;
constexpr double kListingFeeRate = kSandboxListingFeeRate;

} // namespace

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


QString firstCardNumber(const SandboxAccount &a)
{
    return a.bankCards.isEmpty() ? QString() : a.bankCards.first().toObject().value("hiddenCardNumber").toString();
}

// --- Recharge and withdraw pages -------------------------------------------------

std::optional<SandboxReply> missingOnPage(const SandboxRequest &r, const QString &title, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        if (param(r, key).isEmpty())
            return outcomePage(title, kBadParameter, QStringLiteral("参数不完整：%1").arg(QLatin1String(key)));
    }
    return std::nullopt;
}

QString cardTail(const QJsonObject &card)
{
    return card.value("cardNumber").toString().right(4);
}

void credit(SandboxAccount &a, qint64 cents, qint64 now, const QString &kind, const std::optional<QJsonObject> &card = {})
{
    sandboxRecharge(a, cents, now, kind, card ? sandboxCardOf(*card) : SandboxCard{},
                    "R" + SandboxState::randomHex(6).toUpper());
}

// Why a withdrawal of `cents` to `card` cannot go through; nothing when it
// can. Every road that withdraws (the page and the JSON form) asks this. The
// fee (by its tiers) comes out of the amount, so the whole balance may be
// withdrawn; a real-time withdrawal (any but a large-amount one through a
// branch) is at most the card's "realTimeLimit" (a card without one has none).
std::optional<QString> withdrawalRefusal(const SandboxAccount &a, qint64 cents, const QJsonObject &card, bool largeAmount)
{
    if (cents > a.useCents)
        return QStringLiteral("提现金额大于可用余额");
    if (cents <= sandboxWithdrawFee(cents))
        return QStringLiteral("提现金额须大于手续费%1元").arg(centsText(sandboxWithdrawFee(cents)));
    const qint64 limitCents = centsOf(card.value("realTimeLimit").toDouble());
    if (!largeAmount && limitCents > 0 && cents > limitCents)
        return QStringLiteral("提现金额超出实时限额，请使用大额提现");
    return std::nullopt;
}

// Why a recharge of `cents` cannot go through, as the recharge page says it.
std::optional<QString> rechargeRefusal(qint64 cents)
{
    if (cents < 100)
        return QStringLiteral("充值金额不能小于1元");
    return std::nullopt;
}

// Branches carry their number as "bankNo" (older seeds said "bankCode").
QJsonArray branchList(const QJsonArray &branches)
{
    QJsonArray out;
    for (const QJsonValue v : branches) {
        QJsonObject branch = v.toObject();
        if (!branch.contains("bankNo"))
            branch.insert("bankNo", branch.value("bankCode"));
        out.append(branch);
    }
    return out;
}

bool branchExists(const SandboxState &state, const QString &number)
{
    for (const QJsonArray &branches : state.market.branches) {
        for (const QJsonValue v : branchList(branches)) {
            if (!number.isEmpty() && v.toObject().value("bankNo").toString() == number)
                return true;
        }
    }
    return false;
}

// Wrong codes a recharge page takes for one code sent before the code is void.
constexpr int kCodeTries = 5;

// The terms of a recharge the app's request fixes: the amount, the card
// charged and the sequence of the code sent for it.
const QStringList kRechargeTerms{QStringLiteral("money"), QStringLiteral("cardId"), QStringLiteral("smsSeq")};

// "/app/account/doRecharge.html" as a page: the one-time session, the SMS code
// sent for the card, then the balance grows by the amount the app's request
// fixed, shown as text with the card. A code refused comes back as the
// page's form (the code empty) on the same session, which only the recharge
// itself uses up; an amount the page cannot take ends the flow, as nothing
// on the page may change it.
SandboxReply rechargePage(const SandboxRequest &request, SandboxState &state, SandboxAccount &a)
{
    const QString title = QStringLiteral("充值");
    const QString purpose = "recharge/" + request.userId;
    const SandboxRequest r = withFixedTerms(request, state, purpose, kRechargeTerms);
    if (auto missing = missingOnPage(r, title, {"session_id", "smsSeq", "cardId"}))
        return *missing;
    if (!state.sessionIdUsable(param(r, "session_id"), purpose))
        return outcomePage(title, kBadSession, QStringLiteral("页面已过期，请重新进入"));
    const std::optional<QJsonObject> card = findIn(a.bankCards, "cardNumber", param(r, "cardId"));
    if (!card)
        return outcomePage(title, kNotFound, QStringLiteral("银行卡不存在"));
    const QString codeKey = r.userId + "/recharge";
    const QString seqKey = r.userId + "/rechargeSeq";
    if (!state.smsCodes.contains(codeKey) || state.smsCodes.value(seqKey) != param(r, "smsSeq"))
        return outcomePage(title, kBadCode, QStringLiteral("验证码已失效，请重新获取验证码"));
    const AmountField money = readAmount(r, "money", QStringLiteral("充值金额"));
    if (!money)
        return outcomePage(title, kBadParameter, money.refusal);
    if (const auto refused = rechargeRefusal(money.cents))
        return outcomePage(title, kBadParameter, *refused);
    const QString code = param(r, "SmsCode");
    QString problem;
    if (code.isEmpty()) {
        problem = QStringLiteral("请输入验证码");
    } else if (state.smsCodes.value(codeKey) != code) {
        // A six-digit code is not to be guessed on one page: a few tries, then a new code.
        if (++state.wrongCodeTries[codeKey] >= kCodeTries) {
            state.smsCodes.remove(codeKey);
            state.smsCodes.remove(seqKey);
            state.wrongCodeTries.remove(codeKey);
            return outcomePage(title, kBadCode, QStringLiteral("验证码错误次数过多，请重新获取验证码"));
        }
        problem = QStringLiteral("验证码错误");
    }
    if (!problem.isEmpty()) {
        const QList<FormField> fields{
            secretField(QStringLiteral("SmsCode"), QStringLiteral("短信验证码"), QStringLiteral("text"),
                        QStringLiteral("inputmode=\"numeric\" maxlength=\"6\"")),
        };
        const QString shown = QStringLiteral("<p id=\"card\">银行卡：尾号%1</p>\n<p id=\"amount\">充值金额：%2元</p>\n")
                                  .arg(cardTail(*card).toHtmlEscaped(), centsText(money.cents));
        return SandboxServer::page(200, title,
                                   shown + pageForm(withoutKeys(r, kRechargeTerms), r.path, fields, problem,
                                                    QStringLiteral("SmsCode"), QStringLiteral("确认充值")));
    }
    state.consumeSessionId(param(r, "session_id"), purpose);
    state.smsCodes.remove(codeKey);
    state.smsCodes.remove(seqKey);
    state.wrongCodeTries.remove(codeKey);
    credit(a, money.cents, state.now(), QStringLiteral("快捷充值"), card);
    return outcomePage(title, 1, QStringLiteral("充值成功，%1元已计入可用余额").arg(centsText(money.cents)));
}

// The line of a withdrawal page that names the card the money goes to;
// nothing for a card the investor does not have.
QString receivingCard(const std::optional<QJsonObject> &card)
{
    if (!card)
        return {};
    const QString logo = card->value("logoPicUrl").toString();
    const QString picture = logo.startsWith(QLatin1Char('/'))
                                ? QStringLiteral("<img id=\"bankLogo\" src=\"%1\" alt=\"\" width=\"20\" height=\"20\" "
                                                 "style=\"vertical-align:middle;margin-right:6px\">")
                                      .arg(logo.toHtmlEscaped())
                                : QString();
    return QStringLiteral("<p id=\"card\">到账银行卡：%1%2 尾号%3</p>\n")
        .arg(picture, card->value("bankName").toString().toHtmlEscaped(), cardTail(*card).toHtmlEscaped());
}

// The terms of a withdrawal the app's request fixes: the amount, the card
// and its bank, the route and its branch.
const QStringList kCashTerms{QStringLiteral("money"), QStringLiteral("bank_no"), QStringLiteral("bank"),
                             QStringLiteral("routFlag"), QStringLiteral("branchNo")};

// "/app/account/doCash.html" as a page: first the trading password is asked
// for on the page itself (the app sends none), then the session is used, the
// route checked and the balance debited by the amount the app's request
// fixed; the card receives the amount less the fee.
SandboxReply cashPage(const SandboxRequest &request, SandboxState &state, SandboxAccount &a)
{
    const QString title = QStringLiteral("提现");
    const SandboxRequest r = withFixedTerms(request, state, "cash/" + request.userId, kCashTerms);
    if (auto missing = missingOnPage(r, title, {"session_id", "money", "bank_no", "bank", "routFlag"}))
        return *missing;
    const QString route = param(r, "routFlag");
    if (route != QLatin1String("N") && route != QLatin1String("Y"))
        return outcomePage(title, kBadParameter, QStringLiteral("提现方式无效"));
    if (route == QLatin1String("Y") && !branchExists(state, param(r, "branchNo")))
        return outcomePage(title, kBadParameter, QStringLiteral("请选择开户支行"));
    const AmountField money = readAmount(r, "money", QStringLiteral("提现金额"));
    if (!money)
        return outcomePage(title, kBadParameter, money.refusal);
    const qint64 cents = money.cents;
    const QString fee = centsText(sandboxWithdrawFee(cents));
    const QString received = centsText(cents - sandboxWithdrawFee(cents));
    // The trading password is asked for here, under the card the money goes
    // to (its bank's logo from the sandbox's own address); a wrong one asks again.
    const auto passwordForm = [&](const QString &problem) {
        const QList<FormField> fields{secretField(QStringLiteral("password"), QStringLiteral("交易密码"), QStringLiteral("password"),
                                                  QStringLiteral("placeholder=\"请输入交易密码\""))};
        return SandboxServer::page(200, title,
                                   QStringLiteral("<p id=\"amount\">提现金额：%1元</p>\n<p id=\"fee\">手续费：%2元（从提现金额中扣除）</p>\n")
                                           .arg(centsText(cents), fee)
                                       + receivingCard(findIn(a.bankCards, "cardNumber", param(r, "bank_no")))
                                       + pageForm(withoutKeys(r, kCashTerms), r.path, fields, problem, QStringLiteral("password"),
                                                  QStringLiteral("确认提现")));
    };
    if (!r.params.contains("paypwd") && !r.params.contains("password"))
        return passwordForm({});
    const std::optional<QString> given =
        r.params.contains("paypwd") ? fromBase64(param(r, "paypwd")) : std::optional<QString>(param(r, "password"));
    if (given && given->isEmpty())
        return passwordForm(QStringLiteral("请输入交易密码"));
    if (auto denied = payPasswordRefusal(a, given)) {
        if (resCodeOf(*denied) == kWrongPassword)
            return passwordForm(QStringLiteral("交易密码错误"));
        return outcomePage(title, *denied);
    }
    if (!state.consumeSessionId(param(r, "session_id"), "cash/" + r.userId))
        return outcomePage(title, kBadSession, QStringLiteral("页面已过期，请重新进入"));
    const std::optional<QJsonObject> card = findIn(a.bankCards, "cardNumber", param(r, "bank_no"));
    if (!card)
        return outcomePage(title, kNotFound, QStringLiteral("银行卡不存在"));
    const bool largeAmount = route == QLatin1String("Y");
    if (const auto refused = withdrawalRefusal(a, cents, *card, largeAmount))
        return outcomePage(title, kRefused, *refused);
    sandboxWithdraw(a, cents, state.now(), sandboxCardOf(*card), largeAmount, QStringLiteral("处理中"));
    return outcomePage(title, 1, QStringLiteral("提现申请已提交：提现%1元，扣除手续费%2元后，%3元将转入尾号%4的银行卡")
                                     .arg(centsText(cents), fee, received, cardTail(*card)));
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
        const SandboxCouponTerms coupons = sandboxProductCouponTerms(*p);
        const SandboxCouponOffer offer = sandboxOfferedCoupons(a, coupons, state.now());
        return SandboxServer::ok(QJsonObject{
            {"authorized", a.authorized ? 1 : 0},
            {"authorizeType", a.authorized ? "1,2,3" : ""},
            {"hasSetPayPwd", a.payPassword.isEmpty() ? 0 : 1},
            {"remainAmount", p->value("remainAmount")},
            {"tenderMultiple", tenderMultipleOf(*p)},
            {"useMoney", yuanOf(a.useCents)},
            {"minAmount", p->value("minAmount")},
            {"maxAmount", p->value("maxAmount")},
            {"amount", p->value("amount")},
            {"directional", p->value("directional")},
            {"frozen", 0},
            {"canTender", canTender(*p, a) ? 1 : 0},
            {"timeToStart", secondsToStart(*p, state.now())},
            {"status", p->value("status")},
            {"progress", p->value("progress")},
            {"tenderRedEnvelopeRate", double(coupons.redShareBasisPoints) / 10000.0},
            {"availableRedEnvelopes", offer.redPackets},
            {"canUseExperience", coupons.experience ? 1 : 0},
            {"canUseMaxExperienceAmount", yuanOf(coupons.experienceCapCents)},
            {"availableExperiences", offer.experiences},
            {"availableUpRates", offer.upRates},
            {"sessionId", state.issueSessionId("invest/" + r.userId, param(r, "oauthToken"))},
            {"timeType", p->value("timeType").toString().toInt()},
            {"timeLimit", p->value("timeLimit")},
            {"apr", p->value("apr")},
            {"totalIncome", yuanOf(a.earnCents)},
            // The form quotes its share of this: what the product's own rule pays on its amount.
            {"possibleEarnedAmount", yuanOf(sandboxProductInterest(*p))},
            {"repayType", p->value("repayType")},
        });
    }));

    // What a rate-up coupon's points add to the interest of the amount: what
    // the holding pays at the rate and the points together, less what it
    // pays at the rate alone, both by the one rule. The quote is what the
    // coupon brings in, to the cent.
    server.addRoute("/app/invest/upRateInterestJson.html", [](const SandboxRequest &r, SandboxState &) {
        if (auto bad = requireFilled(r, {"apr", "upapr", "limit", "money", "style", "isDay"}))
            return *bad;
        const AmountField money = readAmount(r, "money", QStringLiteral("投资金额"));
        if (!money)
            return SandboxServer::fail(kBadParameter, money.refusal);
        // The term in months, or in days when "isDay" is 1 (the product's "timeType").
        const NumberField isDay = readNumber(r, "isDay", NumberKind{QStringLiteral("期限单位"), 0, 0, 1});
        if (auto bad = refusalOf(isDay))
            return *bad;
        const int timeType = int(isDay.value);
        const NumberField limit = readNumber(
            r, "limit",
            NumberKind{QStringLiteral("期限"), 0, 1, timeType == 1 ? kSandboxMaxTermDays : kSandboxMaxTermMonths});
        const NumberField rate = readNumber(r, "apr", ratePercent(QStringLiteral("年化利率")));
        const NumberField upRate = readNumber(r, "upapr", ratePercent(QStringLiteral("加息利率")));
        for (const NumberField *field : {&limit, &rate, &upRate}) {
            if (auto bad = refusalOf(*field))
                return *bad;
        }
        const QString style = param(r, "style");
        if (rate.value + upRate.value > 10000 || !sandboxRepayTypes().contains(style))
            return SandboxServer::fail(kBadParameter, QStringLiteral("参数格式错误"));
        // Rates are read in hundredths of a percent.
        const double apr = double(rate.value) / 100.0;
        const double upApr = double(upRate.value) / 100.0;
        const int type = style.toInt();
        const qint64 raised = sandboxTermInterest(type, timeType, int(limit.value), money.cents, apr + upApr)
                              - sandboxTermInterest(type, timeType, int(limit.value), money.cents, apr);
        return SandboxServer::ok(QJsonObject{{"upinterest", yuanOf(raised)}});
    });

    server.addRoute("/app/bond/toBond.html", loggedIn([](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
        if (auto bad = requireFilled(r, {"id"}))
            return *bad;
        const std::optional<MarketClaim> c = findMarketClaim(state, param(r, "id"));
        if (!c)
            return notFound(QStringLiteral("债权"));
        if (c->sellerId == r.userId)
            return ownOfferRefusal();
        // The figures the form quotes the price from are the ones the purchase charges from.
        const QJsonObject terms = sandboxClaimAnswer(c->claim, state.now());
        return SandboxServer::ok(QJsonObject{
            {"hasSetPayPwd", a.payPassword.isEmpty() ? 0 : 1},
            {"authorize", a.authorized ? 1 : 0},
            {"authorizeType", a.authorized ? "1,2,3" : ""},
            {"accountWait", terms.value("remainAmount")},
            {"useMoney", yuanOf(a.useCents)},
            {"amount", terms.value("amount")},
            {"minBondMoney", terms.value("minBondMoney")},
            {"frozen", 0},
            // The purchase on this session buys this offer or nothing.
            {"sessionId", state.issueSessionId("bond/" + r.userId, param(r, "oauthToken"), idText(c->claim.value("id")))},
            {"allInterest", terms.value("allInterest").toString().toDouble()},
            {"allNeePayInterest", terms.value("allNeePayInterest").toString().toDouble()},
            {"bondApr", terms.value("apr")},
            {"borrowRepayType", terms.value("borrowRepayType")},
            {"possibleEarnedAmount", terms.value("possibleEarnedAmount")},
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
                        const NumberField onOff = readSwitch(r, "on_off", QStringLiteral("授权开关"));
                        if (auto bad = refusalOf(onOff))
                            return *bad;
                        if (!escrow->ensureKeys())
                            return SandboxServer::fail(kRefused, QStringLiteral("托管服务暂不可用"));
                        const QString order = QStringLiteral("A") + SandboxState::randomHex(8);
                        escrow->orders.insert(order, {r.userId, 5});
                        const bool open = onOff.value == 1;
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
    // The JSON forms of doRecharge/doCash serve the facades; the app opens them
    // as signed pages (GET, "ifweb" = "1"), which answer HTML and end with "mobile:".

    server.addRoute("/app/account/toRecharge.html", loggedIn([&server](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
        return SandboxServer::ok(QJsonObject{
            {"bankCardList", withOwnAddresses(a.bankCards, server.baseUrl())},
            {"sessionId", state.issueSessionId("recharge/" + r.userId, param(r, "oauthToken"))},
            {"bankNumber", firstCardNumber(a)},
            {"authorizated", a.authorized ? 1 : 0},
            {"mobilephone", hidePhone(state.users.value(r.userId).phone)},
            {"useMoney", yuanOf(a.useCents)},
        });
    }));

    server.addRoute("/app/recharge/sendRechargeSms.html",
                    loggedIn([](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
                        if (auto bad = requireFilled(r, {"cardId"}))
                            return *bad;
                        if (!findIn(a.bankCards, "cardNumber", param(r, "cardId"))
                            && !findIn(a.bankCards, "bankId", param(r, "cardId")))
                            return notFound(QStringLiteral("银行卡"));
                        const QString seq = QString::number(QRandomGenerator::global()->bounded(1000, 10000));
                        state.wrongCodeTries.remove(r.userId + "/recharge");
                        state.smsCodes.insert(r.userId + "/recharge", newSmsCode());
                        state.smsCodes.insert(r.userId + "/rechargeSeq", seq);
                        return SandboxServer::ok(QJsonObject{{"smsSeq", seq},
                                                             {"mobilephone", hidePhone(state.users.value(r.userId).phone)}},
                                                 QStringLiteral("验证码已发送"));
                    }));

    server.addPageRoute("/app/account/doRecharge.html", loggedInPage(QStringLiteral("充值"), rechargePage), true,
                        isWebPageRequest, QStringLiteral("recharge"));
    server.addRoute("/app/account/doRecharge.html", loggedIn([](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
        if (auto bad = requireFilled(r, {"session_id", "money"}))
            return *bad;
        // What was sent is checked before the session is used: a refused
        // amount leaves the form's session for the next try.
        const AmountField money = readAmount(r, "money", QStringLiteral("充值金额"));
        if (!money)
            return SandboxServer::fail(kBadParameter, money.refusal);
        if (const auto refused = rechargeRefusal(money.cents))
            return SandboxServer::fail(kBadParameter, *refused);
        if (!state.consumeSessionId(param(r, "session_id"), "recharge/" + r.userId))
            return SandboxServer::fail(kBadSession, QStringLiteral("页面已过期，请重新进入"));
        credit(a, money.cents, state.now(), QStringLiteral("快捷充值"));
        return SandboxServer::ok(QJsonObject{{"useMoney", yuanOf(a.useCents)}}, QStringLiteral("充值成功"));
    }));

    // The platform's escrow account that bank transfers go to.
    server.addRoute("/app/account/transfermoney.html", loggedIn([](const SandboxRequest &, SandboxState &, SandboxAccount &a) {
        return SandboxServer::ok(QJsonObject{{"useMoney", yuanOf(a.useCents)},
                                             {"transferMoney", 0},
                                             {"realname", QStringLiteral("夸维尔网络科技有限公司客户备付金")},
                                             {"banknum", "31050161373600002468"},
                                             {"usemmoney", yuanOf(a.useCents)},
                                             {"address", QStringLiteral("中国建设银行上海浦东分行营业部")}});
    }));

    server.addRoute("/app/account/toCash.html", loggedIn([&server](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
        return SandboxServer::ok(QJsonObject{
            {"bankCardList", withOwnAddresses(a.bankCards, server.baseUrl())},
            {"bankTypeList", state.market.bankTypes},
            {"provinceList", state.market.provinces},
            {"sessionId", state.issueSessionId("cash/" + r.userId, param(r, "oauthToken"))},
            {"bankNumber", firstCardNumber(a)},
            {"authorizated", a.authorized ? 1 : 0},
            {"useMoney", yuanOf(a.useCents)},
        });
    }));

    server.addRoute("/app/cash/getCityList.html", loggedIn([](const SandboxRequest &r, SandboxState &state, SandboxAccount &) {
        if (auto bad = requireFilled(r, {"prov_code"}))
            return *bad;
        const QJsonArray cities = state.market.cities.value(param(r, "prov_code"));
        return SandboxServer::ok(QJsonObject{{"list", cities}, {"cityList", cities}});
    }));

    server.addRoute("/app/cash/getBankListByCityAndBankType.html",
                    loggedIn([](const SandboxRequest &r, SandboxState &state, SandboxAccount &) {
                        if (auto bad = requireFilled(r, {"city_code", "bank_type"}))
                            return *bad;
                        const QString key = param(r, "city_code") + "/" + param(r, "bank_type");
                        const QJsonArray branches = branchList(state.market.branches.value(key));
                        return SandboxServer::ok(QJsonObject{{"list", branches}, {"bankList", branches}});
                    }));

    server.addPageRoute("/app/account/doCash.html", loggedInPage(QStringLiteral("提现"), cashPage), true, isWebPageRequest,
                        QStringLiteral("cash"));
    server.addRoute("/app/account/doCash.html", loggedIn([](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
        if (auto bad = requireFilled(r, {"session_id", "money", "paypwd", "bank_no"}))
            return *bad;
        // Everything is checked before the session is used, the trading
        // password first, as a purchase checks it: a wrong one, or an amount
        // refused, leaves the form's session for the next try.
        if (auto denied = payPasswordRefusal(a, fromBase64(param(r, "paypwd"))))
            return *denied;
        if (!state.sessionIdUsable(param(r, "session_id"), "cash/" + r.userId))
            return SandboxServer::fail(kBadSession, QStringLiteral("页面已过期，请重新进入"));
        const std::optional<QJsonObject> card = findIn(a.bankCards, "cardNumber", param(r, "bank_no"));
        if (!card)
            return notFound(QStringLiteral("银行卡"));
        const AmountField money = readAmount(r, "money", QStringLiteral("提现金额"));
        if (!money)
            return SandboxServer::fail(kBadParameter, money.refusal);
        // This road has no branch to send a large amount through: real time only.
        if (const auto refused = withdrawalRefusal(a, money.cents, *card, false))
            return SandboxServer::fail(kRefused, *refused);
        state.consumeSessionId(param(r, "session_id"), "cash/" + r.userId);
        sandboxWithdraw(a, money.cents, state.now(), sandboxCardOf(*card), false, QStringLiteral("处理中"));
        return SandboxServer::ok(QJsonObject{{"useMoney", yuanOf(a.useCents)}}, QStringLiteral("提现申请已提交"));
    }));

    // --- Listing claims ---------------------------------------------------------------
    // A listing moves (part of) a holding from the transferable list to the
    // offers on sale; withdrawing the offer gives it back. Every failed
    // listing answers a fresh one-time token for the next attempt.

    server.addRoute("/app/bond/toAddBond.html", loggedIn([&server](const SandboxRequest &r, SandboxState &state, SandboxAccount &) {
        return SandboxServer::ok(QJsonObject{
            {"minBondApr", kListingMinApr},
            {"maxBondApr", kListingMaxApr},
            {"minSoldAllAmount", kListingMinAmount},
            {"frozen", 0},
            {"sessionId", state.issueSessionId("addBond/" + r.userId)},
            {"feeType", 2},
            {"sellFee", kListingFeeRate},
            {"totalIncome", 0},
            {"protrcolUrl", server.baseUrl() + QStringLiteral("protocol/transfer.html")},
        });
    }));

    server.addRoute("/app/bond/doAddBond.html", loggedIn([](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
        auto refuse = [&](qint64 code, const QString &message) {
            return SandboxServer::fail(code, message, QJsonObject{{"sessionId", state.issueSessionId("addBond/" + r.userId)}});
        };
        for (const char *key : {"session_id", "bond_apr", "bond_money", "borrow_tender_id", "kfid", "type"}) {
            if (param(r, key).isEmpty())
                return refuse(kBadParameter, QStringLiteral("参数不能为空：%1").arg(QString::fromLatin1(key)));
        }
        if (!state.consumeSessionId(param(r, "session_id"), "addBond/" + r.userId))
            return refuse(kBadSession, QStringLiteral("页面已过期，请重新进入"));
        const QString holdingId = param(r, "borrow_tender_id");
        const qint64 heldCents = sandboxTransferable(a, holdingId);
        const SandboxHolding *held = sandboxHolding(a, holdingId, false);
        if (heldCents <= 0 || !held || param(r, "kfid") != "kf" + holdingId)
            return refuse(kNotFound, QStringLiteral("可转让债权不存在"));
        // The rate in percent, in steps of 0.1, within the listing terms.
        const NumberField rate = readNumber(r, "bond_apr", NumberKind{QStringLiteral("折让率"), 1, qRound64(kListingMinApr * 1000),
                                                                       qRound64(kListingMaxApr * 1000)});
        if (!rate)
            return refuse(kBadParameter, rate.refusal);
        const qint64 rateTenths = rate.value;
        const AmountField amount = readAmount(r, "bond_money", QStringLiteral("转让金额"));
        if (!amount)
            return refuse(kBadParameter, amount.refusal);
        const qint64 cents = amount.cents;
        const qint64 minimumCents = qint64(kListingMinAmount) * 100;
        if (cents > heldCents)
            return refuse(kBadParameter, QStringLiteral("转让金额无效"));
        if (cents < minimumCents && cents != heldCents)
            return refuse(kBadParameter, QStringLiteral("转让金额不能低于最低可转让金额"));

        const QString name = param(r, "bond_name").isEmpty() ? held->name + "-转让" : param(r, "bond_name");
        // Offers are claims on one market: their ids run on across investors,
        // and an id once given names that offer for ever (a withdrawn one's
        // is not given again), so that a purchase opened on an offer can
        // only ever buy that one.
        qint64 nextId = state.market.nextOfferId;
        for (const SandboxAccount &investor : std::as_const(state.accounts)) {
            for (const SandboxListing &l : investor.listings)
                nextId = qMax(nextId, l.id.toLongLong() + 1);
        }
        const QString id = sandboxListClaim(a, holdingId, cents, int(rateTenths), name, state.now(), nextId);
        state.market.nextOfferId = id.toLongLong() + 1;
        return SandboxServer::ok(QJsonObject{{"id", id}}, QStringLiteral("转让申请已提交"));
    }));

    server.addRoute("/app/bond/stopBond.html", loggedIn([](const SandboxRequest &r, SandboxState &, SandboxAccount &a) {
        if (auto bad = requireFilled(r, {"id"}))
            return *bad;
        const QString id = param(r, "id");
        const auto listing = std::find_if(a.listings.cbegin(), a.listings.cend(),
                                          [&id](const SandboxListing &l) { return l.id == id; });
        if (listing == a.listings.cend())
            return notFound(QStringLiteral("转让记录"));
        if (listing->soldOut())
            return SandboxServer::fail(kRefused, QStringLiteral("该转让已全部售出，不可撤回"));
        // What was on sale becomes transferable again.
        if (!sandboxWithdrawListing(a, id))
            return SandboxServer::fail(kRefused, QStringLiteral("该转让不可撤回"));
        return SandboxServer::ok(QJsonObject{}, QStringLiteral("撤回成功"));
}));
}
