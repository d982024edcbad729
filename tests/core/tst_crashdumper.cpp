/*
 * Checks that the crash dumper writes an error log when the process dies from an uncaught
 * exception, SIGSEGV or abort. Each test starts this same executable as a child with
 * QUORVEL_CRASH_MODE and QUORVEL_HOME set. A static initializer in the child installs the dumper
 * and crashes before main, and the parent waits for a crash exit, then reads the log from the
 * shared temporary home. The checks cover the log's reason, name and stack lines, the console
 * output appended to it, its owner-only permissions and its replacement by a later crash.
 */
#include "core/NvAppCrashDumper.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include <memory>

namespace {

// The crashing child: this same executable started with QUORVEL_CRASH_MODE
// set crashes before main() runs, with the dumper installed.
[[maybe_unused]] const bool kChild = [] {
    // In the test runner itself the variable is unset, so this initializer does nothing and the
    // tests run normally.
    const QByteArray mode = qgetenv("QUORVEL_CRASH_MODE");
    if (mode.isEmpty())
        return false;
    NvAppCrashDumper::setupCrashDumper();
    if (mode == "throw")
        throw std::out_of_range("index 7 beyond bounds [0 .. 2]");
    if (mode == "segv")
        std::raise(SIGSEGV);
    if (mode == "abort")
        std::abort();
    // An unrecognised mode exits cleanly, which crashChild then reports as a failure because it
    // expects a crash exit.
    std::_Exit(0);
}();

QString readErrorLog()
{
    QFile f(NvAppCrashDumper::errorLogPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace

class TestCrashDumper : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestAppHome> m_home;

    void crashChild(const QString &mode)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUORVEL_CRASH_MODE"), mode);
        // Points the child's home at this test's temporary home so the log it writes can be read
        // here.
        env.insert(QStringLiteral("QUORVEL_HOME"), m_home->path());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        // Waits at most 30 seconds for the child to end.
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // The crash text also went to the system log (standard error).
        QVERIFY(QString::fromUtf8(child.readAllStandardError()).contains(QStringLiteral("Exception reason：")));
    }

private Q_SLOTS:
    void init() { m_home = std::make_unique<TestAppHome>(); }
    void cleanup() { m_home.reset(); }

    void uncaughtException()
    {
        crashChild(QStringLiteral("throw"));
        const QString text = readErrorLog();
        const QStringList lines = text.split(QLatin1Char('\n'));
        // The reason line carries the exception's what() text, followed by the type name and then
        // the stack in parentheses.
        QCOMPARE(lines.value(0), QStringLiteral("Exception reason：index 7 beyond bounds [0 .. 2]"));
        QCOMPARE(lines.value(1), QStringLiteral("Exception name：std::out_of_range"));
        QVERIFY(lines.value(2).startsWith(QStringLiteral("Exception stack：(")));
        // With no output log present, the section after the stack ends with (null).
        QVERIFY(text.endsWith(QStringLiteral(")\n  all out put log:\n(null)")));
        // Group and others get nothing; the owner reads and writes.
        QCOMPARE(QFileInfo(NvAppCrashDumper::errorLogPath()).permissions() & 0x60FF, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void fatalSignals_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("name");
        QTest::newRow("segv") << "segv" << "SIGSEGV";
        QTest::newRow("abort") << "abort" << "SIGABRT";
    }

    void fatalSignals()
    {
        QFETCH(QString, mode);
        QFETCH(QString, name);
        crashChild(mode);
        const QStringList lines = readErrorLog().split(QLatin1Char('\n'));
        // Only the prefix is fixed; the rest of the reason line depends on the signal.
        QVERIFY2(lines.value(0).startsWith(QStringLiteral("Exception reason：Signal ")), qPrintable(lines.value(0)));
        QCOMPARE(lines.value(1), QStringLiteral("Exception name：") + name);
    }

    void laterCrashReplacesTheText()
    {
        crashChild(QStringLiteral("throw"));
        QFile out(NvAppCrashDumper::outputLogPath());
        // Writes an output log between the two crashes, so the second log must carry it.
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("console line\n");
        out.close();
        crashChild(QStringLiteral("segv"));
        const QString text = readErrorLog();
        // The second crash's log must keep no text from the first.
        QVERIFY(!text.contains(QStringLiteral("out_of_range")));
        QVERIFY(text.endsWith(QStringLiteral("\n  all out put log:\nconsole line\n")));
        // No leftover .tmp file may remain beside the log after it is replaced.
        QVERIFY(!QFile::exists(NvAppCrashDumper::errorLogPath() + QStringLiteral(".tmp")));
    }
};

QUORVEL_TEST_MAIN(TestCrashDumper)
#include "tst_crashdumper.moc"
