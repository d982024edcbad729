#pragma once

#include <QString>
#include <QVariant>

// The application's information dictionary: version, build, names and the
// bundle identifier that names the user-defaults file.
//   "CFBundleShortVersionString"  the project version ("1.0.0")
//   "CFBundleVersion"             the build number
//   "CFBundleIdentifier"          "com.quorvel.investor"
//   "CFBundleName", "CFBundleDisplayName"
class Bundle
{
public:
    static QVariant infoValue(const QString &key); // invalid for an unknown key

    static QString shortVersion();   // CFBundleShortVersionString
    static QString buildVersion();   // CFBundleVersion
    static QString identifier();     // CFBundleIdentifier
    static QString displayName();    // CFBundleDisplayName

    // The localised text for a key of the app's string tables. The app ships
    // its texts in Chinese in code, so the key itself is the text.
    static QString localizedString(const QString &key);

    // Tests: pretend to be another version (or change any other entry);
    // an invalid value drops the override.
    static void setInfoValueForTests(const QString &key, const QVariant &value);
    static void setVersionForTests(const QString &shortVersion);
    static void resetForTests();
};
