/*
 * Carries out the escrow payment exchange and supplies its RSA helpers. setParams finds the
 * event's service address and, when a test double is installed, hands it the whole call; otherwise
 * it shows a confirm alert whose confirm action calls submit. submit turns the payment object into
 * form fields, has the caller's callback encrypt card and ID values and sign the rest, posts them,
 * and maps the reply to a result map. Per-event addresses and the double live in one process-wide
 * SdkState that reset() replaces. The RSA helpers read RSA keys from PEM or Base64 DER and answer
 * empty text or false on any failure.
 */
#include "EscrowSdk.h"

#include "AlertController.h"
#include "Network.h"
#include "Settings.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QMap>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <QUrl>
#include <QtDebug>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>

namespace {

// Shared by every static call; reset() assigns a fresh one, so the addresses and the double are
// forgotten together.
struct SdkState {
    QMap<qint32, QString> serviceUrls;
    EscrowSdk::Double testDouble;
};

SdkState &sdk()
{
    // A function-local static, built on first use.
    static SdkState state;
    return state;
}

// --- OpenSSL ----------------------------------------------------------------

struct PkeyDeleter {
    void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); }
};
struct MdCtxDeleter {
    void operator()(EVP_MD_CTX *c) const { EVP_MD_CTX_free(c); }
};
struct PkeyCtxDeleter {
    void operator()(EVP_PKEY_CTX *c) const { EVP_PKEY_CTX_free(c); }
};
struct BioDeleter {
    void operator()(BIO *b) const { BIO_free(b); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyDeleter>;

// Never prompts for a pass phrase: an encrypted key is simply unreadable here.
int noPassphrase(char *, int, int, void *) { return 0; }

// Whitespace is dropped before decoding, so "QUJD\nRA==" decodes as "QUJDRA==" to "ABCD". Any
// non-ASCII character or any Base64 error gives an empty array, which every caller treats as
// unreadable.
QByteArray base64Bytes(const QString &text)
{
    QByteArray compact;
    for (const QChar c : text) {
        if (c.unicode() > 0x7f)
            return QByteArray();
        if (!c.isSpace())
            compact += char(c.unicode());
    }
    const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

std::unique_ptr<BIO, BioDeleter> memoryBio(const QByteArray &bytes)
{
    return std::unique_ptr<BIO, BioDeleter>(BIO_new_mem_buf(bytes.constData(), int(bytes.size())));
}

// Takes ownership of whatever OpenSSL returned, null included, and drops a non-RSA key, so a
// readable EC key counts as no key.
Pkey onlyRsa(EVP_PKEY *key)
{
    Pkey owned(key);
    if (owned && EVP_PKEY_get_base_id(owned.get()) != EVP_PKEY_RSA)
        owned.reset();
    return owned;
}

Pkey readPrivateKey(const QString &text)
{
    const QByteArray utf8 = text.trimmed().toUtf8();
    if (utf8.isEmpty())
        return {};
    // The marker alone chooses PEM parsing; otherwise the text must be Base64 DER, and
    // d2i_AutoPrivateKey works out the DER key form from its contents.
    if (utf8.contains("-----BEGIN")) {
        auto bio = memoryBio(utf8);
        return onlyRsa(PEM_read_bio_PrivateKey(bio.get(), nullptr, noPassphrase, nullptr));
    }
    const QByteArray der = base64Bytes(text);
    if (der.isEmpty())
        return {};
    const unsigned char *p = reinterpret_cast<const unsigned char *>(der.constData());
    return onlyRsa(d2i_AutoPrivateKey(nullptr, &p, long(der.size())));
}

Pkey readPublicKey(const QString &text)
{
    const QByteArray utf8 = text.trimmed().toUtf8();
    if (utf8.isEmpty())
        return {};
    if (utf8.contains("-----BEGIN")) {
        auto bio = memoryBio(utf8);
        return onlyRsa(PEM_read_bio_PUBKEY(bio.get(), nullptr, noPassphrase, nullptr));
    }
    const QByteArray der = base64Bytes(text);
    if (der.isEmpty())
        return {};
    const unsigned char *p = reinterpret_cast<const unsigned char *>(der.constData());
    if (EVP_PKEY *spki = d2i_PUBKEY(nullptr, &p, long(der.size())))
        return onlyRsa(spki);
    // The read pointer is rewound because the failed SubjectPublicKeyInfo attempt may have moved
    // it; the second attempt reads the same bytes as a bare PKCS#1 RSA key.
    p = reinterpret_cast<const unsigned char *>(der.constData());
    return onlyRsa(d2i_PublicKey(EVP_PKEY_RSA, nullptr, &p, long(der.size())));
}

QString fieldText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isObject() || value.isArray())
        return QString::fromUtf8(QJsonDocument::fromVariant(value.toVariant()).toJson(QJsonDocument::Compact));
    return QString();
}

// QVariantMap iterates in key order, so fields go out in the same order signingText uses. Keys and
// values are percent-encoded: {"a":"x y"} gives "a=x%20y".
QByteArray formEncode(const QVariantMap &fields)
{
    QByteArray out;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(it.key()) + '=' + QUrl::toPercentEncoding(it.value().toString());
    }
    return out;
}

QVariantMap failure(const QString &code, const QString &message)
{
    return {{QStringLiteral("ResultCode"), code}, {QStringLiteral("Message"), message}};
}

// Names the operation in the confirm prompt; an unknown event gets the generic word.
QString operationName(qint32 event)
{
    switch (event) {
    case 1:
        return QStringLiteral("开通托管账户");
    case 2:
        return QStringLiteral("投资支付");
    case 3:
        return QStringLiteral("充值");
    case 4:
        return QStringLiteral("提现");
    case 5:
        return QStringLiteral("授权");
    case 6:
        return QStringLiteral("绑定银行卡");
    default:
        return QStringLiteral("操作");
    }
}

void submit(const QJsonObject &paymentData, qint32 event, const QString &url, const EscrowSdk::SignInfoBlock &signInfo,
            const EscrowSdk::ResultBlock &result)
{
    QVariantMap fields;
    // A SignInfo sent by the server is dropped; the signature is always computed afresh.
    for (auto it = paymentData.begin(); it != paymentData.end(); ++it) {
        if (it.key() == QLatin1String("SignInfo"))
            continue;
        const QString value = fieldText(it.value());
        // Only a non-empty card or ID value is encrypted, and only if a callback exists; the
        // signature is then taken over the encrypted value, not the plain one.
        fields.insert(it.key(), EscrowSdk::isEncryptedField(it.key()) && !value.isEmpty() && signInfo
                                    ? signInfo(value, false)
                                    : value);
    }
    // Without a callback the body still carries SignInfo, as empty text.
    fields.insert(QStringLiteral("SignInfo"), signInfo ? signInfo(EscrowSdk::signingText(fields), true) : QString());

    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    // The service's answer is a small JSON object: neither a slow nor a
    // boundless one keeps the operation open. The body carries card and ID
    // numbers under a signature: it goes to the service's own origin or nowhere.
    QNetworkReply *reply = Network::post(request, formEncode(fields), Network::Rules::escrow());
    // The reply is the connection's context, so the handler cannot run after the reply is gone;
    // deleteLater keeps it readable until the handler returns.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, event, result] {
        reply->deleteLater();
        QVariantMap answer;
        const QJsonDocument doc = QJsonDocument::fromJson(Network::body(reply));
        // A transport error, an oversized answer or a body that is not a JSON object all answer
        // "-1"; any JSON object is passed on as is, whatever its ResultCode.
        if (reply->error() != QNetworkReply::NoError || Network::answerTooLarge(reply))
            answer = failure(QStringLiteral("-1"), QStringLiteral("网络错误"));
        else if (!doc.isObject())
            answer = failure(QStringLiteral("-1"), QStringLiteral("支付服务应答无效"));
        else
            answer = doc.object().toVariantMap();
        if (result)
            result(answer, event);
    });
}

} // namespace

void EscrowSdk::setServiceURL(const QString &url, qint32 event) { sdk().serviceUrls.insert(event, url); }

// An event without its own address gets the production one, which may be empty; the confirm action
// then answers "-1" without touching the network.
QString EscrowSdk::serviceURL(qint32 event) { return sdk().serviceUrls.value(event, productionURL()); }

QString EscrowSdk::productionURL() { return Settings::escrowServer(); }

void EscrowSdk::setTestDouble(Double handler) { sdk().testDouble = std::move(handler); }

void EscrowSdk::reset() { sdk() = SdkState(); }

void EscrowSdk::setParams(const QJsonObject &paymentData, qint32 event, SignInfoBlock signInfo, ResultBlock result)
{
    const QString url = serviceURL(event);
    // The double replaces the alert and the empty-address check alike: it receives the callbacks
    // and must answer through them itself.
    if (const Double handler = sdk().testDouble) {
        handler(Call{paymentData, event, url, std::move(signInfo), std::move(result)});
        return;
    }

    auto *alert = new AlertController(QStringLiteral("乾多多资金托管"),
                                      QStringLiteral("即将在乾多多完成%1，是否继续？").arg(operationName(event)));
    alert->setObjectName(QStringLiteral("escrowConfirm"));
    // Both actions capture copies of the data and callbacks, so they stay valid after setParams
    // returns.
    alert->addAction(QStringLiteral("取消"), AlertController::ActionStyle::Cancel, [event, result] {
        if (result)
            result(failure(QStringLiteral("89"), QStringLiteral("用户取消")), event);
    });
    alert->addAction(QStringLiteral("确认"), AlertController::ActionStyle::Default,
                     [paymentData, event, url, signInfo, result] {
                         if (url.isEmpty()) {
                             if (result)
                                 result(failure(QStringLiteral("-1"), QStringLiteral("支付服务地址未配置")), event);
                             return;
                         }
                         submit(paymentData, event, url, signInfo, result);
                     });
    alert->present();
}

// Values are joined unescaped, unlike formEncode: {"b":"2","a":"1","SignInfo":"x"} gives
// "a=1&b=2".
QString EscrowSdk::signingText(const QVariantMap &fields)
{
    QStringList pairs;
    for (auto it = fields.begin(); it != fields.end(); ++it) { // QVariantMap iterates in key order
        if (it.key() != QLatin1String("SignInfo"))
            pairs << it.key() + QLatin1Char('=') + it.value().toString();
    }
    return pairs.join(QLatin1Char('&'));
}

bool EscrowSdk::isEncryptedField(const QString &name)
{
    return name == QLatin1String("CardNo") || name == QLatin1String("IdentificationNo");
}

// Keys are parsed anew on every call; an unreadable key is logged without its text and gives empty
// text.
QString EscrowSdk::rsaSign(const QString &text, const QString &privateKey)
{
    const Pkey key = readPrivateKey(privateKey);
    if (!key) {
        qWarning("escrow: the private key cannot be read");
        return QString();
    }
    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
    const QByteArray data = text.toUtf8();
    size_t length = 0;
    // The first EVP_DigestSign call, with no buffer, only reports the largest signature length;
    // the second writes the signature, and truncate keeps the length actually written.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1
        || EVP_DigestSign(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char *>(data.constData()),
                          size_t(data.size())) != 1)
        return QString();
    QByteArray signature(qsizetype(length), Qt::Uninitialized);
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char *>(signature.data()), &length,
                       reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size())) != 1)
        return QString();
    signature.truncate(qsizetype(length));
    return QString::fromLatin1(signature.toBase64());
}

// An unreadable key, a signature that is empty or not Base64, or a mismatch all give false.
bool EscrowSdk::rsaVerify(const QString &text, const QString &signatureBase64, const QString &publicKeyBase64)
{
    const Pkey key = readPublicKey(publicKeyBase64);
    const QByteArray signature = base64Bytes(signatureBase64);
    if (!key || signature.isEmpty())
        return false;
    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
    const QByteArray data = text.toUtf8();
    return ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1
           && EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                               size_t(signature.size()), reinterpret_cast<const unsigned char *>(data.constData()),
                               size_t(data.size()))
                  == 1;
}

// PKCS#1 v1.5 padding leaves room for the key size in bytes minus 11, e.g. 117 bytes of UTF-8 text
// for a 2048-bit key; longer text makes the second encrypt call fail.
QString EscrowSdk::rsaEncrypt(const QString &text, const QString &publicKeyBase64)
{
    const Pkey key = readPublicKey(publicKeyBase64);
    if (!key) {
        qWarning("escrow: the public key cannot be read");
        return QString();
    }
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxDeleter> ctx(EVP_PKEY_CTX_new(key.get(), nullptr));
    const QByteArray data = text.toUtf8();
    size_t length = 0;
    // As in signing, the first call with no buffer only reports the output length, and the second
    // fills the buffer.
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1
        || EVP_PKEY_encrypt(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char *>(data.constData()),
                            size_t(data.size())) != 1)
        return QString();
    QByteArray out(qsizetype(length), Qt::Uninitialized);
    if (EVP_PKEY_encrypt(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &length,
                         reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size())) != 1)
        return QString(); // longer than one block takes
    out.truncate(qsizetype(length));
    return QString::fromLatin1(out.toBase64());
}

// Any unreadable key, unreadable Base64, padding failure or wrong key gives empty text; the
// decrypted bytes are read as UTF-8.
QString EscrowSdk::rsaDecrypt(const QString &cipherBase64, const QString &privateKey)
{
    const Pkey key = readPrivateKey(privateKey);
    const QByteArray cipher = base64Bytes(cipherBase64);
    if (!key || cipher.isEmpty())
        return QString();
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxDeleter> ctx(EVP_PKEY_CTX_new(key.get(), nullptr));
    size_t length = 0;
    if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) != 1 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1
        || EVP_PKEY_decrypt(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char *>(cipher.constData()),
                            size_t(cipher.size())) != 1)
        return QString();
    QByteArray out(qsizetype(length), Qt::Uninitialized);
    if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &length,
                         reinterpret_cast<const unsigned char *>(cipher.constData()), size_t(cipher.size())) != 1)
        return QString();
    out.truncate(qsizetype(length));
    return QString::fromUtf8(out);
}
