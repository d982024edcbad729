#include "Network.h"

#include "Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

namespace Network {

namespace {
constexpr const char *kDeadlineProperty = "networkDeadlinePassed";
constexpr const char *kTooLargeProperty = "networkAnswerTooLarge";

void end(QNetworkReply *reply, const char *why)
{
    if (reply->isFinished())
        return;
    reply->setProperty(why, true);
    reply->abort();
}
} // namespace

void guard(QNetworkReply *reply, int deadlineMs, qint64 maximumBytes)
{
    if (!reply || reply->isFinished())
        return;
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply] { end(reply, kDeadlineProperty); });
    deadline->start(deadlineMs);
    if (maximumBytes <= 0)
        return;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maximumBytes] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maximumBytes)
            end(reply, kTooLargeProperty);
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maximumBytes](qint64 received, qint64) {
        if (received > maximumBytes)
            end(reply, kTooLargeProperty);
    });
}

bool deadlinePassed(const QNetworkReply *reply) { return reply && reply->property(kDeadlineProperty).toBool(); }
bool answerTooLarge(const QNetworkReply *reply) { return reply && reply->property(kTooLargeProperty).toBool(); }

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
