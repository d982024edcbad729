#pragma once

class QNetworkAccessManager;
class QSslConfiguration;

// The app's one HTTP client. Connections are reused across requests; TLS
// certificate checks stay on. When Settings::caFile() names a PEM file, its
// certificates are trusted in addition to the system's (how the app trusts the
// sandbox server's freshly generated CA).
namespace Network {

QNetworkAccessManager *manager();
// The system CAs plus the configured extra CA.
QSslConfiguration sslConfiguration();

} // namespace Network
