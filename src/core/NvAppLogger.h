#pragma once

#include <QString>

#include <memory>

class QFile;

// The client's own diagnostic log, "NvApp.log" in Documents: started afresh at
// every launch (the previous one kept as "NvApp.bak") with a header naming the
// app and the device, then one line per entry:
//   <Trace>[yyyy-MM-dd HH:mm:ss] message\r\n
// Every entry is flushed before the write returns. Callers mask secrets before
// they log (see NvLogMask), and every entry passes the free-text mask on its
// way to the file, unless its caller built it from masked parts only. An entry
// is one line whatever its message holds: line breaks and other control
// characters are written escaped ("\n", "\u2028"), and a message longer than
// NvLogMask::kMaximumLineCharacters is cut (before it is masked, and once more
// after it is escaped, between characters and escapes) with a note.
// The log is bounded: past maximumFileSize it moves to "NvApp.bak" (replacing
// the older one) and starts afresh, so the two files together never hold much
// more than twice the limit.
class NvAppLogger
{
public:
    // The one logger; the first call opens the log.
    static NvAppLogger &sharedInstance();
    // Closes and forgets the shared logger, so the next sharedInstance() starts
    // a new log as a new launch would (tests).
    static void resetSharedInstance();

    static QString logFilePathName();
    static QString backupFilePathName();
    // Replaces "NvApp.bak" with a copy of "NvApp.log"; failures are ignored.
    static void backupPreviousLogFile();

    void open();
    void close();
    bool isOpen() const;

    // Whether a message is masked already: a line built only from what
    // NvLogMask gave (masked and described values, masked addresses) is
    // written as it is, so that no line is masked twice.
    enum class Masked { No, Yes };

    void traceWithFormat(const QString &message, Masked masked = Masked::No);
    void warningWithFormat(const QString &message, Masked masked = Masked::No);
    void errorWithFormat(const QString &message, Masked masked = Masked::No);

    void writeToFile(const QString &text);
    void printLogHeader();
    void logVersionInfo();
    void logDeviceInfo();

    bool allowPrintToTerminal() const { return m_allowPrintToTerminal; }
    void setAllowPrintToTerminal(bool allow) { m_allowPrintToTerminal = allow; }
    static constexpr quint64 kDefaultMaximumFileSize = 2 * 1024 * 1024;
    // 0: no limit. Past the limit the log is rotated to "NvApp.bak".
    quint64 maximumFileSize() const { return m_maximumFileSize; }
    void setMaximumFileSize(quint64 bytes) { m_maximumFileSize = bytes; }
    quint64 fileSize() const { return m_fileSize; }

    ~NvAppLogger();

private:
    NvAppLogger();
    void writeEntry(const char *tag, const QString &message, Masked masked);
    void rotate();

    std::unique_ptr<QFile> m_file;
    quint64 m_fileSize = 0;
    bool m_allowPrintToTerminal = false;
    quint64 m_maximumFileSize = kDefaultMaximumFileSize;
    bool m_rotating = false;
};
