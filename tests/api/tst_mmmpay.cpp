// The payment-channel adapter and the escrow SDK stand-in: event numbers, the
// service address, signing and encryption through the SDK's callback, result
// delivery, the RSA helpers, and one authorisation end to end against the
// sandbox's escrow service.
#include "api/P2PFundsService.h"
#include "api/pay/MMMPay.h"
#include "core/NvAppLogger.h"
#include "core/NvAppService.h"
#include "core/NvAppUserProfile.h"
#include "platform/AlertController.h"
#include "platform/EscrowSdk.h"
#include "platform/Hud.h"
#include "platform/NotificationCenter.h"
#include "platform/Window.h"
#include "support/SandboxFixture.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include "SandboxState.h"

#include <QFile>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>

namespace {

// A key pair made for the test, in the text forms the adapter accepts.
struct TestKeys {
    QString publicSpki;   // Base64 DER, SubjectPublicKeyInfo
    QString publicPkcs1;  // Base64 DER, RSAPublicKey
    QString privatePem8;  // PEM, PKCS#8
    QString privatePem1;  // PEM, PKCS#1 ("RSA PRIVATE KEY")
    QString privateDer8;  // Base64 DER, PKCS#8
    QString privateDer1;  // Base64 DER, PKCS#1
};

QByteArray drain(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray out(data, qsizetype(size));
    BIO_free(bio);
    return out;
}

TestKeys makeKeys()
{
    TestKeys k;
    EVP_PKEY *key = EVP_RSA_gen(2048);
    BIO *b = BIO_new(BIO_s_mem());
    i2d_PUBKEY_bio(b, key);
    k.publicSpki = QString::fromLatin1(drain(b).toBase64());
    unsigned char *der = nullptr;
    int len = i2d_PublicKey(key, &der);
    k.publicPkcs1 = QString::fromLatin1(QByteArray(reinterpret_cast<char *>(der), len).toBase64());
    OPENSSL_free(der);
    b = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(b, key, nullptr, nullptr, 0, nullptr, nullptr);
    k.privatePem8 = QString::fromLatin1(drain(b));
    b = BIO_new(BIO_s_mem());
    i2d_PKCS8PrivateKey_bio(b, key, nullptr, nullptr, 0, nullptr, nullptr);
    k.privateDer8 = QString::fromLatin1(drain(b).toBase64());
    der = nullptr;
    len = i2d_PrivateKey(key, &der); // the traditional (PKCS#1) form for RSA
    const QByteArray pkcs1(reinterpret_cast<char *>(der), len);
    OPENSSL_free(der);
    k.privateDer1 = QString::fromLatin1(pkcs1.toBase64());
    QString pem = QStringLiteral("-----BEGIN RSA PRIVATE KEY-----\n");
    const QString body = k.privateDer1;
    for (int i = 0; i < body.size(); i += 64)
        pem += body.mid(i, 64) + '\n';
    k.privatePem1 = pem + QStringLiteral("-----END RSA PRIVATE KEY-----\n");
    EVP_PKEY_free(key);
    return k;
}

class RecordingDelegate : public QObject, public NVPaysDelegate
{
public:
    QList<QPair<QVariantMap, qint32>> results;
    void paysResult(const QVariantMap &result, qint32 remark) override { results.append({result, remark}); }
};

} // namespace

class TestMMMPay : public QObject
{
    Q_OBJECT

    TestKeys m_keys;
    std::unique_ptr<TestAppHome> m_home;
    QList<EscrowSdk::Call> m_calls;

    QJsonObject parameters(const QJsonValue &production) const
    {
        QJsonObject extra{{"publickey", m_keys.publicSpki}, {"privatekey", m_keys.privateDer8}};
        if (!production.isUndefined())
            extra.insert("production", production);
        return QJsonObject{{"paymentData", QJsonObject{{"MoneymoremoreId", "m10086"}, {"Remark1", "A1"}}},
                           {"paymentUrl", "https://escrow.test.example/gateway"},
                           {"extraData", extra}};
    }

    void useDouble()
    {
        EscrowSdk::setTestDouble([this](const EscrowSdk::Call &call) { m_calls.append(call); });
    }

private Q_SLOTS:
    void initTestCase() { m_keys = makeKeys(); }

    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        EscrowSdk::reset();
        m_calls.clear();
        useDouble();
    }

    void cleanup()
    {
        EscrowSdk::reset();
        m_home.reset();
    }

    // --- RSA helpers ---------------------------------------------------------------------

    void signAndVerify_data()
    {
        QTest::addColumn<QString>("privateKey");
        QTest::addColumn<QString>("publicKey");
        QTest::newRow("PEM PKCS#8") << m_keys.privatePem8 << m_keys.publicSpki;
        QTest::newRow("PEM PKCS#1") << m_keys.privatePem1 << m_keys.publicSpki;
        QTest::newRow("Base64 DER PKCS#8") << m_keys.privateDer8 << m_keys.publicSpki;
        QTest::newRow("Base64 DER PKCS#1, public PKCS#1") << m_keys.privateDer1 << m_keys.publicPkcs1;
        QTest::newRow("Base64 with line breaks") << QString(m_keys.privateDer8).insert(64, "\n").insert(10, "\r\n") << m_keys.publicSpki;
    }

    void signAndVerify()
    {
        QFETCH(QString, privateKey);
        QFETCH(QString, publicKey);
        const QString text = QStringLiteral("MoneymoremoreId=m10086&Remark1=A1&金额=100.00");
        const QString signature = EscrowSdk::rsaSign(text, privateKey);
        QVERIFY(!signature.isEmpty());
        QVERIFY(EscrowSdk::rsaVerify(text, signature, publicKey));
        QVERIFY(!EscrowSdk::rsaVerify(text + "x", signature, publicKey));

        const QString cipher = EscrowSdk::rsaEncrypt(QStringLiteral("6222021234567890123"), publicKey);
        QVERIFY(!cipher.isEmpty());
        QCOMPARE(EscrowSdk::rsaDecrypt(cipher, privateKey), QStringLiteral("6222021234567890123"));
    }

    void badKeysGiveEmptyTexts()
    {
        QTest::ignoreMessage(QtWarningMsg, "escrow: the private key cannot be read");
        QVERIFY(EscrowSdk::rsaSign("text", "not a key").isEmpty());
        QTest::ignoreMessage(QtWarningMsg, "escrow: the public key cannot be read");
        QVERIFY(EscrowSdk::rsaEncrypt("text", "bm90IGEga2V5").isEmpty());
        // One PKCS#1 v1.5 block of a 2048-bit key holds at most 245 bytes.
        QVERIFY(EscrowSdk::rsaEncrypt(QString(246, 'x'), m_keys.publicSpki).isEmpty());
        QVERIFY(!EscrowSdk::rsaEncrypt(QString(245, 'x'), m_keys.publicSpki).isEmpty());
    }

    // --- The adapter --------------------------------------------------------------------

    void eachOperationHasItsEvent_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("event");
        QTest::newRow("realname") << 0 << 1;
        QTest::newRow("invest") << 1 << 2;
        QTest::newRow("recharge") << 2 << 3;
        QTest::newRow("cash") << 3 << 4;
        QTest::newRow("authorization") << 4 << 5;
        QTest::newRow("addBank") << 5 << 6;
    }

    void eachOperationHasItsEvent()
    {
        QFETCH(int, operation);
        QFETCH(int, event);
        auto pay = std::make_shared<MMMPay>();
        NVPaysProtocol &channel = *pay;
        const QJsonObject params = parameters(0);
        switch (operation) {
        case 0: channel.realnameWithViewController(nullptr, params); break;
        case 1: channel.investWithViewController(nullptr, params); break;
        case 2: channel.rechargeWithViewController(nullptr, params); break;
        case 3: channel.cashWithViewController(nullptr, params); break;
        case 4: channel.authorizationWithViewController(nullptr, params); break;
        case 5: channel.addBankWithViewController(nullptr, params); break;
        }
        QCOMPARE(m_calls.size(), 1);
        QCOMPARE(m_calls[0].event, event);
        QCOMPARE(m_calls[0].paymentData, params.value("paymentData").toObject());
    }

    void serviceAddress_data()
    {
        QTest::addColumn<QJsonValue>("production");
        QTest::addColumn<bool>("pointedAtPaymentUrl");
        QTest::newRow("1") << QJsonValue(1) << false;
        QTest::newRow("\"1\"") << QJsonValue("1") << false;
        QTest::newRow("2") << QJsonValue(2) << false;
        QTest::newRow("0") << QJsonValue(0) << true;
        QTest::newRow("\"0\"") << QJsonValue("0") << true;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << true;
        QTest::newRow("not a number") << QJsonValue("yes") << true;
    }

    void serviceAddress()
    {
        QFETCH(QJsonValue, production);
        QFETCH(bool, pointedAtPaymentUrl);
        auto pay = std::make_shared<MMMPay>();
        pay->authorizationWithViewController(nullptr, parameters(production));
        QCOMPARE(m_calls.size(), 1);
        QCOMPARE(m_calls[0].serviceUrl == QLatin1String("https://escrow.test.example/gateway"), pointedAtPaymentUrl);
        QCOMPARE(m_calls[0].serviceUrl == EscrowSdk::productionURL(), !pointedAtPaymentUrl);
    }

    // The card and ID numbers travel to "paymentUrl": an address that is not
    // https leaves the event without one (the SDK then fails it) rather than
    // sending them in clear text or to the production address unasked.
    void paymentUrlMustBeHttps_data()
    {
        QTest::addColumn<QJsonValue>("paymentUrl");
        QTest::addColumn<QString>("serviceUrl");
        QTest::newRow("https") << QJsonValue("https://escrow.test.example/gateway") << "https://escrow.test.example/gateway";
        QTest::newRow("https with query") << QJsonValue("https://escrow.test.example/g?a=1") << "https://escrow.test.example/g?a=1";
        QTest::newRow("http") << QJsonValue("http://escrow.test.example/gateway") << "";
        QTest::newRow("user info") << QJsonValue("https://x@escrow.test.example/") << "";
        QTest::newRow("no host") << QJsonValue("https:///gateway") << "";
        QTest::newRow("relative") << QJsonValue("/gateway") << "";
        QTest::newRow("other scheme") << QJsonValue("javascript:alert(1)") << "";
        QTest::newRow("spaces") << QJsonValue(" https://escrow.test.example/") << "";
        QTest::newRow("empty") << QJsonValue("") << "";
        QTest::newRow("number") << QJsonValue(7) << "";
    }

    void paymentUrlMustBeHttps()
    {
        QFETCH(QJsonValue, paymentUrl);
        QFETCH(QString, serviceUrl);
        QJsonObject params = parameters(0);
        params.insert("paymentUrl", paymentUrl);
        auto pay = std::make_shared<MMMPay>();
        pay->rechargeWithViewController(nullptr, params);
        QCOMPARE(m_calls.size(), 1);
        QCOMPARE(m_calls[0].serviceUrl, serviceUrl);
    }

    void signingCallbackSignsOrEncrypts()
    {
        auto pay = std::make_shared<MMMPay>();
        pay->authorizationWithViewController(nullptr, parameters(0));
        QCOMPARE(m_calls.size(), 1);
        const QString text = QStringLiteral("MoneymoremoreId=m10086&Remark1=A1");
        QVERIFY(EscrowSdk::rsaVerify(text, m_calls[0].signInfo(text, true), m_keys.publicSpki));
        const QString cipher = m_calls[0].signInfo(QStringLiteral("110101199003074514"), false);
        QCOMPARE(EscrowSdk::rsaDecrypt(cipher, m_keys.privatePem8), QStringLiteral("110101199003074514"));
    }

    // The service's success code, as a number or as text; anything else failed.
    void successCode_data()
    {
        QTest::addColumn<QVariantMap>("result");
        QTest::addColumn<bool>("succeeded");
        QTest::newRow("88 as text") << QVariantMap{{"ResultCode", "88"}} << true;
        QTest::newRow("88 as a number") << QVariantMap{{"ResultCode", 88}} << true;
        QTest::newRow("89, cancelled") << QVariantMap{{"ResultCode", "89"}} << false;
        QTest::newRow("-1, no exchange") << QVariantMap{{"ResultCode", "-1"}, {"Message", "网络错误"}} << false;
        QTest::newRow("no code") << QVariantMap{{"Message", "88"}} << false;
    }
    void successCode()
    {
        QFETCH(QVariantMap, result);
        QTEST(NVPays::succeeded(result), "succeeded");
    }

    void resultsReachTheDelegateUnchanged_data()
    {
        QTest::addColumn<QVariantMap>("result");
        QTest::addColumn<int>("event");
        QTest::newRow("authorised") << QVariantMap{{"ResultCode", "88"}, {"Message", "授权成功"}} << 5;
        QTest::newRow("refused") << QVariantMap{{"ResultCode", 90}, {"Message", "签名验证失败"}} << 5;
        QTest::newRow("recharge failed") << QVariantMap{{"ResultCode", "16"}, {"Message", "余额不足"}} << 3;
    }

    void resultsReachTheDelegateUnchanged()
    {
        QFETCH(QVariantMap, result);
        QFETCH(int, event);
        RecordingDelegate screen;
        {
            // The screen keeps no reference: the SDK's callbacks hold the adapter.
            auto pay = std::make_shared<MMMPay>();
            pay->setIsTestService(true);
            pay->setDelegate(&screen);
            pay->viewController(nullptr, parameters(0), event);
        }
        QCOMPARE(m_calls.size(), 1);
        m_calls[0].result(result, event);
        QCOMPARE(screen.results.size(), 1);
        QCOMPARE(screen.results[0].first, result);
        QCOMPARE(screen.results[0].second, event);
        QVERIFY(Hud::history().isEmpty());
    }

    void resultWithoutDelegateIsDropped()
    {
        auto pay = std::make_shared<MMMPay>();
        pay->authorizationWithViewController(nullptr, parameters(0));
        QTest::ignoreMessage(QtWarningMsg, "\n Warning:NVPaysDelegate 未实现");
        m_calls[0].result({{"ResultCode", "88"}}, 5);
    }

    void resultForAClosedScreenIsDropped()
    {
        auto *screen = new RecordingDelegate;
        auto pay = std::make_shared<MMMPay>();
        pay->setDelegate(screen);
        pay->authorizationWithViewController(nullptr, parameters(0));
        delete screen;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("已释放"));
        m_calls[0].result({{"ResultCode", "88"}}, 5);
    }

    // --- End to end: the sandbox's authorisation and escrow service ----------------------

    void authorisationAgainstTheSandbox_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("forgeKey");
        QTest::addColumn<QString>("resultCode");
        QTest::addColumn<bool>("authorised");
        QTest::newRow("confirmed") << "确认" << false << "88" << true;
        QTest::newRow("cancelled") << "取消" << false << "89" << false;
        QTest::newRow("signed with another key") << "确认" << true << "90" << false;
    }

    void authorisationAgainstTheSandbox()
    {
        QFETCH(QString, button);
        QFETCH(bool, forgeKey);
        QFETCH(QString, resultCode);
        QFETCH(bool, authorised);

        SandboxFixture sandbox;
        QVERIFY(sandbox.isRunning());
        EscrowSdk::setTestDouble({});
        NvAppLogger::resetSharedInstance();
        NvAppUserProfile::resetSharedInstance();
        Hud::reset();
        auto &service = NvAppService::sharedInstance();
        service.resetForTests();
        service.configureFromSettings();
        SandboxState &state = sandbox.server().state();
        const SandboxTokens tokens = state.issueTokens(state.demoUserId);
        NvAppUserProfile::sharedInstance().setOauthToken(tokens.oauthToken);
        NvAppUserProfile::sharedInstance().setUserId(tokens.userId);

        // The screens' contract: ask the server, then hand its payload to the channel.
        std::optional<QJsonObject> payload;
        int answers = 0;
        P2PFundsService::payAuthorizationWith("1,2,3", "true", [&](const std::optional<QJsonObject> &data, const NvAppError &e) {
            ++answers;
            if (e.isSuccess())
                payload = data;
        });
        QTRY_COMPARE_WITH_TIMEOUT(answers, 1, 10000);
        QVERIFY(payload);
        QJsonObject parameter = *payload;
        if (forgeKey) {
            QJsonObject extra = parameter.value("extraData").toObject();
            extra.insert("privatekey", m_keys.privateDer8);
            parameter.insert("extraData", extra);
        }

        RecordingDelegate screen;
        {
            auto pay = std::make_shared<MMMPay>();
            pay->setIsTestService(true);
            pay->setDelegate(&screen);
            pay->authorizationWithViewController(nullptr, parameter);
        }
        AlertController *confirm = AlertController::topAlert();
        QVERIFY(confirm);
        QCOMPARE(confirm->objectName(), QStringLiteral("escrowConfirm"));
        QVERIFY(confirm->triggerAction(button));
        QTRY_COMPARE_WITH_TIMEOUT(screen.results.size(), 1, 10000);
        QCOMPARE(screen.results[0].second, 5);
        QCOMPARE(screen.results[0].first.value("ResultCode").toString(), resultCode);
        {
            auto guard = state.lock();
            QCOMPARE(state.account(state.demoUserId).authorized, authorised);
        }
        if (button == QStringLiteral("确认")) {
            const QList<SandboxRequest> posts = sandbox.server().requestsTo("/escrow/gateway.html");
            QCOMPARE(posts.size(), 1);
            QCOMPARE(posts[0].params.value("MoneymoremoreId"), "m" + state.demoUserId);
        }

        // The private key of the answer never reaches the log.
        QFile log(NvAppLogger::logFilePathName());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString privateKey = payload->value("extraData").toObject().value("privatekey").toString();
        QVERIFY(!log.readAll().contains(privateKey.left(40).toLatin1()));

        NvAppLogger::resetSharedInstance();
        NvAppUserProfile::resetSharedInstance();
        Window::reset();
    }
};

QUORVEL_TEST_MAIN(TestMMMPay)
#include "tst_mmmpay.moc"
