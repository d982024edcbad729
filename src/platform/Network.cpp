#include "Network.h"

#include "Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace Network {

QSslConfiguration sslConfiguration()
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    const QString caFile = Settings::caFile();
    if (!caFile.isEmpty()) {
        const auto extra = QSslCertificate::fromPath(caFile, QSsl::Pem);
        if (!extra.isEmpty()) {
            auto cas = config.caCertificates();
            cas.append(extra);
            config.setCaCertificates(cas);
        }
    }
    return config;
}

QNetworkAccessManager *manager()
{
    static QNetworkAccessManager *nam = nullptr;
    static QString configuredCa;
    if (!nam) {
        nam = new QNetworkAccessManager(QCoreApplication::instance());
    }
    // Tests start a new sandbox (with a new CA) per test case: follow the setting.
    const QString ca = Settings::caFile();
    if (ca != configuredCa) {
        configuredCa = ca;
        QSslConfiguration::setDefaultConfiguration(sslConfiguration());
        nam->clearConnectionCache();
    }
    return nam;
}

} // namespace Network
