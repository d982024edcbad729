/*
 * Checks how ExtraService handles the server-list reply that can switch the API and image hosts,
 * and the invitation call that needs a logged-on user. One sandbox server runs for the whole case;
 * init rebuilds the app home, logger, user profile, HUD, notifications and service configuration
 * and clears the server's request log and overrides, so each test starts from the configured
 * server. The server-list call gives the test no result to wait on, so its completion is found by
 * polling the log file for a response line.
 */
#include "api/ExtraService.h"
#include "core/NvAppError.h"
#include "core/NvAppLogger.h"
#include "core/NvAppService.h"
#include "core/NvAppUserProfile.h"
#include "platform/Hud.h"
#include "platform/NotificationCenter.h"
#include "support/SandboxFixture.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include "SandboxState.h"

#include <QJsonObject>

#include <memory>

class TestExtraService : public QObject
{
    Q_OBJECT

    std::unique_ptr<SandboxFixture> m_sandbox;
    // Recreated in each init and dropped in cleanup, after the logger and profile that use it are
    // reset.
    std::unique_ptr<TestAppHome> m_home;
    const QString kPath = QStringLiteral("/app/extra/servers.html");

    NvAppService &service() { return NvAppService::sharedInstance(); }
    SandboxServer &server() { return m_sandbox->server(); }

    void waitForServerList()
    {
        // Counted before the call so the wait below is for this request, not earlier ones.
        const qsizetype before = server().requestsTo(kPath).size();
        ExtraService::getServersInfoResult();
        // Waits up to 10 s for the request to reach the sandbox.
        QTRY_COMPARE_WITH_TIMEOUT(server().requestsTo(kPath).size(), before + 1, 10000);
        // The answer is handled on a later turn of the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(NvAppLogger::sharedInstance().fileSize() > 0 && answered(), 10000);
    }

    static bool answered()
    {
        // Rereads the whole log on each poll; the open result is not checked, and an unopened
        // QFile reads as empty, so a missing file counts as not answered.
        QFile f(NvAppLogger::logFilePathName());
        f.open(QIODevice::ReadOnly);
        return f.readAll().contains("]: responsed ");
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_sandbox = std::make_unique<SandboxFixture>();
        QVERIFY(m_sandbox->isRunning());
    }

    void cleanupTestCase() { m_sandbox.reset(); }

    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        NvAppLogger::resetSharedInstance();
        NvAppUserProfile::resetSharedInstance();
        Hud::reset();
        NotificationCenter::defaultCenter().reset();
        service().resetForTests();
        service().configureFromSettings();
        server().clearRequests();
        server().clearOverrides();
    }

    void cleanup()
    {
        NvAppLogger::resetSharedInstance();
        NvAppUserProfile::resetSharedInstance();
        m_home.reset();
    }

    void sandboxServerListIsTaken()
    {
        waitForServerList();
        // The sandbox replies with its own base URL, so the production server becomes that URL,
        // and the image server is the same URL without its trailing slash.
        QCOMPARE(service().productionServer(), server().baseUrl());
        QString imageServer = server().baseUrl();
        imageServer.chop(1);
        QCOMPARE(service().imageServer(), imageServer);
        // The sandbox found the request's signature valid.
        QVERIFY(server().requestsTo(kPath).value(0).signatureValid);
    }

    void serverListValidation_data()
    {
        QTest::addColumn<QJsonValue>("appServer"); // undefined: key missing
        QTest::addColumn<QJsonValue>("imageServer");
        QTest::addColumn<qint64>("resCode");
        QTest::addColumn<QString>("expectedApi");   // empty: the configured one stays
        QTest::addColumn<QString>("expectedImage"); // empty: stays empty
        // Accepted: https in any letter case, with a host and no user info, a path allowed; the
        // API URL gains a trailing slash if missing, the image URL is kept as given. Any other
        // value, or a reply whose resCode is not 1, leaves the API at the configured value and the
        // image server empty. Each server is judged alone, as the one-good-one-bad row shows.
        QTest::newRow("https without slash") << QJsonValue("https://api2.example.com") << QJsonValue("https://img.example.com")
                                             << qint64(1) << "https://api2.example.com/" << "https://img.example.com";
        // Clear text would carry the OAuth token of every later request.
        QTest::newRow("http") << QJsonValue("http://api2.example.com/") << QJsonValue("http://img.example.com")
                              << qint64(1) << "" << "";
        QTest::newRow("upper-case HTTPS") << QJsonValue("HTTPS://api2.example.com/") << QJsonValue("HTTP://img.example.com")
                                          << qint64(1) << "HTTPS://api2.example.com/" << "";
        QTest::newRow("user info") << QJsonValue("https://evil@api2.example.com/") << QJsonValue("https://a:b@img.example.com")
                                   << qint64(1) << "" << "";
        QTest::newRow("with path") << QJsonValue("https://api2.example.com/v2/") << QJsonValue("https://img.example.com/")
                                   << qint64(1) << "https://api2.example.com/v2/" << "https://img.example.com/";
        QTest::newRow("empty texts") << QJsonValue("") << QJsonValue("") << qint64(1) << "" << "";
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QJsonValue(QJsonValue::Undefined) << qint64(1) << "" << "";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QJsonValue(QJsonValue::Null) << qint64(1) << "" << "";
        QTest::newRow("numbers") << QJsonValue(42) << QJsonValue(7) << qint64(1) << "" << "";
        QTest::newRow("relative") << QJsonValue("/api") << QJsonValue("img.example.com") << qint64(1) << "" << "";
        QTest::newRow("other schemes") << QJsonValue("ftp://api.example.com/") << QJsonValue("javascript:alert(1)")
                                       << qint64(1) << "" << "";
        QTest::newRow("no host") << QJsonValue("https://") << QJsonValue("https:///x") << qint64(1) << "" << "";
        QTest::newRow("one good one bad") << QJsonValue("https://api2.example.com") << QJsonValue("nonsense") << qint64(1)
                                          << "https://api2.example.com/" << "";
        QTest::newRow("failure code") << QJsonValue("https://api2.example.com") << QJsonValue("https://img.example.com")
                                      << qint64(0) << "" << "";
    }

    void serverListValidation()
    {
        QFETCH(QJsonValue, appServer);
        QFETCH(QJsonValue, imageServer);
        QFETCH(qint64, resCode);
        QFETCH(QString, expectedApi);
        QFETCH(QString, expectedImage);
        QJsonObject data;
        // An undefined column means the key is left out of the reply entirely.
        if (!appServer.isUndefined())
            data.insert(QStringLiteral("appServer"), appServer);
        if (!imageServer.isUndefined())
            data.insert(QStringLiteral("imageServer"), imageServer);
        server().setOverride(kPath, SandboxReply{200, SandboxServer::envelope(resCode, QStringLiteral("服务器列表"), data)});
        const QString configured = service().productionServer();

        waitForServerList();
        QCOMPARE(service().productionServer(), expectedApi.isEmpty() ? configured : expectedApi);
        // schemeAndHostName follows the production server in every row.
        QCOMPARE(service().schemeAndHostName(), service().productionServer());
        QCOMPARE(service().imageServer(), expectedImage);
        // A failing resCode shows a HUD; a successful reply shows none, even when its URLs are
        // refused.
        QCOMPARE(Hud::history().isEmpty(), resCode == 1);
    }

    void invitationNeedsALogin()
    {
        int calls = 0;
        std::optional<QJsonObject> data;
        qint64 code = 0;
        ExtraService::getUserInviteResultCallBack([&](const std::optional<QJsonObject> &d, const NvAppError &e) {
            ++calls;
            data = d;
            code = e.errCode();
        });
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 10000);
        // Without an OAuth token the callback gets code 259 and no data, and TokenInvalid is the
        // first notification posted.
        QCOMPARE(code, 259);
        QVERIFY(!data);
        QCOMPARE(NotificationCenter::defaultCenter().postedLog().value(0).name, QStringLiteral("TokenInvalid"));

        // Tokens issued by the sandbox for the demo user make the second call succeed with code 1;
        // its registerUrl ends with inviter= and that user's id.
        const SandboxTokens tokens = server().state().issueTokens(server().state().demoUserId);
        NvAppUserProfile::sharedInstance().setOauthToken(tokens.oauthToken);
        NvAppUserProfile::sharedInstance().setUserId(tokens.userId);
        ExtraService::getUserInviteResultCallBack([&](const std::optional<QJsonObject> &d, const NvAppError &e) {
            ++calls;
            data = d;
            code = e.errCode();
        });
        QTRY_COMPARE_WITH_TIMEOUT(calls, 2, 10000);
        QCOMPARE(code, 1);
        QVERIFY(data->value(QStringLiteral("registerUrl")).toString().endsWith(QStringLiteral("inviter=") + tokens.userId));
    }
};

QUORVEL_TEST_MAIN(TestExtraService)
#include "tst_extraservice.moc"
