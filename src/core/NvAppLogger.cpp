/*
 * Writes the shared diagnostic log. The first sharedInstance call creates the logger and opens it,
 * which copies the previous log to the backup, truncates the log and writes a version and device
 * header. Each entry is masked through NvLogMask, given its tag and local time, then written as
 * UTF-8 and flushed by writeToFile. writeToFile counts the bytes and calls rotate once the count
 * passes the limit. rotate moves the log to the backup, reopens the same path and writes a fresh
 * header, with m_rotating keeping that header from starting another rotation.
 */
#include "NvAppLogger.h"

#include "core/NvLogMask.h"
#include "platform/AppHome.h"
#include "platform/Bundle.h"
#include "platform/MainQueue.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QSysInfo>

#include <algorithm>

namespace {

std::unique_ptr<NvAppLogger> &sharedSlot()
{
    // Holds the shared logger; resetSharedInstance empties it, and the next sharedInstance creates
    // and opens a new one.
    static std::unique_ptr<NvAppLogger> slot;
    return slot;
}

// Tells a null text, written as (null), apart from an empty one, which is written as it is.
QString orNull(const QString &value) { return value.isNull() ? QStringLiteral("(null)") : value; }

QString info(const char *key)
{
    // A key the bundle lacks gives a null text, so its header line reads (null).
    const QVariant v = Bundle::infoValue(QString::fromLatin1(key));
    return v.isValid() ? v.toString() : QString();
}

const QString kRule = QStringLiteral("================================================");

} // namespace

NvAppLogger::NvAppLogger() = default;

// Closing here lets resetSharedInstance end the log file just by dropping the pointer.
NvAppLogger::~NvAppLogger() { close(); }

NvAppLogger &NvAppLogger::sharedInstance()
{
    auto &slot = sharedSlot();
    if (!slot) {
        slot.reset(new NvAppLogger);
        slot->open();
    }
    return *slot;
}

void NvAppLogger::resetSharedInstance() { sharedSlot().reset(); }

QString NvAppLogger::logFilePathName() { return AppHome::documentPath(QStringLiteral("NvApp.log")); }
QString NvAppLogger::backupFilePathName() { return AppHome::documentPath(QStringLiteral("NvApp.bak")); }

void NvAppLogger::backupPreviousLogFile()
{
    // The old backup is removed first because QFile::copy does not overwrite an existing file;
    // with no log yet the copy fails and no backup is left.
    const QString bak = backupFilePathName();
    QFile::remove(bak);
    if (QFile::copy(logFilePathName(), bak))
        QFile::setPermissions(bak, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void NvAppLogger::open()
{
    // A second open while a file is held does nothing, so the backup is taken once per opened log.
    if (m_file)
        return;
    backupPreviousLogFile();
    const QString path = logFilePathName();
    auto file = std::make_unique<QFile>(path);
    // On failure m_file stays null and writeToFile drops every later write without a message.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning().noquote() << QStringLiteral("Cannot open log file '%1'").arg(path);
        return;
    }
    file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_file = std::move(file);
    // The header written next counts toward m_fileSize, so a limit smaller than the header can
    // already rotate while it is written.
    m_fileSize = 0;
    qInfo().noquote() << QStringLiteral("Writing log file to '%1'").arg(path);
    printLogHeader();
}

void NvAppLogger::close()
{
    if (!m_file)
        return;
    m_file->close();
    m_file.reset();
}

bool NvAppLogger::isOpen() const { return m_file != nullptr; }

void NvAppLogger::traceWithFormat(const QString &message, Masked masked) { writeEntry("<Trace>", message, masked); }
void NvAppLogger::warningWithFormat(const QString &message, Masked masked) { writeEntry("<Warning>", message, masked); }
void NvAppLogger::errorWithFormat(const QString &message, Masked masked) { writeEntry("<Error>", message, masked); }

void NvAppLogger::writeEntry(const char *tag, const QString &message, Masked masked)
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(Clock::currentMSecsSinceEpoch());
    // Callers mask what they know to be personal; any other line passes the
    // free-text mask as well, so no caller's line reaches the file unmasked.
    const QString text = NvLogMask::logLine(message, masked == Masked::Yes);
    // Each line is the tag, then the local time in brackets followed by a space, then the masked
    // text, then CRLF.
    writeToFile(QString::fromLatin1(tag) + now.toString(QStringLiteral("[yyyy-MM-dd HH:mm:ss] ")) + text
                + QStringLiteral("\r\n"));
}

void NvAppLogger::writeToFile(const QString &text)
{
    if (!m_file)
        return;
    // Size is counted in UTF-8 bytes actually written, not in characters; a failed write returns
    // -1 and adds nothing.
    const QByteArray bytes = text.toUtf8();
    const qint64 written = m_file->write(bytes);
    m_file->flush();
    // The test is strictly greater: at a limit of 2097152 bytes, a file of exactly that size
    // stays, and one more byte rotates it.
    if (written > 0)
        m_fileSize += quint64(written);
    // The header written by the rotation itself never rotates again, whatever
    // the limit.
    if (m_maximumFileSize != 0 && m_fileSize > m_maximumFileSize && !m_rotating)
        rotate();
}

void NvAppLogger::rotate()
{
    // The flag stays set while the fresh header is written, so those writes count toward
    // m_fileSize but cannot enter rotate again.
    m_rotating = true;
    m_file->close();
    const QString bak = backupFilePathName();
    // QFile::rename fails when the target exists, so the old backup is removed first; if the
    // rename still fails, reopening with Truncate empties the log in place.
    QFile::remove(bak);
    QFile::rename(logFilePathName(), bak);
    // Reopened on the same path: a failure leaves the logger closed, which
    // drops entries instead of growing a file nobody bounds.
    if (m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        m_fileSize = 0;
        printLogHeader();
    } else {
        // Dropping the file makes isOpen false; a later open() starts a new log with a backup and
        // header.
        m_file.reset();
    }
    m_rotating = false;
}

void NvAppLogger::printLogHeader()
{
    logVersionInfo();
    logDeviceInfo();
}

void NvAppLogger::logVersionInfo()
{
    // The header's first block is a rule, then AppName, Version and Build, then a closing rule,
    // each line ending in CRLF.
    writeToFile(kRule + QStringLiteral("\r\nAppName: ") + orNull(info("CFBundleDisplayName"))
                + QStringLiteral("\r\nVersion: ") + orNull(info("CFBundleShortVersionString"))
                + QStringLiteral("\r\nBuild: ") + orNull(info("CFBundleVersion"))
                + QStringLiteral("\r\n") + kRule + QStringLiteral("\r\n"));
}

void NvAppLogger::logDeviceInfo()
{
    // An empty system value is turned into a null text so orNull prints (null) for it as well.
    auto nonEmpty = [](const QString &s) { return s.isEmpty() ? QString() : s; };
    writeToFile(QStringLiteral("DeviceName: ") + orNull(nonEmpty(QSysInfo::machineHostName()))
                + QStringLiteral("\r\nDeviceModel: ") + orNull(nonEmpty(QSysInfo::currentCpuArchitecture()))
                + QStringLiteral("\r\nSystemName: ") + orNull(nonEmpty(QSysInfo::productType()))
                + QStringLiteral("\r\nSystem Version: ") + orNull(nonEmpty(QSysInfo::productVersion()))
                + QStringLiteral("\r\n") + kRule + QStringLiteral("\r\n"));
}
