/*
 * Keeps a map of values read once from a property-list file and writes the whole map back as a
 * binary plist after each change that alters it. standard() holds one shared instance and rebuilds
 * it whenever Settings::appHome() returns a different home than the one it was built for. The
 * typed getters convert what is stored: bools, numbers and text each have a conversion, and any
 * other kind gives an empty or zero value.
 */
#include "UserDefaults.h"

#include "AppHome.h"
#include "Bundle.h"
#include "PropertyList.h"
#include "Settings.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <cmath>
#include <memory>

Q_LOGGING_CATEGORY(lcDefaults, "quorvel.defaults")

namespace {

// The shared instance and the home it was built under, compared on each standard() call.
struct Shared {
    std::unique_ptr<UserDefaults> defaults;
    QString home; // the app home the instance was read from
};

Shared &shared()
{
    static Shared s;
    return s;
}

// The platform reads a text as true when, after blanks and a sign or leading
// zeros, it starts with Y, y, T, t or a digit 1-9.
bool textIsTrue(const QString &text)
{
    // Example: " -007x" skips the blank, the sign and both zeros, stops at "7" and reads true.
    // "000" runs off the end and reads false.
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    while (i < text.size() && text.at(i) == QLatin1Char('0'))
        ++i;
    if (i >= text.size())
        return false;
    const QChar c = text.at(i);
    return c == QLatin1Char('Y') || c == QLatin1Char('y') || c == QLatin1Char('T') || c == QLatin1Char('t')
        || (c >= QLatin1Char('1') && c <= QLatin1Char('9'));
}

bool isNumber(const QVariant &v)
{
    // Bool is not listed, so callers test it before this. stringForKey turns it into "1" or "0"
    // rather than "true".
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

UserDefaults &UserDefaults::standard()
{
    auto &s = shared();
    const QString home = Settings::appHome();
    // The file is read only when no instance exists or the home differs; otherwise every call
    // returns the same object.
    if (!s.defaults || s.home != home) {
        s.home = home;
        const QString path = AppHome::preferences() + QLatin1Char('/') + Bundle::identifier() + QStringLiteral(".plist");
        s.defaults = std::make_unique<UserDefaults>(path);
    }
    return *s.defaults;
}

void UserDefaults::resetStandard()
{
    shared().defaults.reset();
    shared().home.clear();
}

UserDefaults::UserDefaults(const QString &filePath)
    : m_path(filePath)
{
    // A missing file is not an error: the map starts empty and the first write creates the file.
    if (!QFileInfo::exists(m_path))
        return;
    const QVariant root = PropertyList::readFile(m_path);
    // Only a dictionary root is taken. Any other root, or a file that cannot be parsed, leaves the
    // map empty.
    if (root.typeId() == QMetaType::QVariantMap)
        m_values = root.toMap();
    else
        qCWarning(lcDefaults) << "unreadable user defaults, starting empty:" << m_path;
}

QVariant UserDefaults::value(const QString &key) const
{
    return m_values.value(key);
}

void UserDefaults::setValue(const QString &key, const QVariant &value)
{
    // Passing an invalid or null QVariant is the way to delete a key.
    if (!value.isValid() || value.isNull()) {
        remove(key);
        return;
    }
    m_values.insert(key, value);
    write();
}

void UserDefaults::remove(const QString &key)
{
    // QVariantMap::remove returns the number of entries removed, so removing a missing key writes
    // nothing.
    if (m_values.remove(key) > 0)
        write();
}

bool UserDefaults::contains(const QString &key) const
{
    return m_values.contains(key);
}

QStringList UserDefaults::keys() const
{
    return m_values.keys();
}

QString UserDefaults::stringForKey(const QString &key) const
{
    const QVariant v = m_values.value(key);
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    if (v.typeId() == QMetaType::Bool) // a boolean is a number to the platform
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (isNumber(v))
        return v.toString();
    return {};
}

bool UserDefaults::boolForKey(const QString &key) const
{
    const QVariant v = m_values.value(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // Doubles count too: 0.5 reads true and 0.0 reads false.
    if (isNumber(v))
        return v.toDouble() != 0.0;
    if (v.typeId() == QMetaType::QString)
        return textIsTrue(v.toString());
    return false;
}

qint64 UserDefaults::integerForKey(const QString &key) const
{
    const QVariant v = m_values.value(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    // Example: 2.9 gives 2 and -2.9 gives -2. NaN and infinities give 0.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        return std::isfinite(d) ? qint64(std::trunc(d)) : 0;
    }
    if (isNumber(v))
        return v.toLongLong();
    if (v.typeId() == QMetaType::QString) {
        // Leading blanks, an optional sign and the digits that follow.
        const QString t = v.toString().trimmed();
        // Example: " -42abc" trims to "-42abc", end stops at 3, and "-42" parses to -42. For "abc"
        // no characters are taken, the empty text fails to parse, and the result is 0. Digits
        // beyond qint64's range also fail to parse and give 0.
        qsizetype end = 0;
        if (end < t.size() && (t.at(end) == QLatin1Char('+') || t.at(end) == QLatin1Char('-')))
            ++end;
        while (end < t.size() && t.at(end).isDigit())
            ++end;
        bool ok = false;
        const qint64 n = t.left(end).toLongLong(&ok);
        return ok ? n : 0;
    }
    return 0;
}

double UserDefaults::doubleForKey(const QString &key) const
{
    const QVariant v = m_values.value(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    if (isNumber(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        // Unlike integerForKey, the whole trimmed text must parse: "3.5kg" gives 0.0.
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    return 0.0;
}

void UserDefaults::write()
{
    // The defaults hold per-user lock settings: keep the file to its owner.
    m_lastWriteOk = PropertyList::writeFile(m_path, m_values, PropertyList::Format::Binary, true);
    // Only the latest write is reflected. A failed write still leaves the map changed, so reads
    // see the new value.
    if (!m_lastWriteOk)
        qCWarning(lcDefaults) << "could not write user defaults:" << m_path;
}
