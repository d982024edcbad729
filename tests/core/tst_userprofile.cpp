/*
 * Tests NvAppUserProfile persistence under a temporary app home. Plain fields go to user.plist,
 * the tokens go to the Keychain, and here the Keychain is backed by an in-memory
 * MemoryKeychainStore or, when that store reports itself unavailable, by a fallback file. relaunch
 * stands for a new process: it drops the shared profile so the next sharedInstance loads from disk
 * again. Failure paths are driven by the store's available and failWrites flags and by AppHome's
 * write-fault hook. Every test that sets the hook clears it before asserting, so the checks
 * themselves can write. init installs a fresh home, store, logger and profile; cleanup undoes
 * them, with the profile reset first.
 */
#include "core/NvAppLogger.h"
#include "core/NvAppUserProfile.h"
#include "platform/AppHome.h"
#include "platform/Keychain.h"
#include "platform/PropertyList.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <memory>

class TestUserProfile : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestAppHome> m_home;
    // Shared with Keychain through setStoreForTests. Tests flip its available and failWrites flags
    // and read its items map directly to see what was stored.
    std::shared_ptr<MemoryKeychainStore> m_keychain;

    // Returns an empty array when the file is missing, so a "does not contain" check also passes
    // when there is no file at all.
    static QByteArray fileBytes()
    {
        QFile f(NvAppUserProfile::localFilePathName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    std::optional<QByteArray> stored(const char *key) const
    {
        // Items are keyed by a (service, account) pair. Every token lives under the same service
        // name, with the token kind as the account.
        const auto it = m_keychain->items.constFind({QStringLiteral("Quorvel tokens"), QString::fromLatin1(key)});
        // nullopt when the key is absent. Comparing nullopt with a QByteArray gives false, which
        // tokensMoveOutOfAnOldFile relies on when the store is empty.
        return it == m_keychain->items.constEnd() ? std::nullopt : std::optional<QByteArray>(*it);
    }

    static QVariantMap fileContents() { return PropertyList::readFile(NvAppUserProfile::localFilePathName()).toMap(); }

    // A new launch: the profile loads the file again.
    static NvAppUserProfile &relaunch()
    {
        NvAppUserProfile::resetSharedInstance();
        return NvAppUserProfile::sharedInstance();
    }

    // Sets the five login fields and saves. A failing QVERIFY here returns only from this helper;
    // the calling test keeps running but has already been marked failed.
    static void logIn(NvAppUserProfile &p)
    {
        p.setOauthToken(QStringLiteral("oauth-1"));
        p.setRefresh_token(QStringLiteral("refresh-1"));
        p.setUserId(QStringLiteral("10086"));
        p.setUserName(QStringLiteral("investor"));
        p.setPhoneNumber(QStringLiteral("13800138000"));
        QVERIFY(p.save());
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        m_keychain = std::make_shared<MemoryKeychainStore>();
        // The in-memory store is installed before the logger and profile are reset, so the fresh
        // profile never sees the real keychain.
        Keychain::setStoreForTests(m_keychain);
        NvAppLogger::resetSharedInstance();
        NvAppUserProfile::resetSharedInstance();
    }

    void cleanup()
    {
        NvAppUserProfile::resetSharedInstance();
        NvAppLogger::resetSharedInstance();
        Keychain::setStoreForTests(nullptr);
        m_home.reset();
    }

    // With no user.plist, load reports false and userId is a null string. Nothing counts as logged
    // on.
    void firstLaunch()
    {
        auto &p = NvAppUserProfile::sharedInstance();
        QVERIFY(!p.isLogon());
        QVERIFY(p.userId().isNull());
        QVERIFY(p.customAttributes().isEmpty());
        QVERIFY(!p.load());
    }

    // After a relaunch the tokens and userId come back. userName and phoneNumber are not
    // persisted, so userName reads as null, and bindingId reads as empty. Custom attributes
    // survive, with the double value intact.
    void roundTripAcrossLaunches()
    {
        logIn(NvAppUserProfile::sharedInstance());
        NvAppUserProfile::sharedInstance().customAttributes().insert(QStringLiteral("timegoBack"), 1462066205.5);
        QVERIFY(NvAppUserProfile::sharedInstance().save());

        auto &p = relaunch();
        QVERIFY(p.isLogon());
        QCOMPARE(p.oauthToken(), QStringLiteral("oauth-1"));
        QCOMPARE(p.refresh_token(), QStringLiteral("refresh-1"));
        QCOMPARE(p.userId(), QStringLiteral("10086"));
        QCOMPARE(p.bindingId(), QStringLiteral(""));
        QVERIFY(p.userName().isNull());
        QVERIFY(!p.tokenExpiredTime());
        QCOMPARE(p.customAttributes().value(QStringLiteral("timegoBack")).toDouble(), 1462066205.5);

        const QVariantMap file = fileContents();
        // The file holds exactly userId and the custom attribute, side by side as top-level keys.
        // No token, name or phone number is in it.
        QCOMPARE(QSet<QString>(file.keyBegin(), file.keyEnd()), (QSet<QString>{"userId", "timegoBack"}));
        // The tokens are the keychain's only.
        QVERIFY(!fileBytes().contains("oauth-1"));
        QVERIFY(!fileBytes().contains("refresh-1"));
        // The two tokens are stored under the accounts "oauthToken" and "refreshToken".
        QCOMPARE(stored("oauthToken"), QByteArray("oauth-1"));
        QCOMPARE(stored("refreshToken"), QByteArray("refresh-1"));
        QVERIFY(!file.contains(QStringLiteral("phoneNumber")));
        QVERIFY(!PropertyList::readFile(NvAppUserProfile::localFilePathName()).toMap().values().contains(QStringLiteral("13800138000")));
    }

    void tokensAreTheOwnersOnly()
    {
        logIn(NvAppUserProfile::sharedInstance());
        // Group and others get nothing; the owner reads and writes.
        QCOMPARE(QFileInfo(NvAppUserProfile::localFilePathName()).permissions() & 0x60FF, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const auto rootPerms = QFileInfo(AppHome::root()).permissions();
        // The app home root must be unreadable by group and others, and others may not traverse it
        // either.
        QVERIFY(!(rootPerms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther)));
    }

    // An older file holding nothing but oauthToken still counts as logged on. The absent string
    // fields read back equal to empty strings.
    void fileWithOnlyAToken()
    {
        QVERIFY(PropertyList::writeFile(NvAppUserProfile::localFilePathName(), QVariantMap{{"oauthToken", "t"}}));
        auto &p = relaunch();
        QVERIFY(p.isLogon());
        QCOMPARE(p.userId(), QStringLiteral(""));
        QCOMPARE(p.refresh_token(), QStringLiteral(""));
        QCOMPARE(p.bindingId(), QStringLiteral(""));
    }

    // A user.plist written before the keychain: its tokens move over on the
    // first load, and stay in the file while no store takes them.
    void tokensMoveOutOfAnOldFile_data()
    {
        QTest::addColumn<bool>("secretStore");     // a secret store answers
        QTest::addColumn<bool>("storeWrites");     // and takes writes
        QTest::addColumn<bool>("inSecretStore");   // where the tokens are afterwards
        QTest::addColumn<bool>("inFallbackFile");
        QTest::addColumn<bool>("inUserPlist");
        QTest::newRow("secret store") << true << true << true << false << false;
        QTest::newRow("no secret store: owner-only file") << false << true << false << true << false;
        QTest::newRow("secret store refuses: nothing lost") << true << false << false << false << true;
    }

    void tokensMoveOutOfAnOldFile()
    {
        QFETCH(bool, secretStore);
        QFETCH(bool, storeWrites);
        QFETCH(bool, inSecretStore);
        QFETCH(bool, inFallbackFile);
        QFETCH(bool, inUserPlist);
        // available = false stands for a platform with no secret store, which sends the tokens to
        // the Keychain fallback file. failWrites makes the store refuse every write.
        m_keychain->available = secretStore;
        m_keychain->failWrites = !storeWrites;
        QVERIFY(PropertyList::writeFile(NvAppUserProfile::localFilePathName(),
                                        QVariantMap{{"userId", "10086"}, {"oauthToken", "oauth-old"}, {"refreshToken", "refresh-old"},
                                                    {"timegoBack", 5.0}}));

        auto &p = relaunch();
        QVERIFY(p.isLogon());
        QCOMPARE(p.oauthToken(), QStringLiteral("oauth-old"));
        QCOMPARE(p.refresh_token(), QStringLiteral("refresh-old"));
        // The old token keys must not turn into custom attributes, except in the row where they
        // stay in user.plist.
        QVERIFY(!p.customAttributes().contains(QStringLiteral("oauthToken")) || inUserPlist);

        // stored() yields nullopt when the store holds nothing, so this comparison is false
        // exactly when the tokens did not reach the store.
        QCOMPARE(stored("oauthToken") == QByteArray("oauth-old"), inSecretStore);
        QCOMPARE(stored("refreshToken") == QByteArray("refresh-old"), inSecretStore);
        QFile fallback(Keychain::filePath());
        const QByteArray fallbackBytes = fallback.open(QIODevice::ReadOnly) ? fallback.readAll() : QByteArray();
        QCOMPARE(fallbackBytes.contains("oauth-old") && fallbackBytes.contains("refresh-old"), inFallbackFile);
        if (inFallbackFile)
            QCOMPARE(QFileInfo(Keychain::filePath()).permissions() & 0x0077, QFileDevice::Permissions());
        QCOMPARE(fileBytes().contains("oauth-old"), inUserPlist);
        QCOMPARE(fileBytes().contains("refresh-old"), inUserPlist);
        // The migration keeps the plain fields: userId and the custom attribute are still in
        // user.plist with their values.
        QCOMPARE(fileContents().value("userId").toString(), QStringLiteral("10086"));
        QCOMPARE(fileContents().value("timegoBack").toDouble(), 5.0);

        // The next launch finds the same login wherever the tokens went.
        m_keychain->failWrites = false;
        auto &again = relaunch();
        QCOMPARE(again.oauthToken(), QStringLiteral("oauth-old"));
        QCOMPARE(again.refresh_token(), QStringLiteral("refresh-old"));
    }

    // Without a secret store the log says once where the tokens are.
    void fallbackIsLoggedOnce_data()
    {
        QTest::addColumn<bool>("secretStore");
        QTest::newRow("secret store") << true;
        QTest::newRow("none") << false;
    }

    // Saves twice (once in logIn, once here) and then logs out. Even so, the message about the
    // missing secret store must appear exactly once, and never when a store answers.
    void fallbackIsLoggedOnce()
    {
        QFETCH(bool, secretStore);
        m_keychain->available = secretStore;
        auto &p = NvAppUserProfile::sharedInstance();
        logIn(p);
        QVERIFY(p.save());
        p.cleanUp();
        NvAppLogger::sharedInstance().traceWithFormat(QStringLiteral("end"));
        QFile log(NvAppLogger::logFilePathName());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(log.readAll().count("no secret store answered"), secretStore ? 0 : 1);
    }

    // A keychain that refuses the tokens fails the save and changes nothing.
    void refusedTokensFailTheSave()
    {
        auto &p = NvAppUserProfile::sharedInstance();
        logIn(p);
        const QByteArray before = fileBytes();
        m_keychain->failWrites = true;
        p.setOauthToken(QStringLiteral("oauth-2"));
        p.setUserId(QStringLiteral("20000"));
        QVERIFY(!p.save());
        QCOMPARE(fileBytes(), before);
        QCOMPARE(stored("oauthToken"), QByteArray("oauth-1"));
    }

    // A file that cannot be written puts the tokens back as they were.
    void failedFileWriteRestoresTheTokens()
    {
        auto &p = NvAppUserProfile::sharedInstance();
        logIn(p);
        const QByteArray before = fileBytes();
        // Only paths ending in user.plist fail, with ENOSPC, so the keychain writes succeed. save
        // must then put the stored tokens back to the first login's values.
        AppHome::setWriteFaultHookForTests([](AppHome::WriteStep, const QString &path) {
            return path.endsWith(QLatin1String("user.plist")) ? ENOSPC : 0;
        });
        p.setOauthToken(QStringLiteral("oauth-2"));
        p.setRefresh_token(QStringLiteral("refresh-2"));
        const bool saved = p.save();
        // The hook is cleared before the assertions and before cleanup, so later writes are not
        // affected.
        AppHome::setWriteFaultHookForTests({});
        QVERIFY(!saved);
        QCOMPARE(fileBytes(), before);
        QCOMPARE(stored("oauthToken"), QByteArray("oauth-1"));
        QCOMPARE(stored("refreshToken"), QByteArray("refresh-1"));
    }

    // A file that cannot be parsed as a property list is treated like no file: the profile is
    // logged off with no attributes.
    void unreadableFileStartsLoggedOff()
    {
        QFile f(NvAppUserProfile::localFilePathName());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a property list");
        f.close();
        auto &p = relaunch();
        QVERIFY(!p.isLogon());
        QVERIFY(p.customAttributes().isEmpty());
    }

    // Both rows expect the same file, holding only an empty userId and an empty bindingId.
    // expiresIn and the custom attribute written before the logout must be gone.
    void cleanUp_data()
    {
        QTest::addColumn<bool>("loggedInBefore");
        QTest::addColumn<QVariantMap>("expectedFile");
        QTest::newRow("after a login") << true << QVariantMap{{"userId", ""}, {"bindingId", ""}};
        QTest::newRow("fresh install") << false << QVariantMap{{"userId", ""}, {"bindingId", ""}};
    }

    void cleanUp()
    {
        QFETCH(bool, loggedInBefore);
        QFETCH(QVariantMap, expectedFile);
        auto &p = NvAppUserProfile::sharedInstance();
        if (loggedInBefore) {
            logIn(p);
            p.customAttributes().insert(QStringLiteral("timegoBack"), 5.0);
            // Sets an expiry so that expiresIn is written, which lets the test check that cleanUp
            // removes it.
            p.updateTokenExpiredTime(3600);
            QVERIFY(p.save());
            QVERIFY(fileContents().contains(QStringLiteral("expiresIn")));
        }
        p.cleanUp();
        QVERIFY(!p.isLogon());
        QCOMPARE(fileContents(), expectedFile);
        // Nothing uses the refresh token after a logout: it is gone, from
        // the keychain too.
        QVERIFY(m_keychain->items.isEmpty());
        if (loggedInBefore)
            QCOMPARE(p.userName(), QStringLiteral("investor"));
        QCOMPARE(relaunch().refresh_token(), QStringLiteral(""));
    }

    // A logout on a full disk still ends the session at rest: what cannot be
    // rewritten is removed, and the next launch starts logged off.
    void logoutOnAFullDisk_data()
    {
        QTest::addColumn<bool>("fileKeychain");
        QTest::addColumn<QString>("full");         // the file that cannot be written; empty: every file
        QTest::addColumn<bool>("keychainRefuses"); // the secret store refuses writes and removals
        QTest::addColumn<int>("result");
        const int removed = int(NvAppUserProfile::LogoutResult::FilesRemoved);
        QTest::newRow("file keychain, disk full") << true << QString() << false << removed;
        // The keychain file goes whole; the profile itself was saved.
        QTest::newRow("file keychain, keychain file full") << true << "keychain.plist" << false
                                                           << int(NvAppUserProfile::LogoutResult::Saved);
        QTest::newRow("file keychain, user.plist full") << true << "user.plist" << false << removed;
        QTest::newRow("secret store, user.plist full") << false << "user.plist" << false << removed;
        QTest::newRow("secret store refuses") << false << "user.plist" << true
                                              << int(NvAppUserProfile::LogoutResult::TokensLeft);
    }

    void logoutOnAFullDisk()
    {
        QFETCH(bool, fileKeychain);
        QFETCH(QString, full);
        QFETCH(bool, keychainRefuses);
        QFETCH(int, result);
        // fileKeychain means no secret store answers, so the tokens go to the fallback file. The
        // QCOMPARE below confirms that this file exists and is non-empty in exactly that case.
        m_keychain->available = !fileKeychain;
        auto &p = NvAppUserProfile::sharedInstance();
        logIn(p);
        p.customAttributes().insert(QStringLiteral("timegoBack"), 5.0);
        QVERIFY(p.save());
        QCOMPARE(QFileInfo::exists(Keychain::filePath()) && QFileInfo(Keychain::filePath()).size() > 0, fileKeychain);

        m_keychain->failWrites = keychainRefuses;
        AppHome::setWriteFaultHookForTests([full](AppHome::WriteStep, const QString &path) {
            // full is captured by value so the hook stays valid for the whole cleanUp call. An
            // empty value matches every path.
            return full.isEmpty() || path.endsWith(full) ? ENOSPC : 0;
        });
        const NvAppUserProfile::LogoutResult outcome = p.cleanUp();
        AppHome::setWriteFaultHookForTests({});
        // The hook and the refusal are lifted before the assertions, so relaunch can load
        // normally.
        m_keychain->failWrites = false;

        QCOMPARE(int(outcome), result);
        QVERIFY(!p.isLogon());
        // Neither token is at rest in the fallback file, nor is the lock's time stamp.
        QFile keychainFile(Keychain::filePath());
        const QByteArray kept = keychainFile.open(QIODevice::ReadOnly) ? keychainFile.readAll() : QByteArray();
        // Whatever the outcome, neither token may remain in the fallback file, and the custom
        // attribute may not remain in user.plist.
        QVERIFY(!kept.contains("oauth-1") && !kept.contains("refresh-1"));
        QVERIFY(!fileBytes().contains("timegoBack"));
        // When the store refuses removals its items may remain, so emptiness is checked only
        // otherwise.
        if (!keychainRefuses)
            QVERIFY(m_keychain->items.isEmpty());
        // However the logout ended, the next launch must start logged off and without the old
        // attribute.
        NvAppUserProfile &next = relaunch();
        QVERIFY(!next.isLogon());
        QVERIFY(next.customAttributes().value(QStringLiteral("timegoBack")).isNull());
    }
};

QUORVEL_TEST_MAIN(TestUserProfile)
#include "tst_userprofile.moc"
