#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Keeps secrets out of the log: passwords, tokens, the signature, one-time
// session ids, verification codes and card or ID numbers are replaced by a
// mask wherever they appear as a key, at any depth. And the text form used in
// log lines: a dictionary prints as "{key = value; key = value;}", a list as
// "(a, b)", a missing value as "(null)".
namespace NvLogMask {

inline const QString kMask = QStringLiteral("******");

bool isSecretKey(const QString &key);

QVariant masked(const QVariant &value);
QVariantMap masked(const QVariantMap &parameters);
QJsonValue masked(const QJsonValue &value);
// Masks the secret parameters of a URL's query; the rest of the URL is kept.
QString maskedUrl(const QString &url);

QString describe(const QVariant &value);
QString describe(const QJsonValue &value);

} // namespace NvLogMask
