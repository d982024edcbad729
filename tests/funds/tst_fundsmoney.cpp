/*
 * These tests pin the money rules that both funds forms share. They cover which edits the amount
 * fields accept, and how typed text becomes cents, read strictly and leniently. They also cover
 * how yuan in a double round to cents and print, the withdraw fee tiers as shown and as charged,
 * and how a card's title and limit come from its JSON. Several tests check two or three
 * implementations against the same rows, so that they cannot drift apart.
 */
#include "funds/FundsMoney.h"

#include "api/models/FundsModels.h"
#include "core/NSString_FormatNumber.h"
#include "myaccount/MyAccountHeaderViewModel.h"
#include "SandboxLedger.h"
#include "support/TestMain.h"

#include <QJsonObject>

class TestFundsMoney : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One keystroke or paste into the amount fields; recharge holds at most 9 characters.
    void amountRule_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("location");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("recharge");
        QTest::addColumn<bool>("accepted");
        // Each row is one edit: replacement goes into current at location, and accepted says
        // whether the field allows it.
        QTest::newRow("first digit") << "" << 0 << "5" << true << true;
        // A field may not start with 0 or with a dot.
        QTest::newRow("leading zero refused") << "" << 0 << "0" << true << false;
        QTest::newRow("leading dot refused") << "" << 0 << "." << false << false;
        QTest::newRow("zero after a digit") << "5" << 1 << "0" << true << true;
        QTest::newRow("zero in front refused") << "5" << 0 << "0" << false << false;
        QTest::newRow("letter refused") << "12" << 2 << "a" << false << false;
        QTest::newRow("dot") << "12" << 2 << "." << true << true;
        QTest::newRow("second dot refused") << "12.3" << 4 << "." << true << false;
        QTest::newRow("second decimal") << "12.3" << 4 << "4" << true << true;
        QTest::newRow("third decimal refused") << "12.34" << 5 << "5" << true << false;
        QTest::newRow("third decimal in the middle refused") << "12.34" << 3 << "5" << true << false;
        QTest::newRow("digit right before the dot") << "12.34" << 2 << "9" << true << true;
        QTest::newRow("digit two places before the dot refused") << "12.34" << 1 << "9" << false << false;
        QTest::newRow("digit at the front with a dot refused") << "12.34" << 0 << "9" << true << false;
        QTest::newRow("paste right before the dot") << "5.5" << 1 << "12" << false << true;
        // Inserting a dot at position 2 of 12345 would leave 12.345, three decimals.
        QTest::newRow("dot leaving three decimals refused") << "12345" << 2 << "." << true << false;
        // 8 characters plus 1 makes 9, the most recharge allows.
        QTest::newRow("ninth character") << "12345678" << 8 << "9" << true << true;
        QTest::newRow("tenth character refused") << "123456789" << 9 << "0" << true << false;
        QTest::newRow("withdraw has no length limit") << "123456789" << 9 << "0" << false << true;
        // An empty replacement is a deletion, which is always allowed here.
        QTest::newRow("deletion") << "12.34" << 4 << "" << true << true;
        QTest::newRow("paste of an amount") << "" << 0 << "1500.5" << false << true;
        QTest::newRow("paste with a letter refused") << "" << 0 << "15a" << false << false;
        QTest::newRow("paste with two dots refused") << "" << 0 << "1.2.3" << false << false;
        QTest::newRow("paste past nine characters refused") << "12345" << 5 << "67890" << true << false;
    }
    void amountRule()
    {
        QFETCH(QString, current);
        QFETCH(int, location);
        QFETCH(QString, replacement);
        QFETCH(bool, recharge);
        QFETCH(bool, accepted);
        // -1 is passed for withdraw, whose rows show no length limit.
        const AmountFieldRule rule(recharge ? 9 : -1);
        // An empty replacement deletes one character at location; any other replacement is
        // inserted without removing anything.
        QCOMPARE(rule.accepts(current, location, replacement.isEmpty() ? 1 : 0, replacement), accepted);
    }

    void cents_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("cents"); // -1: not an amount
        // Empty text is zero cents, not a failure.
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("whole") << "1500" << qint64(150000);
        QTest::newRow("one decimal") << "12.3" << qint64(1230);
        QTest::newRow("two decimals") << "0.99" << qint64(99);
        // A dot may trail or lead the digits, but a dot on its own is not an amount.
        QTest::newRow("trailing dot") << "100." << qint64(10000);
        QTest::newRow("leading dot") << ".5" << qint64(50);
        QTest::newRow("three decimals") << "1.234" << qint64(-1);
        // Grouping commas are refused, although the balance label shows grouped figures.
        QTest::newRow("grouped") << "1,000" << qint64(-1);
        QTest::newRow("lone dot") << "." << qint64(-1);
        QTest::newRow("letters") << "1e5" << qint64(-1);
    }
    void cents()
    {
        QFETCH(QString, text);
        QFETCH(qint64, cents);
        const std::optional<qint64> parsed = NvMoney::typedCents(text);
        if (cents < 0)
            QVERIFY(!parsed);
        else
            QCOMPARE(parsed, std::optional<qint64>(cents));
    }

    // One amount, one number of cents, wherever it shows: the account header,
    // the withdraw form's balance label and the field filled with the balance.
    void oneRoundingRule_data()
    {
        QTest::addColumn<double>("yuan");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("grouped");
        QTest::newRow("half cent, exact in binary") << 25860.125 << "25860.13" << "25,860.13";
        // 1.005 is stored just below the half cent in binary, yet all three paths are expected to
        // give 1.01, rounding half cents up.
        QTest::newRow("half cent, just below in binary") << 1.005 << "1.01" << "1.01";
        QTest::newRow("2.675") << 2.675 << "2.68" << "2.68";
        QTest::newRow("0.285") << 0.285 << "0.29" << "0.29";
        QTest::newRow("below half") << 1234.5649 << "1234.56" << "1,234.56";
    }
    void oneRoundingRule()
    {
        QFETCH(double, yuan);
        QFETCH(QString, plain);
        QFETCH(QString, grouped);
        // The account header, the grouped label and the cents round trip must all print the same
        // cents for each row.
        QCOMPARE(MyAccountHeaderViewModel::figure(yuan), plain);
        QCOMPARE(FormatNumber::stringFormatNumberWithFloat(yuan), grouped);
        QCOMPARE(NvMoney::plainText(NvMoney::cents(yuan)), plain);
    }

    // Any number of whole digits is an amount: exact while its cents fit 64
    // bits; beyond, nothing to the strict reading and the largest amount to
    // the withdraw form's, so that the form caps it at the balance.
    void longAmounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("strict"); // -1: nothing
        QTest::addColumn<qint64>("typed");
        // The largest qint64; as cents it is 92233720368547758.07 yuan.
        const qint64 largest = 9223372036854775807LL;
        QTest::newRow("eleven digits") << "99999999999.99" << qint64(9999999999999) << qint64(9999999999999);
        QTest::newRow("twelve digits") << "123456789012" << qint64(12345678901200) << qint64(12345678901200);
        QTest::newRow("thirteen digits with decimals") << "3000000000000.5" << qint64(300000000000050)
                                                       << qint64(300000000000050);
        QTest::newRow("the largest cents") << "92233720368547758.07" << largest << largest;
        // One cent more overflows: the strict reading gives nothing, and the lenient one clamps to
        // the largest.
        QTest::newRow("one cent more") << "92233720368547758.08" << qint64(-1) << largest;
        QTest::newRow("twenty digits with decimals") << "12345678901234567890.5" << qint64(-1) << largest;
        // Leading zeros do not count against the length: 12.5 is 1250 cents.
        QTest::newRow("leading zeros") << "000000000000000000000012.5" << qint64(1250) << qint64(1250);
        QTest::newRow("not an amount stays nothing") << "1.234" << qint64(-1) << qint64(-1);
    }
    void longAmounts()
    {
        QFETCH(QString, text);
        QFETCH(qint64, strict);
        QFETCH(qint64, typed);
        QCOMPARE(NvMoney::typedCents(text).value_or(-1), strict);
        // The second argument, true, selects the withdraw form's lenient reading.
        QCOMPARE(NvMoney::typedCents(text, true).value_or(-1), typed);
    }

    void canonical()
    {
        QCOMPARE(NvMoney::plainText(150000), QStringLiteral("1500.00"));
        // Cents below 10 are zero-padded: 1234567805 prints as 12345678.05.
        QCOMPARE(NvMoney::plainText(1234567805), QStringLiteral("12345678.05"));
        QCOMPARE(NvMoney::plainText(7), QStringLiteral("0.07"));
        QCOMPARE(NvMoney::cents(25860.50), qint64(2586050));
        // 0.1 + 0.2 is slightly above 0.3 in binary and still rounds to 30 cents.
        QCOMPARE(NvMoney::cents(0.1 + 0.2), qint64(30));
    }

    // The withdraw fee tiers, written twice: the client shows them, the
    // sandbox charges them. One table of boundaries pins both.
    void feeTiers_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<qint64>("charged"); // cents
        // Zero cents means an empty field: the shown fee is 0元 and nothing is charged.
        QTest::newRow("empty field") << qint64(0) << "0元" << qint64(0);
        QTest::newRow("one cent") << qint64(1) << "1元" << qint64(100);
        QTest::newRow("49999.99") << qint64(4999999) << "1元" << qint64(100);
        // Tier bounds are inclusive: exactly 50000 is still 1元, and 50000.01 moves to 3元.
        QTest::newRow("50000 exactly") << qint64(5000000) << "1元" << qint64(100);
        QTest::newRow("50000.01") << qint64(5000001) << "3元" << qint64(300);
        QTest::newRow("60000") << qint64(6000000) << "3元" << qint64(300);
        QTest::newRow("200000 exactly") << qint64(20000000) << "3元" << qint64(300);
        QTest::newRow("200000.01") << qint64(20000001) << "5元" << qint64(500);
        QTest::newRow("ten million") << qint64(1000000000) << "5元" << qint64(500);
    }
    void feeTiers()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, shown);
        QFETCH(qint64, charged);
        QCOMPARE(FundsMoney::cashFeeText(cents), shown);
        // The sandbox charges in cents while the client shows whole yuan, so 3元 is 300 cents.
        QCOMPARE(sandboxWithdrawFee(cents), charged);
    }

    void cardTitleAndLimit_data()
    {
        QTest::addColumn<QJsonObject>("card");
        QTest::addColumn<QString>("title");
        QTest::addColumn<qint64>("limit"); // -1: none named
        QTest::newRow("full card") << QJsonObject{{"bankName", "中国工商银行"}, {"cardNumber", "6222021234567890123"},
                                                  {"realTimeLimit", 50000}}
                                   << "中国工商银行 尾号(0123)" << qint64(5000000);
        // A number shorter than four digits is shown whole, and a limit given as the string
        // "60000.5" reads as 6000050 cents.
        QTest::newRow("short number shown whole") << QJsonObject{{"bankName", "招商银行"}, {"cardNumber", "123"},
                                                                 {"realTimeLimit", "60000.5"}}
                                                  << "招商银行 尾号(123)" << qint64(6000050);
        QTest::newRow("no limit named") << QJsonObject{{"bankName", "中国银行"}, {"cardNumber", "6217000010001234"}}
                                        << "中国银行 尾号(1234)" << qint64(-1);
        // A limit of 0 is named as 0, which is distinct from a card that names no limit.
        QTest::newRow("zero limit") << QJsonObject{{"bankName", "中国银行"}, {"cardNumber", "6217000010001234"},
                                                   {"realTimeLimit", 0}}
                                    << "中国银行 尾号(1234)" << qint64(0);
    }
    void cardTitleAndLimit()
    {
        QFETCH(QJsonObject, card);
        QFETCH(QString, title);
        QFETCH(qint64, limit);
        std::optional<qint64> named;
        // cardFrom writes the card's limit through the pointer and leaves it unset when the JSON
        // has no realTimeLimit.
        const MyBankCardListItemModel model = FundsMoney::cardFrom(card, &named);
        QCOMPARE(FundsMoney::cardTitle(model), title);
        QCOMPARE(named.value_or(-1), limit);
    }
};

QUORVEL_TEST_MAIN(TestFundsMoney)
#include "tst_fundsmoney.moc"
