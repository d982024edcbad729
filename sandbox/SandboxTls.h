#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

// A throw-away certificate authority and a server certificate signed by it,
// made fresh in memory for each sandbox run. Nothing of it is ever written to
// disk but the CA certificate (public), which the client is told to trust.
class SandboxTls
{
public:
    SandboxTls();
    ~SandboxTls();
    SandboxTls(const SandboxTls &) = delete;
    SandboxTls &operator=(const SandboxTls &) = delete;

    // Makes the CA (CA:TRUE) and the server certificate (subjectAltName
    // IP:127.0.0.1 and DNS:localhost), both on EC P-256 keys. False with
    // errorString() set when OpenSSL refuses.
    bool generate();

    X509 *serverCertificate() const { return m_serverCert; }
    EVP_PKEY *serverKey() const { return m_serverKey; }
    QByteArray caCertificatePem() const;
    QByteArray serverCertificatePem() const;
    // The server key for a peer of the tests' own that stands where the
    // sandbox does (a proxy, a hostile server); never written to disk.
    QByteArray serverKeyPem() const;
    QString errorString() const { return m_error; }

private:
    X509 *m_caCert = nullptr;
    EVP_PKEY *m_caKey = nullptr;
    X509 *m_serverCert = nullptr;
    EVP_PKEY *m_serverKey = nullptr;
    QString m_error;
};
