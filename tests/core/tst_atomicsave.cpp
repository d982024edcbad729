/*
 * Checks that AppHome's atomic write leaves the previous file byte for byte, keeps its permissions
 * and leaves no temporary file when a write, sync or rename step fails, for both the user profile
 * file and the user defaults file. A test-only fault hook, matched on step and path, injects
 * ENOSPC into one step. Each row saves "first", saves "second" under the fault, then resets both
 * singletons to confirm the first value is what a relaunch reads. Two further tests check that
 * errno carries the injected error out of writeFileAtomically, and that a written file's mode
 * follows the ownerOnly flag, the file it replaces or the umask.
 */
#include "core/NvAppUserProfile.h"
#include "platform/AppHome.h"
#include "platform/Keychain.h"
#include "platform/UserDefaults.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <functional>
#include <memory>
#include <sys/stat.h>

// Registers the enum with the meta-type system so it can be a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(AppHome::WriteStep)

namespace {

// Reads the whole file; a file that is missing or cannot be opened gives an empty array, so a
// comparison against a saved copy fails instead of throwing.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A full disk must never cost the user a file: a save that cannot complete
// leaves the previous file byte for byte and says it failed.
class TestAtomicSave : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestAppHome> m_home;

    // Bundles, for one file under test, where it lives on disk, how to change and save it, and how
    // to tell whether the last save took effect.
    struct Target {
        QString path;
        std::function<void(const QString &)> change; // changes the value and saves
        std::function<bool()> lastSaveOk;
    };

    // Maps a data-row file name to its Target; any name other than "user.plist" selects the
    // standard user defaults file.
    static Target target(const QString &name)
    {
        if (name == QLatin1String("user.plist")) {
            // For the profile, success is read from customAttributes holding userId "second", so
            // after a failed save the profile must not report that value.
            return {NvAppUserProfile::localFilePathName(),
                    [](const QString &v) {
                        auto &p = NvAppUserProfile::sharedInstance();
                        p.setUserId(v);
                        p.setBindingId(v);
                        p.save();
                    },
                    [] { return NvAppUserProfile::sharedInstance().customAttributes().value("userId") == QStringLiteral("second"); }};
        }
        // Defaults save as part of setValue, so change needs no separate save call, and the
        // outcome comes from lastWriteSucceeded.
        return {UserDefaults::standard().filePath(),
                [](const QString &v) { UserDefaults::standard().setValue(QStringLiteral("password_10086slider"), v); },
                [] { return UserDefaults::standard().lastWriteSucceeded(); }};
    }

private Q_SLOTS:
    // Each test, and each data row, gets a new temporary home, an in-memory keychain store and
    // reset profile and defaults singletons, so no state from an earlier row carries over.
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        Keychain::setStoreForTests(std::make_shared<MemoryKeychainStore>());
        NvAppUserProfile::resetSharedInstance();
        UserDefaults::resetStandard();
    }

    // Clears the fault hook first so nothing during teardown is faulted, and resets the singletons
    // before the home they used is destroyed.
    void cleanup()
    {
        AppHome::setWriteFaultHookForTests({});
        NvAppUserProfile::resetSharedInstance();
        UserDefaults::resetStandard();
        Keychain::setStoreForTests(nullptr);
        m_home.reset();
    }

    void fullDiskKeepsThePreviousFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<AppHome::WriteStep>("step");
        // Three rows per file, one per write step, for six rows in all.
        for (const char *file : {"user.plist", "user defaults"}) {
            QTest::addRow("%s, ENOSPC on write", file) << file << AppHome::WriteStep::Write;
            QTest::addRow("%s, ENOSPC at commit", file) << file << AppHome::WriteStep::Sync;
            QTest::addRow("%s, rename refused", file) << file << AppHome::WriteStep::Rename;
        }
    }

    void fullDiskKeepsThePreviousFile()
    {
        QFETCH(QString, file);
        QFETCH(AppHome::WriteStep, step);
        Target t = target(file);
        t.change(QStringLiteral("first"));
        const QByteArray before = bytesOf(t.path);
        QVERIFY(before.contains("first"));
        const QFileDevice::Permissions permissions = QFileInfo(t.path).permissions();

        int asked = 0;
        // The hook returns an errno to fail a step and 0 to let it go ahead; only the chosen step
        // on the target's own path fails, and asked counts how often that happened.
        AppHome::setWriteFaultHookForTests([&, path = t.path](AppHome::WriteStep s, const QString &p) {
            if (p != path || s != step)
                return 0;
            ++asked;
            return ENOSPC;
        });
        t.change(QStringLiteral("second"));
        // Removed straight after the faulted save so the checks and reloads below run without
        // injected failures.
        AppHome::setWriteFaultHookForTests({});

        // Exactly one fault shows the save reached the chosen step once and neither skipped it nor
        // retried it.
        QCOMPARE(asked, 1);
        QVERIFY(!t.lastSaveOk());
        QCOMPARE(bytesOf(t.path), before);
        // Compared with the mode recorded before the fault, so a failed replacement must not
        // change permissions either.
        QCOMPARE(QFileInfo(t.path).permissions(), permissions);
        // No temporary file is left beside it.
        const QStringList left = QDir(QFileInfo(t.path).absolutePath()).entryList(QDir::Files);
        // The directory must list nothing but the target's own file name.
        QCOMPARE(left, QStringList{QFileInfo(t.path).fileName()});

        // A launch after the failure finds the first value.
        NvAppUserProfile::resetSharedInstance();
        UserDefaults::resetStandard();
        // The profile is checked through userId and the defaults through the same key that change
        // wrote.
        if (file == QLatin1String("user.plist"))
            QCOMPARE(NvAppUserProfile::sharedInstance().userId(), QStringLiteral("first"));
        else
            QCOMPARE(UserDefaults::standard().stringForKey(QStringLiteral("password_10086slider")), QStringLiteral("first"));
    }

    void failureLeavesErrno()
    {
        // The file does not exist beforehand, so a failed first write must leave no file at all.
        const QString path = AppHome::documentPath(QStringLiteral("x.bin"));
        // Fails the sync step on every path with ENOSPC and lets the other steps go ahead.
        AppHome::setWriteFaultHookForTests([](AppHome::WriteStep s, const QString &) { return s == AppHome::WriteStep::Sync ? ENOSPC : 0; });
        QVERIFY(!AppHome::writeFileAtomically(path, QByteArray(100000, 'x')));
        // errno must still hold the injected error after the call returns false, so a caller can
        // report the cause.
        QCOMPARE(errno, ENOSPC);
        QVERIFY(!QFile::exists(path));
    }

    void permissions_data()
    {
        QTest::addColumn<bool>("ownerOnly");
        QTest::addColumn<int>("existingMode"); // 0: no file before
        QTest::addColumn<int>("expectedMode");
        // In the last row expectedMode is -1, meaning the mode a new file gets from the current
        // umask.
        QTest::newRow("owner only, new") << true << 0 << 0600;
        QTest::newRow("owner only, replacing 0644") << true << 0644 << 0600;
        // Without ownerOnly, an existing file's mode is kept when it is replaced.
        QTest::newRow("shared, replacing 0640") << false << 0640 << 0640;
        QTest::newRow("shared, new: the umask's") << false << 0 << -1;
    }

    void permissions()
    {
        QFETCH(bool, ownerOnly);
        QFETCH(int, existingMode);
        QFETCH(int, expectedMode);
        if (expectedMode < 0) {
            // The umask can only be read by setting it, so it is set to 077 and the returned old
            // mask is restored at once; with a mask of 022, 0666 & ~022 gives 0644.
            const mode_t mask = ::umask(077);
            ::umask(mask);
            expectedMode = int(0666 & ~mask);
        }
        const QString path = AppHome::documentPath(QStringLiteral("p.bin"));
        // The first write creates the file and chmod gives it the mode that the replacement must
        // either keep or override.
        if (existingMode) {
            QVERIFY(AppHome::writeFileAtomically(path, "old"));
            QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(existingMode)) == 0);
        }
        QVERIFY(AppHome::writeFileAtomically(path, "new data", ownerOnly));
        QCOMPARE(bytesOf(path), QByteArray("new data"));
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
        // Only the permission bits are compared; the file type bits in st_mode are masked off.
        QCOMPARE(int(st.st_mode & 0777), expectedMode);
    }

};

QUORVEL_TEST_MAIN(TestAtomicSave)
#include "tst_atomicsave.moc"
