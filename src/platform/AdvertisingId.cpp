/*
 * Returns the stored identifier when the file holds a UUID that parses. Otherwise, including when
 * the file is missing or corrupt, it generates a new upper-case one, writes it atomically and
 * returns it.
 */
#include "AdvertisingId.h"

#include "AppHome.h"

#include <QFile>
#include <QUuid>

QString AdvertisingId::identifier()
{
    const QString path = AppHome::preferences() + QStringLiteral("/advertising-id");
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QString stored = QString::fromLatin1(file.read(64)).trimmed();
        if (!QUuid::fromString(stored).isNull())
            return stored;
    }
    const QString fresh = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    AppHome::writeFileAtomically(path, fresh.toLatin1());
    return fresh;
}
