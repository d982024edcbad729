#pragma once

// A client's side of the sandbox's JSON calls, for tests that talk to it
// directly: the common parameters signed as the app signs them, and the form.

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>

inline QString md5hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// The common parameters a client adds, signed as the client signs them.
inline QVariantMap signedParams(QVariantMap params, const QString &key, const QString &secret,
                                const QString &ts = QStringLiteral("1700000000"))
{
    params.insert(QStringLiteral("appkey"), key);
    params.insert(QStringLiteral("ts"), ts);
    params.insert(QStringLiteral("signa"), md5hex(md5hex(secret + ts) + key).toUpper());
    return params;
}

inline QByteArray formBody(const QVariantMap &params)
{
    QList<QByteArray> pairs;
    for (auto it = params.begin(); it != params.end(); ++it)
        pairs << QUrl::toPercentEncoding(it.key()) + '=' + QUrl::toPercentEncoding(it.value().toString());
    return pairs.join('&');
}
