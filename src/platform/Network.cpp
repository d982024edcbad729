#include "Network.h"

#include "ClickShield.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

namespace Network {

namespace {
constexpr const char *kDeadlineProperty = "networkDeadlinePassed";
constexpr const char *kTooLargeProperty = "networkAnswerTooLarge";
constexpr const char *kBoundProperty = "networkMaximumBytes";

void end(QNetworkReply *reply, const char *why)
{
    if (reply->isFinished())
        return;
    reply->setProperty(why, true);
    reply->abort();
}

qint64 boundOf(const QNetworkReply *reply) { return reply->property(kBoundProperty).toLongLong(); }

QNetworkAccessManager *&apiPool()
{
    static QNetworkAccessManager *nam = nullptr;
    return nam;
}

QNetworkAccessManager *&imagePool()
{
    static QNetworkAccessManager *nam = nullptr;
    return nam;
}

// Tests start a new sandbox (with a new CA) per test case: follow the setting.
void followCaSetting()
{
    static QString configuredCa;
    const QString ca = Settings::caFile();
    if (ca == configuredCa)
        return;
    configuredCa = ca;
    QSslConfiguration::setDefaultConfiguration(sslConfiguration());
    closeConnections();
}

QNetworkAccessManager *pool(Rules::Pool which)
{
    QNetworkAccessManager *&nam = which == Rules::Pool::Images ? imagePool() : apiPool();
    if (!nam)
        nam = new QNetworkAccessManager(QCoreApplication::instance());
    followCaSetting();
    return nam;
}

QNetworkRequest withRules(QNetworkRequest request, const Rules &rules)
{
    request.setTransferTimeout(rules.deadlineMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         rules.redirects == Rules::Redirects::SameOrigin ? QNetworkRequest::SameOriginRedirectPolicy
                                                                         : QNetworkRequest::NoLessSafeRedirectPolicy);
    return request;
}

// Ends the reply at its deadline, however the server trickles its bytes (Qt's
// own transfer timeout only notices silence), and once its answer, declared or
// received, passes the bound. Received bytes are counted on every read: the
// progress signal is rate-limited and may come only after the reply finished.
QNetworkReply *guarded(QNetworkReply *reply, const Rules &rules)
{
    if (!reply)
        return reply;
    // A call sent by a tap keeps that control from sending it again before
    // the answer; pictures are no answer anyone waits on.
    if (rules.pool == Rules::Pool::Api)
        ClickShield::waitFor(reply);
    reply->setProperty(kBoundProperty, rules.maximumBytes);
    if (reply->isFinished())
        return reply;
    if (rules.deadlineMs > 0) {
        auto *deadline = new QTimer(reply);
        deadline->setSingleShot(true);
        QObject::connect(deadline, &QTimer::timeout, reply, [reply] { end(reply, kDeadlineProperty); });
        deadline->start(rules.deadlineMs);
    }
    const qint64 maximumBytes = rules.maximumBytes;
    if (maximumBytes <= 0)
        return reply;
    // Qt holds no more than this unread: a boundless answer stops arriving
    // one byte past the bound instead of filling memory first.
    reply->setReadBufferSize(maximumBytes + 1);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maximumBytes] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maximumBytes)
            end(reply, kTooLargeProperty);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, maximumBytes] {
        if (reply->bytesAvailable() > maximumBytes)
            end(reply, kTooLargeProperty);
    });
    return reply;
}

} // namespace

QNetworkReply *get(const QNetworkRequest &request, const Rules &rules)
{
    return guarded(pool(rules.pool)->get(withRules(request, rules)), rules);
}

QNetworkReply *post(const QNetworkRequest &request, const QByteArray &body, const Rules &rules)
{
    return guarded(pool(rules.pool)->post(withRules(request, rules), body), rules);
}

QNetworkReply *post(const QNetworkRequest &request, QHttpMultiPart *body, const Rules &rules)
{
    QNetworkReply *reply = pool(rules.pool)->post(withRules(request, rules), body);
    if (reply)
        body->setParent(reply);
    return guarded(reply, rules);
}

QByteArray body(QNetworkReply *reply)
{
    if (!reply || answerTooLarge(reply))
        return {};
    // Reading with the bound as the size would reserve the whole bound (many
    // megabytes) for every answer before shrinking to what arrived.
    const qint64 bound = boundOf(reply);
    return bound > 0 ? reply->read(qMin(bound, reply->bytesAvailable())) : reply->readAll();
}

bool deadlinePassed(const QNetworkReply *reply) { return reply && reply->property(kDeadlineProperty).toBool(); }

bool answerTooLarge(const QNetworkReply *reply)
{
    if (!reply)
        return false;
    if (reply->property(kTooLargeProperty).toBool())
        return true;
    // The last bytes may arrive together with the end of the answer.
    const qint64 bound = boundOf(reply);
    return bound > 0 && reply->bytesAvailable() > bound;
}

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

QNetworkAccessManager *manager() { return pool(Rules::Pool::Api); }

void closeConnections()
{
    for (QNetworkAccessManager *nam : {apiPool(), imagePool()}) {
        if (nam)
            nam->clearConnectionCache();
    }
}

void abortAll()
{
    for (QNetworkAccessManager *nam : {apiPool(), imagePool()}) {
        if (!nam)
            continue;
        for (QNetworkReply *reply : nam->findChildren<QNetworkReply *>())
            reply->abort();
    }
}

} // namespace Network
