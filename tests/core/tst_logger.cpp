/*
 * Tests the shared application logger by writing through it and reading the log file back byte for
 * byte. Each test starts in init with a fresh app home, fixed bundle values and a frozen clock, so
 * every entry has the same timestamp prefix and the file starts with the bytes that header()
 * rebuilds. launch() resets and re-fetches the shared logger, which stands for one app start: it
 * writes the header and moves an earlier log to the backup. The cases cover masking values,
 * escaping control characters so one entry stays one line, cutting long lines before masking,
 * entry levels, size rotation and file permissions.
 */
#include "LogMaskCases.h"
#include "core/NvAppLogger.h"
#include "core/NvLogMask.h"
#include "platform/Bundle.h"
#include "platform/MainQueue.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSysInfo>

#include <memory>

namespace {

// Returns the whole file, or an empty array when it cannot be opened, since readAll on an unopened
// QFile reads nothing, so a missing file compares as empty.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A rule of 48 '=' characters: it opens the header, separates the app block from the device block,
// and closes the header.
const QByteArray kRule = QByteArray(48, '=');

} // namespace

class TestLogger : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestAppHome> m_home;

    // Drops the shared logger and builds a new one, as a fresh app start would. The new instance
    // has already written the header, as openTwiceWritesOneHeader shows, and a second call moves
    // the prior file to the backup.
    static NvAppLogger &launch()
    {
        NvAppLogger::resetSharedInstance();
        return NvAppLogger::sharedInstance();
    }

    // Expected header bytes, all lines ending in CRLF. App name, version and build come from the
    // Bundle values set in init, and the device lines come from QSysInfo on the host. Because its
    // length varies by host, tests compare against it rather than against a fixed size.
    static QByteArray header()
    {
        return kRule + "\r\nAppName: Quorvel Test\r\nVersion: 2.3.1\r\nBuild: 77\r\n" + kRule + "\r\n" + "DeviceName: "
               + QSysInfo::machineHostName().toUtf8() + "\r\nDeviceModel: " + QSysInfo::currentCpuArchitecture().toUtf8()
               + "\r\nSystemName: " + QSysInfo::productType().toUtf8() + "\r\nSystem Version: "
               + QSysInfo::productVersion().toUtf8() + "\r\n" + kRule + "\r\n";
    }

private Q_SLOTS:
    // Each test gets its own app home, so log and backup files never carry over between tests. The
    // frozen clock is why every expected entry shows the same bracketed timestamp.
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

    // Resets the logger first, then the clock and the bundle, and drops the home last, so the next
    // test's launch() builds its logger against fresh state.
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
        // Each row gives a message passed without a Masked argument, so the logger masks it, and
        // the exact bytes expected after the prefix. A masked value becomes six asterisks, but a
        // log-in name keeps its last two characters, as quorveldemo becomes ******mo. An encoded
        // %3D still ends a key, while %40 keeps the mail domain.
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
        QTest::newRow("name") << "bind card 姓名：张三，开户行 ICBC" << QByteArray("bind card 姓名：******，开户行 ICBC");
        QTest::newRow("reason phrase") << "NvAppService[0x2]: responsed error = Error Code=-1011 \"Request failed: token abc123XYZ (500)\""
                                       << QByteArray("NvAppService[0x2]: responsed error = Error Code=-1011 \"Request failed: token ****** (500)\"");
        // A transport error with no value to hide must pass through unchanged.
        QTest::newRow("transport error") << "NvAppService[0x1f]: responsed error = Error Code=-1001 \"The request timed out.\""
                                         << QByteArray("NvAppService[0x1f]: responsed error = Error Code=-1001 \"The request timed out.\"");
    }
    void linesAreMasked()
    {
        QFETCH(QString, message);
        QFETCH(QByteArray, written);
        launch().traceWithFormat(message);
        // The file must hold exactly the header plus one Trace entry, so any extra line or missing
        // CRLF fails the compare.
        QCOMPARE(readFile(NvAppLogger::logFilePathName()), header() + "<Trace>[2016-05-01 09:30:05] " + written + "\r\n");
    }

    // One entry is one line: whatever a message holds (a server's message,
    // masked or not), its line breaks and other control characters are
    // written escaped, so it can never stand as an entry of its own.
    void oneEntryOneLine_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("masked");
        QTest::addColumn<QByteArray>("written");
        // The text embeds CRLF and a forged Error entry. When written, it must appear with
        // backslash escapes on the same line as the real entry.
        const QString forged = QStringLiteral("responsed object = {resMsg = 投资成功\r\n<Error>[2026-12-15 00:00:00] NvAppService[0xdeadbeef]: forged line;}");
        const QByteArray escaped("responsed object = {resMsg = 投资成功\\r\\n<Error>[2026-12-15 00:00:00] NvAppService[0xdeadbeef]: forged line;}");
        QTest::newRow("forged entry") << forged << false << escaped;
        // The same input is marked as already masked. Masking is skipped but escaping is not, so
        // the written bytes match the unmasked row.
        QTest::newRow("forged entry, masked already") << forged << true << escaped;
        QTest::newRow("line and paragraph separators") << QStringLiteral("a\u2028b\u2029c\u0085d") << false
                                                       << QByteArray("a\\u2028b\\u2029c\\u0085d");
        QTest::newRow("other controls") << QStringLiteral("bell\a tab\t escape\x1b[31m nul") + QChar(0) << true
                                        << QByteArray("bell\\u0007 tab\\t escape\\u001b[31m nul\\u0000");
        // The value after pwd= is masked before escaping, so the masked value stops at the line
        // break and rest survives.
        QTest::newRow("secret on the next line") << QStringLiteral("pwd=hunter2\nrest") << false << QByteArray("pwd=******\\nrest");
    }
    void oneEntryOneLine()
    {
        QFETCH(QString, message);
        QFETCH(bool, masked);
        QFETCH(QByteArray, written);
        launch().traceWithFormat(message, masked ? NvAppLogger::Masked::Yes : NvAppLogger::Masked::No);
        QCOMPARE(readFile(NvAppLogger::logFilePathName()), header() + "<Trace>[2016-05-01 09:30:05] " + written + "\r\n");
    }

    // A cut line ends between characters and between escapes, and holds no
    // more than the line's limit once escaped, whether the logger masks the
    // message or its caller did.
    void cutsWholeCharactersAndEscapes_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("masked");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("whole");
        // LogMaskCases supplies cuts computed for this line limit. Each cut runs twice, once
        // letting the logger mask and once claiming the caller did, so both routes must cut
        // identically.
        for (const LogMaskCases::LineCut &cut : LogMaskCases::lineCuts(NvLogMask::kMaximumLineCharacters)) {
            for (const bool masked : {false, true}) {
                const QByteArray tag = QByteArray(cut.name) + (masked ? ", masked already" : "");
                QTest::newRow(tag.constData()) << cut.message << masked << cut.kept << cut.whole;
            }
        }
    }
    void cutsWholeCharactersAndEscapes()
    {
        QFETCH(QString, message);
        QFETCH(bool, masked);
        QFETCH(QString, kept);
        QFETCH(bool, whole);
        launch().traceWithFormat(message, masked ? NvAppLogger::Masked::Yes : NvAppLogger::Masked::No);
        // A cut line is what was kept plus the marker. A whole line is written as is.
        const QString line = whole ? kept : kept + QStringLiteral("... (more characters)");
        QCOMPARE(readFile(NvAppLogger::logFilePathName()), header() + "<Trace>[2016-05-01 09:30:05] " + line.toUtf8() + "\r\n");
    }

    // A long message from a server is cut to what its line keeps before it is
    // masked: a 1 MB resMsg in an answer, a 60 KB reason phrase in an error,
    // a 1 MB message of any shape each make one masked line, no longer than
    // a line keeps.
    void longMessagesAreLoggedQuickly_data()
    {
        QTest::addColumn<int>("path"); // 0: an answer described, 1: an error, 2: a trace
        QTest::addColumn<QString>("text");
        const qsizetype mb = 1024 * 1024;
        // Builds a string of exactly size characters by repeating the shape once more than fits
        // and trimming. For example, "a:" with size 5 repeats three times to a:a:a: and keeps
        // a:a:a.
        auto sized = [](const char *shape, qsizetype size) {
            const QString s = QString::fromUtf8(shape);
            return s.repeated(size / s.size() + 1).left(size);
        };
        QTest::newRow("1 MB resMsg, a:") << 0 << sized("a:", mb);
        QTest::newRow("1 MB resMsg, pwd is") << 0 << sized("pwd is x ", mb);
        QTest::newRow("60 KB reason phrase") << 1 << sized("a is a=b pwd=x ", 60 * 1024);
        QTest::newRow("1 MB trace, a=b") << 2 << sized("a=b ", mb);
        QTest::newRow("1 MB trace, line breaks") << 2 << sized("x\r\n", mb);
    }
    void longMessagesAreLoggedQuickly()
    {
        QFETCH(int, path);
        QFETCH(QString, text);
        auto &logger = launch();
        if (path == 0) {
            bool whole = true;
            // describeMasked renders the answer capped at 4096 characters and reports through
            // whole whether it had to cut. A 1 MB resMsg must be cut and must fit the cap.
            const QString shown = NvLogMask::describeMasked(QJsonObject{{"resCode", 1}, {"resMsg", text}}, 4096, &whole);
            QVERIFY(!whole);
            QVERIFY(shown.size() <= 4096);
            logger.traceWithFormat(QStringLiteral("NvAppService[0x1]: responsed object = ") + shown, NvAppLogger::Masked::Yes);
        } else if (path == 1) {
            // The text lands inside the quoted reason phrase of an error entry, the route server
            // failures take.
            logger.errorWithFormat(QStringLiteral("NvAppService[0x1]: responsed error = Error Code=-1011 \"Request failed: %1 (500)\"").arg(text));
        } else {
            logger.traceWithFormat(text);
        }
        const QByteArray log = readFile(NvAppLogger::logFilePathName());
        QVERIFY(log.startsWith(header()));
        const QByteArray entry = log.mid(header().size());
        // Exactly one LF after the header shows that the CRLF shapes were escaped into a single
        // entry.
        QCOMPARE(entry.count('\n'), 1);
        QVERIFY(entry.endsWith("\r\n"));
        // Counted in characters after UTF-8 decoding. The 100 of slack covers the level and
        // timestamp prefix and the cut marker.
        QVERIFY(QString::fromUtf8(entry).size() < NvLogMask::kMaximumLineCharacters + 100);
        // Both forms of the value must be masked, even in the part that survives the cut.
        QVERIFY(!entry.contains("pwd=x"));
        QVERIFY(!entry.contains("pwd is x"));
    }

    // What a long message costs is what its line keeps: it is cut before it
    // is masked, so a message of about a million characters reads about as
    // much as one that just fills the line, whatever its shape. Counted, not
    // timed: masking the whole message and then cutting it reads some 64
    // times as much.
    void longMessageReadsWhatItsLineKeeps_data()
    {
        QTest::addColumn<QString>("shape");
        // The shapes exercise different masking rules: key=value, a spoken phrase, line breaks, a
        // Chinese key, a key with no value, JSON and spaced digits.
        for (const char *shape : {"a=b ", "pwd is x ", "x\r\n", "密码：x，", "ts=", "{\"pwd\":\"x\",", "138 0013 8000 "})
            QTest::newRow(NvLogMask::oneLine(QString::fromUtf8(shape)).toUtf8().constData()) << QString::fromUtf8(shape);
    }
    void longMessageReadsWhatItsLineKeeps()
    {
        QFETCH(QString, shape);
        auto &logger = launch();
        // Counts the characters the mask reads for one message of the given size. The counter is
        // reset first so only this call is measured.
        const auto readsOf = [&](qsizetype size) {
            const QString message = shape.repeated(size / shape.size() + 1).left(size);
            NvLogMask::resetCharactersRead();
            logger.traceWithFormat(message);
            return NvLogMask::charactersRead();
        };
        const qint64 line = readsOf(NvLogMask::kMaximumLineCharacters);
        const qint64 million = readsOf(1024 * 1024);
        QVERIFY2(line >= NvLogMask::kMaximumLineCharacters, qPrintable(QString::number(line)));
        // A million-character message may read at most a quarter more than a line-long one. For
        // example, if the line-long message reads 8000, the bound is 10000.
        QVERIFY2(million <= line + line / 4,
                 qPrintable(QStringLiteral("a line-long message reads %1, one of a million characters %2").arg(line).arg(million)));
        const QByteArray log = readFile(NvAppLogger::logFilePathName());
        // The two readsOf calls wrote two entries after the header, each on one line.
        QCOMPARE(log.count('\n'), header().count('\n') + 2);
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
        // Levels 0, 1 and 2 pick trace, warning and error, whose entries differ only in the tag.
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
        // The second launch must move the whole first file, header included, to the backup and
        // start a new file with a fresh header.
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
        // launch() already opened the file. A second open must neither write another header nor
        // rotate into the backup, which may be absent or empty.
        logger.open();
        QCOMPARE(readFile(NvAppLogger::logFilePathName()), header());
        QVERIFY(!QFile::exists(NvAppLogger::backupFilePathName()) || readFile(NvAppLogger::backupFilePathName()).isEmpty());
    }

    void closedLoggerWritesNothing()
    {
        auto &logger = launch();
        logger.close();
        // After close, entries are dropped rather than reopening the file.
        logger.traceWithFormat(QStringLiteral("dropped"));
        QCOMPARE(readFile(NvAppLogger::logFilePathName()), header());
    }

    void sizeLimitRotatesToTheBackup()
    {
        auto &logger = launch();
        QCOMPARE(logger.maximumFileSize(), NvAppLogger::kDefaultMaximumFileSize); // bounded unless told otherwise
        const quint64 headerSize = quint64(header().size());
        // With a 1000-byte limit, each entry is 231 bytes: a 29-byte prefix, 200 characters and
        // CRLF. The loop writes as many as fit, so with a 200-byte header that is three, since a
        // fourth would reach 1124.
        logger.setMaximumFileSize(1000);
        const QString message(200, QLatin1Char('x'));
        const QByteArray entry = "<Trace>[2016-05-01 09:30:05] " + message.toUtf8() + "\r\n";
        int writes = 0;
        while (headerSize + quint64(entry.size()) * quint64(writes + 1) <= 1000) {
            logger.traceWithFormat(message);
            ++writes;
        }
        QCOMPARE(logger.fileSize(), headerSize + quint64(entry.size()) * quint64(writes));
        // The write that passes the limit still lands whole, and then the file rotates. The new
        // log therefore holds only a header, and the backup ends with this entry.
        logger.traceWithFormat(message); // passes the limit
        QCOMPARE(logger.fileSize(), headerSize);
        logger.traceWithFormat(QStringLiteral("after rotation"));
        QCOMPARE(readFile(NvAppLogger::logFilePathName()), header() + "<Trace>[2016-05-01 09:30:05] after rotation\r\n");
        // The entries before the rotation are the backup's, the last one included.
        const QByteArray backup = readFile(NvAppLogger::backupFilePathName());
        QCOMPARE(backup, header() + entry.repeated(writes + 1));
        // The mask 0x0077 selects the group and other permission bits, which must be empty for
        // both the rotated backup and the new log.
        QCOMPARE(QFileInfo(NvAppLogger::backupFilePathName()).permissions() & 0x0077, QFileDevice::Permissions());
        QCOMPARE(QFileInfo(NvAppLogger::logFilePathName()).permissions() & 0x0077, QFileDevice::Permissions());
    }

    // However much is logged, the log and its backup stay near the limit.
    void manyLargeEntriesStayBounded()
    {
        auto &logger = launch();
        // A 10 KB message plus its prefix can push a file about one entry past 64 KB before
        // rotation, hence the 11 KB of slack in both checks.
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
