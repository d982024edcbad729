// What scripts/run does once it has built: the sandbox started, waited for,
// and the app opened against it only once it listens. Run here through the
// script's own function, with a stand-in for the app that notes how it was
// opened.
#include "support/TestMain.h"

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <csignal>

namespace {

// A stand-in program: a shell script of `body`, executable.
QString writeProgram(const QTemporaryDir &dir, const QString &name, const QByteArray &body)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("#!/bin/sh\n" + body);
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Whether the process `pid` runs: not when it has ended, even while no one
// has reaped it yet.
bool running(const QByteArray &pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype afterName = line.lastIndexOf(')');
    return afterName >= 0 && line.mid(afterName + 2, 1) != "Z";
}

// A port nothing listens on, as far as anyone can tell.
quint16 freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

} // namespace

class TestRunWithSandbox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theAppOpensOnlyOnceTheSandboxListens_data()
    {
        QTest::addColumn<QString>("sandbox"); // "held port", "never listens", "listens"
        QTest::addColumn<QString>("said"); // what the script says on its standard error, %1 the port
        QTest::newRow("its port held by another program")
            << "held port" << "scripts/run: the sandbox ended (status 1) before it listened on port %1; "
                              "the app is not opened.";
        // Given three tries of a tenth of a second.
        QTest::newRow("never listens") << "never listens"
                                       << "scripts/run: the sandbox did not start listening on port %1 within "
                                          "0.3 s; the app is not opened.";
        QTest::newRow("listens") << "listens" << QString();
    }
    void theAppOpensOnlyOnceTheSandboxListens()
    {
        QFETCH(QString, sandbox);
        QFETCH(QString, said);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString opened = dir.filePath(QStringLiteral("opened"));
        const QString sandboxPid = dir.filePath(QStringLiteral("sandbox.pid"));
        // The app notes the server it was given, its arguments and whether the
        // server's certificate is there.
        const QString app = writeProgram(dir, QStringLiteral("app"),
                                         QStringLiteral("ca=no; test -s \"${QUORVEL_CA_FILE:-}\" && ca=yes\n"
                                                        "echo \"${QUORVEL_API_SERVER:-} $* ca:$ca\" > '%1'\n")
                                             .arg(opened)
                                             .toUtf8());

        QTcpServer holder;
        quint16 port = 0;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")); // no X server for the app
        env.insert(QStringLiteral("QUORVEL_HOME"), dir.filePath(QStringLiteral("home")));
        // Only what the sandbox does ends the wait: the script's own limit is an
        // hour, past the longest this test waits for the script to end.
        env.insert(QStringLiteral("SANDBOX_WAIT_TENTHS"), QStringLiteral("36000"));
        // The sandbox's program, or one that never listens, noting its process.
        QString exec = QStringLiteral("exec '%1' \"$@\"").arg(QStringLiteral(QUORVEL_SANDBOX_PROGRAM));
        if (sandbox == QLatin1String("held port")) {
            QVERIFY(holder.listen(QHostAddress::LocalHost));
            port = holder.serverPort();
        } else {
            port = freePort();
        }
        if (sandbox == QLatin1String("never listens")) {
            exec = QStringLiteral("exec sleep 30");
            env.insert(QStringLiteral("SANDBOX_WAIT_TENTHS"), QStringLiteral("3"));
        }
        const QString program =
            writeProgram(dir, QStringLiteral("sandbox"), QStringLiteral("echo $$ > '%1'\n%2\n").arg(sandboxPid, exec).toUtf8());
        QVERIFY(port != 0);
        QVERIFY(!program.isEmpty() && !app.isEmpty());
        env.insert(QStringLiteral("QUORVEL_SANDBOX_PORT"), QString::number(port));
        const auto sandboxProcess = [&sandboxPid] {
            QFile file(sandboxPid);
            return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
        };
        // Whatever the outcome, nothing this test started outlives it.
        const auto stopSandbox = qScopeGuard([&sandboxProcess] {
            const QByteArray pid = sandboxProcess();
            if (!pid.isEmpty() && running(pid))
                ::kill(pid.toInt(), SIGKILL);
        });

        QProcess run;
        run.setProcessEnvironment(env);
        // As scripts/run runs it: under common.sh's shell options.
        run.start(QStringLiteral("bash"),
                  {QStringLiteral("-c"), QStringLiteral("set -euo pipefail; source \"$0\"; run_with_sandbox \"$1\" \"$2\" one two"),
                   QStringLiteral(QUORVEL_SCRIPTS_DIR "/sandbox.sh"), program, app});
        const bool ended = run.waitForFinished(60000);
        if (!ended)
            run.kill();
        QVERIFY2(ended, "the script still waits after a minute");
        const QString stderrText = QString::fromLocal8Bit(run.readAllStandardError());
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        // The sandbox, listening or not, goes with the script.
        const QByteArray pid = sandboxProcess();
        QVERIFY(!pid.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!running(pid), 5000);

        if (said.isEmpty()) {
            QCOMPARE(run.exitCode(), 0);
            QFile note(opened);
            QVERIFY2(note.open(QIODevice::ReadOnly), qPrintable(stderrText));
            QCOMPARE(QString::fromUtf8(note.readAll()).trimmed(),
                     QStringLiteral("https://127.0.0.1:%1/ one two ca:yes").arg(port));
            return;
        }
        QCOMPARE(run.exitCode(), 1);
        QVERIFY2(stderrText.contains(said.arg(port)), qPrintable(stderrText));
        QVERIFY(!QFile::exists(opened));
        if (sandbox == QLatin1String("held port"))
            QVERIFY2(stderrText.contains(QStringLiteral("held by another program")), qPrintable(stderrText));
    }
};

QUORVEL_TEST_MAIN(TestRunWithSandbox)
#include "tst_runwithsandbox.moc"
