#include "core/NVZipMaker.h"
#include "platform/Settings.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

namespace {

bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds an archive by hand, as an attacker would, with the given entry names.
bool buildArchive(const QString &zipPath, const QList<QPair<QByteArray, QByteArray>> &entries)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    const QByteArray password = Settings::zipPassword().toUtf8();
    for (const auto &[name, data] : entries) {
        zip_source_t *source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0 || zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_AES_256, password.constData()) < 0) {
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

} // namespace

class TestZip : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestAppHome> m_home;
    QByteArray m_savedPassword;
    bool m_hadPassword = false;

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        m_hadPassword = qEnvironmentVariableIsSet("QUORVEL_ZIP_PASSWORD");
        m_savedPassword = qgetenv("QUORVEL_ZIP_PASSWORD");
    }
    void cleanup()
    {
        if (m_hadPassword)
            qputenv("QUORVEL_ZIP_PASSWORD", m_savedPassword);
        else
            qunsetenv("QUORVEL_ZIP_PASSWORD");
        m_home.reset();
    }

    void roundTripWithPassword()
    {
        const QString home = m_home->path();
        const QString source = home + "/source";
        QByteArray binary;
        for (int i = 0; i < 70000; ++i)
            binary.append(char(i * 7));
        QVERIFY(writeFile(source + "/a.txt", "alpha"));
        QVERIFY(writeFile(source + "/sub/b.bin", binary));
        QVERIFY(writeFile(source + "/sub/deeper/收据.txt", "gamma"));
        QVERIFY(writeFile(source + "/.hidden", "delta"));
        const QString zipPath = home + "/out.zip";
        QVERIFY(writeFile(zipPath, "not an archive yet"));

        QVERIFY(NVZipMaker::sharedInstance().createNvZipToFlie(zipPath, source));

        // Every entry is named relative to the folder and encrypted with AES.
        int error = 0;
        zip_t *archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &error);
        QVERIFY(archive);
        QStringList names;
        for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
            zip_stat_t st;
            QCOMPARE(zip_stat_index(archive, zip_uint64_t(i), 0, &st), 0);
            QCOMPARE(int(st.encryption_method), ZIP_EM_AES_256);
            names << QString::fromUtf8(st.name);
        }
        QVERIFY(!zip_fopen_index(archive, 0, 0)); // no password, no data
        zip_discard(archive);
        names.sort();
        QCOMPARE(names, QStringList({".hidden", "a.txt", "sub/b.bin", "sub/deeper/收据.txt"}));

        const QString destination = home + "/restored";
        QVERIFY(writeFile(destination + "/a.txt", "old contents to be replaced"));
        QVERIFY(NVZipMaker::sharedInstance().unzipTofile(zipPath, destination));
        QCOMPARE(readFile(destination + "/a.txt"), QByteArray("alpha"));
        QCOMPARE(readFile(destination + "/sub/b.bin"), binary);
        QCOMPARE(readFile(destination + "/sub/deeper/收据.txt"), QByteArray("gamma"));
        QCOMPARE(readFile(destination + "/.hidden"), QByteArray("delta"));
    }

    void passwordComesFromTheSettings()
    {
        const QString home = m_home->path();
        QVERIFY(writeFile(home + "/source/a.txt", "alpha"));
        qputenv("QUORVEL_ZIP_PASSWORD", "firstpw");
        QVERIFY(NVZipMaker::sharedInstance().createNvZipToFlie(home + "/a.zip", home + "/source"));
        qputenv("QUORVEL_ZIP_PASSWORD", "otherpw");
        QVERIFY(!NVZipMaker::sharedInstance().unzipTofile(home + "/a.zip", home + "/wrong"));
        QVERIFY(!QFile::exists(home + "/wrong/a.txt"));
        qputenv("QUORVEL_ZIP_PASSWORD", "firstpw");
        QVERIFY(NVZipMaker::sharedInstance().unzipTofile(home + "/a.zip", home + "/right"));
        QCOMPARE(readFile(home + "/right/a.txt"), QByteArray("alpha"));
    }

    void entriesOutsideTheDestinationAreRefused_data()
    {
        QTest::addColumn<QByteArray>("badName");
        QTest::newRow("parent step") << QByteArray("../evil.txt");
        QTest::newRow("nested parent step") << QByteArray("sub/../../evil.txt");
        QTest::newRow("backslash parent step") << QByteArray("..\\evil.txt");
        QTest::newRow("absolute") << QByteArray("/evil.txt");
    }
    void entriesOutsideTheDestinationAreRefused()
    {
        QFETCH(QByteArray, badName);
        const QString home = m_home->path();
        const QString zipPath = home + "/bad.zip";
        QVERIFY(buildArchive(zipPath, {{"good.txt", "fine"}, {badName, "pwned"}}));
        const QString destination = home + "/box/inner";
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refusing"));
        QVERIFY(!NVZipMaker::sharedInstance().unzipTofile(zipPath, destination));
        QVERIFY(!QFile::exists(home + "/box/evil.txt"));
        QVERIFY(!QFile::exists(destination + "/good.txt")); // refused as a whole
    }

    void linkInTheDestinationDoesNotLeadOut()
    {
        const QString home = m_home->path();
        const QString destination = home + "/dest";
        QVERIFY(QDir().mkpath(destination));
        QVERIFY(QDir().mkpath(home + "/elsewhere"));
        QVERIFY(QFile::link(home + "/elsewhere", destination + "/link"));
        QVERIFY(buildArchive(home + "/link.zip", {{"link/x.txt", "pwned"}}));
        QVERIFY(!NVZipMaker::sharedInstance().unzipTofile(home + "/link.zip", destination));
        QVERIFY(!QFile::exists(home + "/elsewhere/x.txt"));
    }

    void emptyAndMissingFolders()
    {
        const QString home = m_home->path();
        QVERIFY(QDir().mkpath(home + "/empty"));
        QVERIFY(NVZipMaker::sharedInstance().createNvZipToFlie(home + "/empty.zip", home + "/empty"));
        QVERIFY(NVZipMaker::sharedInstance().unzipTofile(home + "/empty.zip", home + "/empty-out"));
        QVERIFY(QDir(home + "/empty-out").isEmpty());
        QVERIFY(!NVZipMaker::sharedInstance().createNvZipToFlie(home + "/none.zip", home + "/missing"));
        QVERIFY(!NVZipMaker::sharedInstance().unzipTofile(home + "/missing.zip", home + "/out"));
    }
};

QUORVEL_TEST_MAIN(TestZip)
#include "tst_zip.moc"
