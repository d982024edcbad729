#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>

#include <deque>
#include <memory>

class QSslSocket;
class QTimer;

// The HTTP/1.1 client under Network: Qt's own keeps reading a status line, a
// header line or a chunk's size line for as long as the server sends one, so
// the app reads answers itself, over QSslSocket, and holds no more of an answer
// than its bound allows, head and framing included.
//
// A Manager is a QNetworkAccessManager whose http and https requests are
// answered by BoundedHttp::Reply; callers keep QNetworkReply's interface.
// Connections are kept alive and reused, at most six per origin; TLS
// certificates are checked against the request's SSL configuration.
//
// A connection that ends before the first byte of the answer is ambiguous: the
// server may have closed it before the request came, or taken the request and
// then dropped the line. Only a request that is safe to repeat (GET, HEAD), or
// one that provably never left (not one byte of it written), is sent again on
// a new connection; any other fails. So that a POST rarely meets a connection
// the server is about to close, a kept-alive connection is reused only while
// it has been idle for less than kIdleConnectionMs.
namespace BoundedHttp {

// How Network hands a request's rules to the manager.
inline constexpr auto kDeadlineAttribute = QNetworkRequest::Attribute(QNetworkRequest::User + 1);
inline constexpr auto kMaximumBytesAttribute = QNetworkRequest::Attribute(QNetworkRequest::User + 2);

// The status line and header lines of one answer (with any interim answer
// before it, and a chunked body's trailer lines) together.
inline constexpr qsizetype kMaximumHeadBytes = 64 * 1024;
inline constexpr int kMaximumHeaderFields = 100;
// A chunk's size line, extensions included.
inline constexpr qsizetype kMaximumChunkLineBytes = 1024;
inline constexpr int kMaximumRedirects = 10;
// What a compressed answer may inflate to in one turn of the event loop: the
// rest waits for the next turn, so that a small answer that inflates to
// gigabytes holds the app no longer than a plain one, and is refused as soon
// as it passes its bound.
inline constexpr qint64 kInflateStepBytes = 256 * 1024;
// How long a kept-alive connection may sit idle and still be reused. Servers
// close idle connections after a few seconds of their own (commonly 5, the
// sandbox's too); staying well under that keeps a request from being written
// as the server closes. Measured on the app's clock (Clock, MainQueue.h, which
// tests move) and on the machine's steady one, whichever went further: a
// wall clock set back, or one that tests hold still, never makes a connection
// look fresher than it is.
inline constexpr qint64 kIdleConnectionMs = 2000;

class Reply;

class Manager : public QNetworkAccessManager
{
    Q_OBJECT
public:
    explicit Manager(QObject *parent = nullptr);
    ~Manager() override;

    // Closes the connections kept alive; those in use close when their answer ends.
    void closeIdleConnections();

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override;

private:
    friend class Reply;
    struct Idle {
        QSslSocket *socket;
        qint64 since; // Clock milliseconds
        QElapsedTimer steady;
    };
    struct Origin {
        QList<Idle> idle; // the most recently freed last
        int busy = 0;
        QList<QPointer<Reply>> waiting;
        // Handed a freed connection; their start is on its way.
        QList<QPointer<Reply>> woken;
    };
    // A connection for the reply now (a kept-alive one, or a new unconnected
    // one), or nullptr when the origin's connections are all busy: the reply
    // is started again when one is free, before any newcomer.
    QSslSocket *acquire(const QString &origin, Reply *reply, bool *reused);
    // The reply is done with its connection: kept alive for the next request
    // when reusable, closed otherwise.
    void release(const QString &origin, QSslSocket *socket, bool reusable);
    void forget(const QString &origin, Reply *reply);
    void dropIdle(QSslSocket *socket);

    QHash<QString, Origin> m_origins;
};

class Reply : public QNetworkReply
{
    Q_OBJECT
public:
    Reply(Manager *manager, QNetworkAccessManager::Operation op, const QNetworkRequest &request, QByteArray body);
    ~Reply() override;

    void abort() override;
    qint64 bytesAvailable() const override;
    bool isSequential() const override { return true; }

    bool deadlinePassed() const { return m_deadlinePassed; }
    bool answerTooLarge() const { return m_tooLarge; }
    // Tests and benchmarks: the body's bytes as decoded so far, and the most
    // that one step of inflating a compressed answer wrote.
    qint64 decodedBytes() const { return m_decodedBytes; }
    qint64 largestInflateStep() const { return m_largestInflateStep; }

    // What is left to read, at most maxSize bytes, as read() gives it; the
    // body itself, not a copy, when nothing of it has been read yet.
    QByteArray readUnread(qint64 maxSize);

protected:
    qint64 readData(char *data, qint64 maxSize) override;

private:
    friend class Manager;
    // Inflating: the whole answer arrived; what it inflates to is still being made.
    enum class State { Idle, Connecting, StatusLine, Headers, Body, ChunkLine, ChunkData, ChunkEnd, Trailers, Inflating, Done };
    enum class Framing { None, Length, Chunked, UntilClose };
    struct Inflater;

    void start();
    void useConnection(QSslSocket *socket, bool reused);
    void sendRequest();
    void readAnswer();
    void parse();
    bool takeLine(QByteArray *line, qsizetype maximum, bool countAsHead);
    void headComplete();
    void bodyBytes(const char *data, qsizetype size);
    // One bounded step of inflating what arrived; the next is queued while
    // bytes wait.
    void inflateStep();
    void queueInflateStep();
    // readyRead for what was decoded since the last time.
    void announceData();
    bool keepsAlive() const;
    // Whether the request may go out again on a new connection after its
    // connection ended before any answer.
    bool mayResend() const;
    void answerComplete();
    void connectionEnded();
    void deadlineReached();
    void fail(NetworkError error, const QString &text);
    void tooLarge();
    void finish();
    void releaseConnection(bool reusable);
    QByteArray &openPiece();

    QPointer<Manager> m_manager;
    QByteArray m_method;
    QByteArray m_body;
    QUrl m_url;
    QString m_origin;
    qint64 m_maximumBytes = 0;
    int m_redirects = 0;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    bool m_decode = false;

    QSslSocket *m_socket = nullptr;
    bool m_reused = false;
    bool m_retried = false;
    bool m_requestLeft = false; // some of the request's bytes reached the network
    QTimer *m_deadline = nullptr; // the machine's clock
    bool m_deadlineArmed = false;  // until the reply ends

    State m_state = State::Idle;
    Framing m_framing = Framing::None;
    QByteArray m_in;
    qint64 m_answerBytes = 0; // read from the connection for this answer
    qsizetype m_headBytes = 0;
    QList<QPair<QByteArray, QByteArray>> m_fields;
    int m_status = 0;
    QByteArray m_reason;
    bool m_http10 = false;
    qint64 m_remaining = 0; // of the declared length or the current chunk
    std::unique_ptr<Inflater> m_inflater;
    bool m_inflateStepQueued = false;
    qint64 m_largestInflateStep = 0;
    QUrl m_redirectTo;

    // The answer's body, decoded and not yet read. Bytes go to the last piece
    // while nothing of it has been read (it grows geometrically: each byte is
    // moved a bounded number of times), so an answer read at its end is one
    // piece, handed over as it is; a reader that reads as bytes arrive starts
    // a new piece and frees each one it has read.
    std::deque<QByteArray> m_data;
    qsizetype m_readAt = 0; // in the first piece
    qint64 m_unread = 0;
    qint64 m_decodedBytes = 0;
    bool m_newData = false;
    bool m_deadlinePassed = false;
    bool m_tooLarge = false;
};

} // namespace BoundedHttp
