// How long the main thread is held while a compressed answer that inflates to
// 2 GB (2 MB on the wire) reaches the app's HTTP client, beside a plain answer
// of the same size on the wire. The server runs on a thread of its own, over
// TLS on loopback, so that only the client's work is on the main thread.
// The measure is the longest an event posted on the main thread waited while
// the request was under way: what a tap would wait. (Not a timer's ticks: Qt
// holds timers back while other events keep coming.) Medians and the worst of
// the rounds are printed.
//   bench_gzip_bomb [rounds]

#include "BenchStats.h"
#include "SandboxTls.h"
#include "platform/BoundedHttp.h"
#include "platform/Network.h"
#include "support/Gzip.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMutex>
#include <QNetworkReply>
#include <QSemaphore>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Answers every request with the answer set last, whole, then closes.
class ServerThread : public QThread
{
public:
    bool startServing(SandboxTls &tls)
    {
        m_tls = &tls;
        start();
        m_ready.acquire();
        return m_port != 0;
    }

    quint16 port() const { return m_port; }

    void setAnswer(const QByteArray &answer)
    {
        QMutexLocker lock(&m_mutex);
        m_answer = answer;
    }

protected:
    void run() override
    {
        QSslServer server;
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(QSslCertificate(m_tls->serverCertificatePem()));
        config.setPrivateKey(QSslKey(m_tls->serverKeyPem(), QSsl::Ec));
        server.setSslConfiguration(config);
        QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, &server, [this, &server] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                auto head = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
                    head->append(socket->readAll());
                    if (!head->contains("\r\n\r\n"))
                        return;
                    head->clear();
                    QMutexLocker lock(&m_mutex);
                    socket->write(m_answer);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_port = server.listen(QHostAddress::LocalHost) ? server.serverPort() : 0;
        m_ready.release();
        exec();
    }

private:
    SandboxTls *m_tls = nullptr;
    QSemaphore m_ready;
    quint16 m_port = 0;
    QMutex m_mutex;
    QByteArray m_answer;
};

// Posts an event to itself as soon as it has handled the last one: the gap
// between two is how long any event (a tap) would have waited in the queue.
class Ping : public QObject
{
public:
    double longestMs = 0;

    void start()
    {
        m_running = true;
        m_since.start();
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }
    void stop() { m_running = false; }

protected:
    void customEvent(QEvent *) override
    {
        longestMs = std::max(longestMs, m_since.nsecsElapsed() / 1e6);
        m_since.restart();
        if (m_running)
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }

private:
    bool m_running = false;
    QElapsedTimer m_since;
};

struct Round {
    double longestWaitMs = 0;
    double totalMs = 0;
    qint64 decoded = 0;
    bool tooLarge = false;
};

Round fetch(const QUrl &url)
{
    Round round;
    QElapsedTimer clock;
    Ping ping;
    QEventLoop loop;
    clock.start();
    ping.start();
    std::unique_ptr<QNetworkReply> reply(Network::get(QNetworkRequest(url), Network::Rules::api(15000)));
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    ping.stop();
    QCoreApplication::sendPostedEvents(&ping);
    round.longestWaitMs = ping.longestMs;
    round.totalMs = clock.nsecsElapsed() / 1e6;
    round.tooLarge = Network::answerTooLarge(reply.get());
    if (const auto *bounded = qobject_cast<const BoundedHttp::Reply *>(reply.get()))
        round.decoded = bounded->decodedBytes();
    return round;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("QUORVEL_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 9;

    SandboxTls tls;
    if (!tls.generate()) {
        std::fprintf(stderr, "no certificate: %s\n", qPrintable(tls.errorString()));
        return 1;
    }
    QTemporaryFile ca;
    if (!ca.open())
        return 1;
    ca.write(tls.caCertificatePem());
    ca.flush();
    qputenv("QUORVEL_CA_FILE", ca.fileName().toUtf8());
    ServerThread server;
    if (!server.startServing(tls)) {
        std::fprintf(stderr, "the server did not start\n");
        return 1;
    }

    const QByteArray bomb = Gzip::zeros(qint64(2) * 1024 * 1024 * 1024);
    const QByteArray bombAnswer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Encoding: gzip\r\n"
                                  "Content-Length: " + QByteArray::number(bomb.size()) + "\r\nConnection: close\r\n\r\n" + bomb;
    const QByteArray plain(bomb.size(), 'a');
    const QByteArray plainAnswer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
        + QByteArray::number(plain.size()) + "\r\nConnection: close\r\n\r\n" + plain;
    const QUrl url(QStringLiteral("https://127.0.0.1:%1/app/answer.html").arg(server.port()));

    std::vector<double> bombWait, plainWait, bombTotal, plainTotal;
    qint64 bombDecoded = 0;
    bool bombRefused = true;
    bool plainRead = true;
    for (int r = 0; r < rounds; ++r) {
        server.setAnswer(bombAnswer);
        const Round b = fetch(url);
        server.setAnswer(plainAnswer);
        const Round p = fetch(url);
        bombWait.push_back(b.longestWaitMs);
        bombTotal.push_back(b.totalMs);
        plainWait.push_back(p.longestWaitMs);
        plainTotal.push_back(p.totalMs);
        bombDecoded = std::max(bombDecoded, b.decoded);
        bombRefused = bombRefused && b.tooLarge;
        plainRead = plainRead && !p.tooLarge && p.decoded == plain.size();
    }
    server.quit();
    server.wait();

    std::printf("%lld KB on the wire each; the bomb inflates to 2 GB, the bound is %lld MB; %d rounds (%s build)\n",
                static_cast<long long>(bomb.size() / 1024),
                static_cast<long long>(Network::Rules::kMaximumApiAnswerBytes / (1024 * 1024)), rounds, buildType());
    std::printf("%-36s %18s %9s %13s\n", "", "longest wait, med", "max", "total, med");
    std::printf("%-36s %15.1f ms %6.1f ms %10.1f ms\n", "gzip bomb (refused)", median(bombWait),
                *std::max_element(bombWait.begin(), bombWait.end()), median(bombTotal));
    std::printf("%-36s %15.1f ms %6.1f ms %10.1f ms\n", "plain answer, same size on the wire", median(plainWait),
                *std::max_element(plainWait.begin(), plainWait.end()), median(plainTotal));
    std::printf("bomb: %s, at most %lld bytes inflated; plain answer: %s\n", bombRefused ? "refused as too large" : "NOT REFUSED",
                static_cast<long long>(bombDecoded), plainRead ? "read whole" : "NOT READ WHOLE");
    return bombRefused && plainRead ? 0 : 1;
}
