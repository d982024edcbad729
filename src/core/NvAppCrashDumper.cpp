/*
 * Records fatal crashes and keeps the app's console output in a document file. setupCrashDumper
 * must run first: it copies the log paths into fixed buffers, warms up backtrace, and installs
 * handlers for five fatal signals and for std::terminate. Both handlers build a reason and a name
 * and call writeCrashText. That function writes to standard error and to a temporary file, appends
 * the output log, and renames the file over error.log. redirectNSlogToDocumentFolder points stdout
 * and stderr at outPut.log, which the crash text includes. uploadExceptionLog reads the crash text
 * on a later run, logs it and deletes it.
 */
#include "NvAppCrashDumper.h"

#include "platform/AppHome.h"

#include <QDebug>
#include <QFile>

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <typeinfo>

namespace {

// Everything the handlers touch is prepared up front: no allocation, no Qt,
// no locks inside a signal handler.
char g_errorPath[PATH_MAX];
// Stays empty when the error path is too long or missing, and then the crash text goes only to
// standard error.
char g_errorTmpPath[PATH_MAX];
char g_outputPath[PATH_MAX];
constexpr int kMaxFrames = 128;
// These are the signals the handler is installed for; signalName names exactly these five.
const int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// A path of PATH_MAX bytes or more leaves dest empty and returns false, since no terminator would
// fit.
bool copyPath(char *dest, const QString &path)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (bytes.size() >= PATH_MAX) {
        dest[0] = '\0';
        return false;
    }
    std::memcpy(dest, bytes.constData(), size_t(bytes.size()));
    dest[bytes.size()] = '\0';
    return true;
}

// Writes the crash text to the system log (standard error) and to a file.
struct CrashWriter {
    // Slot 0 is standard error; slot 1 is the crash file, or -1 when it could not be opened, in
    // which case it is skipped.
    int fds[2] = {STDERR_FILENO, -1};

    // Repeats write() until every byte is out, because a write may take only part of the buffer;
    // an error or zero stops that descriptor and moves on to the next.
    void raw(const char *text, size_t len)
    {
        for (int fd : fds) {
            if (fd < 0)
                continue;
            size_t done = 0;
            while (done < len) {
                const ssize_t n = ::write(fd, text + done, len - done);
                if (n <= 0)
                    break;
                done += size_t(n);
            }
        }
    }
    void text(const char *s) { raw(s, std::strlen(s)); }
    // Digits are written backwards from the buffer's end. A negative value is turned positive in
    // unsigned arithmetic, so LONG_MIN does not overflow.
    void number(long value)
    {
        char buf[24];
        char *p = buf + sizeof buf;
        const bool negative = value < 0;
        unsigned long v = negative ? 0UL - (unsigned long)value : (unsigned long)value;
        do {
            *--p = char('0' + v % 10);
            v /= 10;
        } while (v);
        if (negative)
            *--p = '-';
        raw(p, size_t(buf + sizeof buf - p));
    }
    // backtrace_symbols_fd writes straight to each descriptor without allocating, which is why it
    // is called once per open descriptor.
    void stack(void *const *frames, int count)
    {
        text("(\n");
        for (int fd : fds) {
            if (fd >= 0)
                backtrace_symbols_fd(frames, count, fd);
        }
        text(")");
    }
    // Copies outPut.log in 4 KB blocks, or writes "(null)" when the path is unset or the file
    // cannot be opened.
    void outputLog()
    {
        const int in = g_outputPath[0] ? ::open(g_outputPath, O_RDONLY | O_CLOEXEC) : -1;
        if (in < 0) {
            text("(null)");
            return;
        }
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(in, buf, sizeof buf);
            if (n <= 0)
                break;
            raw(buf, size_t(n));
        }
        ::close(in);
    }
};

// reason, name: plain C strings; frames captured by the caller.
void writeCrashText(const char *reason, const char *name, void *const *frames, int frameCount)
{
    CrashWriter w;
    // O_TRUNC empties any temporary file left from an earlier failed attempt.
    if (g_errorTmpPath[0])
        w.fds[1] = ::open(g_errorTmpPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    w.text("Exception reason\xEF\xBC\x9A"); // full-width colon U+FF1A
    w.text(reason);
    w.text("\nException name\xEF\xBC\x9A");
    w.text(name);
    w.text("\nException stack\xEF\xBC\x9A");
    w.stack(frames, frameCount);
    w.text("\n  all out put log:\n");
    w.outputLog();
    // The file ends with the text itself; the system log gets a line end.
    const int file = w.fds[1];
    w.fds[1] = -1;
    w.text("\n");
    w.fds[1] = file;
    if (w.fds[1] >= 0) {
        ::close(w.fds[1]);
        // Replaces the previous crash text in one step.
        ::rename(g_errorTmpPath, g_errorPath);
    }
}

const char *signalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    default: return "SIGNAL";
    }
}

// The stack is captured first, so that its frames start as close to the fault as possible.
void signalHandler(int sig)
{
    void *frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    // "Signal N (NAME) was raised." without snprintf.
    char reason[64] = "Signal ";
    size_t len = std::strlen(reason);
    char digits[12];
    int d = 0;
    int v = sig;
    do {
        digits[d++] = char('0' + v % 10);
        v /= 10;
    } while (v && d < 11);
    while (d > 0)
        reason[len++] = digits[--d];
    const char *name = signalName(sig);
    reason[len++] = ' ';
    reason[len++] = '(';
    // The name stops 16 bytes short of the end, which leaves room for the 14-byte tail including
    // its terminator.
    for (const char *p = name; *p && len < sizeof reason - 16; ++p)
        reason[len++] = *p;
    const char tail[] = ") was raised.";
    std::memcpy(reason + len, tail, sizeof tail);
    writeCrashText(reason, name, frames, count);

    // Let the signal do what it would have done without us.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    // The default action is restored and the signal raised again, so the process ends with the
    // signal's usual exit status or core dump.
    sigaction(sig, &dfl, nullptr);
    raise(sig);
}

// Unlike the signal handler, this runs as an ordinary call, so it can demangle the type name and
// rethrow the exception to read what().
void terminateHandler()
{
    void *frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    const char *reason = "std::terminate called without an active exception";
    const char *name = "std::terminate";
    char *demangled = nullptr;
    std::string what; // not a signal handler: ordinary calls are fine here
    if (std::exception_ptr current = std::current_exception()) {
        if (const std::type_info *type = abi::__cxa_current_exception_type()) {
            int status = 0;
            demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
            // The mangled name is used when demangling fails.
            name = demangled && status == 0 ? demangled : type->name();
        }
        try {
            std::rethrow_exception(current);
        } catch (const std::exception &e) {
            what = e.what();
            // reason points into what, which stays alive until the text is written.
            reason = what.c_str();
        } catch (...) {
            reason = "an exception that is no std::exception escaped";
        }
    }
    writeCrashText(reason, name, frames, count);
    // The demangled name is freed only after writing, because name may point into it.
    std::free(demangled);
    // abort() must not run the SIGABRT handler over the text just written.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGABRT, &dfl, nullptr);
    std::abort();
}

} // namespace

QString NvAppCrashDumper::errorLogPath() { return AppHome::documentPath(QStringLiteral("error.log")); }
QString NvAppCrashDumper::outputLogPath() { return AppHome::documentPath(QStringLiteral("outPut.log")); }

void NvAppCrashDumper::setupCrashDumper()
{
    copyPath(g_errorPath, errorLogPath());
    // Without an error path, or with a temporary path too long, no file is written.
    if (!copyPath(g_errorTmpPath, errorLogPath() + QStringLiteral(".tmp")) || !g_errorPath[0])
        g_errorTmpPath[0] = '\0';
    copyPath(g_outputPath, outputLogPath());

    // The first backtrace() loads the unwinder; do it now, not in a crash.
    void *warmUp[2];
    backtrace(warmUp, 2);

    struct sigaction action {};
    action.sa_handler = &signalHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND; // a fault inside the handler ends the process
    for (int sig : kFatalSignals)
        sigaction(sig, &action, nullptr);
    std::set_terminate(&terminateHandler);
}

QString NvAppCrashDumper::getNSlog()
{
    QFile file(outputLogPath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

void NvAppCrashDumper::redirectNSlogToDocumentFolder()
{
    const QString path = outputLogPath();
    // The old log is removed first, so each run starts a fresh file; "a+" then appends the output
    // of stdout and stderr to it.
    QFile::remove(path);
    const QByteArray name = QFile::encodeName(path);
    if (std::freopen(name.constData(), "a+", stdout))
        ::chmod(name.constData(), 0600);
    std::freopen(name.constData(), "a+", stderr);
}

// The crash text left by an earlier run is logged once and the file deleted, so the same crash is
// not reported again.
void NvAppCrashDumper::uploadExceptionLog()
{
    const QString path = errorLogPath();
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    qInfo().noquote() << QStringLiteral("readsuccess:%1").arg(text);
    qInfo().noquote() << (QFile::remove(path) ? QStringLiteral("删除成功") : QStringLiteral("删除失败"));
}

// Reads a different file from error.log and leaves it in place.
void NvAppCrashDumper::readExceptionLog()
{
    QFile file(AppHome::documentPath(QStringLiteral("appCrashError.log")));
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    qInfo().noquote() << QStringLiteral("read crush log  success   :%1").arg(QString::fromUtf8(file.readAll()));
}
