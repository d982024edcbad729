/*
 * Runs NvAppService against a local sandbox server. The areas covered are URL joining, the request
 * signature, the common parameters added to each request, form and Base64 encoding, and masking of
 * secrets in the log. End-to-end tests cover POST, GET, multipart upload, the blocking JSON POST,
 * the probe GET and mock answers. initTestCase starts one SandboxFixture for the whole run and
 * adds an echo route and an upload route. init gives each test a fresh TestAppHome and resets the
 * singletons, the service settings and the server's request record and overrides. Asynchronous
 * results land in a Captured filled by the callback and are awaited with QTRY. Log checks read the
 * logger's file.
 */
#include "core/NvAppError.h"
#include "core/NvAppLogger.h"
#include "core/NvAppService.h"
#include "core/NvAppUserProfile.h"
#include "core/NvLogMask.h"
#include "platform/Bundle.h"
#include "platform/Hud.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "support/SandboxFixture.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include "SandboxState.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <memory>

namespace {

// Holds the latest callback arguments. calls counts invocations, so a wait can require the
// callback to have run exactly once.
struct Captured {
    int calls = 0;
    std::optional<NvServiceError> error;
    std::optional<NvAppServiceResult> result;
};

NvAppService::Result capture(Captured &c)
{
    // The lambda holds c by reference, so c must outlive the request. post and the tests keep it
    // on their stack until the wait for the call has returned.
    return [&c](const std::optional<NvServiceError> &e, const std::optional<NvAppServiceResult> &r) {
        ++c.calls;
        c.error = e;
        c.result = r;
    };
}

QString readLog()
{
    // The path is asked of the logger on each call. If the file cannot be opened, readAll returns
    // nothing, so a missing log reads as an empty string.
    QFile f(NvAppLogger::logFilePathName());
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// The log's entries (header excluded), each with its "\r\n".
QStringList logEntries()
{
    QStringList out;
    const QString log = readLog();
    // The log is split on CRLF. Only lines starting with '<' are kept, which is the level tag in
    // the <Trace> and <Error> forms matched below.
    for (const QString &line : log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('<')))
            out << line;
    }
    return out;
}

// A fixed key and secret make the expected signatures in signatureVector and commonParameters
// reproducible.
const QString kKey = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
const QString kSecret = QStringLiteral("FEDCBA9876543210FEDCBA9876543210");

} // namespace

class TestAppService : public QObject
{
    Q_OBJECT

    std::unique_ptr<SandboxFixture> m_sandbox;
    std::unique_ptr<TestAppHome> m_home;

    NvAppService &service() { return NvAppService::sharedInstance(); }
    SandboxServer &server() { return m_sandbox->server(); }

    // The tokens come from the sandbox itself for its demo user, so the sandbox accepts the token
    // and resolves the requests to demoUserId.
    void logOn()
    {
        const SandboxTokens tokens = server().state().issueTokens(server().state().demoUserId);
        auto &profile = NvAppUserProfile::sharedInstance();
        profile.setOauthToken(tokens.oauthToken);
        profile.setUserId(tokens.userId);
        profile.setRefresh_token(tokens.refreshToken);
    }

    // Polls the event loop for up to 10 s until the callback has run exactly once. Meanwhile the
    // network replies are delivered.
    static void waitFor(const Captured &c) { QTRY_COMPARE_WITH_TIMEOUT(c.calls, 1, 10000); }

    Captured post(const QString &path, const QVariantMap &params = {})
    {
        Captured c;
        service().sendPostRequestToURL(path, params, capture(c));
        waitFor(c);
        return c;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Created once for the whole run. cleanupTestCase destroys it after the last test.
        m_sandbox = std::make_unique<SandboxFixture>();
        QVERIFY(m_sandbox->isRunning());
        // Echoes the received parameters back. It also adds a login object with a token and a
        // nested pwd, so the logging test can check that secrets inside the answer are masked too.
        server().addRoute(QStringLiteral("/app/test/echo.html"), [](const SandboxRequest &request, SandboxState &) {
            QJsonObject params;
            for (auto it = request.params.begin(); it != request.params.end(); ++it)
                params.insert(it.key(), it.value());
            return SandboxServer::ok(QJsonObject{
                {QStringLiteral("params"), params},
                {QStringLiteral("login"), QJsonObject{{QStringLiteral("oauthToken"), QStringLiteral("tok-in-answer")},
                                                      {QStringLiteral("list"), QJsonArray{QJsonObject{{QStringLiteral("pwd"), QStringLiteral("pw-in-answer")}}}}}},
            });
        });
        // Answers with snake_case keys and a string code rather than the resCode envelope. The
        // upload callback receives the raw JSON value, so it can still be checked.
        server().addRoute(QStringLiteral("/upload/test.html"), [](const SandboxRequest &, SandboxState &) {
            return SandboxReply{200, "{\"res_code\":\"9999\",\"res_data\":{\"imgUrl\":\"https://img.example/a.jpg\"}}"};
        });
    }

    void cleanupTestCase() { m_sandbox.reset(); }

    void init()
    {
        // Each test gets its own TestAppHome. It is created before the singletons are reset, and
        // cleanup resets them again before destroying it.
        m_home = std::make_unique<TestAppHome>();
        NvAppLogger::resetSharedInstance();
        NvAppUserProfile::resetSharedInstance();
        Bundle::resetForTests();
        Hud::reset();
        NotificationCenter::defaultCenter().reset();
        // resetForTests clears the service's state first, so configureFromSettings starts from
        // defaults and this test's settings rather than those left by an earlier test.
        service().resetForTests();
        service().configureFromSettings();
        server().clearRequests();
        server().clearOverrides();
    }

    void cleanup()
    {
        // commonParameters switches the clock to manual. This puts it back so later tests see real
        // time.
        Clock::setManual(false);
        NvAppLogger::resetSharedInstance();
        NvAppUserProfile::resetSharedInstance();
        m_home.reset();
    }

    // --- URLs, parameters, signature ------------------------------------

    void urlJoining_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("url");
        // Exactly one slash joins server and path when only one side has it or neither does. In
        // the double-slash row the result still has two slashes, which shows that only the server
        // side's slash is ever added.
        QTest::newRow("slash added") << "https://api.example.com" << "/app/index/banner.html"
                                     << "https://api.example.com/app/index/banner.html";
        QTest::newRow("slash kept") << "https://api.example.com/" << "/app/index/banner.html"
                                    << "https://api.example.com/app/index/banner.html";
        QTest::newRow("path without slash") << "https://api.example.com/" << "app/user/doLogin.html"
                                            << "https://api.example.com/app/user/doLogin.html";
        QTest::newRow("double slash keeps one") << "https://api.example.com/" << "//x.html"
                                                << "https://api.example.com//x.html";
        QTest::newRow("base with path") << "https://h.example/api" << "/app/x.html" << "https://h.example/api/app/x.html";
    }

    void urlJoining()
    {
        QFETCH(QString, server);
        QFETCH(QString, path);
        QFETCH(QString, url);
        service().setProductionServer(server);
        QCOMPARE(service().urlStringWithAPI(path), url);
        // The setter stores the server with a trailing slash, as the second row's result shows
        // with both inputs.
        QVERIFY(service().productionServer().endsWith(QLatin1Char('/')));
        // The test server is never selected.
        service().setUseProductionServer(false);
        service().setDevelopmentServer(QStringLiteral("https://test.example"));
        QCOMPARE(service().developmentServer(), QStringLiteral("https://test.example/"));
        // With production switched off, the URL is still built from the production server, as the
        // comment above says.
        QCOMPARE(service().urlStringWithAPI(path), url);
    }

    void signatureVector()
    {
        service().setAppKey(kKey);
        service().setAppSecret(kSecret);
        // The expected values pin the signature to the timestamp, key and secret. The signature
        // comes out as uppercase hex, while md5WithString below gives lowercase.
        QCOMPARE(service().sginaWithTimeStamp(QStringLiteral("1462066205")), QStringLiteral("9FD7E88C3585D92BC3EACDF2B0BE24EB"));
        // Empty key and secret (the values at creation) still sign.
        service().setAppKey(QString());
        service().setAppSecret(QString());
        QCOMPARE(service().sginaWithTimeStamp(QStringLiteral("1462066205")), QStringLiteral("8EBF0FA287DDF53CC276D9C68A6116EA"));
        QCOMPARE(NvAppService::md5WithString(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
        // Digested up to an embedded U+0000.
        QCOMPARE(NvAppService::md5WithString(QStringLiteral("ab") + QChar(0) + QStringLiteral("c")),
                 QStringLiteral("187ef4436122d1cc2f40dc2b92f0eba0"));
    }

    void commonParameters_data()
    {
        QTest::addColumn<bool>("loggedOn");
        QTest::addColumn<QVariantMap>("given");
        QTest::addColumn<QVariantMap>("expected"); // an invalid value: key must be absent
        const QVariant absent;
        // The manual clock is set to 1462066205000 ms, so ts is 1462066205 seconds. That is the
        // timestamp of signatureVector, hence the same signa.
        QTest::newRow("logged off") << false << QVariantMap{}
                                    << QVariantMap{{"appkey", kKey}, {"ts", "1462066205"}, {"versionNumber", "2.3.1"},
                                                   {"mobileType", "1"}, {"signa", "9FD7E88C3585D92BC3EACDF2B0BE24EB"},
                                                   {"oauthToken", absent}, {"userId", absent}};
        // When logged on, the profile's userId and oauthToken replace whatever the caller passed.
        QTest::newRow("logged on") << true << QVariantMap{{"userId", "999"}, {"oauthToken", "caller"}}
                                   << QVariantMap{{"userId", "10086"}, {"oauthToken", "tok-1"}, {"mobileType", "1"}};
        // When logged off, the caller's userId is kept and no oauthToken is added.
        QTest::newRow("logged off keeps caller's user") << false << QVariantMap{{"userId", "999"}}
                                                        << QVariantMap{{"userId", "999"}, {"oauthToken", absent}};
        // A given ts is sent as is, but signa is still computed from the clock's 1462066205, not
        // from 100.
        QTest::newRow("caller's ts, signature from now")
            << false << QVariantMap{{"ts", "100"}}
            << QVariantMap{{"ts", "100"}, {"signa", "9FD7E88C3585D92BC3EACDF2B0BE24EB"}};
        // Given values for the added keys are kept, including a caller-supplied signa.
        QTest::newRow("caller's values win")
            << false << QVariantMap{{"appkey", "K"}, {"mobileType", "2"}, {"versionNumber", "0.1"}, {"signa", "S"}}
            << QVariantMap{{"appkey", "K"}, {"mobileType", "2"}, {"versionNumber", "0.1"}, {"signa", "S"}};
    }

    void commonParameters()
    {
        QFETCH(bool, loggedOn);
        QFETCH(QVariantMap, given);
        QFETCH(QVariantMap, expected);
        Clock::setManual(true);
        Clock::setCurrentMSecsSinceEpoch(1462066205000);
        Bundle::setVersionForTests(QStringLiteral("2.3.1"));
        service().setAppKey(kKey);
        service().setAppSecret(kSecret);
        if (loggedOn) {
            NvAppUserProfile::sharedInstance().setOauthToken(QStringLiteral("tok-1"));
            NvAppUserProfile::sharedInstance().setUserId(QStringLiteral("10086"));
        }
        const QVariantMap before = given;
        const QVariantMap all = service().dictionaryByAddingCommonParameters(given);
        QCOMPARE(given, before); // the caller's dictionary is not changed
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            // An invalid expected value means the key must be absent. Otherwise only the string
            // forms are compared, so 1 and "1" match.
            if (!it.value().isValid())
                QVERIFY2(!all.contains(it.key()), qPrintable(it.key()));
            else
                QCOMPARE(all.value(it.key()).toString(), it.value().toString());
        }
    }

    void requestKindsAndFormEncoding()
    {
        const QUrl url(QStringLiteral("https://api.example.com/x"));
        // Post and JsonPost get 15 s, and Get and Upload get 10 s.
        QCOMPARE(service().deadlineMs(NvAppService::Kind::Post), 15000);
        QCOMPARE(service().deadlineMs(NvAppService::Kind::JsonPost), 15000);
        QCOMPARE(service().deadlineMs(NvAppService::Kind::Get), 10000);
        QCOMPARE(service().deadlineMs(NvAppService::Kind::Upload), 10000);
        QCOMPARE(NvAppService::makeRequest(url, NvAppService::Kind::Post).header(QNetworkRequest::ContentTypeHeader).toString(),
                 QStringLiteral("application/x-www-form-urlencoded"));
        const QVariantMap params{{"a", "x&y=z+1 2"}, {"b", 5}, {"c", true}, {"d", 0.5}, {QStringLiteral("中"), QStringLiteral("文")}};
        // Each key and each value is percent-encoded from UTF-8, so a space becomes %20 and +
        // becomes %2B. true becomes 1. Pairs follow QVariantMap's key order, which puts the
        // non-ASCII key last.
        QCOMPARE(NvAppService::formEncode(params), QByteArray("a=x%26y%3Dz%2B1%202&b=5&c=1&d=0.5&%E4%B8%AD=%E6%96%87"));
    }

    void base64_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        // Encodes the text's UTF-8 bytes with '=' padding. One leftover byte gives two fills, two
        // leftover bytes give one, and an empty text gives an empty string.
        QTest::newRow("abc") << "abc" << "YWJj";
        QTest::newRow("one fill") << "ab" << "YWI=";
        QTest::newRow("two fills") << "a" << "YQ==";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("chinese") << QStringLiteral("中文") << "5Lit5paH";
    }

    void base64()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(NvAppService::base64StringFromText(text), encoded);
    }

    void secretsAreMasked_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        // describe lists keys in map order as "key = value;" inside braces. Uppercase sorts before
        // lowercase, so payPwd comes before paypwd. Masked values become ****** and phone is left
        // as is.
        QTest::newRow("passwords and codes")
            << QVariant(QVariantMap{{"pwd", "p1"}, {"paypwd", "p2"}, {"new_paypwd", "p3"}, {"payPwd", "p4"}, {"code", "123456"}, {"phone", "138"}})
            << "{code = ******; new_paypwd = ******; payPwd = ******; paypwd = ******; phone = 138; pwd = ******;}";
        QTest::newRow("cards and ids") << QVariant(QVariantMap{{"id_card", "1101"}, {"card_id", "1102"}, {"bank_no", "6222"}, {"bankNo", "6223"}})
                                       << "{bankNo = ******; bank_no = ******; card_id = ******; id_card = ******;}";
        // Masking reaches any depth. A list is written in parentheses, and keys are masked inside
        // it and inside nested maps, while bankName is kept.
        QTest::newRow("nested") << QVariant(QVariantMap{{"resData", QVariantMap{{"list", QVariantList{QVariantMap{{"cardNumber", "6222"}, {"bankName", "ICBC"}}}},
                                                                               {"sessionId", "s"}, {"refreshToken", "r"}}}})
                                << "{resData = {list = ({bankName = ICBC; cardNumber = ******;}); refreshToken = ******; sessionId = ******;};}";
    }

    void secretsAreMasked()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(NvLogMask::describe(NvLogMask::masked(value)), text);
        // The same input given as a QJsonValue must produce the same text.
        QCOMPARE(NvLogMask::describe(NvLogMask::masked(QJsonValue::fromVariant(value))), text);
    }

    void signedUrlIsMaskedForTheLog()
    {
        logOn();
        // Logged on, the URL carries the oauthToken, the given session_id and the signa. All of
        // them must be hidden, while money stays readable.
        const QString url = service().urlForWebView(QStringLiteral("/app/account/doCash.html"), {{"money", "100"}, {"session_id", "s-9"}});
        const QString masked = NvLogMask::maskedUrl(url);
        QVERIFY(!masked.contains(NvAppUserProfile::sharedInstance().oauthToken()));
        QVERIFY(!masked.contains(QStringLiteral("s-9")));
        QVERIFY(masked.contains(QStringLiteral("money=100&")));
        QVERIFY(masked.contains(QStringLiteral("signa=******&")));
    }

    // --- Signed page URLs --------------------------------------------------

    void signedUrlWithoutParameters()
    {
        // Logged off with no parameters, the query has exactly five key=value& pairs: appkey, ts,
        // versionNumber, mobileType and signa. Each pair ends in '&'.
        service().setProductionServer(QStringLiteral("https://api.example.com"));
        const QString url = service().urlForWebView(QStringLiteral("/app/account/doRecharge.html"), {});
        const QRegularExpression form(QStringLiteral("^https://api\\.example\\.com/app/account/doRecharge\\.html\\?"
                                                     "([A-Za-z]+=[^&=]*&){5}$"));
        QVERIFY2(form.match(url).hasMatch(), qPrintable(url));
        QVERIFY(!url.contains(QStringLiteral("oauthToken")));
    }

    void signedUrlEncodesEachValue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("ampersand and equals") << "a&money=1";
        QTest::newRow("plus and space") << "1+1 2";
        QTest::newRow("percent and hash") << "100%#x";
        QTest::newRow("chinese") << QStringLiteral("张三");
    }

    void signedUrlEncodesEachValue()
    {
        QFETCH(QString, value);
        logOn();
        const QString url = service().urlForWebView(QStringLiteral("app/invest/autoStatus.html"), {{"realname", value}, {"ifweb", "1"}});
        QVERIFY(url.endsWith(QLatin1Char('&')));
        QVERIFY(!url.contains(QLatin1Char(' ')));
        // Strict parsing plus decoding realname back to the given value shows that each value is
        // percent-encoded on its own. So &, =, +, % and # inside it neither split nor end the
        // query.
        const QUrlQuery query(QUrl(url, QUrl::StrictMode).query(QUrl::FullyEncoded));
        QCOMPARE(query.queryItemValue(QStringLiteral("realname"), QUrl::FullyDecoded), value);
        QCOMPARE(query.queryItems().size(), 9); // the two given, appkey, ts, oauthToken, userId, versionNumber, mobileType, signa
        // The page answers the query as the server parses it.
        QVERIFY(!url.contains(QStringLiteral("&money=")));
    }

    // --- Sending, end to end --------------------------------------------------

    void postIsSignedTokenCheckedAndTraced()
    {
        logOn();
        // Only the pwd value as given is checked later; the test never reads its content.
        const Captured c = post(QStringLiteral("/app/test/echo.html"),
                                {{"pwd", "cGFzc3dvcmQ="}, {"name", QStringLiteral("张三 & co")}, {"n", 7}});
        QVERIFY(!c.error);
        QVERIFY(c.result);
        QCOMPARE(c.result->resCode, 1);
        const auto seen = server().requestsTo(QStringLiteral("/app/test/echo.html"));
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].method, QStringLiteral("POST"));
        QVERIFY(seen[0].contentType.startsWith(QStringLiteral("application/x-www-form-urlencoded")));
        // The sandbox recomputes the signature from the received parameters and resolves the user
        // from the token. The checks below read its verdict.
        QVERIFY(seen[0].signatureValid);
        QCOMPARE(seen[0].userId, server().state().demoUserId);
        QCOMPARE(seen[0].params.value("name"), QStringLiteral("张三 & co"));
        QCOMPARE(seen[0].params.value("n"), QStringLiteral("7"));
        QCOMPARE(seen[0].params.value("mobileType"), QStringLiteral("1"));

        // Two entries, one identity, the line form kept, no secret in the clear.
        const QStringList entries = logEntries();
        QCOMPARE(entries.size(), 2);
        const QRegularExpression request(QStringLiteral(
            "^<Trace>\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\] NvAppService\\[(0x[0-9a-f]{1,8})\\]: sendPostRequestToURL, "
            "apiName = /app/test/echo.html , params = \\{.*\\}$"));
        const QRegularExpression answer(QStringLiteral(
            "^<Trace>\\[[^]]+\\] NvAppService\\[(0x[0-9a-f]{1,8})\\]: responsed object = \\{.*\\}$"));
        const auto m1 = request.match(entries[0]);
        const auto m2 = answer.match(entries[1]);
        QVERIFY2(m1.hasMatch(), qPrintable(entries[0]));
        QVERIFY2(m2.hasMatch(), qPrintable(entries[1]));
        // Both entries carry the same hexadecimal instance tag, which ties the answer line to its
        // request line.
        QCOMPARE(m1.captured(1), m2.captured(1));
        const QString log = readLog();
        QVERIFY(log.contains(QStringLiteral("\r\n")));
        // Covers secrets that were sent (pwd, the token, signa) and secrets that came back in the
        // answer. None may appear anywhere in the file.
        for (const QString &secret : {QStringLiteral("cGFzc3dvcmQ="), NvAppUserProfile::sharedInstance().oauthToken(),
                                      seen[0].params.value("signa"), QStringLiteral("tok-in-answer"), QStringLiteral("pw-in-answer")})
            QVERIFY2(!log.contains(secret), qPrintable(secret));
        QVERIFY(log.contains(QStringLiteral("pwd = ******")));
        // A name is personal data: masked like a password.
        QVERIFY(log.contains(QStringLiteral("name = ******")));
        QVERIFY(!log.contains(QStringLiteral("张三")));
    }

    void missingTokenIsRefusedBySandbox()
    {
        // Logged off: the invitation needs a login and the sandbox says so.
        const Captured c = post(QStringLiteral("/app/extra/userInvite.html"));
        QVERIFY(c.result);
        // The sandbox's refusal arrives as a decoded answer with resCode 259, not as a service
        // error.
        QCOMPARE(c.result->resCode, 259);
        QVERIFY(server().requestsTo(QStringLiteral("/app/extra/userInvite.html")).value(0).userId.isEmpty());
    }

    void wrongSignatureIsRefusedBySandbox()
    {
        // A different secret makes the signature wrong. The sandbox answers with resCode 401 in a
        // normal envelope.
        service().setAppSecret(QStringLiteral("00000000000000000000000000000000"));
        const Captured c = post(QStringLiteral("/app/extra/servers.html"));
        QVERIFY(c.result);
        QCOMPARE(c.result->resCode, 401);
        QVERIFY(!server().requestsTo(QStringLiteral("/app/extra/servers.html")).value(0).signatureValid);
    }

    void getCarriesParametersInQuery()
    {
        Captured c;
        service().sendGetRequestToURL(QStringLiteral("/app/test/echo.html"), {{"q", "a+b&c=d"}}, capture(c));
        QTRY_COMPARE_WITH_TIMEOUT(c.calls, 1, 10000);
        QVERIFY(c.result);
        const auto seen = server().requestsTo(QStringLiteral("/app/test/echo.html"));
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].method, QStringLiteral("GET"));
        // The query value comes back intact, so + and & inside it were encoded.
        QCOMPARE(seen[0].params.value("q"), QStringLiteral("a+b&c=d"));
        QVERIFY(seen[0].signatureValid);
        QVERIFY(logEntries().value(0).contains(QStringLiteral("] vAppService[0x")));
    }

    void answersThatFail_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<bool>("transport");  // false: a mapping error
        QTest::addColumn<qint64>("errorCode");
        QTest::addColumn<qint64>("appErrorCode");
        const QString json = QStringLiteral("application/json");
        // A non-2xx status is a transport error even with a valid envelope. An empty or blank body
        // is mapping error 5. A JSON body whose envelope fields are missing or mistyped is mapping
        // error 1. A body that is not JSON and a refused content type are transport errors.
        // NvAppError turns transport errors into -2 and mapping errors into -1.
        QTest::newRow("status 500 with an envelope") << 500 << QByteArray("{\"resCode\":1,\"resMsg\":\"ok\"}") << json << true
                                                     << qint64(NvServiceError::BadServerResponse) << qint64(-2);
        QTest::newRow("status 404") << 404 << QByteArray("{}") << json << true << qint64(NvServiceError::BadServerResponse) << qint64(-2);
        QTest::newRow("empty body") << 200 << QByteArray() << json << false << qint64(5) << qint64(-1);
        QTest::newRow("single space") << 200 << QByteArray(" ") << json << false << qint64(5) << qint64(-1);
        QTest::newRow("missing resMsg") << 200 << QByteArray("{\"resCode\":1}") << json << false << qint64(1) << qint64(-1);
        QTest::newRow("null resCode") << 200 << QByteArray("{\"resCode\":null,\"resMsg\":\"x\"}") << json << false << qint64(1) << qint64(-1);
        QTest::newRow("resData not an object") << 200 << QByteArray("{\"resCode\":1,\"resMsg\":\"x\",\"resData\":[1]}") << json
                                               << false << qint64(1) << qint64(-1);
        QTest::newRow("array body") << 200 << QByteArray("[1,2]") << json << false << qint64(1) << qint64(-1);
        QTest::newRow("not json") << 200 << QByteArray("<html>") << json << true << qint64(NvServiceError::JsonParseError) << qint64(-2);
        QTest::newRow("content type refused") << 200 << QByteArray("{\"resCode\":1,\"resMsg\":\"ok\"}") << QStringLiteral("text/html")
                                              << true << qint64(NvServiceError::CannotDecodeContent) << qint64(-2);
    }

    void answersThatFail()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, contentType);
        QFETCH(bool, transport);
        QFETCH(qint64, errorCode);
        QFETCH(qint64, appErrorCode);
        // Overrides replace this route's answer; init clears them before the next test.
        server().setOverride(QStringLiteral("/app/test/fail.html"), SandboxReply{status, body, contentType});
        const Captured c = post(QStringLiteral("/app/test/fail.html"));
        QVERIFY(c.error);
        QVERIFY(!c.result);
        QCOMPARE(c.error->code, errorCode);
        QCOMPARE(c.error->domain == NvServiceError::Transport, transport);
        const NvAppError appError(c.result, c.error);
        QCOMPARE(appError.errCode(), appErrorCode);
        // At this point an error HUD is current, either from the service or from building appError
        // above.
        QCOMPARE(Hud::current().kind, Hud::Kind::Error);

        const QStringList entries = logEntries();
        QCOMPARE(entries.size(), 2);
        // Transport failures are logged at Error level with the code and description readable.
        // Mapping failures are logged as Trace, as a responsed object, written (null) when the
        // body was blank.
        if (transport) {
            QVERIFY2(entries[1].startsWith(QStringLiteral("<Error>[")), qPrintable(entries[1]));
            // The error's code and name stay readable.
            QVERIFY2(entries[1].endsWith(QStringLiteral("]: responsed error = Error Code=%1 \"%2\"")
                                             .arg(errorCode)
                                             .arg(c.error->description)),
                     qPrintable(entries[1]));
        } else {
            QVERIFY2(entries[1].startsWith(QStringLiteral("<Trace>[")), qPrintable(entries[1]));
            QVERIFY(entries[1].contains(QStringLiteral("]: responsed object = ")));
            if (body.trimmed().isEmpty())
                QVERIFY(entries[1].endsWith(QStringLiteral("responsed object = (null)")));
        }
    }

    void serverCodeIsAnAnswerNotAnError()
    {
        // 532 is one of the codes that post TokenInvalid in NvAppError. The service itself still
        // delivers it as a plain answer with no error.
        server().setOverride(QStringLiteral("/app/test/fail.html"), SandboxReply{200, SandboxServer::envelope(532, QStringLiteral("令牌无效"))});
        const Captured c = post(QStringLiteral("/app/test/fail.html"));
        QVERIFY(!c.error);
        QCOMPARE(c.result->resCode, 532);
        QVERIFY(!c.result->resData);
    }

    void transportFailureWhenNothingListens()
    {
        // Nothing listens on port 1, so the connection fails. The error has a negative transport
        // code and maps to -2.
        service().setProductionServer(QStringLiteral("https://127.0.0.1:1/"));
        const Captured c = post(QStringLiteral("/app/extra/servers.html"));
        QVERIFY(c.error);
        QVERIFY(c.error->code < 0);
        QCOMPARE(NvAppError(c.result, c.error).errCode(), -2);
    }

    void multipartUpload()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("selfPhoto.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The explicit length writes exactly these 22 bytes, so the sandbox's copy can be compared
        // byte for byte.
        file.write(QByteArray("\xFF\xD8\xFF\xE0 not really a jpeg", 22));
        file.close();
        QString imageServer = server().baseUrl();
        // The image server is given the base URL without its last character, and the upload must
        // still reach /upload/test.html.
        imageServer.chop(1);
        service().setImageServer(imageServer);

        int calls = 0;
        std::optional<QJsonValue> answer;
        service().sendPostRequestWithFileToURL(QStringLiteral("/upload/test.html"), {{"nid", "avatar"}}, {path},
                                               {QStringLiteral("upload")}, {QStringLiteral("image/*")},
                                               [&](const std::optional<NvServiceError> &e, const std::optional<QJsonValue> &a) {
                                                   ++calls;
                                                   QVERIFY(!e);
                                                   answer = a;
                                               });
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 10000);
        QVERIFY(answer && answer->isObject());
        // The upload answer is passed on as raw JSON, not decoded as an envelope. That is why the
        // string code can be read here.
        QCOMPARE(answer->toObject().value("res_code").toString(), QStringLiteral("9999"));
        const auto seen = server().requestsTo(QStringLiteral("/upload/test.html"));
        QCOMPARE(seen.size(), 1);
        QVERIFY(seen[0].signatureValid);
        QCOMPARE(seen[0].params.value("nid"), QStringLiteral("avatar"));
        // The file arrives under the given field name with its bytes unchanged. Its file name is
        // the file's base name, without the temporary directory.
        QCOMPARE(seen[0].files.value("upload"), QByteArray("\xFF\xD8\xFF\xE0 not really a jpeg", 22));
        QCOMPARE(seen[0].fileNames.value("upload"), QStringLiteral("selfPhoto.jpg"));
        QVERIFY(logEntries().value(0).contains(QStringLiteral(", filePathName = (")));
    }

    void uploadOfAMissingFileFails()
    {
        service().setImageServer(server().baseUrl());
        int calls = 0;
        std::optional<NvServiceError> error;
        service().sendPostRequestWithFileToURL(QStringLiteral("/upload/test.html"), {}, {QStringLiteral("/nonexistent/x.jpg")},
                                               {QStringLiteral("upload")}, {QStringLiteral("image/*")},
                                               [&](const std::optional<NvServiceError> &e, const std::optional<QJsonValue> &) {
                                                   ++calls;
                                                   error = e;
                                               });
        QCOMPARE(calls, 0); // never inside the call
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
        // The missing file is reported as FileDoesNotExist, and no request reaches the server.
        QCOMPARE(error->code, qint64(NvServiceError::FileDoesNotExist));
        QVERIFY(server().requestsTo(QStringLiteral("/upload/test.html")).isEmpty());
    }

    void blockingJsonPost()
    {
        logOn();
        // Blocks until the answer arrives and returns the decoded envelope, or an empty optional
        // on failure.
        const auto result = service().sendSynchronousRequestToUrl(QStringLiteral("/app/test/echo.html"), {{"refresh_token", "r"}});
        QVERIFY(result);
        QCOMPARE(result->resCode, 1);
        const auto seen = server().requestsTo(QStringLiteral("/app/test/echo.html"));
        QCOMPARE(seen.size(), 1);
        // Unlike sendPostRequestToURL, this sends a JSON body. It is still signed, and still
        // carries the user.
        QVERIFY(seen[0].contentType.startsWith(QStringLiteral("application/json")));
        QVERIFY(seen[0].signatureValid);
        QVERIFY(!seen[0].userId.isEmpty());
        QVERIFY(logEntries().isEmpty()); // the blocking POST traces nothing

        server().setOverride(QStringLiteral("/app/test/echo.html"), SandboxReply{500, "{}"});
        // A 500 answer gives an empty optional, and no callback is involved.
        QVERIFY(!service().sendSynchronousRequestToUrl(QStringLiteral("/app/test/echo.html"), {}));
    }

    void probeGetRunsOnce()
    {
        Captured first;
        service().sendGetRequestWithURL(QStringLiteral("/app/test/echo.html"), {}, capture(first));
        QTRY_COMPARE_WITH_TIMEOUT(first.calls, 1, 10000);
        QVERIFY(first.result);
        // The first GET first sends one signed probe to /..., and its success sets isChange and
        // isHttps.
        QVERIFY(service().isChange());
        QVERIFY(service().isHttps());
        QCOMPARE(server().requestsTo(QStringLiteral("/...")).size(), 1);
        QVERIFY(server().requestsTo(QStringLiteral("/...")).value(0).signatureValid);

        Captured second;
        service().sendGetRequestWithURL(QStringLiteral("/app/test/echo.html"), {}, capture(second));
        QTRY_COMPARE_WITH_TIMEOUT(second.calls, 1, 10000);
        // The second GET sends no new probe, while the echo route has now been hit twice.
        QCOMPARE(server().requestsTo(QStringLiteral("/...")).size(), 1);
        QCOMPARE(server().requestsTo(QStringLiteral("/app/test/echo.html")).size(), 2);
    }

    void failedProbeSendsNothingMore()
    {
        // If the probe fails, the callback gets an error and isChange stays false. The actual GET
        // is never sent.
        server().setOverride(QStringLiteral("/..."), SandboxReply{503, "{}"});
        Captured c;
        service().sendGetRequestWithURL(QStringLiteral("/app/test/echo.html"), {}, capture(c));
        QTRY_COMPARE_WITH_TIMEOUT(c.calls, 1, 10000);
        QVERIFY(c.error);
        QVERIFY(!service().isChange());
        QVERIFY(server().requestsTo(QStringLiteral("/app/test/echo.html")).isEmpty());
    }

    void mockAnswers()
    {
        Captured c;
        // Without a mock entry for the path it returns false. The callback is not called, as the
        // zero count below confirms.
        QVERIFY(!service().requestMockData(QStringLiteral("/app/x.html"), {}, capture(c)));
        service().setMockEntry(QStringLiteral("/app/x.html"), QStringLiteral("{\"resCode\":1,\"resMsg\":\"ok\",\"resData\":{\"sessionId\":\"s-1\"}}"));
        QVERIFY(service().requestMockData(QStringLiteral("/app/x.html"), {{"pwd", "p"}}, capture(c)));
        // Even with an entry, the callback runs later from the event loop, never inside
        // requestMockData.
        QCOMPARE(c.calls, 0);
        QTRY_COMPARE(c.calls, 1);
        QVERIFY(c.result);
        QCOMPARE(c.result->resData->value("sessionId").toString(), QStringLiteral("s-1"));
        // sessionId in the mock answer is masked in the log, like a real answer.
        QVERIFY(!readLog().contains(QStringLiteral("s-1")));
    }

    // The mock's two lines, as the request log's: cut to what a line keeps,
    // and only that masked, once. What is read does not grow with what the
    // line cuts away: a parameter and an answer of 4.8 million characters
    // cost what ones of 1.2 million cost.
    void mockLinesMaskWhatTheyKeep()
    {
        // Returns how many characters the masking read for one mock request and answer, or -1 if
        // the request was refused or never answered.
        const auto readsFor = [this](const QString &longText) {
            service().setMockEntry(QStringLiteral("/app/x.html"),
                                   QString::fromUtf8(QJsonDocument(QJsonObject{{"resCode", 1}, {"resMsg", longText}}).toJson()));
            Captured c;
            NvLogMask::resetCharactersRead();
            if (!service().requestMockData(QStringLiteral("/app/x.html"), {{"note", longText}, {"pwd", "p"}}, capture(c)))
                return qint64(-1);
            if (!QTest::qWaitFor([&] { return c.calls == 1; }))
                return qint64(-1);
            return NvLogMask::charactersRead();
        };
        // "pwd=x " has 6 characters, so the text is 1.2 million characters long, and repeated(4)
        // makes it 4.8 million.
        const QString longText = QStringLiteral("pwd=x ").repeated(200000);
        // Once before counting, so that both counted runs find the keys' kinds looked up.
        QVERIFY(readsFor(longText) > 0);
        const qint64 reads = readsFor(longText);
        QVERIFY(reads > 0);
        // The same count for a text four times as long shows that masking reads only what the cut
        // line keeps.
        QCOMPARE(readsFor(longText.repeated(4)), reads);
        // Three runs each log two entries. Skipping the first four keeps the two from the
        // 4.8-million-character run.
        const QStringList entries = logEntries().mid(4);
        QCOMPARE(entries.size(), 2);
        QVERIFY2(entries[0].contains(QStringLiteral("NvAppService[Mock]: requestMockData, apiName = /app/x.html , params = {note = pwd=****** pwd=****** ")),
                 qPrintable(entries[0].left(200)));
        QVERIFY2(entries[1].contains(QStringLiteral("NvAppService[Mock]: responsed object = {resCode = 1; resMsg = pwd=****** pwd=****** ")),
                 qPrintable(entries[1].left(200)));
        for (const QString &entry : entries) {
            QVERIFY(entry.endsWith(NvLogMask::kCutNote));
            // Each line is cut near kMaximumLoggedCharacters and ends with the cut note. The 200
            // leaves room for the prefix and the note.
            QVERIFY(entry.size() < NvAppService::kMaximumLoggedCharacters + 200);
            QVERIFY(!entry.contains(QStringLiteral("pwd=x")));
        }
    }
};

QUORVEL_TEST_MAIN(TestAppService)
#include "tst_appservice.moc"
