#include "AppHome.h"

#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
QString cachesPath() { return Settings::appHome() + QStringLiteral("/Library/Caches"); }
QString documentPath(const QString &fileName) { return documents() + QLatin1Char('/') + fileName; }

Lock::Lock() = default;
Lock::Lock(Lock &&) noexcept = default;
Lock &Lock::operator=(Lock &&) noexcept = default;
Lock::~Lock() = default;

QString lockPath() { return Settings::appHome() + QStringLiteral("/Library/app.lock"); }

Lock lock()
{
    Lock result;
    const QString path = lockPath();
    root();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return result;
    auto file = std::make_unique<QLockFile>(path);
    // Never stale by its age, which says nothing of an app that may hold its
    // home for days: stale once its process is gone from this machine (a
    // crash). Another machine's (a shared home) holds until removed by hand.
    file->setStaleLockTime(0);
    if (file->tryLock(0)) {
        result.state = Lock::State::Held;
        result.file = std::move(file);
    } else if (file->error() == QLockFile::LockFailedError) {
        result.state = Lock::State::HeldByAnother;
        qint64 pid = 0;
        QString host;
        QString application;
        if (file->getLockInfo(&pid, &host, &application) && pid > 0)
            result.holder = pid;
    }
    return result;
}

namespace {

WriteFaultHook &faultHook()
{
    static WriteFaultHook hook;
    return hook;
}

// The errno a test wants this step to fail with, or 0.
int injectedFault(WriteStep step, const QString &path)
{
    const WriteFaultHook &hook = faultHook();
    return hook ? hook(step, path) : 0;
}

bool writeAll(int fd, const QByteArray &data, const QString &path)
{
    const char *p = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        if (const int fault = injectedFault(WriteStep::Write, path)) {
            errno = fault;
            return false;
        }
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// Makes the rename itself durable: without it a crash right after could
// bring back the old directory entry, or none.
void syncDirectory(const QByteArray &dir)
{
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The umask as the kernel reports it: setting it to learn it would change it
// for every other thread for that moment.
mode_t processUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask);
            }
        }
    }
    return 022;
}

} // namespace

void setWriteFaultHookForTests(WriteFaultHook hook) { faultHook() = std::move(hook); }

bool writeFileAtomically(const QString &path, const QByteArray &data, bool ownerOnly)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray dir = QFile::encodeName(QFileInfo(path).absolutePath());
    QByteArray temp = target + ".XXXXXX";

    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    // mkstemp makes the file 0600; a shared file keeps what the old one had.
    mode_t mode = S_IRUSR | S_IWUSR;
    if (!ownerOnly) {
        struct stat old {};
        if (::stat(target.constData(), &old) == 0) {
            mode = old.st_mode & 07777;
        } else {
            mode = 0666 & ~processUmask();
        }
    }

    int err = 0;
    if (::fchmod(fd, mode) != 0)
        err = errno;
    else if (!writeAll(fd, data, path))
        err = errno;
    // The disk may refuse only at the sync (delayed allocation): what is not
    // on the disk must not replace what is.
    else if ((err = injectedFault(WriteStep::Sync, path)) != 0)
        ;
    else if (::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && (err = injectedFault(WriteStep::Rename, path)) == 0 && ::rename(temp.constData(), target.constData()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(temp.constData());
        errno = err;
        return false;
    }
    syncDirectory(dir);
    return true;
}

} // namespace AppHome
