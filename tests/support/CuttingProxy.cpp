/*
 * Sits between the app and the sandbox server on its own thread, passing each answer back whole,
 * cut short or held. CuttingProxy's constructor writes a CA file, starts a Worker on a QThread
 * and, by a blocking queued call, has it listen. The test thread then adds rules to the shared
 * Rules under its mutex while the Worker reads them. For each client connection the Worker takes
 * one request, sends it on a fresh TLS connection to the sandbox, gathers the answer until the
 * sandbox closes, and only then asks Rules what to pass back. Held answers wait in the Worker
 * until release(), which also runs on the Worker's thread.
 */
#include "CuttingProxy.h"

#include "SandboxServer.h"
#include "SandboxTls.h"

#include <QFile>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>


namespace {

// A fraction below 0 holds the answer.
struct Cut {
    QString path;
    QString method;
    // At 1 or above the answer passes whole; kHeld holds it.
    double fraction = 0;
};

// Stored by hold(); any negative fraction is taken as a hold.
constexpr double kHeld = -1;

// Shared by the test thread (cut, hold, the counts) and the Worker's thread (fractionFor,
// heldClosed); every access takes the mutex.
struct Rules {
    // Mutable so the const count getters of CuttingProxy can lock it.
    mutable QMutex mutex;
    QList<Cut> cuts;
    int cutCount = 0;
    int heldCount = 0;
    int heldClosedCount = 0;

    // The fraction of the answer to pass on; 1 when the request is not cut,
    // below 0 when its answer is held.
    double fractionFor(const QString &method, const QString &path)
    {
        // Rules are tried in the order added and the first match wins, so a later cut() for the
        // same path and method has no effect until clearCuts(). The method compares
        // case-insensitively. Each match counts one answer, cut or held.
        QMutexLocker lock(&mutex);
        for (const Cut &c : std::as_const(cuts)) {
            if (c.path == path && (c.method.isEmpty() || c.method.compare(method, Qt::CaseInsensitive) == 0)) {
                ++(c.fraction < 0 ? heldCount : cutCount);
                return c.fraction;
            }
        }
        // No rule matches: the answer passes whole.
        return 1;
    }

    void heldClosed()
    {
        QMutexLocker lock(&mutex);
        ++heldClosedCount;
    }
};

// The request whole (head and a Content-Length body), or nothing yet.
struct Request {
    QByteArray head;
    QByteArray body;
    QString method;
    QString path;
};

// Returns nothing until the head's blank line and the Content-Length bytes after it have arrived.
// A head without Content-Length means an empty body, and with several the last counts.
std::optional<Request> takeRequest(const QByteArray &buffer)
{
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    Request r;
    r.head = buffer.left(end);
    qint64 length = 0;
    const QList<QByteArray> lines = r.head.split('\n');
    for (const QByteArray &raw : lines) {
        const QByteArray line = raw.trimmed();
        // mid(15) skips the 15 characters of "content-length:", so "Content-Length: 12" gives 12.
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    }
    // With the blank line at index 100 the body starts at 104, and a length of 12 needs at least
    // 116 bytes buffered.
    if (buffer.size() < end + 4 + length)
        return std::nullopt;
    r.body = buffer.mid(end + 4, length);
    // "GET /a?b=1 HTTP/1.1" gives method "GET" and path "/a".
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    r.method = QString::fromLatin1(first.value(0));
    const QByteArray target = first.value(1);
    const qsizetype query = target.indexOf('?');
    r.path = QString::fromLatin1(query < 0 ? target : target.left(query));
    return r;
}

// The request as it goes on to the server: one request on its connection.
QByteArray forwarded(const Request &r)
{
    // The head loses its connection headers and gains "Connection: close", so the sandbox closes
    // after answering; that close is what delivers the answer.
    QByteArray out;
    for (const QByteArray &raw : r.head.split('\n')) {
        const QByteArray line = raw.trimmed();
        const QByteArray name = line.left(line.indexOf(':')).trimmed().toLower();
        if (name == "connection" || name == "keep-alive" || name == "proxy-connection")
            continue;
        out += line + "\r\n";
    }
    out += "Connection: close\r\n\r\n";
    return out + r.body;
}

// Lives on the proxy's thread: the server, each client and each upstream socket are its children,
// so all their signals run there.
class Worker : public QObject
{
public:
    Worker(quint16 targetPort, QList<QSslCertificate> targetCa, Rules *rules)
        : m_targetPort(targetPort), m_targetCa(std::move(targetCa)), m_rules(rules)
    {
    }

    // Port 0 lets the system choose; returns 0 when listening fails.
    quint16 listen(const QSslConfiguration &config)
    {
        m_server = new QSslServer(this);
        m_server->setSslConfiguration(config);
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *socket = m_server->nextPendingConnection())
                serve(qobject_cast<QSslSocket *>(socket));
        });
        if (!m_server->listen(QHostAddress::LocalHost, 0))
            return 0;
        return m_server->serverPort();
    }

    // index counts m_held from 0. Returns false when it is out of range, already released, or the
    // client socket is gone or no longer connected.
    bool release(int index)
    {
        if (index < 0 || index >= m_held.size())
            return false;
        Held &held = m_held[index];
        if (!held.to || held.to->state() != QAbstractSocket::ConnectedState || held.released)
            return false;
        held.released = true;
        // The app's later close after a release must not count as a held connection closed.
        QObject::disconnect(held.closeWatch);
        held.to->write(held.answer);
        held.to->disconnectFromHost();
        return true;
    }

private:
    struct Held {
        QPointer<QSslSocket> to;
        QByteArray answer;
        QMetaObject::Connection closeWatch;
        bool released = false;
    };

    // buffer and taken live as long as the slot; after one request is taken, later bytes still
    // gather in the buffer but are never parsed.
    void serve(QSslSocket *client)
    {
        if (!client)
            return;
        client->setParent(this);
        auto buffer = std::make_shared<QByteArray>();
        auto taken = std::make_shared<bool>(false);
        // Deleted on disconnect, which nulls every QPointer to it; deliver and release() check for
        // that.
        connect(client, &QSslSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QSslSocket::readyRead, this, [this, client, buffer, taken] {
            *buffer += client->readAll();
            if (*taken)
                return;
            if (std::optional<Request> r = takeRequest(*buffer)) {
                *taken = true;
                forward(client, *r);
            }
        });
    }

    void forward(QSslSocket *client, const Request &request)
    {
        QPointer<QSslSocket> to(client);
        auto *upstream = new QSslSocket(this);
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setCaCertificates(m_targetCa);
        upstream->setSslConfiguration(config);
        auto answer = std::make_shared<QByteArray>();
        // Shared with the error handler so that only one of the two acts for this upstream.
        auto delivered = std::make_shared<bool>(false);
        auto deliver = [this, to, request, answer, delivered, upstream] {
            if (*delivered)
                return;
            *delivered = true;
            upstream->deleteLater();
            if (!to)
                return;
            // The rules are read only now, with the answer whole, so a rule added while the
            // request was on its way still applies.
            const double fraction = m_rules->fractionFor(request.method, request.path);
            if (fraction < 0) {
                // Held: nothing goes back until it is released, and the
                // connection stays until then or until the app closes it.
                Rules *rules = m_rules;
                Held held{to, *answer, {}, false};
                // The app may have dropped the connection already; the hold still counts, with its
                // close counted at once.
                if (!to || to->state() != QAbstractSocket::ConnectedState)
                    rules->heldClosed();
                else
                    held.closeWatch = connect(to, &QSslSocket::disconnected, to, [rules] { rules->heldClosed(); });
                m_held.append(held);
                return;
            }
            // An answer of 2000 bytes at 0.25 keeps 500; at 0 it keeps none and the client is only
            // disconnected; at 1 or above it keeps all of it.
            const qint64 keep = fraction >= 1 ? answer->size() : qint64(fraction * double(answer->size()));
            if (keep > 0)
                to->write(answer->left(keep));
            to->disconnectFromHost();
        };
        connect(upstream, &QSslSocket::encrypted, upstream, [upstream, request] { upstream->write(forwarded(request)); });
        connect(upstream, &QSslSocket::readyRead, upstream, [upstream, answer] { *answer += upstream->readAll(); });
        // Reads what is left before delivering, since the final bytes may come with the close.
        connect(upstream, &QSslSocket::disconnected, this, [upstream, answer, deliver] {
            *answer += upstream->readAll();
            deliver();
        });
        connect(upstream, &QSslSocket::errorOccurred, this, [upstream, to, delivered](QAbstractSocket::SocketError error) {
            // A remote close is the normal end and is handled on disconnected. Any other failure
            // before delivery aborts the client, so the app sees a failed request rather than
            // waiting.
            if (error == QAbstractSocket::RemoteHostClosedError || *delivered)
                return;
            qWarning("CuttingProxy: the server's connection failed: %s", qPrintable(upstream->errorString()));
            *delivered = true;
            upstream->deleteLater();
            if (to)
                to->abort();
        });
        upstream->connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_targetPort);
    }

    quint16 m_targetPort;
    QList<QSslCertificate> m_targetCa;
    Rules *m_rules;
    QSslServer *m_server = nullptr;
    // Every answer held, in the order they were held.
    QList<Held> m_held;
};

// An environment variable as it was before setVariable, kept to restore it.
struct SavedVariable {
    QByteArray name;
    QByteArray value;
    bool wasSet = false;
};

} // namespace

struct CuttingProxy::Private {
    SandboxTls tls;
    Rules rules;
    QThread thread;
    Worker *worker = nullptr;
    quint16 port = 0;
    QTemporaryDir dir;
    QString caPath;
    QList<SavedVariable> saved;

    // Each call records the value then in force; the destructor restores in reverse, so a name set
    // twice ends at its first saved value.
    void setVariable(const char *name, const QString &value)
    {
        saved.append({QByteArray(name), qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv(name, value.toUtf8());
    }
};

// Any failure leaves port 0; isRunning() then reports false.
CuttingProxy::CuttingProxy(SandboxServer &server)
    : d(std::make_unique<Private>())
{
    if (!d->tls.generate() || !d->dir.isValid()) {
        qWarning("CuttingProxy: no certificate: %s", qPrintable(d->tls.errorString()));
        return;
    }
    QFile sandboxCa(server.caPemPath());
    if (!sandboxCa.open(QIODevice::ReadOnly))
        return;
    const QByteArray sandboxPem = sandboxCa.readAll();
    d->caPath = d->dir.filePath(QStringLiteral("ca.pem"));
    QFile ca(d->caPath);
    // One file holding the proxy's CA, then the sandbox's certificates, so the app trusts both
    // hosts.
    if (!ca.open(QIODevice::WriteOnly) || ca.write(d->tls.caCertificatePem() + "\n" + sandboxPem) < 0)
        return;
    ca.close();

    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(QSslCertificate(d->tls.serverCertificatePem(), QSsl::Pem));
    config.setPrivateKey(QSslKey(d->tls.serverKeyPem(), QSsl::Ec, QSsl::Pem));
    // The proxy asks the app for no certificate.
    config.setPeerVerifyMode(QSslSocket::VerifyNone);

    d->worker = new Worker(server.port(), QSslCertificate::fromData(sandboxPem, QSsl::Pem), &d->rules);
    d->worker->moveToThread(&d->thread);
    d->thread.start();
    quint16 port = 0;
    // Runs listen() on the Worker's thread and waits, so the port is known when the constructor
    // returns.
    QMetaObject::invokeMethod(d->worker, [&] { port = d->worker->listen(config); }, Qt::BlockingQueuedConnection);
    d->port = port;
    if (!port)
        qWarning("CuttingProxy: cannot listen");
}

CuttingProxy::~CuttingProxy()
{
    if (d->worker) {
        Worker *worker = d->worker;
        // The worker and its sockets are deleted on their own thread, before that thread stops.
        QMetaObject::invokeMethod(worker, [worker] { delete worker; }, Qt::BlockingQueuedConnection);
        d->worker = nullptr;
    }
    d->thread.quit();
    d->thread.wait();
    for (auto it = d->saved.crbegin(); it != d->saved.crend(); ++it) {
        if (it->wasSet)
            qputenv(it->name.constData(), it->value);
        else
            qunsetenv(it->name.constData());
    }
}

bool CuttingProxy::isRunning() const { return d->port != 0; }

QString CuttingProxy::baseUrl() const { return QStringLiteral("https://127.0.0.1:%1/").arg(d->port); }

QString CuttingProxy::caPemPath() const { return d->caPath; }

void CuttingProxy::routeAppThrough()
{
    d->setVariable("QUORVEL_API_SERVER", baseUrl());
    d->setVariable("QUORVEL_TEST_SERVER", baseUrl());
    d->setVariable("QUORVEL_CA_FILE", d->caPath);
}

void CuttingProxy::cut(const QString &path, double fraction, const QString &method)
{
    // Appended after any earlier rule; fractionFor decides which one applies.
    QMutexLocker lock(&d->rules.mutex);
    d->rules.cuts.append({path, method, fraction});
}

void CuttingProxy::hold(const QString &path, const QString &method)
{
    QMutexLocker lock(&d->rules.mutex);
    d->rules.cuts.append({path, method, kHeld});
}

void CuttingProxy::clearCuts()
{
    QMutexLocker lock(&d->rules.mutex);
    d->rules.cuts.clear();
}

bool CuttingProxy::release(int held)
{
    if (!d->worker)
        return false;
    Worker *worker = d->worker;
    bool released = false;
    // Blocks the caller until the Worker's thread has run release().
    QMetaObject::invokeMethod(worker, [&] { released = worker->release(held); }, Qt::BlockingQueuedConnection);
    return released;
}

int CuttingProxy::cutCount() const
{
    QMutexLocker lock(&d->rules.mutex);
    return d->rules.cutCount;
}

int CuttingProxy::heldCount() const
{
    QMutexLocker lock(&d->rules.mutex);
    return d->rules.heldCount;
}

int CuttingProxy::heldClosedCount() const
{
    QMutexLocker lock(&d->rules.mutex);
    return d->rules.heldClosedCount;
}
