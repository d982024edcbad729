#include "SandboxFixture.h"

#include "PlainNetwork.h"
#include "SandboxState.h"
#include "platform/Network.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <QtDebug>
#include <QtGlobal>

SandboxFixture::SandboxFixture(SandboxServer::Options options)
    : m_server(std::make_unique<SandboxServer>(std::move(options)))
{
    if (!m_server->start()) {
        qWarning("SandboxFixture: the sandbox did not start: %s", qPrintable(m_server->errorString()));
        return;
    }
    setVariable("QUORVEL_API_SERVER", m_server->baseUrl());
    setVariable("QUORVEL_TEST_SERVER", m_server->baseUrl());
    setVariable("QUORVEL_CA_FILE", m_server->caPemPath());
    setVariable("QUORVEL_APP_KEY", m_server->appKey());
    setVariable("QUORVEL_APP_SECRET", m_server->appSecret());
}

SandboxFixture::~SandboxFixture()
{
    // A request still on its way when the test ends would hold the server's
    // worker in its read time-out: the app lets go of its connections first.
    Network::abortAll();
    Network::closeConnections();
    for (QNetworkReply *reply : plainNetwork()->findChildren<QNetworkReply *>())
        reply->abort();
    plainNetwork()->clearConnectionCache();
    m_server->stop();
    // Restore in reverse order so a variable set twice ends as it began.
    for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it) {
        if (it->wasSet)
            qputenv(it->name.constData(), it->value);
        else
            qunsetenv(it->name.constData());
    }
}

void SandboxFixture::setVariable(const char *name, const QString &value)
{
    m_saved.append({QByteArray(name), qgetenv(name), qEnvironmentVariableIsSet(name)});
    qputenv(name, value.toUtf8());
}

qint64 SandboxFixture::daysIntoRunningPeriod(const QString &holdingId, int days)
{
    SandboxState &state = m_server->state();
    auto guard = state.lock();
    const SandboxHolding *h = sandboxHolding(state.accounts[state.demoUserId], holdingId, false);
    if (!h)
        return 0;
    qint64 from = h->interestStart;
    for (const SandboxPeriod &p : h->periods)
        from = p.received ? p.due : from;
    return from + days * kSandboxDay + 3600 * 1000LL;
}
