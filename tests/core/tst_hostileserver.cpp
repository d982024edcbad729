#include "core/NvAppLogger.h"
#include "core/NvAppService.h"
#include "core/NvAppUserProfile.h"
#include "platform/AlertController.h"
#include "platform/BoundedHttp.h"
#include "platform/EscrowSdk.h"
#include "platform/ImageDownloader.h"
#include "platform/Keychain.h"
#include "platform/MainQueue.h"
#include "platform/Network.h"
#include "platform/Window.h"
#include "support/Gzip.h"
#include "support/ResidentMemory.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include "SandboxTls.h"

#include <QElapsedTimer>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryFile>
#include <QTimer>


#include <algorithm>
#include <memory>
#include <type_traits>

namespace {

const QByteArray kEnvelope = "{\"resCode\":1,\"resMsg\":\"ok\"}";

// What becomes of a compressed answer.
enum class Outcome { Decoded, TooLarge, Broken };

} // namespace

// A server that misbehaves on purpose, over real TLS on loopback with a
// certificate of its own CA (trusted by the client through QUORVEL_CA_FILE).
class HostileServer : public QObject
{
    Q_OBJECT
public:
    enum class Mode {
        Stall,
        Trickle,
        SlowHeaders,
        HugeDeclared,
        HugeChunked,
        HugeAtOnce,
        RedirectElsewhere,
        Redirect302Elsewhere,
        RedirectHere,
        LongAnswer,
        HoldImages,
        EndlessStatusLine,
        EndlessHeaderLines,
        EndlessHeaderLine,
        EndlessChunkSizeLine,
        BadChunkEnd,
        CompressedBomb,
        // `compressed` under `coding`: whole with its length, or chunked in
        // pieces of `pieceBytes`, one per event-loop turn.
        Compressed,
        // The first request on a connection is answered and the connection
        // kept alive; any later one is read whole, then the connection ends
        // without an answer: closed, or reset.
        CloseReusedConnections,
        ResetReusedConnections,
    };

    Mode mode = Mode::Stall;
    // HugeAtOnce: the size of the answer, written in one go without a length.
    qsizetype hugeBytes = 0;
    QByteArray compressed;
    QByteArray coding;
    int pieceBytes = 0;
    QList<QByteArray> requestLines;
    int connections = 0;

    bool start(QString *caPath)
    {
        if (!m_tls.generate())
            return false;
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(QSslCertificate(m_tls.serverCertificatePem()));
        config.setPrivateKey(QSslKey(m_tls.serverKeyPem(), QSsl::Ec));
        m_server.setSslConfiguration(config);
        connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, &HostileServer::accept);
        if (!m_server.listen(QHostAddress::LocalHost))
            return false;
        m_ca.setFileTemplate(QDir::tempPath() + QStringLiteral("/hostile-ca-XXXXXX.pem"));
        if (!m_ca.open())
            return false;
        m_ca.write(m_tls.caCertificatePem());
        m_ca.flush();
        *caPath = m_ca.fileName();
        return true;
    }

    quint16 port() const { return m_server.serverPort(); }

    // 16 MB of spaces in 16 KB on the wire. Made once and before the request
    // goes out: compressing it takes the server longer than the client's
    // deadline on a slow (sanitizer) build.
    static const QByteArray &compressedBomb()
    {
        static const QByteArray packed = qCompress(QByteArray(16 * 1024 * 1024, ' '), 9).mid(4);
        return packed;
    }

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            ++connections;
            auto buffer = std::make_shared<QByteArray>();
            // Requests on one kept-alive connection are answered in turn.
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                for (;;) {
                    const qsizetype end = buffer->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const QByteArray head = buffer->left(end);
                    qsizetype length = 0;
                    for (const QByteArray &line : head.split('\n')) {
                        if (line.toLower().startsWith("content-length:"))
                            length = line.mid(15).trimmed().toLongLong();
                    }
                    if (buffer->size() < end + 4 + length)
                        return;
                    buffer->remove(0, end + 4 + length);
                    const QByteArray requestLine = head.left(head.indexOf("\r\n"));
                    requestLines.append(requestLine);
                    socket->setProperty("requests", socket->property("requests").toInt() + 1);
                    answer(socket, requestLine);
                }
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    // Sends the prefix, then the piece over and over, one per event-loop turn,
    // for as long as the client listens.
    void flood(QTcpSocket *socket, const QByteArray &prefix, const QByteArray &piece)
    {
        socket->write(prefix);
        auto *pump = new QTimer(socket);
        connect(pump, &QTimer::timeout, socket, [socket, piece] {
            if (socket->bytesToWrite() <= 256 * 1024)
                socket->write(piece);
        });
        pump->start(0);
    }

    // Sends the bytes one at a time, every 50 ms, for as long as the client listens.
    void drip(QTcpSocket *socket, const QByteArray &bytes)
    {
        auto *timer = new QTimer(socket);
        auto at = std::make_shared<qsizetype>(0);
        connect(timer, &QTimer::timeout, socket, [socket, bytes, at, timer] {
            if (*at >= bytes.size()) {
                timer->stop();
                return;
            }
            socket->write(bytes.mid((*at)++, 1));
        });
        timer->start(50);
    }

    void answer(QTcpSocket *socket, const QByteArray &requestLine)
    {
        const QByteArray okHeaders = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
        switch (mode) {
        case Mode::Stall:
            break;
        case Mode::Trickle:
            socket->write(okHeaders + "Content-Length: 100000\r\n\r\n");
            drip(socket, QByteArray(100000, ' '));
            break;
        case Mode::SlowHeaders:
            drip(socket, okHeaders + "X-Padding: " + QByteArray(1000, 'x') + "\r\nContent-Length: 2\r\n\r\n{}");
            break;
        case Mode::HugeDeclared:
            socket->write(okHeaders + "Content-Length: 9437184\r\n\r\n[");
            break;
        case Mode::HugeChunked: {
            // 64 KB chunks, one per event-loop turn, for as long as the client
            // listens: the client must give up at its bound, whenever the
            // bytes reach it.
            socket->write(okHeaders + "Transfer-Encoding: chunked\r\n\r\n");
            auto *pump = new QTimer(socket);
            auto first = std::make_shared<bool>(true);
            connect(pump, &QTimer::timeout, socket, [socket, first] {
                if (socket->bytesToWrite() > 256 * 1024)
                    return;
                const QByteArray chunk(64 * 1024, '1');
                socket->write(QByteArray::number(chunk.size() + 1, 16) + "\r\n" + (*first ? "[" : ",") + chunk + "\r\n");
                *first = false;
            });
            pump->start(0);
            break;
        }
        case Mode::HugeAtOnce: {
            // A whole envelope, larger than the client's bound, with no
            // length: it ends when the connection does.
            QByteArray body = "{\"resCode\":1,\"resMsg\":\"ok\",\"ResultCode\":\"88\",\"pad\":\"";
            body += QByteArray(hugeBytes - body.size() - 2, 'a') + "\"}";
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
            break;
        }
        case Mode::EndlessStatusLine:
            flood(socket, "HTTP/1.1 200 ", QByteArray(64 * 1024, 'O'));
            break;
        case Mode::EndlessHeaderLines:
            flood(socket, okHeaders, QByteArray("X-Padding: abcdefghijklmnopqrstuvwxyz0123456789\r\n").repeated(1024));
            break;
        case Mode::EndlessHeaderLine:
            flood(socket, okHeaders + "X-Padding: ", QByteArray(64 * 1024, 'x'));
            break;
        case Mode::EndlessChunkSizeLine:
            flood(socket, okHeaders + "Transfer-Encoding: chunked\r\n\r\n1;", QByteArray(64 * 1024, 'x'));
            break;
        case Mode::BadChunkEnd:
            // A chunk longer than its size says.
            socket->write(okHeaders + "Transfer-Encoding: chunked\r\n\r\n2\r\n{}xy\r\n0\r\n\r\n");
            break;
        case Mode::CompressedBomb: {
            const QByteArray &packed = compressedBomb();
            socket->write(okHeaders + "Content-Encoding: deflate\r\nContent-Length: " + QByteArray::number(packed.size())
                          + "\r\n\r\n" + packed);
            break;
        }
        case Mode::Compressed: {
            const QByteArray head = okHeaders + "Content-Encoding: " + coding + "\r\n";
            if (pieceBytes == 0) {
                socket->write(head + "Content-Length: " + QByteArray::number(compressed.size()) + "\r\n\r\n" + compressed);
                break;
            }
            socket->write(head + "Transfer-Encoding: chunked\r\n\r\n");
            auto *pump = new QTimer(socket);
            auto at = std::make_shared<qsizetype>(0);
            connect(pump, &QTimer::timeout, socket, [socket, pump, at, bytes = compressed, piece = pieceBytes] {
                const QByteArray chunk = bytes.mid(*at, piece);
                *at += chunk.size();
                socket->write(chunk.isEmpty() ? QByteArray("0\r\n\r\n")
                                              : QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
                if (chunk.isEmpty())
                    pump->stop();
            });
            pump->start(0);
            break;
        }
        case Mode::CloseReusedConnections:
        case Mode::ResetReusedConnections:
            if (socket->property("requests").toInt() == 1)
                socket->write(okHeaders + "Content-Length: " + QByteArray::number(kEnvelope.size()) + "\r\n\r\n" + kEnvelope);
            else if (mode == Mode::CloseReusedConnections)
                socket->disconnectFromHost();
            else
                socket->abort();
            break;
        case Mode::HoldImages:
            // The pictures hang; the API answers at once.
            if (!requestLine.contains("/images/"))
                socket->write(okHeaders + "Content-Length: " + QByteArray::number(kEnvelope.size()) + "\r\n\r\n" + kEnvelope);
            break;
        case Mode::LongAnswer: {
            const QByteArray body = "{\"resCode\":1,\"resMsg\":\"ok\",\"resData\":{\"text\":\"" + QByteArray(200000, 'a') + "\"}}";
            socket->write(okHeaders + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
            break;
        }
        case Mode::RedirectElsewhere:
            socket->write("HTTP/1.1 307 Temporary Redirect\r\nLocation: https://localhost:" + QByteArray::number(port())
                          + "/elsewhere.html\r\nContent-Length: 0\r\n\r\n");
            break;
        case Mode::Redirect302Elsewhere:
            socket->write("HTTP/1.1 302 Found\r\nLocation: https://localhost:" + QByteArray::number(port())
                          + "/elsewhere.html\r\nContent-Length: 0\r\n\r\n");
            break;
        case Mode::RedirectHere:
            if (requestLine.contains("/moved.html"))
                socket->write("HTTP/1.1 307 Temporary Redirect\r\nLocation: /here.html\r\nContent-Length: 0\r\n\r\n");
            else
                socket->write(okHeaders + "Content-Length: " + QByteArray::number(kEnvelope.size()) + "\r\n\r\n" + kEnvelope);
            break;
        }
    }

    SandboxTls m_tls;
    QSslServer m_server;
    QTemporaryFile m_ca;
};

Q_DECLARE_METATYPE(HostileServer::Mode)

class TestHostileServer : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestAppHome> m_home;
    std::unique_ptr<HostileServer> m_server;
    QByteArray m_previousCa;

    // The deadlines of the tests about deadlines.
    static constexpr int kPostDeadline = 500;
    static constexpr int kGetDeadline = 300;
    // Every other request's: longer than any of them takes on a busy machine,
    // so that only what a test is about (a bound, a refusal, a closed
    // connection) ends it, and a deadline ends only one that would hang.
    static constexpr int kHangMs = 60000;
    // How long a test waits for an answer: past kHangMs, so that a hang
    // shows as the deadline's error.
    static constexpr int kAnswerWaitMs = kHangMs + 10000;
    // The event-loop turns an answer the app's clock has ended takes to
    // arrive: the failure, then its report to the caller.
    static constexpr int kTurnsToAnswer = 10;

    NvAppService &service() { return NvAppService::sharedInstance(); }

    struct Answer {
        bool done = false;
        std::optional<NvServiceError> error;
        std::optional<NvAppServiceResult> envelope;
        qint64 elapsedMs = 0;
    };

    std::shared_ptr<Answer> send(bool post, const QString &path)
    {
        auto answer = std::make_shared<Answer>();
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        auto done = [answer, clock](const std::optional<NvServiceError> &e, const std::optional<NvAppServiceResult> &r) {
            answer->done = true;
            answer->error = e;
            answer->envelope = r;
            answer->elapsedMs = clock->elapsed();
        };
        if (post)
            service().sendPostRequestToURL(path, {{"pwd", "c2VjcmV0"}}, done);
        else
            service().sendGetRequestToURL(path, {}, done);
        return answer;
    }

    // The escrow SDK's real submission (card number and signature in its
    // body), confirmed as the user would.
    std::shared_ptr<std::optional<QVariantMap>> submitToEscrow()
    {
        auto answer = std::make_shared<std::optional<QVariantMap>>();
        EscrowSdk::setServiceURL(QStringLiteral("https://127.0.0.1:%1/escrow/gateway.html").arg(m_server->port()), 5);
        EscrowSdk::setParams(
            QJsonObject{{"CardNo", "6222021234567890"}, {"MoneymoremoreId", "m1"}}, 5,
            [](const QString &text, bool sign) { return sign ? QStringLiteral("signature") : QStringLiteral("sealed ") + text; },
            [answer](const QVariantMap &result, qint32) { *answer = result; });
        AlertController *confirm = AlertController::topAlert();
        if (!confirm || !confirm->triggerAction(QStringLiteral("确认")))
            return nullptr;
        return answer;
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        Keychain::setStoreForTests(std::make_shared<MemoryKeychainStore>());
        NvAppLogger::resetSharedInstance();
        NvAppUserProfile::resetSharedInstance();
        m_server = std::make_unique<HostileServer>();
        QString ca;
        QVERIFY(m_server->start(&ca));
        m_previousCa = qgetenv("QUORVEL_CA_FILE");
        qputenv("QUORVEL_CA_FILE", ca.toUtf8());
        service().resetForTests();
        service().setEnableMock(false);
        service().setProductionServer(QStringLiteral("https://127.0.0.1:%1/").arg(m_server->port()));
        service().setDeadlinesForTests(kHangMs, kHangMs, kHangMs);
    }

    void cleanup()
    {
        Clock::setManual(false);
        ImageDownloader::resetShared();
        EscrowSdk::reset();
        Window::reset();
        service().resetForTests();
        m_server.reset();
        qputenv("QUORVEL_CA_FILE", m_previousCa);
        NvAppLogger::resetSharedInstance();
        NvAppUserProfile::resetSharedInstance();
        Keychain::setStoreForTests(nullptr);
        m_home.reset();
    }

    void theAppKeepsItsDeadlines()
    {
        service().resetForTests();
        QCOMPARE(service().deadlineMs(NvAppService::Kind::Post), 15000);
        QCOMPARE(service().deadlineMs(NvAppService::Kind::JsonPost), 15000);
        QCOMPARE(service().deadlineMs(NvAppService::Kind::Get), 10000);
        QCOMPARE(ImageDownloader::shared().timeoutMs(), 10000);
    }

    // The deadline on the app's clock, set by hand: the request is still
    // out a millisecond before `deadlineMs` after its start, and has ended,
    // with the time-out error, a millisecond after it, with no more time
    // passing than that.
    void checkDeadlineOnTheAppsClock(const std::shared_ptr<Answer> &answer, int deadlineMs, qint64 startedAt)
    {
        Clock::advance((startedAt + deadlineMs - 1 - Clock::currentMSecsSinceEpoch()) / 1000.0);
        QCoreApplication::processEvents();
        QVERIFY2(!answer->done, QByteArray::number(deadlineMs).constData());
        Clock::advance(0.002);
        const qint64 endedAt = Clock::currentMSecsSinceEpoch();
        // The answer comes within a few turns of the event loop, none of
        // which waits: a timer on the machine's clock, hundreds of
        // milliseconds away, cannot end the request in that time.
        for (int turn = 0; !answer->done && turn < kTurnsToAnswer; ++turn)
            QCoreApplication::processEvents();
        QVERIFY2(answer->done, QByteArray::number(deadlineMs).constData());
        QCOMPARE(Clock::currentMSecsSinceEpoch(), endedAt);
        QVERIFY(answer->error);
        QCOMPARE(answer->error->code, qint64(NvServiceError::TimedOut));
        QVERIFY(!answer->envelope);
    }

    // However the server drags its feet, the request ends at its deadline,
    // counted from its start (the trickle would take hours, the slow head
    // about a minute), neither before it nor after, with the time-out error.
    void slowServersMeetTheDeadline_data()
    {
        QTest::addColumn<HostileServer::Mode>("mode");
        QTest::addColumn<bool>("post");
        for (const bool post : {true, false}) {
            const char *method = post ? "POST" : "GET";
            QTest::addRow("stalled %s", method) << HostileServer::Mode::Stall << post;
            QTest::addRow("trickling %s", method) << HostileServer::Mode::Trickle << post;
            QTest::addRow("slow headers %s", method) << HostileServer::Mode::SlowHeaders << post;
        }
    }

    void slowServersMeetTheDeadline()
    {
        QFETCH(HostileServer::Mode, mode);
        QFETCH(bool, post);
        m_server->mode = mode;
        Clock::setManual(true);
        service().setDeadlinesForTests(kPostDeadline, kGetDeadline, kGetDeadline);
        const qint64 startedAt = Clock::currentMSecsSinceEpoch();
        const auto answer = send(post, QStringLiteral("/app/slow.html"));
        // The server has the request and drags its feet.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requestLines.size(), 1, kAnswerWaitMs);
        checkDeadlineOnTheAppsClock(answer, post ? kPostDeadline : kGetDeadline, startedAt);
    }

    // Every request has a deadline and a bound: there is no rule set
    // without them, and one sent past the rules is refused before it leaves.
    void everyRequestHasItsRules()
    {
        static_assert(!std::is_default_constructible_v<Network::Rules>);
        QCOMPARE(Network::Rules::api(10000).deadlineMs(), 10000);
        QCOMPARE(Network::Rules::api(10000).maximumBytes(), 8 * 1024 * 1024);
        QCOMPARE(Network::Rules::escrow().deadlineMs(), 15000);
        QCOMPARE(Network::Rules::escrow().maximumBytes(), 1024 * 1024);
        QCOMPARE(Network::Rules::images(10000).maximumBytes(), 8 * 1024 * 1024);
        QCOMPARE(Network::Rules::images(10000).pool(), Network::Rules::Pool::Images);
        QCOMPARE(Network::Rules::api(10000).boundedTo(0).maximumBytes(), 8 * 1024 * 1024);

        m_server->mode = HostileServer::Mode::RedirectHere;
        QNetworkRequest request(QUrl(QStringLiteral("https://127.0.0.1:%1/here.html").arg(m_server->port())));
        QNetworkReply *reply = Network::poolForTests(Network::Rules::Pool::Api)->get(request);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(reply->isFinished() || finished.wait(5000));
        QCOMPARE(reply->error(), QNetworkReply::ProtocolInvalidOperationError);
        reply->deleteLater();
        QTest::qWait(100); // a request on its way would arrive by now
        QVERIFY(m_server->requestLines.isEmpty());
    }

    // A deadline never passes early, however the machine's timers round:
    // each of several stalled requests ends no sooner than its own.
    void deadlinesNeverComeEarly()
    {
        m_server->mode = HostileServer::Mode::Stall;
        const QList<int> deadlines{410, 530, 670, 790, 930};
        QList<std::shared_ptr<Answer>> answers;
        for (const int deadline : deadlines) {
            service().setDeadlinesForTests(deadline, deadline, deadline);
            answers.append(send(false, QStringLiteral("/app/slow.html")));
        }
        for (qsizetype i = 0; i < answers.size(); ++i) {
            QTRY_VERIFY_WITH_TIMEOUT(answers[i]->done, kAnswerWaitMs);
            QVERIFY(answers[i]->error);
            QCOMPARE(answers[i]->error->code, qint64(NvServiceError::TimedOut));
            const QByteArray elapsed = QByteArray::number(answers[i]->elapsedMs) + " ms for a deadline of "
                + QByteArray::number(deadlines[i]) + " ms";
            QVERIFY2(answers[i]->elapsedMs >= deadlines[i], elapsed.constData());
        }
    }

    // On the app's clock, several stalled requests end each at its own
    // deadline: none sooner, none later.
    void deadlinesFallOnTheAppsClock()
    {
        m_server->mode = HostileServer::Mode::Stall;
        Clock::setManual(true);
        const qint64 startedAt = Clock::currentMSecsSinceEpoch();
        const QList<int> deadlines{410, 530, 670, 790, 930};
        QList<std::shared_ptr<Answer>> answers;
        for (const int deadline : deadlines) {
            service().setDeadlinesForTests(deadline, deadline, deadline);
            answers.append(send(false, QStringLiteral("/app/slow.html")));
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requestLines.size(), deadlines.size(), kAnswerWaitMs);
        for (qsizetype i = 0; i < answers.size(); ++i) {
            checkDeadlineOnTheAppsClock(answers[i], deadlines[i], startedAt);
            for (qsizetype later = i + 1; later < answers.size(); ++later)
                QVERIFY(!answers[later]->done);
        }
    }

    // An answer past the bound is abandoned, not read, parsed or logged.
    void hugeAnswersAreRefused_data()
    {
        QTest::addColumn<HostileServer::Mode>("mode");
        QTest::addColumn<qint64>("bound"); // 0: the app's own
        QTest::newRow("declared length") << HostileServer::Mode::HugeDeclared << qint64(0);
        // Counted as it arrives (a smaller bound: loopback TLS in one thread is slow).
        QTest::newRow("chunked, no length") << HostileServer::Mode::HugeChunked << qint64(256 * 1024);
    }

    void hugeAnswersAreRefused()
    {
        QFETCH(HostileServer::Mode, mode);
        QFETCH(qint64, bound);
        m_server->mode = mode;
        service().setMaximumAnswerBytesForTests(bound);
        const auto answer = send(true, QStringLiteral("/app/huge.html"));
        QTRY_VERIFY_WITH_TIMEOUT(answer->done, kAnswerWaitMs);
        QVERIFY(answer->error);
        QCOMPARE(answer->error->code, qint64(NvServiceError::DataLengthExceedsMaximum));
        QVERIFY(QFileInfo(NvAppLogger::logFilePathName()).size() < 64 * 1024);
    }

    // However the server spins out the head of its answer (the status line,
    // header lines, one header line, a chunk's size line), the app keeps no
    // more of it than its bound allows: the request fails as too large long
    // before its deadline, and memory stays where it was.
    void endlessHeadsAreRefused_data()
    {
        QTest::addColumn<HostileServer::Mode>("mode");
        QTest::addColumn<bool>("post");
        QTest::newRow("status line") << HostileServer::Mode::EndlessStatusLine << false;
        QTest::newRow("header lines") << HostileServer::Mode::EndlessHeaderLines << true;
        QTest::newRow("one header line") << HostileServer::Mode::EndlessHeaderLine << false;
        QTest::newRow("chunk size line") << HostileServer::Mode::EndlessChunkSizeLine << true;
    }

    void endlessHeadsAreRefused()
    {
        QFETCH(HostileServer::Mode, mode);
        QFETCH(bool, post);
        m_server->mode = mode;
        const qint64 before = residentBytes();
        qint64 peak = before;
        QTimer sampler;
        connect(&sampler, &QTimer::timeout, this, [&peak] { peak = qMax(peak, residentBytes()); });
        sampler.start(10);
        const auto answer = send(post, QStringLiteral("/app/endless.html"));
        QTRY_VERIFY_WITH_TIMEOUT(answer->done, kAnswerWaitMs);
        sampler.stop();
        const QByteArray grown = QByteArray::number((peak - before) / 1024) + " KB in "
            + QByteArray::number(answer->elapsedMs) + " ms";
        QVERIFY2(peak - before < 32 * 1024 * 1024, grown.constData());
        QVERIFY(answer->error);
        QCOMPARE(answer->error->code, qint64(NvServiceError::DataLengthExceedsMaximum));
        QVERIFY(!answer->envelope);
    }

    // A malformed answer is a malformed answer, not one too large.
    void badChunkEndIsNoLargeAnswer()
    {
        m_server->mode = HostileServer::Mode::BadChunkEnd;
        const auto answer = send(false, QStringLiteral("/app/badchunk.html"));
        QTRY_VERIFY_WITH_TIMEOUT(answer->done, kAnswerWaitMs);
        QVERIFY(answer->error);
        QVERIFY(answer->error->code != qint64(NvServiceError::DataLengthExceedsMaximum));
        QVERIFY(!answer->envelope);
    }

    // A small compressed answer that inflates past the bound is refused as
    // it inflates, not once it has.
    void compressedBombsAreRefused()
    {
        m_server->mode = HostileServer::Mode::CompressedBomb;
        HostileServer::compressedBomb();
        service().setMaximumAnswerBytesForTests(1024 * 1024);
        const auto answer = send(true, QStringLiteral("/app/bomb.html"));
        QTRY_VERIFY_WITH_TIMEOUT(answer->done, kAnswerWaitMs);
        QVERIFY(answer->error);
        QCOMPARE(answer->error->code, qint64(NvServiceError::DataLengthExceedsMaximum));
    }

    // A compressed answer is inflated a bounded step per turn of the event
    // loop, never past its bound: a bomb costs the bound, not what it would
    // inflate to, and is refused as too large; an answer decodes the same
    // whether it comes at once or in pieces of any size, a step's worth and
    // one byte more included (what zlib holds back once it took the last
    // input byte); a stream cut short or followed by other bytes is broken.
    void compressedAnswers_data()
    {
        QTest::addColumn<QByteArray>("coding");
        QTest::addColumn<QByteArray>("compressed");
        QTest::addColumn<int>("pieceBytes"); // 0: at once
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<int>("outcome");

        QByteArray text;
        for (int i = 0; text.size() < 1536 * 1024; ++i)
            text += "{\"id\":" + QByteArray::number(i) + ",\"title\":\"Loan " + QByteArray::number(i * 7919 % 10007) + "\"},";
        const QByteArray small = text.left(6000);
        // Mostly zeros: a few bytes of input make a step's worth of output.
        QByteArray sparse(BoundedHttp::kInflateStepBytes + 1, '\0');
        for (qsizetype i = 0; i < sparse.size(); i += 977)
            sparse[i] = char(i % 7);
        const qint64 mb = 1024 * 1024;
        const auto decoded = int(Outcome::Decoded);
        QTest::newRow("gzip, at once") << QByteArray("gzip") << Gzip::packed(text) << 0 << 8 * mb << text << decoded;
        QTest::newRow("gzip, 64 KB pieces") << QByteArray("gzip") << Gzip::packed(text) << 64 * 1024 << 8 * mb << text << decoded;
        QTest::newRow("gzip, 7-byte pieces") << QByteArray("gzip") << Gzip::packed(small) << 7 << mb << small << decoded;
        QTest::newRow("deflate, 1-byte pieces") << QByteArray("deflate") << Gzip::deflated(small, false) << 1 << mb << small << decoded;
        QTest::newRow("raw deflate, 1-byte pieces") << QByteArray("deflate") << Gzip::deflated(small, true) << 1 << mb << small << decoded;
        QTest::newRow("raw deflate, a step and a byte") << QByteArray("deflate") << Gzip::deflated(sparse, true) << 0 << mb << sparse << decoded;
        QTest::newRow("gzip, exactly the bound") << QByteArray("gzip") << Gzip::packed(text) << 0 << qint64(text.size()) << text << decoded;

        const auto tooLarge = int(Outcome::TooLarge);
        const QByteArray bomb = Gzip::zeros(64 * mb);
        QTest::newRow("gzip bomb, at once") << QByteArray("gzip") << bomb << 0 << mb << QByteArray() << tooLarge;
        QTest::newRow("gzip bomb, 1 KB pieces") << QByteArray("gzip") << bomb << 1024 << mb << QByteArray() << tooLarge;
        QTest::newRow("gzip bomb, the API's bound") << QByteArray("gzip") << bomb << 0 << 8 * mb << QByteArray() << tooLarge;
        QTest::newRow("deflate bomb") << QByteArray("deflate") << HostileServer::compressedBomb() << 0 << mb << QByteArray() << tooLarge;
        QTest::newRow("gzip, a byte past the bound") << QByteArray("gzip") << Gzip::packed(text) << 0 << qint64(text.size() - 1) << QByteArray() << tooLarge;
        // Too large whatever follows, however the pieces fall.
        for (const int piece : {0, 1000})
            QTest::addRow("gzip a byte past the bound, then other bytes, %s", piece ? "1 KB pieces" : "at once")
                << QByteArray("gzip") << Gzip::packed(text) + "tail" << piece << qint64(text.size() - 1) << QByteArray() << tooLarge;

        const auto broken = int(Outcome::Broken);
        const QByteArray packed = Gzip::packed(text);
        QTest::newRow("gzip cut short") << QByteArray("gzip") << packed.left(packed.size() - 5) << 0 << 8 * mb << QByteArray() << broken;
        QTest::newRow("gzip, then other bytes") << QByteArray("gzip") << packed + "tail" << 0 << 8 * mb << QByteArray() << broken;
        QTest::newRow("not gzip") << QByteArray("gzip") << text.left(5000) << 0 << 8 * mb << QByteArray() << broken;
    }

    void compressedAnswers()
    {
        QFETCH(QByteArray, coding);
        QFETCH(QByteArray, compressed);
        QFETCH(int, pieceBytes);
        QFETCH(qint64, bound);
        QFETCH(QByteArray, plain);
        QFETCH(int, outcome);
        m_server->mode = HostileServer::Mode::Compressed;
        m_server->coding = coding;
        m_server->compressed = compressed;
        m_server->pieceBytes = pieceBytes;
        const QNetworkRequest request(QUrl(QStringLiteral("https://127.0.0.1:%1/app/compressed.html").arg(m_server->port())));
        std::unique_ptr<QNetworkReply> reply(Network::get(request, Network::Rules::api(60000).boundedTo(bound)));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        QVERIFY(reply->isFinished() || finished.wait(60000));
        const auto *bounded = qobject_cast<const BoundedHttp::Reply *>(reply.get());
        QVERIFY(bounded);
        // However far the bytes would inflate, no turn of the loop inflated more than a step.
        QVERIFY2(bounded->largestInflateStep() <= BoundedHttp::kInflateStepBytes,
                 QByteArray::number(bounded->largestInflateStep()).constData());
        switch (Outcome(outcome)) {
        case Outcome::Decoded:
            QCOMPARE(reply->error(), QNetworkReply::NoError);
            QCOMPARE(Network::body(reply.get()), plain);
            break;
        case Outcome::TooLarge: {
            QVERIFY(Network::answerTooLarge(reply.get()));
            QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
            QVERIFY(Network::body(reply.get()).isEmpty());
            // Refused once past the bound, with no more than a step's work beyond it.
            const QByteArray work = QByteArray::number(bounded->decodedBytes()) + " bytes inflated for a bound of "
                + QByteArray::number(bound);
            QVERIFY2(bounded->decodedBytes() > bound, work.constData());
            QVERIFY2(bounded->decodedBytes() <= bound + BoundedHttp::kInflateStepBytes, work.constData());
            break;
        }
        case Outcome::Broken:
            QCOMPARE(reply->error(), QNetworkReply::ProtocolFailure);
            QVERIFY(!Network::answerTooLarge(reply.get()));
            QVERIFY(Network::body(reply.get()).isEmpty());
            break;
        }
    }

    // A reader that reads while the answer arrives, a few bytes at a time,
    // gets it whole and in order, plain or compressed, however its pieces
    // fall; what it leaves unread at the end, a byte of it read already,
    // comes in one read.
    void answersReadAsTheyArrive_data()
    {
        QTest::addColumn<QByteArray>("coding");
        QTest::addColumn<int>("pieceBytes");
        QTest::addColumn<int>("readBytes");
        QTest::newRow("plain, 7-byte pieces, 3 read") << QByteArray("identity") << 7 << 3;
        QTest::newRow("plain, 4 KB pieces, 1000 read") << QByteArray("identity") << 4096 << 1000;
        QTest::newRow("plain, 4 KB pieces, 5000 read") << QByteArray("identity") << 4096 << 5000;
        QTest::newRow("gzip, 64 KB pieces, 1000 read") << QByteArray("gzip") << 64 * 1024 << 1000;
        QTest::newRow("gzip, 1 KB pieces, 300000 read") << QByteArray("gzip") << 1024 << 300000;
        QTest::newRow("plain, 4 KB pieces, none read") << QByteArray("identity") << 4096 << 0;
        QTest::newRow("gzip, at once, none read") << QByteArray("gzip") << 0 << 0;
    }
    void answersReadAsTheyArrive()
    {
        QFETCH(QByteArray, coding);
        QFETCH(int, pieceBytes);
        QFETCH(int, readBytes);
        QByteArray text;
        for (int i = 0; text.size() < 600 * 1024; ++i)
            text += "{\"id\":" + QByteArray::number(i) + ",\"title\":\"Loan " + QByteArray::number(i * 7919 % 10007) + "\"},";
        m_server->mode = HostileServer::Mode::Compressed;
        m_server->coding = coding;
        m_server->compressed = coding == "gzip" ? Gzip::packed(text) : text;
        m_server->pieceBytes = pieceBytes;
        const QNetworkRequest request(QUrl(QStringLiteral("https://127.0.0.1:%1/app/compressed.html").arg(m_server->port())));
        std::unique_ptr<QNetworkReply> reply(Network::get(request, Network::Rules::api(60000)));
        QByteArray read;
        int reads = 0;
        connect(reply.get(), &QIODevice::readyRead, reply.get(), [&] {
            if (readBytes > 0)
                read += reply->read(readBytes);
            ++reads;
        });
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        QVERIFY(reply->isFinished() || finished.wait(60000));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QVERIFY2(reads > 0, QByteArray::number(reads).constData());
        read += reply->read(1);
        read += Network::body(reply.get());
        QCOMPARE(read.size(), text.size());
        QVERIFY(read == text);
        QVERIFY(Network::body(reply.get()).isEmpty());
    }

    // A server whose certificate the app cannot trust gets no request.
    void untrustedServersGetNothing()
    {
        qputenv("QUORVEL_CA_FILE", QByteArray());
        m_server->mode = HostileServer::Mode::RedirectHere;
        const auto answer = send(true, QStringLiteral("/app/here.html"));
        QTRY_VERIFY_WITH_TIMEOUT(answer->done, kAnswerWaitMs);
        QVERIFY(answer->error);
        QVERIFY(!answer->envelope);
        QVERIFY(m_server->requestLines.isEmpty());
    }

    // A redirect to another origin would carry the body (and the token) to
    // a host the app never chose: it is not followed. One to the same
    // origin is.
    void redirects_data()
    {
        QTest::addColumn<HostileServer::Mode>("mode");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("requests");
        QTest::newRow("another origin") << HostileServer::Mode::RedirectElsewhere << "/app/moved.html" << false << 1;
        QTest::newRow("same origin") << HostileServer::Mode::RedirectHere << "/app/moved.html" << true << 2;
    }

    void redirects()
    {
        QFETCH(HostileServer::Mode, mode);
        QFETCH(QString, path);
        QFETCH(bool, succeeds);
        QFETCH(int, requests);
        m_server->mode = mode;
        const auto answer = send(true, path);
        QTRY_VERIFY_WITH_TIMEOUT(answer->done, kAnswerWaitMs);
        QCOMPARE(bool(answer->envelope), succeeds);
        QCOMPARE(bool(answer->error), !succeeds);
        QTest::qWait(100); // a followed redirect would arrive by now
        QCOMPARE(m_server->requestLines.size(), requests);
        for (const QByteArray &line : m_server->requestLines)
            QVERIFY2(!line.contains("elsewhere"), line.constData());
    }

    // The escrow submission carries card and ID numbers under a signature:
    // like an API call it is never redirected to another origin, neither
    // with its body (307) nor as a GET (302).
    void escrowSubmissionStaysOnItsOrigin_data()
    {
        QTest::addColumn<HostileServer::Mode>("mode");
        QTest::newRow("307 elsewhere") << HostileServer::Mode::RedirectElsewhere;
        QTest::newRow("302 elsewhere") << HostileServer::Mode::Redirect302Elsewhere;
    }

    void escrowSubmissionStaysOnItsOrigin()
    {
        QFETCH(HostileServer::Mode, mode);
        m_server->mode = mode;
        const auto answer = submitToEscrow();
        QVERIFY(answer);
        QTRY_VERIFY_WITH_TIMEOUT(answer->has_value(), kAnswerWaitMs);
        QCOMPARE((*answer)->value("ResultCode").toString(), QStringLiteral("-1"));
        QTest::qWait(100); // a followed redirect would arrive by now
        QCOMPARE(m_server->requestLines.size(), 1);
        QVERIFY(m_server->requestLines[0].startsWith("POST /escrow/gateway.html"));
    }

    // A whole answer past the bound, sent at once without a length, is
    // refused too: counted on every read and never read past the bound.
    void fastUnboundedAnswersAreRefused()
    {
        m_server->mode = HostileServer::Mode::HugeAtOnce;
        m_server->hugeBytes = 2 * 1024 * 1024;
        service().setMaximumAnswerBytesForTests(512 * 1024);
        const auto answer = send(true, QStringLiteral("/app/huge.html"));
        QTRY_VERIFY_WITH_TIMEOUT(answer->done, kAnswerWaitMs);
        QVERIFY(answer->error);
        QCOMPARE(answer->error->code, qint64(NvServiceError::DataLengthExceedsMaximum));
        QVERIFY(!answer->envelope);
        QVERIFY(QFileInfo(NvAppLogger::logFilePathName()).size() < 64 * 1024);
    }

    // The escrow service's answer is bound to 1 MB the same way.
    void fastUnboundedEscrowAnswersAreRefused()
    {
        m_server->mode = HostileServer::Mode::HugeAtOnce;
        m_server->hugeBytes = 3 * 512 * 1024;
        const auto answer = submitToEscrow();
        QVERIFY(answer);
        QTRY_VERIFY_WITH_TIMEOUT(answer->has_value(), kAnswerWaitMs);
        QCOMPARE((*answer)->value("ResultCode").toString(), QStringLiteral("-1"));
    }

    // Pictures that hang on the API host never hold up an API call: they
    // have connections of their own. The pictures hang past the API call's
    // deadline: one that waited for their connections would fail, after
    // them.
    void stalledImagesDoNotStarveTheApi()
    {
        m_server->mode = HostileServer::Mode::HoldImages;
        ImageDownloader::shared().setTimeout(2 * kHangMs / 1000);
        int imagesAnswered = 0;
        for (int i = 0; i < 8; ++i) {
            const QUrl url(QStringLiteral("https://127.0.0.1:%1/images/%2.png").arg(m_server->port()).arg(i));
            ImageDownloader::shared().load(url, nullptr, [&](const QImage &, const QUrl &) { ++imagesAnswered; });
        }
        // Six connections to the host are busy with hanging pictures.
        QTRY_VERIFY_WITH_TIMEOUT(m_server->requestLines.size() >= 6, kAnswerWaitMs);
        const auto answer = send(true, QStringLiteral("/app/user/doLogin.html"));
        QTRY_VERIFY_WITH_TIMEOUT(answer->done, kAnswerWaitMs);
        QVERIFY(answer->envelope);
        QCOMPARE(answer->envelope->resCode, 1);
        QCOMPARE(imagesAnswered, 0);
    }

    // With the host's six connections busy, requests are sent in the order
    // they were made: a freed connection goes to the longest waiting, even
    // when a newer request asks for one first.
    void busyHostsServeInTurn()
    {
        m_server->mode = HostileServer::Mode::HoldImages;
        auto image = [this](const QString &name) {
            QNetworkRequest request(QUrl(QStringLiteral("https://127.0.0.1:%1/images/%2.png").arg(m_server->port()).arg(name)));
            return Network::get(request, Network::Rules::images(60000));
        };
        std::vector<std::unique_ptr<QNetworkReply>> replies;
        for (int i = 0; i < 8; ++i)
            replies.emplace_back(image(QString::number(i)));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requestLines.size(), qsizetype(6), kAnswerWaitMs);
        // A newcomer asks, then a connection is freed, in one turn.
        replies.emplace_back(image(QStringLiteral("newcomer")));
        replies.front()->abort();
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requestLines.size(), qsizetype(7), kAnswerWaitMs);
        QVERIFY2(m_server->requestLines.last().contains("/images/6.png"), m_server->requestLines.last().constData());
        replies.at(1)->abort();
        replies.at(2)->abort();
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requestLines.size(), qsizetype(9), kAnswerWaitMs);
        QVERIFY(m_server->requestLines.at(7).contains("/images/7.png"));
        QVERIFY(m_server->requestLines.at(8).contains("/images/newcomer.png"));
    }

    // A long answer is used whole but logged cut, its trace line kept.
    void longAnswersAreLoggedCut()
    {
        m_server->mode = HostileServer::Mode::LongAnswer;
        const auto answer = send(true, QStringLiteral("/app/long.html"));
        QTRY_VERIFY_WITH_TIMEOUT(answer->done, kAnswerWaitMs);
        QVERIFY(answer->envelope);
        QCOMPARE(answer->envelope->resData->value("text").toString().size(), 200000);
        QFile log(NvAppLogger::logFilePathName());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        QVERIFY(text.size() < 16 * 1024);
        QVERIFY(text.contains("]: responsed object = {resCode = 1; resData = {text = aaaa"));
        QVERIFY(text.contains("more characters)"));
    }

    // A kept-alive connection that ends once the request went out may have
    // carried it to the server, which may have acted on it: a POST (a
    // listing, a withdrawal, a new password) is not sent a second time and
    // fails; a GET is sent again on a new connection.
    void endedConnectionsResendOnlyWhatIsSafe_data()
    {
        QTest::addColumn<HostileServer::Mode>("mode");
        QTest::addColumn<bool>("post");
        for (const bool post : {true, false}) {
            const char *method = post ? "POST" : "GET";
            QTest::addRow("%s, connection closed", method) << HostileServer::Mode::CloseReusedConnections << post;
            QTest::addRow("%s, connection reset", method) << HostileServer::Mode::ResetReusedConnections << post;
        }
    }

    void endedConnectionsResendOnlyWhatIsSafe()
    {
        QFETCH(HostileServer::Mode, mode);
        QFETCH(bool, post);
        m_server->mode = mode;
        // Time stands still: the connection is as fresh as can be.
        Clock::setManual(true);
        const auto first = send(false, QStringLiteral("/app/first.html"));
        QTRY_VERIFY_WITH_TIMEOUT(first->done, kAnswerWaitMs);
        QVERIFY(first->envelope);
        const auto second = send(post, QStringLiteral("/app/second.html"));
        QTRY_VERIFY_WITH_TIMEOUT(second->done, kAnswerWaitMs);
        QTest::qWait(100); // a request sent again would arrive by now
        QCOMPARE(m_server->requestLines.size(), post ? 2 : 3);
        const QByteArray request = QByteArray(post ? "POST" : "GET") + " /app/second.html";
        QCOMPARE(std::count_if(m_server->requestLines.cbegin(), m_server->requestLines.cend(),
                               [&](const QByteArray &line) { return line.startsWith(request); }),
                 post ? 1 : 2);
        QCOMPARE(bool(second->envelope), !post);
        QCOMPARE(bool(second->error), post);
        QCOMPARE(m_server->connections, post ? 1 : 2);
    }

    // A connection idle past the limit may be closing on the server's side:
    // a POST goes out on a new connection instead, and succeeds.
    void idleConnectionsAreNotReused()
    {
        m_server->mode = HostileServer::Mode::CloseReusedConnections;
        Clock::setManual(true);
        const auto first = send(false, QStringLiteral("/app/first.html"));
        QTRY_VERIFY_WITH_TIMEOUT(first->done, kAnswerWaitMs);
        QVERIFY(first->envelope);
        Clock::advance(BoundedHttp::kIdleConnectionMs / 1000.0);
        const auto second = send(true, QStringLiteral("/app/second.html"));
        QTRY_VERIFY_WITH_TIMEOUT(second->done, kAnswerWaitMs);
        QVERIFY(second->envelope);
        QCOMPARE(second->envelope->resCode, 1);
        QTest::qWait(100);
        QCOMPARE(m_server->requestLines.size(), 2);
        QCOMPARE(m_server->connections, 2);
    }

    // The blocking call has the deadline of the asynchronous ones: from a
    // server that holds every request for good, only the deadline brings it
    // back, with nothing.
    void synchronousRequestHasTheDeadline()
    {
        m_server->mode = HostileServer::Mode::Stall;
        service().setDeadlinesForTests(kPostDeadline, kGetDeadline, kGetDeadline);
        QVERIFY(!service().sendSynchronousRequestToUrl(QStringLiteral("/app/slow.html"), {}));
    }
};

QUORVEL_TEST_MAIN(TestHostileServer)
#include "tst_hostileserver.moc"
