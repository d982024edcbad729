/*
 * Table-driven tests of the Validation functions. validationType checks text against a rule chosen
 * by number, expressionByValidationType returns the pattern for a number, validationExpression
 * matches text against a given pattern, and the isPrue* functions scan numbers. The rule numbers
 * are plain indexes; each row's name says which rule a number selects.
 */
#include "core/NSString_Validation.h"
#include "support/TestMain.h"

#include <QApplication>

using namespace Validation;

class TestValidation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Rules 0 to 12 are mobile, e-mail, id, IPv4, month, day, password, user name, card, code,
    // Chinese name, Latin-and-digits and digits; 13 is unknown and rejects everything. A trailing
    // newline is rejected. Rules 10 to 12 accept empty text, while the user-name rule does not.
    // Bounds shown by the rows: passwords have 8 to 16 characters and need both letters and
    // digits; cards have 16 or 19 digits; ids have 8 to 18 characters, with a single X or x only
    // at the end.
    void rules_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("mobile 138") << 0 << "13812345678" << true;
        QTest::newRow("mobile 177") << 0 << "17712345678" << true;
        // The prefix matters, not just the length: 138 and 177 pass and 128 fails at the same
        // eleven digits.
        QTest::newRow("mobile 128") << 0 << "12812345678" << false;
        QTest::newRow("mobile 10 digits") << 0 << "1381234567" << false;
        QTest::newRow("mobile 12 digits") << 0 << "138123456789" << false;
        QTest::newRow("mobile trailing newline") << 0 << "13812345678\n" << false;
        QTest::newRow("e-mail") << 1 << "a.b-c@mail.example.com" << true;
        QTest::newRow("e-mail Chinese letters") << 1 << "张三@例子.中国" << true;
        QTest::newRow("e-mail without domain dot") << 1 << "ab@localhost" << false;
        QTest::newRow("id 17 digits + X") << 2 << "11010519491231002X" << true;
        QTest::newRow("id 18 digits") << 2 << "110105194912310021" << true;
        QTest::newRow("id 8 digits") << 2 << "12345678" << true;
        QTest::newRow("id both x and X") << 2 << "1101051949123100xX" << false;
        QTest::newRow("id 7 digits") << 2 << "1234567" << false;
        QTest::newRow("id 19 digits") << 2 << "1234567890123456789" << false;
        QTest::newRow("id prefix only") << 2 << "12345678abc" << false;
        QTest::newRow("ipv4") << 3 << "192.168.0.255" << true;
        QTest::newRow("ipv4 256") << 3 << "192.168.0.256" << false;
        QTest::newRow("month 09") << 4 << "09" << true;
        QTest::newRow("month 12") << 4 << "12" << true;
        QTest::newRow("month 13") << 4 << "13" << false;
        QTest::newRow("day 31") << 5 << "31" << true;
        QTest::newRow("day 32") << 5 << "32" << false;
        QTest::newRow("password letters+digits") << 6 << "abcd1234" << true;
        QTest::newRow("password 16") << 6 << "abcdefgh12345678" << true;
        QTest::newRow("password letters only") << 6 << "abcdefgh" << false;
        QTest::newRow("password digits only") << 6 << "12345678" << false;
        QTest::newRow("password too short") << 6 << "ab12" << false;
        QTest::newRow("password 17") << 6 << "abcdefgh123456789" << false;
        QTest::newRow("user name mixed") << 7 << "user张三01" << true;
        QTest::newRow("user name empty") << 7 << "" << false;
        QTest::newRow("user name underscore") << 7 << "user_1" << false;
        QTest::newRow("card 16") << 8 << "6222020200112233" << true;
        QTest::newRow("card 19") << 8 << "6222020200112233445" << true;
        QTest::newRow("card 17") << 8 << "62220202001122334" << false;
        QTest::newRow("card 18") << 8 << "622202020011223344" << false;
        QTest::newRow("code 6") << 9 << "123456" << true;
        QTest::newRow("code 7") << 9 << "1234567" << false;
        QTest::newRow("code 5") << 9 << "12345" << false;
        QTest::newRow("Chinese name") << 10 << "张三" << true;
        QTest::newRow("Chinese name empty") << 10 << "" << true;
        QTest::newRow("Chinese name Latin") << 10 << "Zhang" << false;
        QTest::newRow("Latin and digits") << 11 << "abc123" << true;
        QTest::newRow("Latin and digits empty") << 11 << "" << true;
        QTest::newRow("Latin and digits space") << 11 << "abc 123" << false;
        QTest::newRow("digits") << 12 << "0123" << true;
        QTest::newRow("digits empty") << 12 << "" << true;
        QTest::newRow("digits with letter") << 12 << "12a" << false;
        QTest::newRow("unknown rule") << 13 << "anything" << false;
    }
    void rules()
    {
        QFETCH(int, rule);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(validationType(text, rule), valid);
    }

    void patterns()
    {
        // Numbers outside 0..12, on either side, give an empty pattern rather than an error.
        QCOMPARE(expressionByValidationType(13), QString(""));
        QCOMPARE(expressionByValidationType(-1), QString(""));
        QCOMPARE(expressionByValidationType(9), QStringLiteral("^\\d{6}"));
        QCOMPARE(expressionByValidationType(10), QStringLiteral("^[一-龥]*$"));
        // Each octet is matched as 25[0-5], 2[0-4] plus a digit, or one to three digits starting
        // with 0 or 1, so 256 cannot match.
        QCOMPARE(expressionByValidationType(3),
                 QStringLiteral("((?:(?:25[0-5]|2[0-4]\\d|[01]?\\d?\\d)\\.){3}(?:25[0-5]|2[0-4]\\d|[01]?\\d?\\d))"));
        // An invalid pattern gives false instead of failing. The "abcd" case shows that a match
        // must cover the whole text, which is also why a 7-digit code fails even though the code
        // pattern has no end anchor.
        QVERIFY(!validationExpression(QStringLiteral("abc"), QStringLiteral("(")));
        QVERIFY(validationExpression(QStringLiteral("abc"), QStringLiteral("a.c")));
        QVERIFY(!validationExpression(QStringLiteral("abcd"), QStringLiteral("a.c")));
    }

    // Surrounding spaces are accepted, while empty or blank text, a lone sign and a lone point are
    // not. The integer scan rejects any point or exponent; the float scan accepts a leading or
    // trailing point and an exponent, but not two points.
    void numberScans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isInt");
        QTest::addColumn<bool>("isFloat");
        QTest::newRow("integer") << "12" << true << true;
        QTest::newRow("leading space") << " 12" << true << true;
        QTest::newRow("trailing space") << "12 " << true << true;
        QTest::newRow("signed") << "-12" << true << true;
        QTest::newRow("trailing letter") << "12a" << false << false;
        QTest::newRow("decimal") << "3.5" << false << true;
        QTest::newRow("leading point") << ".5" << false << true;
        QTest::newRow("trailing point") << "12." << false << true;
        QTest::newRow("exponent") << "1e3" << false << true;
        QTest::newRow("two points") << "1.2.3" << false << false;
        QTest::newRow("point only") << "." << false << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("blank") << "  " << false << false;
        QTest::newRow("sign only") << "-" << false << false;
    }
    void numberScans()
    {
        QFETCH(QString, text);
        QFETCH(bool, isInt);
        QFETCH(bool, isFloat);
        QCOMPARE(isPrueInt(text), isInt);
        QCOMPARE(isPrueFloat(text), isFloat);
        // The combined check is expected to be exactly the OR of the two scans.
        QCOMPARE(isPrueIntOrFloat(text), isInt || isFloat);
    }
};

QUORVEL_TEST_MAIN(TestValidation)
#include "tst_validation.moc"
