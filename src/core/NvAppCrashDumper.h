#pragma once

#include <QString>

// Records the last crash of the process in Documents/error.log:
//   Exception reason：<reason>\nException name：<name>\nException stack：<frames>
//   \n  all out put log:\n<contents of outPut.log, or (null)>
// Crashes are fatal signals (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) and
// exceptions that escape (std::terminate). The file's path is prepared when
// the handlers are installed; the signal handler itself only uses
// async-signal-safe calls and then lets the signal take its default course.
class NvAppCrashDumper
{
public:
    // Installs the handlers, replacing any installed before. Call once the
    // app home is known; calling it again re-prepares the paths.
    static void setupCrashDumper();

    static QString errorLogPath();   // Documents/error.log
    static QString outputLogPath();  // Documents/outPut.log

    // The contents of outPut.log, or a null text when it cannot be read.
    static QString getNSlog();
    // Sends the process's standard output and error to outPut.log (not used by the app).
    static void redirectNSlogToDocumentFolder();
    // Reads error.log into the system log and deletes it; sends nothing.
    static void uploadExceptionLog();
    // Reads Documents/appCrashError.log into the system log, when present.
    void readExceptionLog();
};
