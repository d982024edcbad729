#pragma once

#include <QByteArray>
#include <QtGlobal>

class QHttpMultiPart;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QSslConfiguration;

// The app's one HTTP client. Connections are reused across requests; TLS
// certificate checks stay on. When Settings::caFile() names a PEM file, its
// certificates are trusted in addition to the system's (how the app trusts the
// sandbox server's freshly generated CA).
//
// Every request the app sends goes through get()/post() with one of the
// named rule sets: a deadline, a bound on the whole answer (head included) and
// a redirect rule, enforced here and nowhere else. There is no rule set
// without a deadline or a bound.
namespace Network {

class Rules
{
public:
    enum class Redirects {
        // Followed only within the request's own origin: a request that
        // carries a token, a signature or personal data never reaches a host
        // the app did not choose.
        SameOrigin,
        // Followed to any origin except from https to http (public images).
        NoLessSafe,
    };
    // Images have connections of their own: stalled image downloads never
    // take the connections an API call needs (at most six per origin and pool).
    enum class Pool { Api, Images };

    static constexpr qint64 kMaximumApiAnswerBytes = 8 * 1024 * 1024;
    static constexpr int kEscrowDeadlineMs = 15000;
    static constexpr qint64 kMaximumEscrowAnswerBytes = 1024 * 1024;
    static constexpr qint64 kMaximumImageBytes = 8 * 1024 * 1024;

    // A call of the app's API: to its own origin only.
    static Rules api(int deadlineMs);
    // The escrow service's submission (card and ID numbers under a
    // signature): its small JSON answer, from its own origin only.
    static Rules escrow();
    // A public picture, on the image pool, wherever its CDN moves it (never
    // from https to http).
    static Rules images(int deadlineMs);

    // The same rules with another bound (tests); a bound of 0 or less keeps
    // the set's own.
    Rules boundedTo(qint64 maximumBytes) const;

    int deadlineMs() const { return m_deadlineMs; }         // from the start, however the server trickles
    qint64 maximumBytes() const { return m_maximumBytes; }  // of the answer's body, decoded
    Redirects redirects() const { return m_redirects; }
    Pool pool() const { return m_pool; }

private:
    Rules(int deadlineMs, qint64 maximumBytes, Redirects redirects, Pool pool);

    int m_deadlineMs;
    qint64 m_maximumBytes;
    Redirects m_redirects;
    Pool m_pool;
};

QNetworkReply *get(const QNetworkRequest &request, const Rules &rules);
QNetworkReply *post(const QNetworkRequest &request, const QByteArray &body, const Rules &rules);
// The reply takes the multipart body.
QNetworkReply *post(const QNetworkRequest &request, QHttpMultiPart *body, const Rules &rules);

// The answer of a finished reply: never more than its bound. Empty when the
// answer was too large (answerTooLarge() then tells).
QByteArray body(QNetworkReply *reply);

// The ends of a request that its rules imposed: the deadline passed, or the
// answer (its head, its framing or its body, declared or received) went past
// the bound. The reply then finished with OperationCanceledError.
bool deadlinePassed(const QNetworkReply *reply);
bool answerTooLarge(const QNetworkReply *reply);

// Tests and benchmarks only: the manager behind a pool, to watch its replies.
// Requests sent through it directly, without rules, are refused.
QNetworkAccessManager *poolForTests(Rules::Pool pool);
// Closes every kept-alive connection of both pools (before the application goes).
void closeConnections();
// Ends every request in flight in both pools (tests, before their server stops).
void abortAll();
// The system CAs plus the configured extra CA.
QSslConfiguration sslConfiguration();

} // namespace Network
