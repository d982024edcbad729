/*
 * Exercises an in-process HTTPS sandbox server that stands in for the app's API, covering its
 * generated CA, signed-form and token checks, request recording, routing and overrides, response
 * encoding, port ownership and the bounded session and token state. Each test talks to the server
 * over real loopback connections and then checks both the answer and what the server recorded in
 * its request log or its SandboxState. init builds a fresh TestAppHome and SandboxFixture before
 * every test and cleanup tears them down, so routes, overrides, recorded requests and state never
 * carry from one test to the next.
 */
#include "SandboxServer.h"
#include "SandboxTestSupport.h"
#include "SandboxState.h"
#include "platform/Network.h"
#include "support/PlainNetwork.h"
#include "support/SandboxFixture.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QScopeGuard>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <memory>
#include <optional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// What a finished reply left behind, captured so the reply itself can be freed. status stays 0
// when no HTTP answer arrived, for example after a failed TLS handshake.
struct Answer {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray body;
    QString contentType;
    // A body that is not a JSON object yields an empty object, so the checks on resCode then fail
    // instead of crashing.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

// Blocks until the reply finishes, copies its error, status, body and content type into an Answer,
// and schedules the reply for deletion, so callers must not touch the reply afterwards.
Answer waitFor(QNetworkReply *reply)
{
    Answer answer;
    // A reply may already be finished before a spy could catch the signal, so it is only waited on
    // when still running.
    if (!reply->isFinished()) {
        QSignalSpy finished(reply, &QNetworkReply::finished);
        // A timeout only warns; the fields are still read, which makes the following comparisons
        // report what actually went wrong.
        if (!finished.wait(5000))
            qWarning("no answer within 5 s");
    }
    answer.error = reply->error();
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    reply->deleteLater();
    return answer;
}

} // namespace

// One QtTest class whose slots are the test functions; the private helpers build requests against
// whatever base URL the current fixture's server has.
class TestSandbox : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestAppHome> m_home;
    // Recreated by init for every test, so server() always refers to the server of the running
    // test.
    std::unique_ptr<SandboxFixture> m_sandbox;

    SandboxServer &server() { return m_sandbox->server(); }

    // Appends the path to the server's base URL, which ends with "/", so a path given with a
    // leading "/" produces a doubled slash. The client's own SSL configuration is set so requests
    // trust the CA that the client is set up to trust.
    QNetworkRequest request(const QString &pathAndQuery)
    {
        QNetworkRequest req(QUrl(server().baseUrl() + pathAndQuery));
        req.setSslConfiguration(Network::sslConfiguration());
        return req;
    }

    // Sends the body as an urlencoded form through the client's Network layer, the same path the
    // app's API calls take.
    Answer post(const QString &path, const QByteArray &body)
    {
        QNetworkRequest req = request(path);
        req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        return waitFor(Network::post(req, body, Network::Rules::api(10000)));
    }

    // signedParams adds the appkey, a ts and a signa computed with the server's real key and
    // secret, so the server's signature check passes.
    Answer postSigned(const QString &path, const QVariantMap &params = {})
    {
        return post(path, formBody(signedParams(params, server().appKey(), server().appSecret())));
    }

private Q_SLOTS:
    // The fixture must have exported the sandbox's CA file and base URL in the environment
    // variables below; code under test that reads them then reaches this server.
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        m_sandbox = std::make_unique<SandboxFixture>();
        QVERIFY(m_sandbox->isRunning());
        QCOMPARE(qEnvironmentVariable("QUORVEL_CA_FILE"), server().caPemPath());
        QCOMPARE(qEnvironmentVariable("QUORVEL_API_SERVER"), server().baseUrl());
    }

    // The sandbox is torn down first, while the home it was created under still exists.
    void cleanup()
    {
        m_sandbox.reset();
        m_home.reset();
    }

    // One row keeps the client's CA setup, the other replaces it with the system CAs alone, which
    // cannot know the sandbox's freshly generated CA.
    void tlsTrustsTheGeneratedCaOnly_data()
    {
        QTest::addColumn<bool>("trustCa");
        QTest::newRow("with the sandbox CA") << true;
        QTest::newRow("system CAs only") << false;
    }

    void tlsTrustsTheGeneratedCaOnly()
    {
        QFETCH(bool, trustCa);
        QNetworkRequest req = request(QStringLiteral("sandbox/return.html"));
        if (!trustCa) {
            QSslConfiguration config = req.sslConfiguration();
            // Only the CA list changes; everything else in the client's configuration stays as it
            // was.
            config.setCaCertificates(QSslConfiguration::systemCaCertificates());
            req.setSslConfiguration(config);
        }
        QNetworkAccessManager nam;
        const Answer answer = waitFor(nam.get(req));
        if (!trustCa) {
            // Without the sandbox CA the handshake must fail, so no status or body is checked.
            QCOMPARE(answer.error, QNetworkReply::SslHandshakeFailedError);
            return;
        }
        QCOMPARE(answer.error, QNetworkReply::NoError);
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.contentType.startsWith(QLatin1String("text/html")));
        const QString page = QString::fromUtf8(answer.body);
        // The return page must carry the finishing link with id "done" and a script that clicks it
        // when the page loads.
        QVERIFY(page.contains(QStringLiteral(R"(<a id="done" href="mobile:finish">完成</a>)")));
        QVERIFY(page.contains(QStringLiteral("getElementById('done').click()")));
    }

    void serverListNamesTheSandbox()
    {
        const Answer answer = postSigned(QStringLiteral("app/extra/servers.html"));
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.contentType, QStringLiteral("application/json"));
        const QJsonObject json = answer.json();
        QCOMPARE(json.value("resCode").toInteger(), 1);
        QVERIFY(json.value("resMsg").isString());
        const QJsonObject data = json.value("resData").toObject();
        QCOMPARE(data.value("appServer").toString(), server().baseUrl());
        // imageServer has no final "/" while baseUrl has one, so one slash is appended before
        // comparing.
        QCOMPARE(data.value("imageServer").toString() + QLatin1Char('/'), server().baseUrl());
    }

    // Each row breaks exactly one part of the signature, except "right", which breaks none.
    void signatureIsChecked_data()
    {
        QTest::addColumn<bool>("wrongKey");
        QTest::addColumn<bool>("wrongSecret");
        QTest::addColumn<bool>("dropSigna");
        QTest::addColumn<bool>("sendOtherTs");
        QTest::addColumn<bool>("valid");
        QTest::newRow("right") << false << false << false << false << true;
        QTest::newRow("wrong secret") << false << true << false << false << false;
        QTest::newRow("missing signa") << false << false << true << false << false;
        QTest::newRow("wrong appkey") << true << false << false << false << false;
        QTest::newRow("ts other than the signed one") << false << false << false << true << false;
    }

    void signatureIsChecked()
    {
        QFETCH(bool, wrongKey);
        QFETCH(bool, wrongSecret);
        QFETCH(bool, dropSigna);
        QFETCH(bool, sendOtherTs);
        QFETCH(bool, valid);

        const QString key = wrongKey ? QStringLiteral("00000000000000000000000000000000") : server().appKey();
        const QString secret = wrongSecret ? QStringLiteral("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF") : server().appSecret();
        // The wrong key and wrong secret are fixed strings; this makes sure neither matches the
        // real credential of the other kind.
        QVERIFY(key != server().appSecret() && secret != server().appKey());
        QVariantMap params = signedParams({}, key, secret);
        if (dropSigna)
            params.remove(QStringLiteral("signa"));
        // The ts is replaced after signing, so the signa no longer matches the parameters sent.
        if (sendOtherTs)
            params.insert(QStringLiteral("ts"), QStringLiteral("100"));
        const Answer answer = post(QStringLiteral("app/extra/servers.html"), formBody(params));
        // A bad signature still gets HTTP 200; the failure is reported only through resCode 401, a
        // fixed message and no resData.
        QCOMPARE(answer.status, 200);
        const QJsonObject json = answer.json();
        QCOMPARE(json.value("resCode").toInteger(), valid ? 1 : 401);
        if (!valid) {
            QCOMPARE(json.value("resMsg").toString(), QStringLiteral("签名错误"));
            QVERIFY(!json.contains("resData"));
        }
        // Each request is logged once with the server's verdict on its signature, whether it was
        // accepted or not.
        const auto recorded = server().requestsTo(QStringLiteral("/app/extra/servers.html"));
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(recorded.first().signatureValid, valid);
    }

    // "valid", "revoked" and "replaced" stand for the demo user's freshly issued oauthToken; any
    // other string is sent as written and an empty one is left out.
    void tokenIsChecked_data()
    {
        QTest::addColumn<QString>("token"); // "valid", "revoked", a literal token or empty
        QTest::addColumn<QString>("userId");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("valid pair") << "valid" << "10086" << true;
        QTest::newRow("no token") << "" << "10086" << false;
        QTest::newRow("unknown token") << "0123456789abcdef0123456789abcdef" << "10086" << false;
        QTest::newRow("token of another user id") << "valid" << "10010" << false;
        QTest::newRow("revoked token") << "revoked" << "10086" << false;
        // A refresh replaced it: only the money pages opened with it go on.
        QTest::newRow("replaced token") << "replaced" << "10086" << false;
    }

    void tokenIsChecked()
    {
        QFETCH(QString, token);
        QFETCH(QString, userId);
        QFETCH(bool, accepted);

        // A test-only route that answers with the userId the server attached to the request, or
        // with the login denial that requireLogin returns.
        server().addRoute(QStringLiteral("/app/test/whoami.html"), [](const SandboxRequest &req, SandboxState &) {
            if (auto denied = SandboxServer::requireLogin(req))
                return *denied;
            return SandboxServer::ok(QJsonObject{{QStringLiteral("userId"), req.userId}});
        });
        SandboxState &state = server().state();
        // The demo user, found by this phone number, must have userId 10086, which the rows rely
        // on.
        QCOMPARE(state.findUser(QStringLiteral("13800138000"))->userId, QStringLiteral("10086"));
        const SandboxTokens tokens = state.issueTokens(state.demoUserId);
        if (token == QLatin1String("valid") || token == QLatin1String("revoked") || token == QLatin1String("replaced"))
            token = tokens.oauthToken;
        // Revoking happens after the token was issued, so the token sent is one that really
        // existed.
        if (QTest::currentDataTag() == QByteArray("revoked token"))
            state.revokeTokens(state.demoUserId);
        // Refreshing replaces the issued pair; the old oauthToken must then be refused on ordinary
        // API calls.
        if (QTest::currentDataTag() == QByteArray("replaced token"))
            QVERIFY(state.refreshTokens(tokens.refreshToken));

        QVariantMap params{{QStringLiteral("userId"), userId}};
        if (!token.isEmpty())
            params.insert(QStringLiteral("oauthToken"), token);
        const QJsonObject json = postSigned(QStringLiteral("app/test/whoami.html"), params).json();
        if (accepted) {
            QCOMPARE(json.value("resCode").toInteger(), 1);
            QCOMPARE(json.value("resData").toObject().value("userId").toString(), userId);
        } else {
            // Every rejection, whatever its reason, gives resCode 259 with the same fixed message.
            QCOMPARE(json.value("resCode").toInteger(), 259);
            QCOMPARE(json.value("resMsg").toString(), QStringLiteral("登录已失效,请重新登录"));
        }
        // The recorded userId is filled only once the token was accepted; a rejected request keeps
        // an empty one.
        QCOMPARE(server().requests().last().userId, accepted ? userId : QString());
    }

    void requestsAreRecorded()
    {
        // Form body: UTF-8, percent-escapes and "+" as a space; the query of a
        // POST counts too; a doubled "/" reaches the same route.
        const QVariantMap signedOnly = signedParams({}, server().appKey(), server().appSecret());
        // The signed part is encoded by formBody and the extra fields are appended by hand, so the
        // server must decode UTF-8 percent-escapes, read "+" as a space and "%2B" as "+"
        // ("a+b%2Bc" becomes "a b+c"), and keep a field with an empty value.
        const QByteArray body = formBody(signedOnly) + "&realname=" + QUrl::toPercentEncoding(QStringLiteral("张三"))
            + "&note=a+b%2Bc&empty=";
        // The leading "/" gives a doubled slash after the base URL, and the query string adds
        // "from" to the POST's parameters.
        Answer answer = post(QStringLiteral("/app/extra/servers.html?from=query"), body);
        QCOMPARE(answer.json().value("resCode").toInteger(), 1);
        // An unsigned GET with its parameters only in the query; "%E9%80%9A%E7%9F%A5" decodes as
        // UTF-8 and "1+2" becomes "1 2".
        answer = waitFor(Network::get(request(QStringLiteral("sandbox/return.html?nid=%E9%80%9A%E7%9F%A5&x=1+2")),
                                      Network::Rules::api(10000)));
        QCOMPARE(answer.status, 200);

        const QList<SandboxRequest> all = server().requests();
        QCOMPARE(all.size(), 2);
        const SandboxRequest &first = all.at(0);
        QCOMPARE(first.method, QStringLiteral("POST"));
        QCOMPARE(first.path, QStringLiteral("/app/extra/servers.html"));
        QCOMPARE(first.contentType, QStringLiteral("application/x-www-form-urlencoded"));
        // The raw body is stored exactly as sent, beside the decoded params.
        QCOMPARE(first.body, body);
        QCOMPARE(first.params.value("realname"), QStringLiteral("张三"));
        QCOMPARE(first.params.value("note"), QStringLiteral("a b+c"));
        QVERIFY(first.params.contains("empty"));
        // The query parameter of the POST is merged into the same params map as the form fields.
        QCOMPARE(first.params.value("from"), QStringLiteral("query"));
        QCOMPARE(first.params.value("appkey"), server().appKey());
        QVERIFY(first.signatureValid);

        const SandboxRequest &second = all.at(1);
        QCOMPARE(second.method, QStringLiteral("GET"));
        QCOMPARE(second.path, QStringLiteral("/sandbox/return.html"));
        QCOMPARE(second.params, (QMap<QString, QString>{{"nid", QStringLiteral("通知")}, {"x", "1 2"}}));
        // Carrying no signa, the GET is logged as unsigned, yet the return page is still served
        // with 200.
        QVERIFY(!second.signatureValid);

        // requestsTo matches a path given without its leading "/" as well as with it.
        QCOMPARE(server().requestsTo(QStringLiteral("sandbox/return.html")).size(), 1);
        server().clearRequests();
        QVERIFY(server().requests().isEmpty());
    }

    void doubledSlashReachesTheRoute()
    {
        // An image server given with a final "/" makes the client send "//upload/...".
        server().addRoute(QStringLiteral("/upload/check.html"), [](const SandboxRequest &, SandboxState &) {
            // Any answer will do; only the path the server records matters here.
            return SandboxServer::ok();
        });
        // The path starts with "/" and baseUrl ends with one, so the URL holds
        // "//upload/check.html", which must still reach the route and be recorded with a single
        // slash.
        const Answer answer = post(QStringLiteral("/upload/check.html"),
                                   formBody(signedParams({}, server().appKey(), server().appSecret())));
        QCOMPARE(answer.json().value("resCode").toInteger(), 1);
        QCOMPARE(server().requests().last().path, QStringLiteral("/upload/check.html"));
    }

    void repayTypesComeInTwoSteps()
    {
        // The first call answers not with the list but with the path of a second call in
        // resData.json.
        const QJsonObject first = postSigned(QStringLiteral("app/extra/repayTypes.html")).json();
        QCOMPARE(first.value("resCode").toInteger(), 1);
        const QString second = first.value("resData").toObject().value("json").toString();
        QVERIFY(second.startsWith(QLatin1String("/app/")));

        // mid(1) drops the leading "/" because request() appends to a base URL that already ends
        // with one.
        const QJsonObject list = postSigned(second.mid(1)).json();
        QCOMPARE(list.value("resCode").toInteger(), 1);
        const QJsonObject types = list.value("resData").toObject().value("repayTypes").toObject();
        // QJsonObject keeps keys in sorted string order, so "10" comes between "1" and "2".
        QCOMPARE(types.keys(), (QStringList{"1", "10", "2", "3", "4", "5"}));
        QCOMPARE(types.value("1").toString(), QStringLiteral("等额本息"));
        QCOMPARE(types.value("10").toString(), QStringLiteral("按季付息到期还本"));
    }

    void unknownPathIs404WithEnvelope_data()
    {
        QTest::addColumn<bool>("signedRequest");
        QTest::newRow("signed") << true;
        QTest::newRow("unsigned") << false;
    }

    void unknownPathIs404WithEnvelope()
    {
        QFETCH(bool, signedRequest);
        // The unsigned case sends an empty body, so an unknown path is answered the same way
        // before any signature matters.
        const Answer answer = signedRequest ? postSigned(QStringLiteral("app/nowhere/missing.html"))
                                            : post(QStringLiteral("app/nowhere/missing.html"), QByteArray());
        QCOMPARE(answer.status, 404);
        // Qt maps status 404 to ContentNotFoundError, yet the body must still be the usual JSON
        // envelope with resCode 404 and a message.
        QCOMPARE(answer.error, QNetworkReply::ContentNotFoundError);
        QCOMPARE(answer.json().value("resCode").toInteger(), 404);
        QVERIFY(!answer.json().value("resMsg").toString().isEmpty());
    }

    void overridesReplaceAnswersUntilCleared()
    {
        // An override answers for its path in place of the route, here with status 500 and an
        // empty JSON object.
        server().setOverride(QStringLiteral("app/extra/servers.html"), SandboxReply{500, "{}", "application/json"});
        QCOMPARE(postSigned(QStringLiteral("app/extra/servers.html")).status, 500);
        server().clearOverrides();
        QCOMPARE(postSigned(QStringLiteral("app/extra/servers.html")).json().value("resCode").toInteger(), 1);
        // Both requests are logged, the overridden one as well.
        QCOMPARE(server().requests().size(), 2);
    }

    // Clients offer brotli; answering it at httplib's slowest quality took
    // half a second for a long list, so the sandbox answers with gzip.
    void answersAreNeverBrotli_data()
    {
        // accepted is sent as Accept-Encoding; coding is the Content-Encoding expected back, empty
        // meaning the body comes uncompressed.
        QTest::addColumn<QByteArray>("accepted");
        QTest::addColumn<QByteArray>("coding");
        QTest::newRow("brotli only") << QByteArray("br") << QByteArray();
        QTest::newRow("Qt's offer") << QByteArray("gzip, deflate, br") << QByteArray("gzip");
        QTest::newRow("brotli first, weighted") << QByteArray("br;q=1.0, gzip;q=0.5") << QByteArray("gzip");
    }

    void answersAreNeverBrotli()
    {
        QFETCH(QByteArray, accepted);
        QFETCH(QByteArray, coding);
        // A 64 KiB body of spaces gives the server something worth compressing, so the choice of
        // encoding shows in the header.
        server().setOverride(QStringLiteral("app/extra/servers.html"), SandboxReply{200, QByteArray(64 * 1024, ' ') + "{}"});
        QNetworkRequest req = request(QStringLiteral("app/extra/servers.html"));
        req.setRawHeader("Accept-Encoding", accepted);
        // plainNetwork() sends the request with the Accept-Encoding header set just above and
        // returns the raw Content-Encoding of the answer.
        QNetworkReply *reply = plainNetwork()->get(req);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(reply->isFinished() || finished.wait(5000));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->rawHeader("Content-Encoding"), coding);
        reply->deleteLater();
    }

    // A second server on a port that another program holds ends at once and
    // says so; the one that holds it keeps every connection, each answered
    // under its own certificate authority.
    void aHeldPortIsRefused_data()
    {
        // The port is held either by the fixture's own sandbox or by a bare socket that this test
        // opens.
        QTest::addColumn<bool>("heldBySandbox");
        QTest::newRow("held by another sandbox") << true;
        QTest::newRow("held by a plain listener") << false;
    }

    void aHeldPortIsRefused()
    {
        QFETCH(bool, heldBySandbox);
        quint16 port = server().port();
        // The plain listener lets others share its port (SO_REUSEPORT, as
        // many servers do): a server that asks to share too listens beside
        // it, and the kernel hands each connection to either. Only a server
        // that takes its port alone is refused.
        int plain = -1;
        // Closes the plain socket on every way out of the test, including a failed QVERIFY that
        // returns early.
        const auto closePlain = qScopeGuard([&plain] {
            if (plain >= 0)
                ::close(plain);
        });
        if (!heldBySandbox) {
            plain = ::socket(AF_INET, SOCK_STREAM, 0);
            QVERIFY(plain >= 0);
            const int yes = 1;
            QCOMPARE(::setsockopt(plain, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes), 0);
            QCOMPARE(::setsockopt(plain, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes), 0);
            // A zeroed address leaves sin_port at 0, so bind picks a free port, which getsockname
            // then reads back.
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t length = sizeof address;
            QCOMPARE(::bind(plain, reinterpret_cast<const sockaddr *>(&address), length), 0);
            QCOMPARE(::listen(plain, 8), 0);
            QCOMPARE(::getsockname(plain, reinterpret_cast<sockaddr *>(&address), &length), 0);
            port = ntohs(address.sin_port);
        }

        SandboxServer::Options options;
        options.port = port;
        SandboxServer second(options);
        // The second server must fail to start, report the port as held, and name the port in its
        // error text.
        QVERIFY(!second.start());
        QVERIFY(second.portHeld());
        QVERIFY2(second.errorString().contains(QStringLiteral("port %1 ").arg(port)), qPrintable(second.errorString()));

        QTemporaryDir dir;
        QProcess program;
        // The standalone sandbox program, started on the same port, must end on its own within ten
        // seconds.
        program.start(QStringLiteral(QUORVEL_SANDBOX_PROGRAM),
                      {QStringLiteral("--port"), QString::number(port), QStringLiteral("--ca-out"),
                       dir.filePath(QStringLiteral("ca.pem")), QStringLiteral("--quiet")});
        const bool ended = program.waitForFinished(10000);
        // A program still running after the wait is killed so it cannot outlive the test, and the
        // check below then fails.
        if (!ended)
            program.kill();
        QVERIFY2(ended, "a second sandbox on a held port keeps running");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        // A normal exit with a nonzero code: the program refused, it did not crash.
        QVERIFY(program.exitCode() != 0);
        const QString said = QString::fromLocal8Bit(program.readAllStandardError());
        // The message must name the port, say that another program holds it, and point to both the
        // --port option and the QUORVEL_SANDBOX_PORT variable as ways to choose another.
        for (const QString &words : {QStringLiteral("port %1 ").arg(port), QStringLiteral("held by another program"),
                                     QStringLiteral("--port"), QStringLiteral("QUORVEL_SANDBOX_PORT")})
            QVERIFY2(said.contains(words), qPrintable(said));
        QVERIFY(program.readAllStandardOutput().isEmpty());
        // Nothing is printed to stdout and the CA file is never written, since the program refused
        // before creating its CA.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("ca.pem"))));

        // With a plain listener sharing the port, connections may go to either socket, so only the
        // sandbox-held case checks where they land.
        if (!heldBySandbox)
            return;
        // Each request on a connection of its own: a handshake that another
        // server took would fail against this server's CA.
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        // Only the fixture's CA is trusted, so any connection answered by another server's
        // certificate fails its handshake.
        config.setCaCertificates(QSslCertificate::fromPath(server().caPemPath()));
        // Twenty-four separate connections make it unlikely that any of them reached the refused
        // server unnoticed.
        for (int i = 0; i < 24; ++i) {
            QSslSocket socket;
            socket.setSslConfiguration(config);
            socket.setPeerVerifyName(QStringLiteral("127.0.0.1"));
            socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
            QVERIFY2(socket.waitForEncrypted(5000), qPrintable(socket.errorString()));
            // "Connection: close" makes the server end the connection after answering, so the read
            // loop below stops when the socket closes or goes quiet for five seconds.
            socket.write("GET /sandbox/return.html HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
            QByteArray answer;
            while (socket.waitForReadyRead(5000))
                answer += socket.readAll();
            answer += socket.readAll();
            QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.left(200).constData());
        }
    }

    // Three requests in a row must arrive from the same client port, which shows that one TCP
    // connection carried all of them.
    void connectionsAreKeptAcrossRequests()
    {
        for (int i = 0; i < 3; ++i)
            QCOMPARE(postSigned(QStringLiteral("app/extra/servers.html")).status, 200);
        const QList<SandboxRequest> seen = server().requests();
        QCOMPARE(seen.size(), 3);
        QVERIFY(seen[0].clientPort > 0);
        QCOMPARE(seen[1].clientPort, seen[0].clientPort);
        QCOMPARE(seen[2].clientPort, seen[0].clientPort);
    }

    // An answer holds what arrived, not its bound: every answer reserving
    // the whole bound is megabytes per request.
    void answersHoldWhatArrived()
    {
        // 1000 spaces plus "{}" give a body of exactly 1002 bytes.
        server().setOverride(QStringLiteral("app/extra/servers.html"), SandboxReply{200, QByteArray(1000, ' ') + "{}"});
        QNetworkReply *reply = Network::get(request(QStringLiteral("app/extra/servers.html")), Network::Rules::api(10000));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(reply->isFinished() || finished.wait(5000));
        const QByteArray answer = Network::body(reply);
        QCOMPARE(answer.size(), 1002);
        // The buffer's capacity must stay near the size received, well below 64 KiB.
        QVERIFY2(answer.capacity() < 64 * 1024, QByteArray::number(answer.capacity()).constData());
        reply->deleteLater();
    }

    void multipartPartsAreParsed()
    {
        // A test-only upload route; only what the server parsed out of the multipart body is
        // checked.
        server().addRoute(QStringLiteral("/upload/test.html"), [](const SandboxRequest &, SandboxState &) {
            return SandboxServer::ok();
        });
        auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        // The signed fields go in as plain text parts, so the signature is checked over the
        // non-file parts.
        QVariantMap fields = signedParams({{QStringLiteral("nid"), QStringLiteral("avatar")},
                                           {QStringLiteral("realname"), QStringLiteral("张三")}},
                                          server().appKey(), server().appSecret());
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"").arg(it.key()));
            part.setBody(it.value().toString().toUtf8());
            multi->append(part);
        }
        // The length 28 is given so the embedded zero byte is kept; the bytes also hold a CR LF
        // and a line starting with "--", so the parser must split only on the real boundary.
        const QByteArray image("\x89PNG\r\n\x1a\n\0\r\n--not-a-boundary\r\n", 28);
        QHttpPart file;
        file.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/*"));
        file.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"upload\"; filename=\"selfPhoto.jpg\""));
        file.setBody(image);
        multi->append(file);

        QNetworkReply *reply = Network::post(request(QStringLiteral("upload/test.html")), multi, Network::Rules::api(10000));
        const Answer answer = waitFor(reply);
        QCOMPARE(answer.json().value("resCode").toInteger(), 1);

        // The file part is kept apart from params, with its bytes in files and its filename in
        // fileNames.
        const SandboxRequest recorded = server().requests().last();
        QVERIFY(recorded.contentType.startsWith(QLatin1String("multipart/form-data")));
        QVERIFY(recorded.signatureValid);
        QCOMPARE(recorded.params.value("nid"), QStringLiteral("avatar"));
        QCOMPARE(recorded.params.value("realname"), QStringLiteral("张三"));
        QVERIFY(!recorded.params.contains("upload"));
        QCOMPARE(recorded.files.keys(), QStringList{"upload"});
        QCOMPARE(recorded.files.value("upload"), image);
        QCOMPARE(recorded.fileNames.value("upload"), QStringLiteral("selfPhoto.jpg"));
    }

    void sessionIdsAreGoodOnce()
    {
        SandboxState &state = server().state();
        const QString invest = state.issueSessionId(QStringLiteral("invest"));
        // A consume under the wrong purpose fails and leaves the id usable, as the next line
        // shows.
        QVERIFY(!state.consumeSessionId(invest, QStringLiteral("recharge")));
        QVERIFY(state.consumeSessionId(invest, QStringLiteral("invest")));
        // A consumed id cannot be used again, and an empty id is always refused.
        QVERIFY(!state.consumeSessionId(invest, QStringLiteral("invest")));
        QVERIFY(!state.consumeSessionId(QString()));
    }

    // Every money page opened fixes its terms; those of the latest pages are
    // kept, and an older page left open has expired with its session.
    void pageTermsAreBounded()
    {
        SandboxState &state = server().state();
        const QString purpose = QStringLiteral("recharge/10086");
        const QStringList keys{QStringLiteral("money")};
        // Each call opens a new page session and fixes its money term at the given amount.
        auto open = [&](const QString &money) {
            const QString id = state.issueSessionId(purpose);
            state.fixPageTerms(id, purpose, keys, {{QStringLiteral("money"), money}});
            return id;
        };
        const QString oldest = open(QStringLiteral("1.00"));
        // Opening exactly kRememberedPages pages keeps all of them, the oldest included.
        for (qsizetype i = 1; i < SandboxState::kRememberedPages; ++i)
            open(QStringLiteral("2.00"));
        QCOMPARE(state.pagesWithTerms(), SandboxState::kRememberedPages);
        QVERIFY(state.sessionIdUsable(oldest, purpose));
        // One more page pushes the oldest out, and the ten after that keep the count at the bound.
        const QString newest = open(QStringLiteral("3.00"));
        for (int i = 0; i < 10; ++i)
            open(QStringLiteral("4.00"));
        QCOMPARE(state.pagesWithTerms(), SandboxState::kRememberedPages);
        QVERIFY(!state.sessionIdUsable(oldest, purpose));
        QCOMPARE(state.fixPageTerms(oldest, purpose, keys, {{QStringLiteral("money"), QStringLiteral("9.00")}})
                     .value(QStringLiteral("money")),
                 QStringLiteral("9.00")); // nothing fixed: the page is refused as expired
        // A page whose terms were already fixed keeps its first amount, 3.00, and ignores the new
        // 9.00.
        QCOMPARE(state.fixPageTerms(newest, purpose, keys, {{QStringLiteral("money"), QStringLiteral("9.00")}})
                     .value(QStringLiteral("money")),
                 QStringLiteral("3.00"));
    }

    // A token a refresh replaced keeps the money page it opened; the latest
    // replaced tokens are kept, and the page of an older one is refused as
    // any page without a login is.
    void replacedTokensAreBounded()
    {
        SandboxState &state = server().state();
        const QString user = state.demoUserId;
        const QString flow = QStringLiteral("bond");
        // Issues a token pair, opens a session bound to the oauthToken, then refreshes so the
        // token is replaced; it returns the token and session, or an empty pair when the refresh
        // fails.
        auto replaced = [&] {
            const SandboxTokens tokens = state.issueTokens(user);
            const QString session = state.issueSessionId(flow + QLatin1Char('/') + user, tokens.oauthToken);
            const bool refreshed = state.refreshTokens(tokens.refreshToken).has_value();
            return refreshed ? qMakePair(tokens.oauthToken, session) : qMakePair(QString(), QString());
        };
        // Opens the bond page through a GET whose signed query carries the user, token and
        // session, and returns the HTTP status.
        auto pageStatus = [&](const QPair<QString, QString> &opened) {
            const QVariantMap params{{QStringLiteral("userId"), user}, {QStringLiteral("oauthToken"), opened.first},
                                     {QStringLiteral("session_id"), opened.second}};
            QNetworkAccessManager nam;
            const QString query = QString::fromLatin1(formBody(signedParams(params, server().appKey(), server().appSecret())));
            return waitFor(nam.get(request(QStringLiteral("app/bond/doBond.html?") + query))).status;
        };
        const auto oldest = replaced();
        QVERIFY(!oldest.first.isEmpty());
        // Together with the oldest, exactly kRememberedReplacedTokens tokens have been replaced,
        // and the oldest still owns its page.
        for (qsizetype i = 1; i < SandboxState::kRememberedReplacedTokens; ++i)
            replaced();
        QCOMPARE(state.pageOwner(oldest.first, oldest.second, flow), user);
        // One more replacement drops the oldest from the kept ones, so its page has no owner left.
        const auto newest = replaced();
        QCOMPARE(state.pageOwner(oldest.first, oldest.second, flow), QString());
        QCOMPARE(state.pageOwner(newest.first, newest.second, flow), user);
        QCOMPARE(pageStatus(newest), 200);
        // The page of the dropped token gets 401, the answer for a page without a login.
        QCOMPARE(pageStatus(oldest), 401);
    }

    // Sessions asked for and never used expire, oldest first.
    void openSessionsAreBounded()
    {
        SandboxState &state = server().state();
        const QString purpose = QStringLiteral("recharge/10086");
        // Sessions may already be open before the test, so the count at the start is kept for the
        // lower bound below.
        const qsizetype before = state.openSessions();
        const QString oldest = state.issueSessionId(purpose);
        for (qsizetype i = 1; i < SandboxState::kRememberedSessions; ++i)
            state.issueSessionId(purpose);
        // With exactly kRememberedSessions issued by this test, the first one is still usable.
        QVERIFY(state.sessionIdUsable(oldest, purpose));
        const QString newest = state.issueSessionId(purpose);
        for (int i = 0; i < 10; ++i)
            state.issueSessionId(purpose);
        // The count never passes the bound; the lower bound is loosened by the sessions that were
        // open at the start.
        QVERIFY(state.openSessions() <= SandboxState::kRememberedSessions);
        QVERIFY(state.openSessions() >= SandboxState::kRememberedSessions - before);
        QVERIFY(!state.sessionIdUsable(oldest, purpose));
        QVERIFY(!state.consumeSessionId(oldest, purpose));
        // The expired oldest id can no longer be consumed, while the newest one still can.
        QVERIFY(state.consumeSessionId(newest, purpose));
    }

    // Items 0 to 24 in pages of ten: page 1 holds 0 to 9, page 3 holds only 20 to 24, page 4 is
    // empty but still reports 4, and 0 is raised to 1.
    void pagesSliceTheList_data()
    {
        QTest::addColumn<int>("pageNumber");
        QTest::addColumn<int>("expectedPage");
        QTest::addColumn<QList<int>>("items");
        QTest::newRow("first") << 1 << 1 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("last, partly filled") << 3 << 3 << QList<int>{20, 21, 22, 23, 24};
        QTest::newRow("past the end") << 4 << 4 << QList<int>{};
        QTest::newRow("below 1") << 0 << 1 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    }

    void pagesSliceTheList()
    {
        QFETCH(int, pageNumber);
        QFETCH(int, expectedPage);
        QFETCH(QList<int>, items);
        QJsonArray all;
        for (int i = 0; i < 25; ++i)
            all.append(i);
        const QJsonObject page = SandboxState::page(all, pageNumber, 10);
        QCOMPARE(page.value("pageNumber").toInt(), expectedPage);
        // 25 items at ten per page round up to 3 pages in every row.
        QCOMPARE(page.value("pageCount").toInt(), 3);
        QList<int> got;
        for (const QJsonValue &v : page.value("list").toArray())
            got << v.toInt();
        QCOMPARE(got, items);
        // An empty list has 0 pages, using the default page size.
        QCOMPARE(SandboxState::page({}, 1).value("pageCount").toInt(), 0);
    }
};

// Expands to the test's main function; the moc include below supplies the meta-object code for the
// Q_OBJECT class defined in this .cpp.
QUORVEL_TEST_MAIN(TestSandbox)
#include "tst_sandbox.moc"
