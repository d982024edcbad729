#include "Network.h"

#include "BoundedHttp.h"
#include "ClickShield.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace Network {

namespace {

BoundedHttp::Manager *&apiPool()
{
    static BoundedHttp::Manager *nam = nullptr;
    return nam;
}

BoundedHttp::Manager *&imagePool()
{
    static BoundedHttp::Manager *nam = nullptr;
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

BoundedHttp::Manager *pool(Rules::Pool which)
{
    BoundedHttp::Manager *&nam = which == Rules::Pool::Images ? imagePool() : apiPool();
    if (!nam)
        nam = new BoundedHttp::Manager(QCoreApplication::instance());
    followCaSetting();
    return nam;
}

QNetworkRequest withRules(QNetworkRequest request, const Rules &rules)
{
    request.setAttribute(BoundedHttp::kDeadlineAttribute, rules.deadlineMs());
    request.setAttribute(BoundedHttp::kMaximumBytesAttribute, rules.maximumBytes());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         rules.redirects() == Rules::Redirects::SameOrigin ? QNetworkRequest::SameOriginRedirectPolicy
                                                                           : QNetworkRequest::NoLessSafeRedirectPolicy);
    return request;
}

const BoundedHttp::Reply *bounded(const QNetworkReply *reply)
{
    return qobject_cast<const BoundedHttp::Reply *>(reply);
}

} // namespace

Rules::Rules(int deadlineMs, qint64 maximumBytes, Redirects redirects, Pool pool)
    : m_deadlineMs(qMax(1, deadlineMs))
    , m_maximumBytes(maximumBytes)
    , m_redirects(redirects)
    , m_pool(pool)
{
    Q_ASSERT(deadlineMs > 0 && maximumBytes > 0);
}

Rules Rules::api(int deadlineMs)
{
    // An API call goes to the API server only: a redirect elsewhere would
    // carry the token and the body to a host the app never chose.
    return Rules(deadlineMs, kMaximumApiAnswerBytes, Redirects::SameOrigin, Pool::Api);
}

Rules Rules::escrow()
{
    return Rules(kEscrowDeadlineMs, kMaximumEscrowAnswerBytes, Redirects::SameOrigin, Pool::Api);
}

Rules Rules::images(int deadlineMs)
{
    // Public pictures, fetched without a token: a CDN may move them to
    // another host.
    return Rules(deadlineMs, kMaximumImageBytes, Redirects::NoLessSafe, Pool::Images);
}

Rules Rules::boundedTo(qint64 maximumBytes) const
{
    Rules rules = *this;
    if (maximumBytes > 0)
        rules.m_maximumBytes = maximumBytes;
    return rules;
}

// A call sent by a tap keeps that control from sending it again before the
// answer; pictures are no answer anyone waits on.
static QNetworkReply *sent(QNetworkReply *reply, const Rules &rules)
{
    if (reply && rules.pool() == Rules::Pool::Api)
        ClickShield::waitFor(reply);
    return reply;
}

QNetworkReply *get(const QNetworkRequest &request, const Rules &rules)
{
    return sent(pool(rules.pool())->get(withRules(request, rules)), rules);
}

QNetworkReply *post(const QNetworkRequest &request, const QByteArray &body, const Rules &rules)
{
    return sent(pool(rules.pool())->post(withRules(request, rules), body), rules);
}

QNetworkReply *post(const QNetworkRequest &request, QHttpMultiPart *body, const Rules &rules)
{
    QNetworkReply *reply = pool(rules.pool())->post(withRules(request, rules), body);
    if (reply)
        body->setParent(reply);
    return sent(reply, rules);
}

QByteArray body(QNetworkReply *reply)
{
    if (!reply || answerTooLarge(reply))
        return {};
    // Read what arrived, never more than the bound: reading with the bound as
    // the size would reserve it whole (megabytes) for every answer.
    const qint64 bound = reply->request().attribute(BoundedHttp::kMaximumBytesAttribute).toLongLong();
    const qint64 size = qMin(bound, reply->bytesAvailable());
    if (auto *own = qobject_cast<BoundedHttp::Reply *>(reply))
        return own->readUnread(size);
    return reply->read(size);
}

bool deadlinePassed(const QNetworkReply *reply)
{
    const BoundedHttp::Reply *r = bounded(reply);
    return r && r->deadlinePassed();
}

bool answerTooLarge(const QNetworkReply *reply)
{
    const BoundedHttp::Reply *r = bounded(reply);
    return r && r->answerTooLarge();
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

QNetworkAccessManager *poolForTests(Rules::Pool which) { return pool(which); }

void closeConnections()
{
    for (BoundedHttp::Manager *nam : {apiPool(), imagePool()}) {
        if (nam)
            nam->closeIdleConnections();
    }
}

void abortAll()
{
    for (BoundedHttp::Manager *nam : {apiPool(), imagePool()}) {
        if (!nam)
            continue;
        for (QNetworkReply *reply : nam->findChildren<QNetworkReply *>())
            reply->abort();
    }
}

} // namespace Network
