/*
 * Tests a shared registry of keyed contexts. contextWithId opens a context or returns the open
 * one. findContextWithId only looks one up. close drops a context from the registry, but the
 * object stays readable. Typed reads convert whatever variant was stored. init resets the shared
 * manager, so no context carries over between tests.
 */
#include "core/NvSceneContext.h"
#include "support/TestMain.h"

class TestSceneContext : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { NvSceneContextManager::sharedInstance().reset(); }

    void openerAndReader()
    {
        // Nothing is open yet, so lookup alone finds no context.
        QVERIFY(!NvSceneContext::findContextWithId(QStringLiteral("tenderId")));
        auto opener = NvSceneContext::contextWithId(QStringLiteral("tenderId"));
        QCOMPARE(NvSceneContext::contextWithId(QStringLiteral("tenderId")), opener); // same context twice
        opener->setObject(QStringLiteral("T-1"), QStringLiteral("tenderId"));

        auto reader = NvSceneContext::findContextWithId(QStringLiteral("tenderId"));
        QCOMPARE(reader, opener);
        reader->close();
        QVERIFY(!NvSceneContext::findContextWithId(QStringLiteral("tenderId"))); // never creates
        QCOMPARE(reader->stringForKey(QStringLiteral("tenderId")), QStringLiteral("T-1")); // still readable
        // After close, the same id opens a new context with empty data instead of the closed one.
        auto fresh = NvSceneContext::contextWithId(QStringLiteral("tenderId"));
        QVERIFY(fresh != opener);
        QVERIFY(fresh->dataSet().isEmpty());
    }

    void unclosedContextIsReused()
    {
        NvSceneContext::contextWithId(QStringLiteral("selectCoupons"))->setObject(1, QStringLiteral("selectData"));
        // The second open reuses the first context, so 2 overwrites 1 under the same key.
        NvSceneContext::contextWithId(QStringLiteral("selectCoupons"))->setObject(2, QStringLiteral("selectData"));
        QCOMPARE(NvSceneContext::findContextWithId(QStringLiteral("selectCoupons"))->integerForKey(QStringLiteral("selectData")), 2);
        // Both calls shared one context, so the manager holds exactly one.
        QCOMPARE(NvSceneContextManager::sharedInstance().count(), 1);
    }

    void typedReads_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("integer");
        QTest::addColumn<bool>("flag");
        // A missing key reads as empty text, zero and false.
        QTest::newRow("missing") << QVariant() << "" << qint64(0) << false;
        QTest::newRow("number 5") << QVariant(5) << "5" << qint64(5) << true;
        QTest::newRow("numeric text") << QVariant(QStringLiteral("12")) << "12" << qint64(12) << true;
        // "YES" text reads as true but is not a number, so its integer is 0.
        QTest::newRow("yes text") << QVariant(QStringLiteral("YES")) << "YES" << qint64(0) << true;
        // A stored bool true reads as the text "1" and the integer 1.
        QTest::newRow("bool") << QVariant(true) << "1" << qint64(1) << true;
    }

    void typedReads()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QFETCH(qint64, integer);
        QFETCH(bool, flag);
        // Built directly rather than through the manager, so only the typed reads are tested here.
        NvSceneContext context(QStringLiteral("x"));
        context.setObject(value, QStringLiteral("k"));
        QCOMPARE(context.stringForKey(QStringLiteral("k")), text);
        QCOMPARE(context.integerForKey(QStringLiteral("k")), integer);
        QCOMPARE(context.boolForKey(QStringLiteral("k")), flag);
        QCOMPARE(context.booleanForKey(QStringLiteral("k")), flag);
    }
};

QUORVEL_TEST_MAIN(TestSceneContext)
#include "tst_scenecontext.moc"
