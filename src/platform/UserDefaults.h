#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// The app's standard user defaults: a binary property list at
// <home>/Library/Preferences/<bundle id>.plist, read on first use and written
// through (atomically) on every change, so nothing is lost when the process is
// killed. Values keep their property-list types: text, integer (qint64),
// double, bool, data (QByteArray), date (QDateTime), array and dictionary.
// Main thread only.
class UserDefaults
{
public:
    // The shared instance. It follows the app home: when Settings::appHome()
    // changes (a test moved it), the next call reads the new home's file.
    static UserDefaults &standard();
    // Drops the shared instance; the next standard() reads the file afresh.
    static void resetStandard();

    explicit UserDefaults(const QString &filePath);

    QVariant value(const QString &key) const;       // invalid when missing
    // Stores the value; an invalid or null value removes the key.
    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    bool contains(const QString &key) const;
    QStringList keys() const;

    // Typed reads in the manner of the platform: a missing key (or a value of
    // another kind that has no reading) gives "", false, 0 or 0.0.
    QString stringForKey(const QString &key) const;  // text; numbers (and bools, "1"/"0") as their text
    bool boolForKey(const QString &key) const;       // bool; numbers != 0; "YES"/"true"/"1"...
    qint64 integerForKey(const QString &key) const;  // numbers (doubles cut toward zero); leading digits of a text
    double doubleForKey(const QString &key) const;

    QString filePath() const { return m_path; }
    // Whether the last write reached the disk.
    bool lastWriteSucceeded() const { return m_lastWriteOk; }

private:
    void write();

    QString m_path;
    QVariantMap m_values;
    bool m_lastWriteOk = true;
};
