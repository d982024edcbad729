/*
 * Tests NVZipMaker's createNvZipToFlie and unzipTofile on AES-256 archives whose password comes
 * from Settings; the tests change it through the QUORVEL_ZIP_PASSWORD environment variable.
 * Helpers build archives directly with libzip, read ZIP headers at their fixed offsets, zero the
 * entries' CRC-32 fields and flip single bytes of encrypted data, so unzipTofile can be fed
 * hostile or unusual archives. The tests cover round trips, wrong passwords, entries leading out
 * of the destination, links, AE-2 entries without checksums, and extraction that either completes
 * or leaves the destination untouched. init saves the environment variable and cleanup restores or
 * unsets it, so a password set by one test does not carry over to the next.
 */
#include "core/NVZipMaker.h"
#include "platform/Settings.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <zip.h>

namespace {

bool writeFile(const QString &path, const QByteArray &data)
{
    // Creates missing parent folders first. The result is true only when every byte was written.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds an archive by hand, as an attacker would, with the given entry names;
// the entries named in `stored` are not compressed.
bool buildArchive(const QString &zipPath, const QList<QPair<QByteArray, QByteArray>> &entries,
                  const QList<QByteArray> &stored = {})
{
    int error = 0;
    // ZIP_TRUNCATE replaces any file already at zipPath.
    zip_t *archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    const QByteArray password = Settings::zipPassword().toUtf8();
    for (const auto &[name, data] : entries) {
        zip_source_t *source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
        // Every entry gets AES-256 with the settings password, and entries listed in stored are
        // switched to no compression. On any failure zip_discard closes the archive without
        // writing it.
        if (index < 0 || zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_AES_256, password.constData()) < 0
            || (stored.contains(name) && zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0) < 0)) {
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

// Little-endian reads at a byte offset. Callers must keep the offsets inside the array.
quint16 le16(const QByteArray &bytes, qsizetype at) { return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8); }
quint32 le32(const QByteArray &bytes, qsizetype at) { return quint32(le16(bytes, at)) | quint32(le16(bytes, at + 2)) << 16; }

// Where each entry's local header starts, from the central directory (an
// archive without a comment).
QList<qsizetype> localHeaders(const QByteArray &zip)
{
    // Without an archive comment, the end-of-central-directory record is the last 22 bytes.
    const qsizetype end = zip.size() - 22;
    if (end < 0 || !zip.mid(end).startsWith("PK\x05\x06"))
        return {};
    QList<qsizetype> out;
    // Offset 16 of that record holds where the central directory starts, and offset 10 holds how
    // many entries it lists.
    qsizetype at = le32(zip, end + 16);
    for (int i = 0; i < le16(zip, end + 10); ++i) {
        if (!zip.mid(at).startsWith("PK\x01\x02"))
            return {};
        // Offset 42 of a central header holds its local header's offset. The header itself is 46
        // bytes plus the name, extra-field and comment lengths stored at offsets 28, 30 and 32.
        out << le32(zip, at + 42);
        at += 46 + le16(zip, at + 28) + le16(zip, at + 30) + le16(zip, at + 32);
    }
    return out;
}

// Turns an archive of WinZip AES entries into one as 7-Zip writes it: every
// entry AE-2 (vendor version 2 in its AES field) with 0 for its checksum, in
// the local header and in the central directory. True when every entry was
// such an entry.
bool asSevenZipWritesIt(QByteArray &zip)
{
    const qsizetype end = zip.size() - 22;
    qsizetype central = le32(zip, end + 16);
    const QList<qsizetype> locals = localHeaders(zip);
    if (locals.isEmpty())
        return false;
    for (const qsizetype local : locals) {
        const QByteArray aesField = QByteArray::fromHex("0199070002004145"); // id 0x9901, 7 bytes, AE-2, "AE"
        // A local header is 30 bytes followed by the name; its name and extra-field lengths sit at
        // offsets 26 and 28.
        const qsizetype extra = local + 30 + le16(zip, local + 26);
        if (zip.mid(extra, le16(zip, local + 28)).indexOf(aesField) < 0)
            return false;
        // Offset 14 of the local header and offset 16 of the central header hold the CRC-32. They
        // are overwritten with four zero bytes of the same length, so no later offset moves.
        zip.replace(local + 14, 4, QByteArray(4, '\0'));
        zip.replace(central + 16, 4, QByteArray(4, '\0'));
        central += 46 + le16(zip, central + 28) + le16(zip, central + 30) + le16(zip, central + 32);
    }
    return true;
}

// Flips one byte of the encrypted data of the entry at `entry`.
void damageEntry(QByteArray &zip, int entry)
{
    // An entry index past the last entry yields offset 0 through QList::value.
    const qsizetype local = localHeaders(zip).value(entry);
    // The entry's data starts right after the local header, its name and its extra field.
    const qsizetype data = local + 30 + le16(zip, local + 26) + le16(zip, local + 28);
    const qsizetype inside = data + 16 + 2 + 3; // past the salt and the verifier
    // XOR with 0x40 flips one bit, three bytes into the encrypted data.
    zip[inside] = char(zip[inside] ^ 0x40);
}

bool rewrite(const QString &path, const std::function<bool(QByteArray &)> &change)
{
    // The file is rewritten only when change succeeds, so a false from change leaves it untouched.
    QByteArray zip = readFile(path);
    if (!change(zip))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(zip) == zip.size();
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
        // Tells an unset variable apart from one set to an empty value, so cleanup can restore
        // exactly the state it found.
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
        // 70000 bytes of a repeating non-text pattern, so the data is binary and larger than 64
        // KiB.
        for (int i = 0; i < 70000; ++i)
            binary.append(char(i * 7));
        QVERIFY(writeFile(source + "/a.txt", "alpha"));
        QVERIFY(writeFile(source + "/sub/b.bin", binary));
        QVERIFY(writeFile(source + "/sub/deeper/收据.txt", "gamma"));
        QVERIFY(writeFile(source + "/.hidden", "delta"));
        const QString zipPath = home + "/out.zip";
        // A file that is not an archive already sits at the target path; creating the archive must
        // replace it.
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
        // Reading an entry's data without the password must fail.
        QVERIFY(!zip_fopen_index(archive, 0, 0)); // no password, no data
        zip_discard(archive);
        names.sort();
        // The hidden file is included, the names are relative to the source folder, and the
        // non-ASCII name survives as UTF-8.
        QCOMPARE(names, QStringList({".hidden", "a.txt", "sub/b.bin", "sub/deeper/收据.txt"}));

        const QString destination = home + "/restored";
        // An existing file at the destination must be overwritten by the archive's contents.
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
        // With the wrong password extraction fails and writes no file.
        QVERIFY(!NVZipMaker::sharedInstance().unzipTofile(home + "/a.zip", home + "/wrong"));
        QVERIFY(!QFile::exists(home + "/wrong/a.txt"));
        qputenv("QUORVEL_ZIP_PASSWORD", "firstpw");
        QVERIFY(NVZipMaker::sharedInstance().unzipTofile(home + "/a.zip", home + "/right"));
        QCOMPARE(readFile(home + "/right/a.txt"), QByteArray("alpha"));
    }

    void entriesOutsideTheDestinationAreRefused_data()
    {
        // Each name tries to leave the destination: a parent step, a parent step behind a folder,
        // a parent step with a backslash, and an absolute path.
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
        // The call must emit a warning containing "refusing"; QTest fails the test if no matching
        // message arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refusing"));
        QVERIFY(!NVZipMaker::sharedInstance().unzipTofile(zipPath, destination));
        QVERIFY(!QFile::exists(home + "/box/evil.txt"));
        // good.txt comes before the bad entry yet is not written either: a single bad name refuses
        // the whole archive.
        QVERIFY(!QFile::exists(destination + "/good.txt")); // refused as a whole
    }

    void linkInTheDestinationDoesNotLeadOut()
    {
        const QString home = m_home->path();
        const QString destination = home + "/dest";
        QVERIFY(QDir().mkpath(destination));
        QVERIFY(QDir().mkpath(home + "/elsewhere"));
        // A link inside the destination points to a folder outside it. The entry "link/x.txt" must
        // not be written through that link.
        QVERIFY(QFile::link(home + "/elsewhere", destination + "/link"));
        QVERIFY(buildArchive(home + "/link.zip", {{"link/x.txt", "pwned"}}));
        QVERIFY(!NVZipMaker::sharedInstance().unzipTofile(home + "/link.zip", destination));
        QVERIFY(!QFile::exists(home + "/elsewhere/x.txt"));
    }

    // 7-Zip writes AES entries as AE-2 with no checksum: their authentication
    // code checks the data, deflated or stored, short or long.
    void archiveAsSevenZipWritesIt()
    {
        const QString home = m_home->path();
        const QString zipPath = home + "/7z.zip";
        const QByteArray text = "The quick brown fox jumps over the lazy dog, twice: the quick brown fox.";
        QByteArray noise;
        for (int i = 0; i < 300; ++i)
            noise.append(char((i * 73 + 11) & 0xff));
        // Three entries cover deflated text, a stored binary entry and a 2-byte entry.
        QVERIFY(buildArchive(zipPath, {{"notes.txt", text}, {"data/noise.bin", noise}, {"short.txt", "hi"}}, {"data/noise.bin"}));
        QVERIFY(rewrite(zipPath, asSevenZipWritesIt));

        const QString destination = home + "/restored";
        QVERIFY(NVZipMaker::sharedInstance().unzipTofile(zipPath, destination));
        QCOMPARE(readFile(destination + "/notes.txt"), text);
        QCOMPARE(readFile(destination + "/data/noise.bin"), noise);
        QCOMPARE(readFile(destination + "/short.txt"), QByteArray("hi"));
    }

    // An archive 7-Zip wrote (fixtures/make-sevenzip-aes.sh): AE-2 entries,
    // stored and deflated, every checksum 0.
    void archiveMadeBySevenZip()
    {
        const QString home = m_home->path();
        // The fixture folder comes from the build-time QUORVEL_TEST_FIXTURES definition, and the
        // archive's password is set just below.
        const QString zipPath = QStringLiteral(QUORVEL_TEST_FIXTURES) + "/sevenzip-aes.zip";
        qputenv("QUORVEL_ZIP_PASSWORD", "sevenzip-fixture");
        QVERIFY(NVZipMaker::sharedInstance().unzipTofile(zipPath, home + "/restored"));
        QByteArray lines;
        for (int i = 1; i <= 400; ++i)
            lines += "line " + QByteArray::number(i) + "\n";
        QByteArray bytes;
        for (int i = 0; i < 300; ++i)
            bytes.append(char((i * 73 + 11) & 0xff));
        QCOMPARE(readFile(home + "/restored/notes.txt"), QByteArray("The quick brown fox jumps over the lazy dog, twice over.\n"));
        QCOMPARE(readFile(home + "/restored/sub/lines.txt"), lines);
        QCOMPARE(readFile(home + "/restored/sub/bytes.bin"), bytes);
        QCOMPARE(readFile(home + "/restored/short.txt"), QByteArray("hi"));

        qputenv("QUORVEL_ZIP_PASSWORD", "another");
        QVERIFY(!NVZipMaker::sharedInstance().unzipTofile(zipPath, home + "/wrong"));
        // With the wrong password not even the destination folder is created.
        QVERIFY(!QFile::exists(home + "/wrong"));
    }

    // Without a checksum the authentication code alone guards the data: a
    // changed byte, deflated or stored, is refused.
    void damagedAe2EntryIsRefused_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("deflated") << false;
        QTest::newRow("stored") << true;
    }
    void damagedAe2EntryIsRefused()
    {
        QFETCH(bool, stored);
        const QString home = m_home->path();
        const QString zipPath = home + "/7z.zip";
        const QByteArray text = "Forty-two bytes of text that reach the code.";
        // Once the CRC-32 is zeroed, only the authentication code can notice the flipped byte,
        // whether the entry is deflated or stored.
        QVERIFY(buildArchive(zipPath, {{"notes.txt", text}}, stored ? QList<QByteArray>{"notes.txt"} : QList<QByteArray>{}));
        QVERIFY(rewrite(zipPath, [](QByteArray &zip) {
            if (!asSevenZipWritesIt(zip))
                return false;
            damageEntry(zip, 0);
            return true;
        }));
        QVERIFY(!NVZipMaker::sharedInstance().unzipTofile(zipPath, home + "/restored"));
        QVERIFY(!QFile::exists(home + "/restored/notes.txt"));
    }

    // An entry that fails after others came out leaves the destination as it
    // was: nothing new, nothing replaced, no scratch folder beside it.
    void failingLaterEntryLeavesTheDestinationAlone()
    {
        const QString home = m_home->path();
        const QString zipPath = home + "/half.zip";
        // Only the third entry is damaged, and the checksums stay in place. The first two would
        // extract without error, so this checks that earlier successes are not kept.
        QVERIFY(buildArchive(zipPath, {{"a.txt", "the first entry, long enough for its checksum"},
                                       {"sub/b.txt", "a new file in a new folder, also long enough"},
                                       {"c.txt", "the last entry, damaged on the way here....."}}));
        QVERIFY(rewrite(zipPath, [](QByteArray &zip) {
            damageEntry(zip, 2);
            return true;
        }));
        const QString destination = home + "/box/dest";
        QVERIFY(writeFile(destination + "/a.txt", "old"));
        QVERIFY(writeFile(destination + "/keep.txt", "kept"));

        QVERIFY(!NVZipMaker::sharedInstance().unzipTofile(zipPath, destination));
        QCOMPARE(readFile(destination + "/a.txt"), QByteArray("old"));
        QCOMPARE(readFile(destination + "/keep.txt"), QByteArray("kept"));
        QVERIFY(!QFile::exists(destination + "/sub"));
        QVERIFY(!QFile::exists(destination + "/c.txt"));
        // Besides dest, nothing else may be left in its parent folder, hidden entries included.
        QCOMPARE(QDir(home + "/box").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"dest"});

        // Into a folder that does not exist yet: none appears.
        QVERIFY(!NVZipMaker::sharedInstance().unzipTofile(zipPath, home + "/box/fresh"));
        QVERIFY(!QFile::exists(home + "/box/fresh"));
    }

    void emptyAndMissingFolders()
    {
        const QString home = m_home->path();
        QVERIFY(QDir().mkpath(home + "/empty"));
        // An empty folder gives an archive that extracts to an empty folder. A missing source
        // folder and a missing archive both make the calls fail.
        QVERIFY(NVZipMaker::sharedInstance().createNvZipToFlie(home + "/empty.zip", home + "/empty"));
        QVERIFY(NVZipMaker::sharedInstance().unzipTofile(home + "/empty.zip", home + "/empty-out"));
        QVERIFY(QDir(home + "/empty-out").isEmpty());
        QVERIFY(!NVZipMaker::sharedInstance().createNvZipToFlie(home + "/none.zip", home + "/missing"));
        QVERIFY(!NVZipMaker::sharedInstance().unzipTofile(home + "/missing.zip", home + "/out"));
    }
};

QUORVEL_TEST_MAIN(TestZip)
#include "tst_zip.moc"
