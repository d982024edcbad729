/*
 * Implements each typed getter twice, once per dictionary kind. A private lookup turns the key
 * into a QVariant, invalid when absent, and the matching TextScan conversion reads it, so both
 * kinds share one set of reading rules.
 */
#include "NSDictionary_ValueAccess.h"

#include "TextScan.h"

namespace ValueAccess {

namespace {

// A missing key and a stored invalid value both read as nil.
QVariant lookup(const QVariantMap &dict, const QString &key)
{
    const auto it = dict.constFind(key);
    // A present key returns its stored value as it is, even when that value is itself invalid.
    return it == dict.constEnd() ? QVariant() : it.value();
}

QVariant lookup(const QJsonObject &dict, const QString &key)
{
    const auto it = dict.constFind(key);
    // Undefined is treated like a missing key; a JSON null is still converted by toVariant, so it
    // reaches TextScan as a value, not as nil.
    if (it == dict.constEnd() || it.value().isUndefined())
        return QVariant();
    return it.value().toVariant();
}

} // namespace

// The boolean and bool getters are identical, as are the integer and long ones; both integer forms
// return qint64.
bool booleanValueForKey(const QVariantMap &dict, const QString &key) { return TextScan::toBool(lookup(dict, key)); }
bool boolValueForKey(const QVariantMap &dict, const QString &key) { return TextScan::toBool(lookup(dict, key)); }
qint64 integerValueForKey(const QVariantMap &dict, const QString &key) { return TextScan::toInteger(lookup(dict, key)); }
qint64 longValueForKey(const QVariantMap &dict, const QString &key) { return TextScan::toInteger(lookup(dict, key)); }
// The value is read as a double and only then narrowed to float.
float floatValueForKey(const QVariantMap &dict, const QString &key) { return float(TextScan::toDouble(lookup(dict, key))); }
QString stringValueForKey(const QVariantMap &dict, const QString &key) { return TextScan::description(lookup(dict, key)); }
QVariant arrayForKey(const QVariantMap &dict, const QString &key) { return lookup(dict, key); }
QVariant dictionaryForKey(const QVariantMap &dict, const QString &key) { return lookup(dict, key); }

bool booleanValueForKey(const QJsonObject &dict, const QString &key) { return TextScan::toBool(lookup(dict, key)); }
bool boolValueForKey(const QJsonObject &dict, const QString &key) { return TextScan::toBool(lookup(dict, key)); }
qint64 integerValueForKey(const QJsonObject &dict, const QString &key) { return TextScan::toInteger(lookup(dict, key)); }
qint64 longValueForKey(const QJsonObject &dict, const QString &key) { return TextScan::toInteger(lookup(dict, key)); }
float floatValueForKey(const QJsonObject &dict, const QString &key) { return float(TextScan::toDouble(lookup(dict, key))); }
QString stringValueForKey(const QJsonObject &dict, const QString &key) { return TextScan::description(lookup(dict, key)); }
QVariant arrayForKey(const QJsonObject &dict, const QString &key) { return lookup(dict, key); }
QVariant dictionaryForKey(const QJsonObject &dict, const QString &key) { return lookup(dict, key); }

} // namespace ValueAccess
