#pragma once

#include <QtGlobal>

class QNetworkAccessManager;
class QNetworkReply;
class QSslConfiguration;

// The app's one HTTP client. Connections are reused across requests; TLS
// certificate checks stay on. When Settings::caFile() names a PEM file, its
// certificates are trusted in addition to the system's (how the app trusts the
// sandbox server's freshly generated CA).
namespace Network {

QNetworkAccessManager *manager();
// The system CAs plus the configured extra CA.
QSslConfiguration sslConfiguration();

// Ends the reply (abort(), so it finishes with OperationCanceledError) once
// deadlineMs have passed from now, however the server trickles its bytes, or
// once its answer, declared or received, passes maximumBytes (0: no bound).
// Qt's own transfer timeout only notices silence. The two tell which ended it.
void guard(QNetworkReply *reply, int deadlineMs, qint64 maximumBytes);
bool deadlinePassed(const QNetworkReply *reply);
bool answerTooLarge(const QNetworkReply *reply);

} // namespace Network
