#include "core/NvAppLogger.h"
#include "platform/Bundle.h"
#include "platform/MainQueue.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <memory>

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

const QByteArray kRule = QByteArray(48, '=');

} // namespace

class TestLogger : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestAppHome> m_home;

    static NvAppLogger &launch()
    {
        NvAppLogger::resetSharedInstance();
        return NvAppLogger::sharedInstance();
    }

    static QByteArray header()
    {
        return kRule + "\r\nAppName: Quorvel Test\r\nVersion: 2.3.1\r\nBuild: 77\r\n" + kRule + "\r\n" + "DeviceName: "
               + QSysInfo::machineHostName().toUtf8() + "\r\nDeviceModel: " + QSysInfo::currentCpuArchitecture().toUtf8()
               + "\r\nSystemName: " + QSysInfo::productType().toUtf8() + "\r\nSystem Version: "
               + QSysInfo::productVersion().toUtf8() + "\r\n" + kRule + "\r\n";
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        Bundle::resetForTests();
        Bundle::setInfoValueForTests(QStringLiteral("CFBundleDisplayName"), QStringLiteral("Quorvel Test"));
        Bundle::setVersionForTests(QStringLiteral("2.3.1"));
        Bundle::setInfoValueForTests(QStringLiteral("CFBundleVersion"), QStringLiteral("77"));
        Clock::setManual(true);
        Clock::setCurrentMSecsSinceEpoch(QDateTime(QDate(2016, 5, 1), QTime(9, 30, 5)).toMSecsSinceEpoch());
    }

    void cleanup()
    {
        NvAppLogger::resetSharedInstance();
        Clock::setManual(false);
        Bundle::resetForTests();
        m_home.reset();
    }

    void entryFormat_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("trace") << 0 << QByteArray("<Trace>[2016-05-01 09:30:05] 请求 x = 1\r\n");
        QTest::newRow("warning") << 1 << QByteArray("<Warning>[2016-05-01 09:30:05] 请求 x = 1\r\n");
        QTest::newRow("error") << 2 << QByteArray("<Error>[2016-05-01 09:30:05] 请求 x = 1\r\n");
    }

    void entryFormat()
    {
        QFETCH(int, level);
        QFETCH(QByteArray, line);
        auto &logger = launch();
        const QString message = QStringLiteral("请求 x = 1");
        if (level == 0)
            logger.traceWithFormat(message);
        else if (level == 1)
            logger.warningWithFormat(message);
        else
            logger.errorWithFormat(message);
        QCOMPARE(readFile(NvAppLogger::logFilePathName()), header() + line);
    }

    void twoLaunchesKeepOneBackup()
    {
        launch().traceWithFormat(QStringLiteral("first launch"));
        const QByteArray first = readFile(NvAppLogger::logFilePathName());
        launch().traceWithFormat(QStringLiteral("second launch"));
        QCOMPARE(readFile(NvAppLogger::backupFilePathName()), first);
        const QByteArray second = readFile(NvAppLogger::logFilePathName());
        QVERIFY(second.startsWith(header()));
        QVERIFY(!second.contains("first launch"));
        // Group and others get nothing; the owner reads and writes.
        QCOMPARE(QFileInfo(NvAppLogger::logFilePathName()).permissions() & 0x60FF, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void openTwiceWritesOneHeader()
    {
        auto &logger = launch();
        logger.open();
        QCOMPARE(readFile(NvAppLogger::logFilePathName()), header());
        QVERIFY(!QFile::exists(NvAppLogger::backupFilePathName()) || readFile(NvAppLogger::backupFilePathName()).isEmpty());
    }

    void closedLoggerWritesNothing()
    {
        auto &logger = launch();
        logger.close();
        logger.traceWithFormat(QStringLiteral("dropped"));
        QCOMPARE(readFile(NvAppLogger::logFilePathName()), header());
    }

    void sizeLimitWrapsToTheStart()
    {
        auto &logger = launch();
        const quint64 headerSize = quint64(header().size());
        logger.setMaximumFileSize(1000);
        const QString message(200, QLatin1Char('x'));
        const QByteArray entry = "<Trace>[2016-05-01 09:30:05] " + message.toUtf8() + "\r\n";
        int writes = 0;
        while (headerSize + quint64(entry.size()) * quint64(writes + 1) <= 1000) {
            logger.traceWithFormat(message);
            ++writes;
        }
        QCOMPARE(logger.fileSize(), headerSize + quint64(entry.size()) * quint64(writes));
        logger.traceWithFormat(message); // passes the limit
        QCOMPARE(logger.fileSize(), headerSize);
        logger.traceWithFormat(QStringLiteral("after wrap"));
        const QByteArray contents = readFile(NvAppLogger::logFilePathName());
        QVERIFY(contents.startsWith(header() + "<Trace>[2016-05-01 09:30:05] after wrap\r\n"));
        QVERIFY(contents.size() > qsizetype(headerSize) * 2); // not shortened: older bytes follow
    }
};

QUORVEL_TEST_MAIN(TestLogger)
#include "tst_logger.moc"
