#pragma once

#include "SandboxServer.h"

#include <QByteArray>
#include <QList>
#include <memory>

// An in-process sandbox for one test: starts a SandboxServer on a free
// loopback port and points the app at it through the environment
// (QUORVEL_API_SERVER and QUORVEL_TEST_SERVER = baseUrl(), QUORVEL_CA_FILE =
// the generated CA, QUORVEL_APP_KEY/QUORVEL_APP_SECRET = the server's key and
// secret). The previous values come back on destruction. Create one in init(),
// destroy it in cleanup(), and QVERIFY(sandbox.isRunning()).
class SandboxFixture
{
public:
    explicit SandboxFixture(SandboxServer::Options options = {});
    ~SandboxFixture();
    SandboxFixture(const SandboxFixture &) = delete;
    SandboxFixture &operator=(const SandboxFixture &) = delete;

    SandboxServer &server() { return *m_server; }

    // A moment `days` days and an hour into the running period of the demo
    // investor's loan holding `holdingId` (from its last repayment received):
    // a clock for figures that depend on the interest accrued, the same on
    // whatever day the seed was laid out.
    qint64 daysIntoRunningPeriod(const QString &holdingId, int days);
    SandboxServer *operator->() { return m_server.get(); }
    bool isRunning() const { return m_server->isRunning(); }
    QString baseUrl() const { return m_server->baseUrl(); }

private:
    struct SavedVariable {
        QByteArray name;
        QByteArray value;
        bool wasSet = false;
    };
    void setVariable(const char *name, const QString &value);

    std::unique_ptr<SandboxServer> m_server;
    QList<SavedVariable> m_saved;
};
