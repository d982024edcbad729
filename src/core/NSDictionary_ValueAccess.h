#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Typed reads from dictionaries that never fail on a missing key: a missing
// key gives no, 0, 0.0, the empty text or an invalid QVariant (nil). A present
// value is read as Foundation reads it: a number as it is, a text by its
// leading decimal number (yes when it begins with Y, y, T, t or 1-9). Values
// without a numeric reading (null, lists, dictionaries) read as 0 / no.
// Every getter takes a QVariantMap or a QJsonObject.
namespace ValueAccess {

bool booleanValueForKey(const QVariantMap &dict, const QString &key);
bool boolValueForKey(const QVariantMap &dict, const QString &key);
qint64 integerValueForKey(const QVariantMap &dict, const QString &key);
qint64 longValueForKey(const QVariantMap &dict, const QString &key);
float floatValueForKey(const QVariantMap &dict, const QString &key);
// The value's description: a text unchanged, a number as its decimal text,
// null as "<null>"; "" for a missing key.
QString stringValueForKey(const QVariantMap &dict, const QString &key);
// The stored object, unchecked; an invalid QVariant for a missing key.
QVariant arrayForKey(const QVariantMap &dict, const QString &key);
QVariant dictionaryForKey(const QVariantMap &dict, const QString &key);

bool booleanValueForKey(const QJsonObject &dict, const QString &key);
bool boolValueForKey(const QJsonObject &dict, const QString &key);
qint64 integerValueForKey(const QJsonObject &dict, const QString &key);
qint64 longValueForKey(const QJsonObject &dict, const QString &key);
float floatValueForKey(const QJsonObject &dict, const QString &key);
QString stringValueForKey(const QJsonObject &dict, const QString &key);
QVariant arrayForKey(const QJsonObject &dict, const QString &key);
QVariant dictionaryForKey(const QJsonObject &dict, const QString &key);

} // namespace ValueAccess
