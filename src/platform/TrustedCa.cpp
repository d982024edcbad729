/*
 * Checks a DER-encoded certificate chain against anchors read from a PEM file, using OpenSSL.
 * vouchesFor() loads each certificate of the file into a fresh store, decodes the first chain
 * entry as the leaf and the rest as untrusted intermediates, then has OpenSSL verify the path for
 * the TLS server purpose and for the given host name or IP address. Every OpenSSL object sits in a
 * unique_ptr with its matching free function, so each early return releases what was built so far.
 * A failure at any step answers false.
 */
#include "TrustedCa.h"

#include <QFile>
#include <QHostAddress>

#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

struct X509Free { void operator()(X509 *x) const { X509_free(x); } };
struct StoreFree { void operator()(X509_STORE *s) const { X509_STORE_free(s); } };
struct StoreCtxFree { void operator()(X509_STORE_CTX *c) const { X509_STORE_CTX_free(c); } };
struct StackFree { void operator()(STACK_OF(X509) *s) const { sk_X509_pop_free(s, X509_free); } };
struct BioFree { void operator()(BIO *b) const { BIO_free(b); } };

using X509Ptr = std::unique_ptr<X509, X509Free>;

// d2i_X509 advances its own copy of p and returns null when the bytes are not a certificate, which
// callers treat as a rejection.
X509Ptr fromDer(const QByteArray &der)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(der.constData());
    return X509Ptr(d2i_X509(nullptr, &p, long(der.size())));
}

} // namespace

bool TrustedCa::vouchesFor(const QList<QByteArray> &derChain, const QString &host, const QString &caFile)
{
    // An empty chain, CA path or host is refused at once, before any file is read.
    if (derChain.isEmpty() || caFile.isEmpty() || host.isEmpty())
        return false;

    QFile file(caFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pem = file.readAll();
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    std::unique_ptr<X509_STORE, StoreFree> store(X509_STORE_new());
    if (!bio || !store)
        return false;
    int anchors = 0;
    // PEM_read_bio_X509 returns null at the end of the buffer or at a block it cannot parse, so
    // reading stops there. X509_STORE_add_cert takes its own reference, so the local copy is freed
    // on each pass.
    while (X509 *ca = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
        if (X509_STORE_add_cert(store.get(), ca) == 1)
            ++anchors;
        X509_free(ca);
    }
    // A file that yields no certificate leaves nothing that could vouch.
    if (anchors == 0)
        return false;

    X509Ptr leaf = fromDer(derChain.first());
    if (!leaf)
        return false;
    std::unique_ptr<STACK_OF(X509), StackFree> intermediates(sk_X509_new_null());
    for (qsizetype i = 1; i < derChain.size(); ++i) {
        X509Ptr cert = fromDer(derChain.at(i));
        // After a successful push the stack owns the certificate and frees it through StackFree,
        // so the unique_ptr lets go. After a failed push, cert still owns it and frees it on
        // return.
        if (!cert || !sk_X509_push(intermediates.get(), cert.get()))
            return false;
        cert.release();
    }

    std::unique_ptr<X509_STORE_CTX, StoreCtxFree> ctx(X509_STORE_CTX_new());
    if (!ctx || X509_STORE_CTX_init(ctx.get(), store.get(), leaf.get(), intermediates.get()) != 1)
        return false;
    X509_VERIFY_PARAM *param = X509_STORE_CTX_get0_param(ctx.get());
    X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
    const QByteArray hostBytes = host.toUtf8();
    // QHostAddress parses IPv4 and IPv6 literals. Such a host is matched against the certificate's
    // IP addresses, any other host against its DNS names.
    if (!QHostAddress(host).isNull())
        X509_VERIFY_PARAM_set1_ip_asc(param, hostBytes.constData());
    else
        X509_VERIFY_PARAM_set1_host(param, hostBytes.constData(), size_t(hostBytes.size()));
    // X509_verify_cert also checks each certificate's validity period against the current time.
    return X509_verify_cert(ctx.get()) == 1;
}
