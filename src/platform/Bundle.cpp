/*
 * Answers lookups in the app's information dictionary: an override map, filled and cleared only by
 * the test hooks, is consulted first, then the fixed built-in entries. The version, build,
 * identifier and display-name accessors are thin wrappers over that one lookup.
 */
#include "Bundle.h"

#include "QuorvelBuildConfig.h"

#include <QVariantMap>

namespace {

// Function-local static shared by every call, empty until a test sets an entry.
QVariantMap &overrides()
{
    static QVariantMap map;
    return map;
}

QVariantMap builtIn()
{
    return {
        {QStringLiteral("CFBundleShortVersionString"), QStringLiteral(QUORVEL_BUILD_VERSION)},
        {QStringLiteral("CFBundleVersion"), QStringLiteral("1")},
        {QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.quorvel.investor")},
        {QStringLiteral("CFBundleName"), QStringLiteral("Quorvel")},
        {QStringLiteral("CFBundleDisplayName"), QStringLiteral("Quorvel")},
        {QStringLiteral("CFBundleDevelopmentRegion"), QStringLiteral("zh_CN")},
    };
}

} // namespace

QVariant Bundle::infoValue(const QString &key)
{
    const auto &o = overrides();
    const auto it = o.constFind(key);
    if (it != o.constEnd())
        return *it;
    // An unknown key yields an invalid QVariant.
    return builtIn().value(key);
}

QString Bundle::shortVersion() { return infoValue(QStringLiteral("CFBundleShortVersionString")).toString(); }
QString Bundle::buildVersion() { return infoValue(QStringLiteral("CFBundleVersion")).toString(); }
QString Bundle::identifier() { return infoValue(QStringLiteral("CFBundleIdentifier")).toString(); }
QString Bundle::displayName() { return infoValue(QStringLiteral("CFBundleDisplayName")).toString(); }

QString Bundle::localizedString(const QString &key)
{
    return key;
}

void Bundle::setInfoValueForTests(const QString &key, const QVariant &value)
{
    if (value.isValid())
        overrides().insert(key, value);
    else
        overrides().remove(key);
}

void Bundle::setVersionForTests(const QString &shortVersion)
{
    // A null string becomes an invalid QVariant and drops the override; an empty but non-null
    // string overrides with empty text.
    setInfoValueForTests(QStringLiteral("CFBundleShortVersionString"),
                         shortVersion.isNull() ? QVariant() : QVariant(shortVersion));
}

void Bundle::resetForTests()
{
    overrides().clear();
}
