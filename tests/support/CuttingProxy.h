#pragma once

#include <QString>

#include <memory>

class SandboxServer;

// A TLS proxy on loopback in front of the in-process sandbox, for answers that
// break on their way back. Each request is taken whole and forwarded to the
// sandbox over a connection of the proxy's own; the sandbox does its part and
// its answer is read whole. The answer then goes back as it came, or cut when
// its request matches cut(): the first `fraction` of the answer's bytes (head
// and body) and the connection closes; at 0 it closes before any byte of the
// answer. One request per connection: every answer says "Connection: close".
// An answer held (hold()) goes back only when released (release()), in
// whatever order the test chooses: until then the connection stays open,
// silent, until the app closes it or the proxy goes.
//
// The proxy serves its own certificate for 127.0.0.1; its CA file trusts the
// proxy and the sandbox both (the answers name the sandbox's own address for
// pictures). The proxy works on a thread of its own.
class CuttingProxy
{
public:
    explicit CuttingProxy(SandboxServer &server);
    ~CuttingProxy();
    CuttingProxy(const CuttingProxy &) = delete;
    CuttingProxy &operator=(const CuttingProxy &) = delete;

    bool isRunning() const;
    QString baseUrl() const; // "https://127.0.0.1:<port>/"
    QString caPemPath() const;

    // Points the app at the proxy instead of the sandbox (QUORVEL_API_SERVER,
    // QUORVEL_TEST_SERVER and QUORVEL_CA_FILE) until the proxy goes; the
    // caller then has the app read its settings again.
    void routeAppThrough();

    // Every later answer to a request for the path (without its query) is cut
    // after `fraction` of its bytes; `method` empty: any method.
    void cut(const QString &path, double fraction, const QString &method = {});
    // Every later answer to a request for the path is held (see above);
    // `method` empty: any method.
    void hold(const QString &path, const QString &method = {});
    // Sends the held answer back whole: `held` counts the answers in the
    // order they were held, from 0. False when there is no such answer, it
    // went back already, or the app closed its connection meanwhile.
    bool release(int held);
    // Forgets the cuts and holds.
    void clearCuts();
    // How many answers were cut so far.
    int cutCount() const;
    // How many answers were held so far, and how many of their connections
    // the app has closed since.
    int heldCount() const;
    int heldClosedCount() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
