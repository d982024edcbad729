#include "AppHome.h"

#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace AppHome {

bool ensurePrivateDir(const QString &path)
{
    QDir dir(path);
    if (!dir.exists() && !QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString root()
{
    const QString r = Settings::appHome();
    ensurePrivateDir(r);
    return r;
}

static QString sub(const QString &relative)
{
    const QString path = root() + QLatin1Char('/') + relative;
    if (!QFileInfo::exists(path))
        QDir().mkpath(path);
    return path;
}

QString documents() { return sub(QStringLiteral("Documents")); }
QString preferences() { return sub(QStringLiteral("Library/Preferences")); }
QString caches() { return sub(QStringLiteral("Library/Caches")); }
QString documentPath(const QString &fileName) { return documents() + QLatin1Char('/') + fileName; }

bool writeFileAtomically(const QString &path, const QByteArray &data, bool ownerOnly)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (ownerOnly)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    if (ownerOnly)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

} // namespace AppHome
