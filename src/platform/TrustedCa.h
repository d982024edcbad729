#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Decides whether a server's certificate chain is vouched for by the extra CA
// the app is configured to trust (Settings::caFile(), the sandbox's CA in
// development and tests). Used where a component cannot be given the CA
// directly (the web engine keeps its own trust store): the chain must verify
// cryptographically up to a certificate of that file, be valid now, be meant
// for TLS servers, and name the host. Nothing else is accepted.
class TrustedCa
{
public:
    // derChain: the server's certificates, leaf first, DER encoded.
    static bool vouchesFor(const QList<QByteArray> &derChain, const QString &host, const QString &caFile);
};
