#pragma once

// Our stand-in for the MoneyMoreMore (乾多多) escrow client SDK and the RSA
// helpers of its framework.
//
// The SDK is started with an event number, the server's payment parameters
// (an object of text fields), a signing callback and a result callback. It
// shows its own confirm screen; on "确认" it encrypts the fields that carry
// card or ID numbers and signs the rest through the signing callback, POSTs the
// fields with "SignInfo" (form-encoded, through the app's HTTP client) to the service
// address for the event, and hands the service's JSON answer ("ResultCode",
// "Message", ...) to the result callback on the main thread. "取消" answers
// ResultCode "89"; a failed exchange answers ResultCode "-1" with a message.
//
// Signing rule shared with the service: the text signed is every field except
// "SignInfo", sorted by name, as "name=value" joined by "&".
//
// Tests install a double that receives the call instead and answers directly.

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <functional>

class EscrowSdk
{
public:
    // (text, flag): YES asks for the signature of the text, NO for the text
    // encrypted with the service's public key.
    using SignInfoBlock = std::function<QString(const QString &text, bool sign)>;
    using ResultBlock = std::function<void(const QVariantMap &result, qint32 event)>;

    // Points one event at a service address (test services); the SDK keeps it.
    static void setServiceURL(const QString &url, qint32 event);
    // The address the SDK talks to for the event: the one set for it, else its
    // production address (setting QUORVEL_ESCROW_SERVER).
    static QString serviceURL(qint32 event);
    static QString productionURL();

    static void setParams(const QJsonObject &paymentData, qint32 event, SignInfoBlock signInfo, ResultBlock result);

    // --- Test double -------------------------------------------------------------
    struct Call {
        QJsonObject paymentData;
        qint32 event = 0;
        QString serviceUrl;
        SignInfoBlock signInfo;
        ResultBlock result;
    };
    using Double = std::function<void(const Call &call)>;
    static void setTestDouble(Double handler); // empty: the real screen and service
    static void reset();                       // forgets the double and the addresses

    // --- The framework's RSA helpers (OpenSSL) -----------------------------------
    // The signature of the text's UTF-8 bytes, SHA-256 with RSA (PKCS#1 v1.5),
    // as Base64. The private key is an RSA key in PKCS#8 or PKCS#1 form, either
    // as PEM text or as the Base64 of its DER bytes (white space ignored). The
    // empty text when the key cannot be read. Keys are never logged.
    static QString rsaSign(const QString &text, const QString &privateKey);
    static bool rsaVerify(const QString &text, const QString &signatureBase64, const QString &publicKeyBase64);
    // The text's UTF-8 bytes encrypted with the public key (the Base64 of its
    // DER bytes, X.509 SubjectPublicKeyInfo or PKCS#1), PKCS#1 v1.5 padding, as
    // Base64. The empty text when the key cannot be read or the text is too
    // long for one block.
    static QString rsaEncrypt(const QString &text, const QString &publicKeyBase64);
    static QString rsaDecrypt(const QString &cipherBase64, const QString &privateKey);

    // The text the SDK signs for these fields (see above).
    static QString signingText(const QVariantMap &fields);
    // The fields the SDK encrypts before signing.
    static bool isEncryptedField(const QString &name);
};
