/*
 * Builds a throw-away EC P-256 certificate authority and a localhost server certificate signed by
 * it, all in memory, and hands them out as OpenSSL objects or as PEM text. generate() first makes
 * both keys, then the self-issued CA certificate, then the server certificate, whose issuer name
 * and authority key id come from the CA; the CA key signs both over SHA-256. The helpers in the
 * anonymous namespace return null or false on any OpenSSL failure, and lastOpenSslError turns the
 * queued error into the errorString() text. The destructor frees all four objects, and the PEM
 * getters answer an empty array when their object is missing.
 */
#include "SandboxTls.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {

// Reports only the earliest queued error code, then clears the whole queue so a later failure is
// not described by a stale code; with nothing queued, the text after the colon is empty.
QString lastOpenSslError(const char *what)
{
    const unsigned long code = ERR_get_error();
    char text[256] = {};
    if (code != 0)
        ERR_error_string_n(code, text, sizeof text);
    ERR_clear_error();
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QLatin1String(text));
}

// EVP_EC_gen answers null on failure, and generate() checks that for both keys.
EVP_PKEY *makeKey()
{
    return EVP_EC_gen("P-256");
}

bool randomSerial(X509 *cert)
{
    BIGNUM *bn = BN_new();
    // 63 random bits keep the serial non-negative and short; BN_to_ASN1_INTEGER makes a new
    // integer and X509_set_serialNumber copies it, so both temporaries are freed below on every
    // path.
    bool ok = bn && BN_rand(bn, 63, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1;
    ASN1_INTEGER *serial = ok ? BN_to_ASN1_INTEGER(bn, nullptr) : nullptr;
    ok = serial && X509_set_serialNumber(cert, serial) == 1;
    // Both free functions accept null, so this cleanup also runs after an early failure.
    ASN1_INTEGER_free(serial);
    BN_free(bn);
    return ok;
}

bool addExtension(X509 *cert, X509 *issuer, int nid, const char *value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The issuer and subject in the context let the "hash" and "keyid:always" values find their
    // keys: the subject key id hashes the certificate's own key, and the authority key id is read
    // from the issuer. For the CA, both are the CA itself.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        return false;
    // X509_add_ext stores a copy, so the extension is freed here whether or not adding it worked;
    // -1 appends it.
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// Subject and validity shared by both certificates. A day of slack in the past
// keeps a client with a slightly wrong clock working.
X509 *newCertificate(EVP_PKEY *key, const char *commonName)
{
    X509 *cert = X509_new();
    if (!cert)
        return nullptr;
    X509_NAME *name = X509_NAME_new();
    // Version value 2 means X.509 v3, which extensions need. Validity runs from one day before now
    // to 30 days after. The && chain stops at the first failure, including a null name, and
    // X509_set_subject_name copies the name, so it is freed right after.
    const bool ok = X509_set_version(cert, 2) == 1 && randomSerial(cert)
        && X509_gmtime_adj(X509_getm_notBefore(cert), -24 * 3600)
        && X509_gmtime_adj(X509_getm_notAfter(cert), 30L * 24 * 3600)
        && X509_set_pubkey(cert, key) == 1 && name
        && X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8,
                                      reinterpret_cast<const unsigned char *>("Quorvel Sandbox"), -1, -1, 0) == 1
        && X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                      reinterpret_cast<const unsigned char *>(commonName), -1, -1, 0) == 1
        && X509_set_subject_name(cert, name) == 1;
    X509_NAME_free(name);
    if (!ok) {
        X509_free(cert);
        return nullptr;
    }
    return cert;
}

QByteArray toPem(X509 *cert)
{
    if (!cert)
        return {};
    BIO *bio = BIO_new(BIO_s_mem());
    if (!bio)
        return {};
    QByteArray pem;
    // BIO_get_mem_data points into the BIO's own buffer, so the bytes are copied into the
    // QByteArray before BIO_free releases it.
    if (PEM_write_bio_X509(bio, cert) == 1) {
        char *data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        pem = QByteArray(data, int(size));
    }
    BIO_free(bio);
    return pem;
}

} // namespace

SandboxTls::SandboxTls() = default;

SandboxTls::~SandboxTls()
{
    X509_free(m_serverCert);
    EVP_PKEY_free(m_serverKey);
    X509_free(m_caCert);
    EVP_PKEY_free(m_caKey);
}

bool SandboxTls::generate()
{
    // m_serverCert is set only when the whole of generate() succeeded, so a call after a success
    // returns without making new keys.
    if (m_serverCert)
        return true;

    m_caKey = makeKey();
    m_serverKey = makeKey();
    if (!m_caKey || !m_serverKey) {
        m_error = lastOpenSslError("key generation");
        return false;
    }

    // The CA is self-issued: its issuer name is its own subject, its extensions name it as their
    // own issuer, and it signs with its own key.
    m_caCert = newCertificate(m_caKey, "Quorvel Sandbox CA");
    if (!m_caCert || X509_set_issuer_name(m_caCert, X509_get_subject_name(m_caCert)) != 1
        || !addExtension(m_caCert, m_caCert, NID_basic_constraints, "critical,CA:TRUE")
        || !addExtension(m_caCert, m_caCert, NID_key_usage, "critical,keyCertSign,cRLSign")
        || !addExtension(m_caCert, m_caCert, NID_subject_key_identifier, "hash")
        || X509_sign(m_caCert, m_caKey, EVP_sha256()) == 0) {
        m_error = lastOpenSslError("CA certificate");
        return false;
    }

    // "keyid:always" makes the authority key id fail unless the CA carries a subject key id, which
    // the CA block above adds. The CA key signs this certificate, not the server key.
    m_serverCert = newCertificate(m_serverKey, "localhost");
    if (!m_serverCert || X509_set_issuer_name(m_serverCert, X509_get_subject_name(m_caCert)) != 1
        || !addExtension(m_serverCert, m_caCert, NID_basic_constraints, "critical,CA:FALSE")
        || !addExtension(m_serverCert, m_caCert, NID_key_usage, "critical,digitalSignature")
        || !addExtension(m_serverCert, m_caCert, NID_ext_key_usage, "serverAuth")
        || !addExtension(m_serverCert, m_caCert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost")
        || !addExtension(m_serverCert, m_caCert, NID_subject_key_identifier, "hash")
        || !addExtension(m_serverCert, m_caCert, NID_authority_key_identifier, "keyid:always")
        || X509_sign(m_serverCert, m_caKey, EVP_sha256()) == 0) {
        m_error = lastOpenSslError("server certificate");
        X509_free(m_serverCert);
        // Back to null, so the success test at the top of generate() never sees a half-built
        // certificate.
        m_serverCert = nullptr;
        return false;
    }
    return true;
}

QByteArray SandboxTls::caCertificatePem() const { return toPem(m_caCert); }
QByteArray SandboxTls::serverCertificatePem() const { return toPem(m_serverCert); }

QByteArray SandboxTls::serverKeyPem() const
{
    BIO *bio = BIO_new(BIO_s_mem());
    if (!bio || !m_serverKey)
        return {};
    QByteArray pem;
    // The key is written without a cipher or passphrase.
    if (PEM_write_bio_PrivateKey(bio, m_serverKey, nullptr, nullptr, 0, nullptr, nullptr) == 1) {
        char *data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        pem = QByteArray(data, int(size));
    }
    BIO_free(bio);
    return pem;
}
