#include "tst_logmask.h"

// Generated cases of free text: every secret key, written every way, holding
// every shape of value; and what keys keep.
class TestLogMaskGenerated : public LogMaskTest
{
    Q_OBJECT

private Q_SLOTS:
    // Every family of secret keys, written every way a key and its value are
    // (separators, quotes, JSON inside a text once or twice, XML, a printed
    // map, URLs, percent-escapes, HTML's character references, words), with
    // every shape of value (the marks it opens with, brackets, quotes, names,
    // phrases, escapes inside, long): each value a marker of its own that
    // must not reach the line, whole or cut inside the value, and the rest of
    // the sentence after it that must. One row per key.
    void generatedSecrets_data()
    {
        QTest::addColumn<QString>("key");
        for (const LogMaskCases::Key &key : LogMaskCases::secretKeys()) {
            const QByteArray tag = key.spelling.left(24).toUtf8();
            QTest::newRow(tag.constData()) << key.spelling;
        }
    }

    void generatedSecrets()
    {
        QFETCH(QString, key);
        verifyCases(LogMaskCases::secrets([&key](const LogMaskCases::Key &k) { return k.spelling == key; }));
    }
    // What a key keeps, written every way: a time under a time key, never a
    // phone, card or ID number; a flag or a count of at most two digits under
    // a key that only names a secret, never a code; a record's number, code
    // or amount under a key that names one, never a phone in a sentence, an
    // e-mail address or an ID number, and the same digits under no key or a
    // secret one masked; under a key that says nothing, no phone, card or ID
    // number whole and no token.
    void generatedKeeps_data()
    {
        QTest::addColumn<int>("table");
        QTest::newRow("times") << 0;
        QTest::newRow("flags and counts") << 1;
        QTest::newRow("records") << 2;
        QTest::newRow("keys that say nothing") << 3;
    }

    void generatedKeeps()
    {
        QFETCH(int, table);
        verifyCases(table == 0   ? LogMaskCases::times()
                    : table == 1 ? LogMaskCases::counts()
                    : table == 2 ? LogMaskCases::records()
                                 : LogMaskCases::unkeyed());
    }
};

QUORVEL_TEST_MAIN(TestLogMaskGenerated)
#include "tst_logmask_generated.moc"
