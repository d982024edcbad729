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

    // Whatever a caller hands the logger, the file gets the line masked.
    void linesAreMasked_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("page address") << "webview'url: = https://h.example/cb.html#access_token=abc123XYZ&state=1"
                                      << QByteArray("webview'url: = https://h.example/cb.html#access_token=******&state=1");
        QTest::newRow("secret after a key") << "error: oauthToken=abc123XYZ" << QByteArray("error: oauthToken=******");
        QTest::newRow("log-in name") << "params = {id = 7; username = quorveldemo;}" << QByteArray("params = {id = 7; username = ******mo;}");
        QTest::newRow("plain") << "请求 x = 1" << QByteArray("请求 x = 1");
        QTest::newRow("encoded separator") << "remark=pay_password%3D123456" << QByteArray("remark=pay_password%3D******");
        QTest::newRow("encoded e-mail address") << "e=zhang.san%40example.com" << QByteArray("e=******%40example.com");
        QTest::newRow("Chinese key") << "密码：hunter2" << QByteArray("密码：******");
        QTest::newRow("in words") << "password is hunter2, token abc123XYZ" << QByteArray("password is ******, token ******");
        QTest::newRow("transport error") << "NvAppService[0x1f]: responsed error = Error Code=-1001 \"The request timed out.\""
                                         << QByteArray("NvAppService[0x1f]: responsed error = Error Code=-1001 \"The request timed out.\"");
    }
    void linesAreMasked()
    {
        QFETCH(QString, message);
        QFETCH(QByteArray, written);
        launch().traceWithFormat(message);
        QCOMPARE(readFile(NvAppLogger::logFilePathName()), header() + "<Trace>[2016-05-01 09:30:05] " + written + "\r\n");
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

    void sizeLimitRotatesToTheBackup()
    {
        auto &logger = launch();
        QCOMPARE(logger.maximumFileSize(), NvAppLogger::kDefaultMaximumFileSize); // bounded unless told otherwise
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
        logger.traceWithFormat(QStringLiteral("after rotation"));
        QCOMPARE(readFile(NvAppLogger::logFilePathName()), header() + "<Trace>[2016-05-01 09:30:05] after rotation\r\n");
        // The entries before the rotation are the backup's, the last one included.
        const QByteArray backup = readFile(NvAppLogger::backupFilePathName());
        QCOMPARE(backup, header() + entry.repeated(writes + 1));
        QCOMPARE(QFileInfo(NvAppLogger::backupFilePathName()).permissions() & 0x0077, QFileDevice::Permissions());
        QCOMPARE(QFileInfo(NvAppLogger::logFilePathName()).permissions() & 0x0077, QFileDevice::Permissions());
    }

    // However much is logged, the log and its backup stay near the limit.
    void manyLargeEntriesStayBounded()
    {
        auto &logger = launch();
        logger.setMaximumFileSize(64 * 1024);
        const QString message(10 * 1024, QLatin1Char('y'));
        for (int i = 0; i < 100; ++i)
            logger.traceWithFormat(message);
        QVERIFY(QFileInfo(NvAppLogger::logFilePathName()).size() <= 64 * 1024 + 11 * 1024);
        QVERIFY(QFileInfo(NvAppLogger::backupFilePathName()).size() <= 64 * 1024 + 11 * 1024);
    }
};

QUORVEL_TEST_MAIN(TestLogger)
#include "tst_logger.moc"
