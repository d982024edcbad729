// The gesture-password store: per-user keys, salted hashes instead of
// patterns, the first-drawing rules and forgetting.
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include "core/NvAppUserProfile.h"
#include "platform/UserDefaults.h"
#include "shell/AppPwdManageService.h"
#include "ui/GesturePasswordStore.h"

#include <memory>

namespace {
const QString P = QStringLiteral("A1A2A3A4");
}

class TestPwdStore : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestAppHome> m_home;
    static QString raw(const QString &key) { return UserDefaults::standard().stringForKey(key); }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        UserDefaults::resetStandard();
        NvAppUserProfile::resetSharedInstance();
    }
    void cleanup()
    {
        NvAppUserProfile::resetSharedInstance();
        UserDefaults::resetStandard();
        m_home.reset();
    }

    void keys_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("touch");
        QTest::newRow("user 1024") << "1024" << "password_1024slider" << "temSliderPwd1024" << "touchId1024";
        QTest::newRow("no user") << "" << "password_slider" << "temSliderPwd" << "touchId";
    }
    void keys()
    {
        QFETCH(QString, userId);
        NvAppUserProfile::sharedInstance().setUserId(userId);
        QTEST(AppPwdManageService::keyChainWithUserID(), "saved");
        QTEST(AppPwdManageService::temKeyWithUserID(), "first");
        QTEST(AppPwdManageService::TouchIDWithUserID(), "touch");

        // The values land under those keys, as hashes, never as the pattern.
        QVERIFY(AppPwdManageService::isFirstInput(P));
        QFETCH(QString, first);
        QFETCH(QString, saved);
        QVERIFY(raw(first).startsWith(QStringLiteral("pbkdf2$100000$")));
        QVERIFY(!raw(first).contains(P));
        QVERIFY(!UserDefaults::standard().contains(saved)); // a first drawing is no saved pattern
        QVERIFY(!AppPwdManageService::isSave());
        AppPwdManageService::saveInputPassword(P);
        QVERIFY(AppPwdManageService::isSave());
        QVERIFY(!raw(saved).contains(P));
        QVERIFY(raw(saved) != raw(first)); // each value has its own salt
        const QStringList keys = UserDefaults::standard().keys();
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()), (QSet<QString>{saved, first}));
    }

    void firstAndSecondEntry()
    {
        QVERIFY(!AppPwdManageService::isSave());
        QVERIFY(AppPwdManageService::isFirstInput(P));
        const QString stored = raw(AppPwdManageService::temKeyWithUserID());
        QVERIFY(!AppPwdManageService::isFirstInput(QStringLiteral("A5A6A7A8")));
        QCOMPARE(raw(AppPwdManageService::temKeyWithUserID()), stored); // unchanged
        QVERIFY(AppPwdManageService::isSecondInputRight(P));
        QVERIFY(!AppPwdManageService::isSecondInputRight(QStringLiteral("A1A2A3")));
        QVERIFY(!AppPwdManageService::isSecondInputRight(QStringLiteral("A1A2A3A4A5")));
        AppPwdManageService::clearFirstInput();
        QVERIFY(!AppPwdManageService::isSecondInputRight(P));
        QVERIFY(AppPwdManageService::isFirstInput(P));
    }

    void saveVerifyForget()
    {
        NvAppUserProfile::sharedInstance().setUserId(QStringLiteral("7"));
        AppPwdManageService::setObject(true, AppPwdManageService::TouchIDWithUserID());
        AppPwdManageService::saveInputPassword(P);
        QVERIFY(AppPwdManageService::isSave());
        QVERIFY(AppPwdManageService::valideInputStr(P));
        QVERIFY(!AppPwdManageService::valideInputStr(QStringLiteral("A1A2A3")));
        QVERIFY(!AppPwdManageService::valideInputStr(QString()));
        QVERIFY(!AppPwdManageService::isFirstInput(P));
        // Another user's store is separate.
        NvAppUserProfile::sharedInstance().setUserId(QStringLiteral("8"));
        QVERIFY(!AppPwdManageService::isSave());
        NvAppUserProfile::sharedInstance().setUserId(QStringLiteral("7"));
        AppPwdManageService::forgotPsw();
        QVERIFY(!AppPwdManageService::isSave());
        QVERIFY(!AppPwdManageService::valideInputStr(P));
        QVERIFY(AppPwdManageService::touchIdEnabled());
        QVERIFY(AppPwdManageService::isFirstInput(P));
    }

    void whatCountsAsSaved_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("saved");
        QTest::newRow("number") << QVariant(qint64(1234)) << false;
        QTest::newRow("empty text") << QVariant(QString()) << false;
        QTest::newRow("bool") << QVariant(true) << false;
        QTest::newRow("text") << QVariant(QStringLiteral("x")) << true;
    }
    void whatCountsAsSaved()
    {
        QFETCH(QVariant, value);
        AppPwdManageService::setObject(value, AppPwdManageService::keyChainWithUserID());
        QTEST(AppPwdManageService::isSave(), "saved");
        // Nothing but a hash of the pattern verifies.
        QVERIFY(!AppPwdManageService::valideInputStr(P));
    }

    void tamperedOrPlainValuesNeverVerify_data()
    {
        QTest::addColumn<QString>("stored");
        const QString good = AppPwdManageService::hashPattern(P);
        const QStringList parts = good.split(QLatin1Char('$'));
        QTest::newRow("plain pattern") << P;
        QTest::newRow("other hash") << AppPwdManageService::hashPattern(QStringLiteral("A0A1A2A3"));
        QTest::newRow("few iterations") << QStringLiteral("pbkdf2$1$%1$%2").arg(parts[2], parts[3]);
        QTest::newRow("short hash") << QStringLiteral("pbkdf2$100000$%1$AAAA").arg(parts[2]);
        QTest::newRow("bad base64") << QStringLiteral("pbkdf2$100000$!!$%1").arg(parts[3]);
        QTest::newRow("other scheme") << QStringLiteral("md5$100000$%1$%2").arg(parts[2], parts[3]);
    }
    void tamperedOrPlainValuesNeverVerify()
    {
        QFETCH(QString, stored);
        QVERIFY(!AppPwdManageService::matchesHash(stored, P));
        QVERIFY(AppPwdManageService::matchesHash(AppPwdManageService::hashPattern(P), P));
    }

    void setPswOnlyTouchesTheSavedKey()
    {
        AppPwdManageService::setPSW(P);
        QVERIFY(AppPwdManageService::valideInputStr(P));
        QVERIFY(!UserDefaults::standard().contains(AppPwdManageService::temKeyWithUserID()));
        AppPwdManageService::removeObjectForKey(AppPwdManageService::keyChainWithUserID());
        QVERIFY(!AppPwdManageService::objectForKey(AppPwdManageService::keyChainWithUserID()).isValid());
    }

    void servesTheGestureGrid()
    {
        AppPwdManageService::installAsGestureStore();
        GesturePasswordStore *store = GesturePasswordStore::shared();
        QVERIFY(store);
        QVERIFY(store->isFirstInput(P));
        QVERIFY(store->isSecondInputRight(P));
        store->saveInputPassword(P);
        QVERIFY(store->valideInputStr(P));
        store->clearFirstInput();
        QVERIFY(AppPwdManageService::isSave()); // clearing the first entry keeps the saved one
        store->forgotPsw();
        QVERIFY(!AppPwdManageService::isSave());
        GesturePasswordStore::setShared(nullptr);
    }
};

QUORVEL_TEST_MAIN(TestPwdStore)
#include "tst_pwdstore.moc"
