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
// Every request the app sends goes through get()/post() with its Rules: a
// deadline, a bound on the answer and a redirect rule, enforced here and
// nowhere else.
namespace Network {

struct Rules {
    enum class Redirects {
        // Followed only within the request's own origin: a request that
        // carries a token, a signature or personal data never reaches a host
        // the app did not choose.
        SameOrigin,
        // Followed to any origin except from https to http (public images).
        NoLessSafe,
    };
    // Images have connections of their own: stalled image downloads never
    // take the connections an API call needs (Qt opens at most six per host
    // and manager).
    enum class Pool { Api, Images };

    int deadlineMs = 0;       // from the start of the request, however the server trickles
    qint64 maximumBytes = 0;  // 0: no bound
    Redirects redirects = Redirects::SameOrigin;
    Pool pool = Pool::Api;
};

QNetworkReply *get(const QNetworkRequest &request, const Rules &rules);
QNetworkReply *post(const QNetworkRequest &request, const QByteArray &body, const Rules &rules);
// The reply takes the multipart body.
QNetworkReply *post(const QNetworkRequest &request, QHttpMultiPart *body, const Rules &rules);

// The answer of a finished reply: never more than its bound. Empty when the
// answer was too large (answerTooLarge() then tells).
QByteArray body(QNetworkReply *reply);

// The ends of a request that its rules imposed: the deadline passed, or the
// answer, declared or received, went past the bound. The reply then finished
// with OperationCanceledError (or, for an answer that passed the bound in its
// last bytes, was simply never read).
bool deadlinePassed(const QNetworkReply *reply);
bool answerTooLarge(const QNetworkReply *reply);

QNetworkAccessManager *manager();
// Closes every kept-alive connection of both pools (before the application goes).
void closeConnections();
// Ends every request in flight in both pools (tests, before their server stops).
void abortAll();
// The system CAs plus the configured extra CA.
QSslConfiguration sslConfiguration();

} // namespace Network
