#include "core/NvAppUserProfile.h"
#include "platform/AppHome.h"
#include "platform/PropertyList.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

class TestUserProfile : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestAppHome> m_home;

    static QVariantMap fileContents() { return PropertyList::readFile(NvAppUserProfile::localFilePathName()).toMap(); }

    // A new launch: the profile loads the file again.
    static NvAppUserProfile &relaunch()
    {
        NvAppUserProfile::resetSharedInstance();
        return NvAppUserProfile::sharedInstance();
    }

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
        NvAppUserProfile::resetSharedInstance();
    }

    void cleanup()
    {
        NvAppUserProfile::resetSharedInstance();
        m_home.reset();
    }

    void firstLaunch()
    {
        auto &p = NvAppUserProfile::sharedInstance();
        QVERIFY(!p.isLogon());
        QVERIFY(p.userId().isNull());
        QVERIFY(p.customAttributes().isEmpty());
        QVERIFY(!p.load());
    }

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
        QCOMPARE(QSet<QString>(file.keyBegin(), file.keyEnd()),
                 (QSet<QString>{"userId", "oauthToken", "refreshToken", "timegoBack"}));
        QVERIFY(!file.contains(QStringLiteral("phoneNumber")));
        QVERIFY(!PropertyList::readFile(NvAppUserProfile::localFilePathName()).toMap().values().contains(QStringLiteral("13800138000")));
    }

    void tokensAreTheOwnersOnly()
    {
        logIn(NvAppUserProfile::sharedInstance());
        // Group and others get nothing; the owner reads and writes.
        QCOMPARE(QFileInfo(NvAppUserProfile::localFilePathName()).permissions() & 0x60FF, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const auto rootPerms = QFileInfo(AppHome::root()).permissions();
        QVERIFY(!(rootPerms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther)));
    }

    void fileWithOnlyAToken()
    {
        QVERIFY(PropertyList::writeFile(NvAppUserProfile::localFilePathName(), QVariantMap{{"oauthToken", "t"}}));
        auto &p = relaunch();
        QVERIFY(p.isLogon());
        QCOMPARE(p.userId(), QStringLiteral(""));
        QCOMPARE(p.refresh_token(), QStringLiteral(""));
        QCOMPARE(p.bindingId(), QStringLiteral(""));
    }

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

    void cleanUp_data()
    {
        QTest::addColumn<bool>("loggedInBefore");
        QTest::addColumn<QVariantMap>("expectedFile");
        QTest::newRow("after a login") << true
                                       << QVariantMap{{"userId", ""}, {"oauthToken", ""}, {"bindingId", ""}, {"refreshToken", "refresh-1"}};
        QTest::newRow("fresh install") << false << QVariantMap{{"userId", ""}, {"oauthToken", ""}, {"bindingId", ""}};
    }

    void cleanUp()
    {
        QFETCH(bool, loggedInBefore);
        QFETCH(QVariantMap, expectedFile);
        auto &p = NvAppUserProfile::sharedInstance();
        if (loggedInBefore) {
            logIn(p);
            p.customAttributes().insert(QStringLiteral("timegoBack"), 5.0);
            p.updateTokenExpiredTime(3600);
            QVERIFY(p.save());
            QVERIFY(fileContents().contains(QStringLiteral("expiresIn")));
        }
        p.cleanUp();
        QVERIFY(!p.isLogon());
        QCOMPARE(fileContents(), expectedFile);
        if (loggedInBefore) {
            QCOMPARE(p.userName(), QStringLiteral("investor"));
            QCOMPARE(relaunch().refresh_token(), QStringLiteral("refresh-1"));
        }
    }
};

QUORVEL_TEST_MAIN(TestUserProfile)
#include "tst_userprofile.moc"
