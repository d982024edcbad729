#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>

// The memory the process holds now (VmRSS of /proc/self/status), in bytes;
// 0 where the system does not say.
inline qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}
