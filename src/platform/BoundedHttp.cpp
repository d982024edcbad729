/*
 * Implements a QNetworkAccessManager whose replies speak HTTP/1.1 directly over QSslSocket, and it
 * refuses any request that lacks a deadline and a byte bound. createRequest reads the whole upload
 * into a Reply. The Reply starts from a queued call and asks Manager::acquire for a connection,
 * which is pooled per origin, capped near six, queued first come first served, and reused while
 * idle and quiet. The Reply writes the head and parses the answer with a state machine: status
 * line, headers, then a body framed by length, by chunks or by the connection closing. Redirects
 * restart the same Reply, and gzip or deflate bodies are inflated in bounded queued steps. The
 * head, the raw bytes and the decoded body are each checked against the bounds, and
 * releaseConnection gives the socket back, which wakes the next waiting reply.
 */
#include "BoundedHttp.h"

#include "MainQueue.h"

#include <QSslSocket>
#include <QTimer>

#include <zlib.h>

#include <cstring>
#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/socket.h>
#endif

namespace BoundedHttp {

namespace {

// Connections per origin, as browsers (and Qt) open.
constexpr int kConnectionsPerOrigin = 6;
// What the connection holds unread: the rest waits in the kernel.
constexpr qint64 kSocketBufferBytes = 64 * 1024;

bool isHttps(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

bool isHttp(const QUrl &url)
{
    return isHttps(url) || url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0;
}

int portOf(const QUrl &url)
{
    return url.port(isHttps(url) ? 443 : 80);
}

QString originOf(const QUrl &url)
{
    return url.scheme().toLower() + QLatin1String("://") + url.host().toLower() + QLatin1Char(':')
        + QString::number(portOf(url));
}

// Whether a kept-alive connection is still open and quiet, including what the
// event loop has not looked at yet: a server that closed it or spoke unasked
// (a TLS alert before it closes) has had its say on it.
bool stillOpen(QSslSocket *socket)
{
    // Bytes already buffered, whether plain or still encrypted, mean the server sent something
    // unasked, and that would be misread as the next answer.
    if (socket->state() != QAbstractSocket::ConnectedState || socket->bytesAvailable() > 0
        || socket->encryptedBytesAvailable() > 0)
        return false;
#ifdef Q_OS_UNIX
    // A non-blocking peek decides. recv returns 0 when the peer has closed and 1 when a byte
    // waits. It returns -1 with EAGAIN or EWOULDBLOCK when the socket is open and quiet. Any other
    // error also counts as not open.
    const qintptr fd = socket->socketDescriptor();
    if (fd < 0)
        return false;
    char byte = 0;
    // 0: the server's end is closed; a byte: it spoke; nothing to read: open.
    return ::recv(int(fd), &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
#else
    // Without the peek, the state and buffer checks above are all that decide.
    return true;
#endif
}

// A header name or value that would end its line or the head early.
bool breaksLine(const QByteArray &text)
{
    // CR, LF or NUL in a name or value would add header lines or end the head, so start() refuses
    // such text.
    return text.contains('\r') || text.contains('\n') || text.contains('\0');
}

QByteArray methodOf(QNetworkAccessManager::Operation op, const QNetworkRequest &request)
{
    // Maps the operation to its request-line verb. An empty result makes start() fail with
    // "Unsupported method".
    switch (op) {
    case QNetworkAccessManager::HeadOperation:
        return QByteArrayLiteral("HEAD");
    case QNetworkAccessManager::GetOperation:
        return QByteArrayLiteral("GET");
    case QNetworkAccessManager::PutOperation:
        return QByteArrayLiteral("PUT");
    case QNetworkAccessManager::PostOperation:
        return QByteArrayLiteral("POST");
    case QNetworkAccessManager::DeleteOperation:
        return QByteArrayLiteral("DELETE");
    case QNetworkAccessManager::CustomOperation: {
        const QByteArray verb = request.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray();
        // A custom verb containing a space or a line break would split the request line, so it
        // becomes empty and is refused.
        return breaksLine(verb) || verb.contains(' ') ? QByteArray() : verb;
    }
    case QNetworkAccessManager::UnknownOperation:
        break;
    }
    return {};
}

QNetworkReply::NetworkError replyErrorOf(QAbstractSocket::SocketError error)
{
    // Translates a socket error into the nearest reply error for connectionEnded. Errors not
    // listed become UnknownNetworkError.
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QNetworkReply::ConnectionRefusedError;
    case QAbstractSocket::RemoteHostClosedError:
        return QNetworkReply::RemoteHostClosedError;
    case QAbstractSocket::HostNotFoundError:
        return QNetworkReply::HostNotFoundError;
    case QAbstractSocket::SocketTimeoutError:
        return QNetworkReply::TimeoutError;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        return QNetworkReply::SslHandshakeFailedError;
    case QAbstractSocket::NetworkError:
        return QNetworkReply::TemporaryNetworkFailureError;
    default:
        return QNetworkReply::UnknownNetworkError;
    }
}

// The error Qt's own client reports for an answer's status; the answer
// itself stays readable.
QNetworkReply::NetworkError replyErrorOfStatus(int status)
{
    switch (status) {
    case 400:
    case 418:
        return QNetworkReply::ProtocolInvalidOperationError;
    case 401:
        return QNetworkReply::AuthenticationRequiredError;
    case 403:
        return QNetworkReply::ContentAccessDenied;
    case 404:
        return QNetworkReply::ContentNotFoundError;
    case 405:
        return QNetworkReply::ContentOperationNotPermittedError;
    case 407:
        return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409:
        return QNetworkReply::ContentConflictError;
    case 410:
        return QNetworkReply::ContentGoneError;
    case 500:
        return QNetworkReply::InternalServerError;
    case 501:
        return QNetworkReply::OperationNotImplementedError;
    case 503:
        return QNetworkReply::ServiceUnavailableError;
    default:
        // For the other statuses, anything above 500 is a server error and 400–499 is a content
        // error, so 429 gives UnknownContentError. Below 400 there is no error, so 2xx and 3xx
        // answers finish cleanly.
        if (status > 500)
            return QNetworkReply::UnknownServerError;
        return status >= 400 ? QNetworkReply::UnknownContentError : QNetworkReply::NoError;
    }
}

} // namespace

// gzip, zlib-wrapped or raw deflate. What arrives is only queued; it is
// inflated a step at a time, each step bounded in what it may write, so that
// neither one turn of the event loop nor the whole answer does more work than
// the bound allows, however far the bytes would inflate.
struct Reply::Inflater {
    // zlib's state is valid only between inflateInit2 and inflateEnd, which the initialised flag
    // tracks.
    z_stream stream{};
    bool deflate = false; // "deflate": zlib-wrapped, or raw as some servers send it
    bool initialised = false;
    bool ended = false;
    // Once set, this flag stays set, and step() and canStep() do no more work.
    bool invalid = false;
    // The last step filled the room it had: zlib may hold more output for
    // bytes it has already taken, the last ones included.
    bool outputPending = false;
    QByteArray input; // arrived, not yet inflated, from inputAt on
    // This is the offset of the first byte zlib hasn't consumed. Bytes before it stay until feed()
    // compacts the buffer.
    qsizetype inputAt = 0;

    explicit Inflater(bool isDeflate)
        : deflate(isDeflate)
    {
    }
    ~Inflater()
    {
        if (initialised)
            inflateEnd(&stream);
    }

    void feed(const char *data, qsizetype size)
    {
        // What was inflated goes once it is at least half the buffer: moving
        // the rest costs no more than the bytes that went before it.
        if (inputAt > 0 && inputAt >= input.size() - inputAt) {
            input.remove(0, inputAt);
            inputAt = 0;
        }
        input.append(data, size);
    }

    qsizetype queued() const { return input.size() - inputAt; }

    // Whether a step would get anywhere: output held back, bytes to inflate,
    // or bytes that break the stream (after its end, or not a stream at all).
    bool canStep() const
    {
        // A stream that has ended but still has queued bytes counts as steppable, so that step()
        // can flag those trailing bytes as invalid.
        if (invalid)
            return false;
        if (outputPending)
            return true;
        if (queued() == 0)
            return false;
        // "deflate" tells its wrapper by its first two bytes.
        return initialised || ended || !deflate || queued() >= 2;
    }

    // Inflates queued bytes, appending at most `room` bytes to `out`; false
    // for bytes that are not what they claim to be.
    bool step(QByteArray &out, qint64 room)
    {
        if (invalid)
            return false;
        // A second stream after the first is not what was declared.
        if (ended) {
            // Any byte after the end of the stream makes it invalid. An empty queue leaves it
            // ended and valid.
            invalid = queued() > 0;
            return !invalid;
        }
        if (!initialised) {
            // Adding 32 to 15 window bits lets zlib tell a gzip header from a zlib header on its
            // own, with a 32 KiB window.
            int windowBits = 15 + 32; // gzip or zlib, told by the header
            if (deflate) {
                // Returns true and waits until both header bytes are there to tell a wrapped
                // stream from a raw one.
                if (queued() < 2)
                    return true;
                const uint cmf = uchar(input[inputAt]);
                const uint flg = uchar(input[inputAt + 1]);
                // A zlib header has method 8 in CMF's low nibble, and CMF*256+FLG is a multiple of
                // 31. For 0x78 0x9C: 0x78 & 0x0f = 8, and 0x789C = 30876 = 31 × 996, so it is
                // wrapped. Anything else is taken as raw deflate, which needs negative window
                // bits.
                windowBits = (cmf & 0x0f) == 8 && ((cmf << 8) | flg) % 31 == 0 ? 15 : -15;
            }
            if (inflateInit2(&stream, windowBits) != Z_OK) {
                invalid = true;
                return false;
            }
            initialised = true;
        }
        // Each inflate call writes into this 16 KiB stack buffer, at most min(room, 16 KiB) bytes
        // at a time.
        char buffer[16 * 1024];
        while (room > 0 && (queued() > 0 || outputPending)) {
            // avail_in is a uInt, so at most 1 GiB of queued input is offered to a single call.
            const uInt inSize = uInt(qMin<qsizetype>(queued(), 1024 * 1024 * 1024));
            const uInt outSize = uInt(qMin<qint64>(room, qint64(sizeof buffer)));
            stream.next_in = reinterpret_cast<Bytef *>(input.data() + inputAt);
            stream.avail_in = inSize;
            stream.next_out = reinterpret_cast<Bytef *>(buffer);
            stream.avail_out = outSize;
            const int result = inflate(&stream, Z_NO_FLUSH);
            const qsizetype produced = qsizetype(outSize - stream.avail_out);
            // Whatever zlib consumed moves inputAt forward, so the next call starts after it.
            inputAt += qsizetype(inSize - stream.avail_in);
            out.append(buffer, produced);
            room -= produced;
            // A full output buffer means zlib may still hold output for input it has already
            // taken. That keeps canStep() true even with an empty queue.
            outputPending = stream.avail_out == 0;
            // At the end of the stream, any byte still queued is a second stream or trailing data,
            // and it is reported as invalid.
            if (result == Z_STREAM_END) {
                ended = true;
                outputPending = false;
                invalid = queued() > 0;
                return !invalid;
            }
            // Z_BUF_ERROR only means no progress was possible with the input given, so the step
            // ends and waits for more bytes.
            if (result == Z_BUF_ERROR) {
                outputPending = false;
                return true; // wants more input
            }
            // Any other result, such as Z_DATA_ERROR for corrupt data, is final.
            if (result != Z_OK) {
                invalid = true;
                return false;
            }
        }
        // This is reached when the room runs out, or when both the input and the held-back output
        // are exhausted.
        return true;
    }

    // Every byte that arrived made part of a whole stream.
    bool complete() const { return !invalid && !outputPending && queued() == 0 && (ended || !initialised); }
};

Manager::Manager(QObject *parent)
    : QNetworkAccessManager(parent)
{
}

Manager::~Manager()
{
    // Direct child replies are deleted while the manager is still whole, because each reply's
    // destructor calls back into release() and forget() here.
    qDeleteAll(findChildren<Reply *>(Qt::FindDirectChildrenOnly));
    closeIdleConnections();
}

void Manager::closeIdleConnections()
{
    // Only idle sockets are closed, since sockets in use belong to their replies. Disconnecting
    // first keeps the dropIdle lambdas from firing during abort().
    for (Origin &origin : m_origins) {
        for (const Idle &idle : std::as_const(origin.idle)) {
            idle.socket->disconnect(this);
            idle.socket->abort();
            idle.socket->deleteLater();
        }
        origin.idle.clear();
    }
}

QNetworkReply *Manager::createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData)
{
    QByteArray body;
    if (outgoingData) {
        // An unopened upload device is opened read-only. The whole body is read now, so the reply
        // can send it again after a redirect or a retry.
        if (!outgoingData->isOpen())
            outgoingData->open(QIODevice::ReadOnly);
        body = outgoingData->readAll();
    }
    return new Reply(this, op, request, std::move(body));
}

QSslSocket *Manager::acquire(const QString &key, Reply *reply, bool *reused)
{
    // operator[] creates the origin's entry on first use.
    Origin &origin = m_origins[key];
    // First come, first served: a reply handed a freed connection has it
    // kept for it, and a newcomer queues behind those already waiting.
    origin.woken.removeAll(nullptr);
    const bool promised = origin.woken.removeAll(reply) > 0;
    // A newcomer waits when anyone is queued ahead of it, or when busy connections plus promised
    // ones reach six. For example, with 5 busy and 1 woken, a new caller is queued and gets
    // nullptr.
    if (!promised && (!origin.waiting.isEmpty() || origin.busy + origin.woken.size() >= kConnectionsPerOrigin)) {
        origin.waiting.append(reply);
        return nullptr;
    }
    const qint64 now = Clock::currentMSecsSinceEpoch();
    // The newest idle socket is tried first. Each one that is too old or no longer quiet is
    // closed, and the next one is tried.
    while (!origin.idle.isEmpty()) {
        const Idle idle = origin.idle.takeLast();
        QSslSocket *socket = idle.socket;
        // The idle watchers added by release() come off before the socket is handed on, so the
        // next answer's readyRead doesn't drop it.
        socket->disconnect(this);
        // The larger of the wall-clock age and the monotonic age is used, so whichever clock has
        // moved further decides whether the socket is stale.
        const qint64 age = qMax(now - idle.since, idle.steady.elapsed());
        if (age < kIdleConnectionMs && stillOpen(socket)) {
            ++origin.busy;
            *reused = true;
            return socket;
        }
        socket->abort();
        socket->deleteLater();
    }
    // busy counts a socket before it connects, so the origin's cap includes connections still
    // being opened.
    ++origin.busy;
    *reused = false;
    auto *socket = new QSslSocket(this);
    socket->setReadBufferSize(kSocketBufferBytes);
    return socket;
}

void Manager::release(const QString &key, QSslSocket *socket, bool reusable)
{
    Origin &origin = m_origins[key];
    // Balances the increment made in acquire().
    --origin.busy;
    // Only a connected socket that its reply judged reusable is pooled. It is stamped on both
    // clocks for acquire()'s age check.
    if (reusable && socket->state() == QAbstractSocket::ConnectedState) {
        QElapsedTimer steady;
        steady.start();
        origin.idle.append({socket, Clock::currentMSecsSinceEpoch(), steady});
        // A kept-alive connection that the server closes, or that speaks
        // unasked, is not used again.
        connect(socket, &QAbstractSocket::disconnected, this, [this, socket] { dropIdle(socket); });
        connect(socket, &QIODevice::readyRead, this, [this, socket] { dropIdle(socket); });
    } else {
        socket->abort();
        socket->deleteLater();
    }
    // Wakes at most one waiting reply that is still alive and unfinished, skipping the rest. The
    // woken reply is listed in woken, so acquire() lets it past the queue, and its start() runs
    // from the event loop.
    while (!origin.waiting.isEmpty()) {
        const QPointer<Reply> next = origin.waiting.takeFirst();
        if (next && !next->isFinished()) {
            origin.woken.append(next);
            QMetaObject::invokeMethod(next, &Reply::start, Qt::QueuedConnection);
            break;
        }
    }
}

void Manager::forget(const QString &key, Reply *reply)
{
    // Called when a reply fails or is destroyed, so it neither holds a place in the queue nor
    // keeps a promised connection.
    const auto origin = m_origins.find(key);
    if (origin != m_origins.end()) {
        origin->waiting.removeAll(reply);
        origin->woken.removeAll(reply);
    }
}

void Manager::dropIdle(QSslSocket *socket)
{
    // The socket's origin isn't known here, so every origin is searched. Only a socket still
    // listed as idle is closed.
    for (Origin &origin : m_origins) {
        if (origin.idle.removeIf([socket](const Idle &idle) { return idle.socket == socket; }) > 0) {
            socket->disconnect(this);
            socket->abort();
            socket->deleteLater();
        }
    }
}

Reply::Reply(Manager *manager, QNetworkAccessManager::Operation op, const QNetworkRequest &request, QByteArray body)
    : QNetworkReply(manager)
    , m_manager(manager)
    , m_method(methodOf(op, request))
    , m_body(std::move(body))
    , m_url(request.url())
    , m_origin(originOf(request.url()))
    , m_maximumBytes(request.attribute(kMaximumBytesAttribute).toLongLong())
{
    setRequest(request);
    setUrl(m_url);
    setOperation(op);
    // The device is opened unbuffered, so reads go to readData, which serves them from m_data.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    for (const QByteArray &name : request.rawHeaderList())
        m_headers.append({name, request.rawHeader(name)});

    // A deadline of zero or less, or none at all, leaves the reply unarmed, and start() then
    // refuses it.
    const int deadlineMs = request.attribute(kDeadlineAttribute).toInt();
    m_deadline = new QTimer(this);
    m_deadline->setSingleShot(true);
    // A coarse timer may fire a few percent early: a deadline is a promise to
    // the server as much as to the user.
    m_deadline->setTimerType(Qt::PreciseTimer);
    connect(m_deadline, &QTimer::timeout, this, &Reply::deadlineReached);
    if (deadlineMs > 0) {
        m_deadlineArmed = true;
        // On the app's clock: when it is set by hand, the deadline falls
        // when that time does, not when the machine's does.
        if (Clock::isManual())
            MainQueue::after(deadlineMs / 1000.0, this, [this] { deadlineReached(); });
        else
            m_deadline->start(deadlineMs);
    }
    // Callers connect to the reply once they have it.
    QMetaObject::invokeMethod(this, &Reply::start, Qt::QueuedConnection);
}

Reply::~Reply()
{
    // A socket still held at this point was never handed back after a complete answer, so it is
    // closed, not pooled. The reply also leaves the origin's queues.
    releaseConnection(false);
    if (m_manager)
        m_manager->forget(m_origin, this);
}

void Reply::deadlineReached()
{
    // finish() clears the armed flag. That matters for the MainQueue path, which cannot be stopped
    // once it is set.
    if (!m_deadlineArmed || isFinished())
        return;
    m_deadlinePassed = true;
    fail(OperationCanceledError, QStringLiteral("The request timed out"));
}

void Reply::abort()
{
    // Ends like a timeout with OperationCanceledError, but without setting m_deadlinePassed.
    fail(OperationCanceledError, QStringLiteral("Operation canceled"));
}

qint64 Reply::bytesAvailable() const
{
    // Adds the bytes held in m_data that have not been served yet.
    return m_unread + QNetworkReply::bytesAvailable();
}

QByteArray Reply::readUnread(qint64 maxSize)
{
    // Fast path: when a single unread piece fits in maxSize and the base holds nothing, the piece
    // is moved out whole without copying. Otherwise this is a normal read.
    if (m_data.size() == 1 && m_readAt == 0 && m_data.front().size() <= maxSize && QNetworkReply::bytesAvailable() == 0) {
        QByteArray whole = std::move(m_data.front());
        m_data.clear();
        m_unread -= whole.size();
        return whole;
    }
    return read(maxSize);
}

QByteArray &Reply::openPiece()
{
    // Appends go to the last piece, unless that piece is also the front one and partly read. In
    // that case a fresh piece is started.
    if (m_data.empty() || (m_data.size() == 1 && m_readAt > 0))
        m_data.emplace_back();
    return m_data.back();
}

qint64 Reply::readData(char *data, qint64 maxSize)
{
    // Returns -1 only once the reply is finished and drained. A return of 0 means no data yet.
    if (m_unread == 0)
        return isFinished() ? -1 : 0;
    qint64 n = 0;
    // Copies across pieces, dropping each one once it is fully read. For example, pieces of 3 and
    // 5 bytes with maxSize 4 take 3 and then 1, leaving m_readAt at 1 in the second piece.
    while (n < maxSize && !m_data.empty()) {
        const QByteArray &piece = m_data.front();
        const qint64 take = qMin<qint64>(maxSize - n, piece.size() - m_readAt);
        std::memcpy(data + n, piece.constData() + m_readAt, size_t(take));
        n += take;
        m_readAt += take;
        if (m_readAt == piece.size()) {
            m_data.pop_front();
            m_readAt = 0;
        }
    }
    m_unread -= n;
    return n;
}

void Reply::start()
{
    // start() runs from the queued call after construction, after a redirect, on a retry, and when
    // release() wakes it. Each run checks the request again before it takes a connection.
    if (isFinished())
        return;
    if (!m_manager || m_maximumBytes <= 0 || !m_deadlineArmed) {
        fail(ProtocolInvalidOperationError, QStringLiteral("A request without a deadline and a bound is not sent"));
        return;
    }
    if (!isHttp(m_url) || m_url.host().isEmpty()) {
        fail(ProtocolUnknownError, QStringLiteral("Only http and https addresses are loaded"));
        return;
    }
    if (m_method.isEmpty()) {
        fail(ProtocolInvalidOperationError, QStringLiteral("Unsupported method"));
        return;
    }
    for (const auto &[name, value] : std::as_const(m_headers)) {
        if (name.isEmpty() || breaksLine(name) || name.contains(':') || breaksLine(value)) {
            fail(ProtocolInvalidOperationError, QStringLiteral("Invalid header"));
            return;
        }
    }
    // Worked out again, because a redirect may have moved m_url to another origin.
    m_origin = originOf(m_url);
    bool reused = false;
    // nullptr means the reply is queued behind the origin's cap. Connecting makes readAnswer
    // ignore bytes until release() calls start() again.
    if (QSslSocket *socket = m_manager->acquire(m_origin, this, &reused))
        useConnection(socket, reused);
    else
        m_state = State::Connecting;
}

void Reply::useConnection(QSslSocket *socket, bool reused)
{
    m_socket = socket;
    m_reused = reused;
    // readyRead drives the parser. disconnected and errorOccurred both lead to connectionEnded,
    // which chooses between completing, retrying and failing.
    connect(socket, &QIODevice::readyRead, this, &Reply::readAnswer);
    connect(socket, &QAbstractSocket::disconnected, this, &Reply::connectionEnded);
    connect(socket, &QAbstractSocket::errorOccurred, this, &Reply::connectionEnded);
    // A pooled socket is already connected, and encrypted for https, so the request goes out at
    // once.
    if (reused) {
        sendRequest();
        return;
    }
    m_state = State::Connecting;
    const QString host = m_url.host();
    if (isHttps(m_url)) {
        // Certificates are checked as configured; their errors are never ignored.
        socket->setSslConfiguration(request().sslConfiguration());
        // The peer name is set to the URL's host, so certificate verification checks that name.
        socket->setPeerVerifyName(host);
        connect(socket, &QSslSocket::encrypted, this, &Reply::sendRequest);
        socket->connectToHostEncrypted(host, quint16(portOf(m_url)));
    } else {
        connect(socket, &QAbstractSocket::connected, this, &Reply::sendRequest);
        socket->connectToHost(host, quint16(portOf(m_url)));
    }
}

void Reply::sendRequest()
{
    if (isFinished() || !m_socket)
        return;
    QByteArray target = m_url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (m_url.hasQuery())
        target += '?' + m_url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = m_url.host(QUrl::FullyEncoded).toLatin1();
    // An IPv6 literal is bracketed, so ::1 with port 8080 becomes "[::1]:8080". The port appears
    // only when the URL names one.
    if (host.contains(':'))
        host = '[' + host + ']';
    if (m_url.port() != -1)
        host += ':' + QByteArray::number(m_url.port());

    QByteArray head = m_method + ' ' + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    bool ownCoding = false;
    bool ownAgent = false;
    for (const auto &[name, value] : std::as_const(m_headers)) {
        const QByteArray lower = name.toLower();
        // Framing headers that the client writes itself are dropped from the caller's list, so
        // they cannot contradict its own.
        if (lower == "host" || lower == "content-length" || lower == "connection" || lower == "transfer-encoding")
            continue;
        ownCoding = ownCoding || lower == "accept-encoding";
        ownAgent = ownAgent || lower == "user-agent";
        head += name + ": " + value + "\r\n";
    }
    // A caller that names its own codings reads the answer as it comes.
    m_decode = !ownCoding;
    if (m_decode)
        head += "Accept-Encoding: gzip, deflate\r\n";
    if (!ownAgent)
        head += "User-Agent: Mozilla/5.0\r\n";
    // Content-Length is sent for any body, and always for POST and PUT, as 0 when the body is
    // empty.
    if (!m_body.isEmpty() || m_method == "POST" || m_method == "PUT")
        head += "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n";
    head += "Connection: keep-alive\r\n\r\n";

    m_state = State::StatusLine;
    // Per-attempt state is reset, because the same Reply sends again after a redirect or a retry.
    m_in.clear();
    m_answerBytes = 0;
    m_headBytes = 0;
    m_fields.clear();
    m_status = 0;
    m_inflater.reset();
    m_redirectTo.clear();
    // Counted as bytes reach the network, not as they are queued or encrypted.
    m_requestLeft = false;
    // Which signal marks m_requestLeft depends on whether the socket encrypts, and mayResend()
    // weighs that flag before a retry.
    if (m_socket->mode() == QSslSocket::UnencryptedMode)
        connect(m_socket, &QIODevice::bytesWritten, this, [this] { m_requestLeft = true; });
    else
        connect(m_socket, &QSslSocket::encryptedBytesWritten, this, [this] { m_requestLeft = true; });
    m_socket->write(head + m_body);
    // Bytes already waiting on the socket are read now, rather than at the next readyRead.
    if (m_socket->bytesAvailable() > 0)
        readAnswer();
}

void Reply::readAnswer()
{
    // While Connecting, whether queued or still connecting, incoming bytes are left on the socket.
    if (isFinished() || !m_socket || m_state == State::Connecting)
        return;
    const QByteArray bytes = m_socket->readAll();
    m_answerBytes += bytes.size();
    // Head, framing and body together: a server that pads any of them
    // endlessly stops being read here.
    if (m_answerBytes > m_maximumBytes + kMaximumHeadBytes) {
        tooLarge();
        return;
    }
    m_in.append(bytes);
    parse();
    // Inflated from the event queue only: the TLS socket may call here
    // once per record in a single turn of the loop.
    if (m_inflater && m_inflater->canStep() && !isFinished())
        queueInflateStep();
    // Emits at most one readyRead per call, so many small TLS records in one turn give a single
    // signal. Progress has no total (-1) until finish().
    announceData();
}

void Reply::announceData()
{
    if (m_newData && !isFinished()) {
        m_newData = false;
        Q_EMIT readyRead();
        Q_EMIT downloadProgress(m_decodedBytes, -1);
    }
}

bool Reply::takeLine(QByteArray *line, qsizetype maximum, bool countAsHead)
{
    // Takes one line without its LF, and without a CR before it. A line longer than its budget
    // fails the reply before its end even arrives. For example, with 200 head bytes left, 250
    // bytes without a newline fail at once. Only head lines are charged against kMaximumHeadBytes.
    const qsizetype budget = countAsHead ? qMin(maximum, kMaximumHeadBytes - m_headBytes) : maximum;
    const qsizetype end = m_in.indexOf('\n');
    const qsizetype length = end < 0 ? m_in.size() : end + 1;
    if (length > budget) {
        tooLarge();
        return false;
    }
    if (end < 0)
        return false;
    *line = m_in.left(end);
    if (line->endsWith('\r'))
        line->chop(1);
    m_in.remove(0, end + 1);
    if (countAsHead)
        m_headBytes += end + 1;
    return true;
}

void Reply::parse()
{
    QByteArray line;
    // Runs until a state needs more bytes or the reply finishes. Each case either consumes bytes
    // and changes state (break) or returns to wait.
    while (!isFinished()) {
        switch (m_state) {
        case State::Idle:
        case State::Connecting:
        case State::Inflating:
        case State::Done:
            return;
        case State::StatusLine: {
            if (!takeLine(&line, kMaximumHeadBytes, true))
                return;
            if (line.isEmpty())
                break; // blank lines before an answer are tolerated
            const qsizetype space = line.indexOf(' ');
            const QByteArray code = line.mid(space + 1, 3);
            bool ok = false;
            m_status = code.toInt(&ok);
            // The line must start with "HTTP/1.", with the space at index 8, then a three-digit
            // code of at least 100, then the end of the line or a space. For example, "HTTP/1.1
            // 200 OK" gives status 200 and reason "OK".
            if (!line.startsWith("HTTP/1.") || space != 8 || !ok || code.size() != 3 || m_status < 100
                || (line.size() > space + 4 && line[space + 4] != ' ')) {
                fail(ProtocolFailure, QStringLiteral("Invalid status line"));
                return;
            }
            m_http10 = line.startsWith("HTTP/1.0");
            m_reason = line.mid(space + 5);
            m_fields.clear();
            m_state = State::Headers;
            break;
        }
        case State::Headers: {
            if (!takeLine(&line, kMaximumHeadBytes, true))
                return;
            if (line.isEmpty()) {
                headComplete();
                break;
            }
            const qsizetype colon = line.indexOf(':');
            // Folded continuation lines, which start with a space or tab, are refused, as are
            // lines with no name before the colon.
            if (line.startsWith(' ') || line.startsWith('\t') || colon <= 0) {
                fail(ProtocolFailure, QStringLiteral("Invalid header line"));
                return;
            }
            // The field count is bounded too, so many tiny fields cannot pile up within the byte
            // budget.
            if (m_fields.size() >= kMaximumHeaderFields) {
                tooLarge();
                return;
            }
            m_fields.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
            break;
        }
        case State::Body:
        case State::ChunkData: {
            if (m_in.isEmpty())
                return;
            // Counted bodies take at most m_remaining bytes and leave what follows, such as the
            // next chunk line, in m_in. Bodies read until close take everything.
            const bool counted = m_framing == Framing::Length || m_state == State::ChunkData;
            const qsizetype take = counted ? qsizetype(qMin<qint64>(m_remaining, m_in.size())) : m_in.size();
            bodyBytes(m_in.constData(), take);
            m_in.remove(0, take);
            // A body read until close ends only in connectionEnded.
            if (isFinished() || !counted)
                break;
            m_remaining -= take;
            if (m_remaining == 0) {
                if (m_state == State::ChunkData)
                    m_state = State::ChunkEnd;
                else
                    answerComplete();
            }
            break;
        }
        case State::ChunkLine: {
            if (!takeLine(&line, kMaximumChunkLineBytes, false))
                return;
            // Extensions after ';' are ignored and the size is hex. For example, "1a;x=y" gives
            // 26.
            const qsizetype semicolon = line.indexOf(';');
            const QByteArray size = (semicolon < 0 ? line : line.left(semicolon)).trimmed();
            bool ok = false;
            const qint64 n = size.toLongLong(&ok, 16);
            if (!ok || n < 0) {
                fail(ProtocolFailure, QStringLiteral("Invalid chunk size"));
                return;
            }
            // A single chunk larger than the bound is refused before any of it is read.
            if (n > m_maximumBytes) {
                tooLarge();
                return;
            }
            m_remaining = n;
            // A zero-size chunk ends the data. Trailers follow until a blank line.
            m_state = n == 0 ? State::Trailers : State::ChunkData;
            break;
        }
        case State::ChunkEnd:
            // Nothing but the line end may follow a chunk's data.
            if (m_in.startsWith("\r\n") || m_in.startsWith('\n')) {
                // Either CRLF or a bare LF is accepted after chunk data.
                m_in.remove(0, m_in.startsWith('\n') ? 1 : 2);
                m_state = State::ChunkLine;
                break;
            }
            // A lone CR may be the start of a CRLF still in transit, so it waits. Anything else
            // fails the reply.
            if (m_in.size() >= 2 || (!m_in.isEmpty() && m_in != "\r"))
                fail(ProtocolFailure, QStringLiteral("Invalid chunk end"));
            return;
        case State::Trailers:
            // Trailer lines are read and dropped, charged against the head budget.
            if (!takeLine(&line, kMaximumHeadBytes, true))
                return;
            if (line.isEmpty())
                answerComplete();
            break;
        }
    }
}

void Reply::headComplete()
{
    if (m_status < 200) {
        if (m_status == 101) {
            fail(ProtocolFailure, QStringLiteral("Unexpected protocol switch"));
            return;
        }
        // An interim answer: its bytes stay counted in the head.
        m_state = State::StatusLine;
        return;
    }
    const auto values = [this](const char *name) {
        QList<QByteArray> found;
        for (const auto &[key, value] : std::as_const(m_fields)) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                found.append(value);
        }
        return found;
    };

    const QList<QByteArray> location = values("Location");
    // Only these codes, and only with a Location, are followed. Others, such as 300, are returned
    // as ordinary answers.
    if (QList<int>{301, 302, 303, 307, 308}.contains(m_status) && !location.isEmpty()) {
        const auto policy = request().attribute(QNetworkRequest::RedirectPolicyAttribute,
                                                QNetworkRequest::NoLessSafeRedirectPolicy).toInt();
        // Under ManualRedirectPolicy the 3xx answer is handed to the caller as it came.
        if (policy != QNetworkRequest::ManualRedirectPolicy) {
            // A relative Location is resolved against the current URL.
            const QUrl target = m_url.resolved(QUrl::fromEncoded(location.first()));
            if (!target.isValid() || !isHttp(target) || target.host().isEmpty()) {
                fail(ProtocolUnknownError, QStringLiteral("Invalid redirect"));
                return;
            }
            // SameOriginRedirectPolicy refuses any change of scheme, host or port. The other
            // policies refuse only a move from https to http.
            const bool refused = policy == QNetworkRequest::SameOriginRedirectPolicy
                ? originOf(target) != originOf(m_url)
                : isHttps(m_url) && !isHttps(target);
            if (refused) {
                fail(InsecureRedirectError, QStringLiteral("Insecure redirect"));
                return;
            }
            // The count lives across restarts of this Reply, so a chain longer than
            // kMaximumRedirects fails.
            if (++m_redirects > kMaximumRedirects) {
                fail(TooManyRedirectsError, QStringLiteral("Too many redirects"));
                return;
            }
            m_redirectTo = target;
        }
    }

    // With no Transfer-Encoding and no Content-Length, the body runs until the server closes the
    // connection.
    m_framing = Framing::UntilClose;
    const QList<QByteArray> transfer = values("Transfer-Encoding");
    const QList<QByteArray> length = values("Content-Length");
    // HEAD, 204 and 304 answers have no body, whatever their headers say.
    if (m_method == "HEAD" || m_status == 204 || m_status == 304) {
        m_framing = Framing::None;
    } else if (!transfer.isEmpty()) {
        // Chunked applies only when it is the last coding listed. "gzip, chunked" is chunked, but
        // "chunked, gzip" is read until close and its Content-Length is ignored.
        if (transfer.last().split(',').last().trimmed().compare("chunked", Qt::CaseInsensitive) == 0)
            m_framing = Framing::Chunked;
    } else if (!length.isEmpty()) {
        bool ok = false;
        // Repeated Content-Length headers must all equal the first one exactly, or the answer is
        // refused.
        m_remaining = length.first().toLongLong(&ok);
        for (const QByteArray &other : length)
            ok = ok && other == length.first();
        if (!ok || m_remaining < 0) {
            fail(ProtocolFailure, QStringLiteral("Invalid content length"));
            return;
        }
        if (m_remaining > m_maximumBytes) {
            tooLarge();
            return;
        }
        // A length of zero finishes at once, with no body state.
        m_framing = m_remaining == 0 ? Framing::None : Framing::Length;
    }

    // Values from several headers are joined, so stacked codings such as "gzip, gzip" match none
    // of the three names and are refused. Nothing is decoded when the caller set its own
    // Accept-Encoding, or for a redirect that is being followed.
    const QByteArray coding = values("Content-Encoding").join(',').trimmed().toLower();
    if (m_decode && !m_redirectTo.isValid() && !coding.isEmpty() && coding != "identity") {
        if (coding == "gzip" || coding == "x-gzip" || coding == "deflate") {
            m_inflater = std::make_unique<Inflater>(coding == "deflate");
        } else {
            fail(ProtocolFailure, QStringLiteral("Unsupported content coding"));
            return;
        }
    }

    // The head of a followed redirect is never shown to the caller: no status, no headers and no
    // metaDataChanged.
    if (!m_redirectTo.isValid()) {
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, m_status);
        setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, QString::fromLatin1(m_reason));
        for (const auto &[name, value] : std::as_const(m_fields)) {
            // A decoded answer's length and coding are not those of what the caller reads.
            if (m_inflater && (name.compare("Content-Length", Qt::CaseInsensitive) == 0
                               || name.compare("Content-Encoding", Qt::CaseInsensitive) == 0))
                continue;
            const QByteArray before = rawHeader(name);
            // Repeated headers are merged with ", ", except Set-Cookie, which is joined with
            // newlines because cookie attributes may hold commas.
            const char *separator = name.compare("Set-Cookie", Qt::CaseInsensitive) == 0 ? "\n" : ", ";
            setRawHeader(name, before.isEmpty() ? value : before + separator + value);
        }
        Q_EMIT metaDataChanged();
        // A slot on metaDataChanged may abort the reply. When it does, framing stops here.
        if (isFinished())
            return;
    }

    switch (m_framing) {
    case Framing::None:
        answerComplete();
        break;
    case Framing::Chunked:
        m_state = State::ChunkLine;
        break;
    case Framing::Length:
    case Framing::UntilClose:
        m_state = State::Body;
        break;
    }
}

void Reply::bodyBytes(const char *data, qsizetype size)
{
    // The body of a followed redirect is dropped.
    if (m_redirectTo.isValid())
        return;
    if (m_inflater) {
        // Inflated step by step (inflateStep); what waits is bounded by the
        // bytes the answer may bring.
        m_inflater->feed(data, size);
        return;
    }
    if (size > 0)
        openPiece().append(data, size);
    m_unread += size;
    m_decodedBytes += size;
    // A body that isn't decoded is checked after it is stored. A length-framed answer was already
    // checked from its header.
    if (m_decodedBytes > m_maximumBytes) {
        tooLarge();
        return;
    }
    m_newData = m_newData || size > 0;
}

void Reply::inflateStep()
{
    if (isFinished() || !m_inflater)
        return;
    if (m_inflater->canStep()) {
        // One byte past the bound tells that the answer is too large: the
        // work on a bomb ends there, whatever is left of it.
        const qint64 room = qMin(kInflateStepBytes, m_maximumBytes - m_decodedBytes + 1);
        QByteArray &piece = openPiece();
        const qsizetype before = piece.size();
        const bool valid = m_inflater->step(piece, room);
        const qint64 produced = piece.size() - before;
        // A fresh piece that got no output is removed, so no empty piece is left in m_data.
        if (piece.isEmpty())
            m_data.pop_back();
        m_unread += produced;
        m_decodedBytes += produced;
        m_largestInflateStep = qMax(m_largestInflateStep, produced);
        m_newData = m_newData || produced > 0;
        if (m_decodedBytes > m_maximumBytes) {
            tooLarge();
            return;
        }
        if (!valid) {
            fail(ProtocolFailure, QStringLiteral("Invalid compressed answer"));
            return;
        }
    }
    // Another step is queued while work remains. Once none remains and the body had already ended
    // (Inflating), the answer completes.
    if (m_inflater->canStep())
        queueInflateStep();
    else if (m_state == State::Inflating)
        answerComplete();
}

void Reply::queueInflateStep()
{
    // Steps are coalesced, so at most one is pending. It runs on the next turn of the loop and
    // announces what it produced.
    if (m_inflateStepQueued)
        return;
    m_inflateStepQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        m_inflateStepQueued = false;
        inflateStep();
        announceData();
    }, Qt::QueuedConnection);
}

bool Reply::keepsAlive() const
{
    // HTTP/1.0 closes unless Connection says keep-alive, and any "close" token wins. For example,
    // "Connection: keep-alive, close" closes.
    bool close = m_http10;
    for (const auto &[name, value] : m_fields) {
        if (name.compare("Connection", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray &token : value.split(',')) {
            const QByteArray t = token.trimmed().toLower();
            if (t == "close")
                return false;
            if (t == "keep-alive")
                close = false;
        }
    }
    return !close;
}

void Reply::answerComplete()
{
    // The connection is pooled only when the answer framed itself, nothing was read past its end,
    // and the server agreed to keep it alive.
    const bool reusable = m_framing != Framing::UntilClose && m_in.isEmpty() && keepsAlive();
    if (m_redirectTo.isValid()) {
        // 303 turns anything but HEAD into GET. 301 and 302 turn only POST into GET. 307 and 308
        // keep the method and the body.
        const bool toGet = m_status == 303 ? m_method != "HEAD" : (m_status == 301 || m_status == 302) && m_method == "POST";
        if (toGet) {
            m_method = "GET";
            m_body.clear();
            m_headers.removeIf([](const QPair<QByteArray, QByteArray> &header) {
                return header.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
            });
        }
        m_url = std::exchange(m_redirectTo, QUrl());
        // The connection goes back before start(), so a redirect to the same origin may take it
        // straight from the pool, unless a woken or waiting reply comes first.
        releaseConnection(reusable);
        m_state = State::Idle;
        setUrl(m_url);
        Q_EMIT redirected(m_url);
        start();
        return;
    }
    if (m_inflater && m_inflater->canStep()) {
        // Finished once what arrived is inflated, a step per turn.
        m_state = State::Inflating;
        queueInflateStep();
        return;
    }
    // The body ended, but the compressed stream didn't end or still holds output, so it was cut
    // short.
    if (m_inflater && !m_inflater->complete()) {
        fail(ProtocolFailure, QStringLiteral("Compressed answer cut short"));
        return;
    }
    releaseConnection(reusable);
    m_state = State::Done;
    // An HTTP error status finishes with the body still readable, but with the reply's error set
    // as replyErrorOfStatus maps it.
    if (const NetworkError error = replyErrorOfStatus(m_status); error != NoError) {
        setError(error, QStringLiteral("Server replied: %1").arg(QString::fromLatin1(m_reason)));
        Q_EMIT errorOccurred(error);
    }
    finish();
}

void Reply::connectionEnded()
{
    if (isFinished() || !m_socket)
        return;
    // Any last bytes are read first, since they may complete the answer.
    if (m_socket->bytesAvailable() > 0)
        readAnswer();
    if (isFinished() || !m_socket)
        return;
    if (m_state == State::Inflating) {
        // The whole answer is here: the connection has done its part.
        releaseConnection(false);
        return;
    }
    if (m_state == State::Body && m_framing == Framing::UntilClose) {
        answerComplete();
        return;
    }
    // A kept-alive connection the server closed just as it was reused: once
    // more on a new one, if sending it twice does no harm.
    if (m_reused && !m_retried && m_answerBytes == 0 && m_state == State::StatusLine && mayResend()) {
        m_retried = true;
        releaseConnection(false);
        start();
        return;
    }
    const QAbstractSocket::SocketError error = m_socket->error();
    fail(replyErrorOf(error), m_socket->errorString());
}

bool Reply::mayResend() const
{
    // Whatever else may have reached the server and been acted on: a second
    // copy would list, withdraw or pay twice, or be refused for the first.
    return m_method == "GET" || m_method == "HEAD" || !m_requestLeft;
}

void Reply::tooLarge()
{
    // The flag tells a size failure apart from a timeout or an abort, which also end with
    // OperationCanceledError.
    m_tooLarge = true;
    fail(OperationCanceledError, QStringLiteral("The answer is larger than the client accepts"));
}

void Reply::fail(NetworkError error, const QString &text)
{
    // A finished or done reply ignores later failures. Unread data is cleared so a failed reply
    // yields nothing, then errorOccurred is emitted before finished.
    if (isFinished() || m_state == State::Done)
        return;
    releaseConnection(false);
    if (m_manager)
        m_manager->forget(m_origin, this);
    m_state = State::Done;
    m_data.clear();
    m_readAt = 0;
    m_unread = 0;
    m_newData = false;
    setError(error, text);
    Q_EMIT errorOccurred(error);
    finish();
}

void Reply::finish()
{
    if (isFinished())
        return;
    // Stops the deadline so it cannot fire later, then flushes any data not yet announced, with a
    // final progress whose total equals what was received.
    m_deadline->stop();
    m_deadlineArmed = false;
    if (m_newData) {
        m_newData = false;
        Q_EMIT readyRead();
        Q_EMIT downloadProgress(m_decodedBytes, m_decodedBytes);
    }
    setFinished(true);
    Q_EMIT readChannelFinished();
    Q_EMIT finished();
}

void Reply::releaseConnection(bool reusable)
{
    if (!m_socket)
        return;
    // m_socket is cleared and the socket's signals to this reply are cut before release(), so any
    // handler re-entered from there sees no socket.
    QSslSocket *socket = std::exchange(m_socket, nullptr);
    socket->disconnect(this);
    if (m_manager)
        m_manager->release(m_origin, socket, reusable);
}

} // namespace BoundedHttp
