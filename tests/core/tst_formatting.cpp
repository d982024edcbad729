/*
 * Checks the text and value helpers used to show server data. These cover money, percent, plain
 * and unit-scaled number texts, whole-cent conversion and shares, cent texts and grouped decimals.
 * They also cover dates in the device zone, HTML clean-up, cuts that keep whole user-perceived
 * characters, repayment-type and product-status texts, and typed reads from variant maps and JSON
 * objects. Each test gets its own temporary home, so repayment texts come only from the file a row
 * writes there, and the time zone is pinned once before any date is formatted.
 */
#include "core/NSDictionary_ValueAccess.h"
#include "core/NSString_FormatNumber.h"
#include "core/NSString_NvUtility.h"
#include "core/NSString_businessStatus.h"
#include "core/NvMoney.h"
#include "platform/AppHome.h"
#include "platform/PropertyList.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

#include <ctime>
#include <memory>

using namespace FormatNumber;

class TestFormatting : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestAppHome> m_home;

private Q_SLOTS:
    void initTestCase()
    {
        // Dates are shown in the device's zone; pin it so the expectations hold anywhere.
        qputenv("TZ", "Asia/Shanghai");
        // tzset makes the C library read TZ again, so the new zone applies inside this process.
        tzset();
    }
    void init() { m_home = std::make_unique<TestAppHome>(); }
    void cleanup() { m_home.reset(); }

    void numberTexts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // Money texts always have two decimals and comma groups of three.
        QTest::newRow("money grouped") << "money" << 1234567.891 << "1,234,567.89";
        QTest::newRow("money two decimals") << "money" << 123.4 << "123.40";
        QTest::newRow("money zero") << "money" << 0.0 << "0.00";
        // 999.999 rounds to 1000.00, so rounding happens before grouping and can add a group.
        QTest::newRow("money rounds up a group") << "money" << 999.999 << "1,000.00";
        QTest::newRow("money negative three digits") << "money" << -123.45 << "-123.45";
        QTest::newRow("money negative six digits") << "money" << -123456.0 << "-123,456.00";
        QTest::newRow("money negative four digits") << "money" << -1234.5 << "-1,234.50";
        // One rounding rule: half away from zero on the decimal the server sent.
        QTest::newRow("money half cent up") << "money" << 25860.125 << "25,860.13";
        // The double nearest 1.005 is slightly below it, yet rounding works on the shortest text,
        // "1.005", and gives 1.01.
        QTest::newRow("money half cent below the binary value") << "money" << 1.005 << "1.01";
        QTest::newRow("money half cent 2.675") << "money" << 2.675 << "2.68";
        QTest::newRow("money just under half") << "money" << 0.124999 << "0.12";
        // Half away from zero: -0.125 becomes -0.13, not -0.12.
        QTest::newRow("money negative half cent") << "money" << -0.125 << "-0.13";
        // 1e13 is the largest amount shown; larger values, infinities included, show as this
        // ceiling with their sign.
        QTest::newRow("money at the ceiling") << "money" << 1e13 << "10,000,000,000,000.00";
        // Unit texts divide values of 10000 or more by 10000 and add the unit sign: 25860.125
        // becomes 2.5860125, shown as 2.59.
        QTest::newRow("unit half cent") << "unit" << 25860.125 << "2.59万";
        QTest::newRow("percent") << "percent" << 12.5 << "12.50%";
        QTest::newRow("percent small") << "percent" << 5.0 << "5.00%";
        QTest::newRow("percent hundred") << "percent" << 100.0 << "100.00%";
        // Percent texts are grouped like money and end in %.
        QTest::newRow("percent thousand") << "percent" << 1000.0 << "1,000.00%";
        QTest::newRow("percent grouped") << "percent" << 1234.5 << "1,234.50%";
        QTest::newRow("percent negative") << "percent" << -100.0 << "-100.00%";
        // Dispose texts drop trailing zeros, and the point too when nothing is left after it.
        QTest::newRow("dispose fraction") << "dispose" << 12.5 << "12.5";
        QTest::newRow("dispose whole") << "dispose" << 3.0 << "3";
        QTest::newRow("dispose keeps zeros before point") << "dispose" << 100.0 << "100";
        // Up to six decimals are kept.
        QTest::newRow("dispose small") << "dispose" << 0.125 << "0.125";
        QTest::newRow("dispose zero") << "dispose" << 0.0 << "0";
        // disposeMoney groups like money but drops trailing zeros.
        QTest::newRow("dispose money") << "disposeMoney" << 1234.5 << "1,234.5";
        QTest::newRow("dispose money thousand") << "disposeMoney" << 1000.0 << "1,000";
        QTest::newRow("dispose money keeps its cents") << "disposeMoney" << 1234567.89 << "1,234,567.89";
        // Plain dispose texts are not grouped, however large.
        QTest::newRow("dispose large amount") << "dispose" << 20000000.01 << "20000000.01";
        QTest::newRow("dispose money negative") << "disposeMoney" << -100.0 << "-100";
        // The money texts round the amount's shortest text half away from
        // zero; "%f" and "%.2f" the exact double, a tie to the even digit.
        QTest::newRow("money half a cent") << "money" << 0.005 << "0.01";
        // Negative zero is shown without a sign in money texts.
        QTest::newRow("money negative zero") << "money" << -0.0 << "0.00";
        QTest::newRow("money just above the ceiling") << "money" << 10000000000000.01 << "10,000,000,000,000.00";
        QTest::newRow("money far above the ceiling") << "money" << 1e300 << "10,000,000,000,000.00";
        // NaN is shown as zero.
        QTest::newRow("money not a number") << "money" << qQNaN() << "0.00";
        QTest::newRow("money minus infinity") << "money" << -qInf() << "-10,000,000,000,000.00";
        // disposeMoney rounds like money, so 0.005 gives 0.01 before its trailing zero is dropped.
        QTest::newRow("dispose money half a cent") << "disposeMoney" << 0.005 << "0.01";
        QTest::newRow("dispose money 1.005") << "disposeMoney" << 1.005 << "1.01";
        QTest::newRow("dispose money 10.10") << "disposeMoney" << 10.1 << "10.1";
        QTest::newRow("dispose money negative zero") << "disposeMoney" << -0.0 << "0";
        QTest::newRow("dispose money negative cents") << "disposeMoney" << -1234.05 << "-1,234.05";
        QTest::newRow("dispose money at the ceiling") << "disposeMoney" << 1e13 << "10,000,000,000,000";
        QTest::newRow("dispose money not a number") << "disposeMoney" << qQNaN() << "0";
        // Dispose works to six decimals on the exact double: 0.0078125 lies exactly halfway, and
        // the tie goes to the even digit 2.
        QTest::newRow("dispose a tie goes to even") << "dispose" << 0.0078125 << "0.007812";
        QTest::newRow("dispose a tie goes to even, up") << "dispose" << 0.0234375 << "0.023438";
        QTest::newRow("dispose 2.675") << "dispose" << 2.675 << "2.675";
        // Below 0.0000005, six decimals show only zeros, and dropping them leaves 0.
        QTest::newRow("dispose below a millionth") << "dispose" << 0.0000004 << "0";
        // Unlike money, dispose keeps the sign of negative zero.
        QTest::newRow("dispose negative zero") << "dispose" << -0.0 << "-0";
        QTest::newRow("dispose negative") << "dispose" << -12.5 << "-12.5";
        // 1e22 is written out in full, without an exponent.
        QTest::newRow("dispose 1e22") << "dispose" << 1e22 << "10000000000000000000000";
        // Non-finite values come out as lowercase nan and -inf.
        QTest::newRow("dispose not a number") << "dispose" << qQNaN() << "nan";
        QTest::newRow("dispose minus infinity") << "dispose" << -qInf() << "-inf";
        // Percent rounds the exact binary value with ties to even: 0.125 is exact, so it goes to
        // 0.12.
        QTest::newRow("percent a tie goes to even") << "percent" << 0.125 << "0.12%";
        // The value is passed as a float, and the float nearest 2.675 lies below it, so it rounds
        // down.
        QTest::newRow("percent 2.675 below its text") << "percent" << 2.675 << "2.67%";
        QTest::newRow("unit above") << "unit" << 25000.0 << "2.50万";
        QTest::newRow("unit exactly") << "unit" << 10000.0 << "1.00万";
        // 9999.5 is below 10000, so it is shown as an ordinary money text.
        QTest::newRow("unit below") << "unit" << 9999.5 << "9,999.50";
    }
    void numberTexts()
    {
        QFETCH(QString, kind);
        QFETCH(double, value);
        QFETCH(QString, expected);
        // Each kind picks one formatter; any other kind, here "unit", falls through to
        // stringWithUnit.
        QString actual;
        if (kind == "money")
            actual = stringFormatNumberWithFloat(value);
        else if (kind == "percent")
            actual = stringFormatPercentNumberWithFloat(float(value));
        else if (kind == "dispose")
            actual = stringDisposeWithFloat(value);
        else if (kind == "disposeMoney")
            actual = stringDisposeAndFormatWithFloat(value);
        else
            actual = stringWithUnit(value);
        QCOMPARE(actual, expected);
    }

    // Every amount becomes cents by the same rule, and any cents have a text.
    void cents_data()
    {
        QTest::addColumn<double>("yuan");
        QTest::addColumn<qint64>("cents"); // -1: refused
        // Half a cent rounds away from zero: 25860.125 becomes 2586013 cents.
        QTest::newRow("half cent up") << 25860.125 << qint64(2586013);
        QTest::newRow("1.005") << 1.005 << qint64(101);
        // The double nearest 0.285 lies below it, but its shortest text rounds to 29 cents.
        QTest::newRow("0.285") << 0.285 << qint64(29);
        QTest::newRow("whole") << 5000.0 << qint64(500000);
        // -0.005 rounds away from zero to -1 cent.
        QTest::newRow("negative half cent") << -0.005 << qint64(-1);
        QTest::newRow("half cent") << 0.005 << qint64(1);
        // Just under half a cent rounds to 0.
        QTest::newRow("just under half a cent") << 0.0049999999999999 << qint64(0);
        QTest::newRow("negative zero") << -0.0 << qint64(0);
        QTest::newRow("smallest double") << 5e-324 << qint64(0);
        // Amounts above 1e13 are refused by checkedCents, while cents() still returns a value
        // within ±kMaxCents.
        QTest::newRow("a cent above the ceiling") << 10000000000000.01 << qint64(-1);
        QTest::newRow("a yuan above the ceiling") << 10000000000001.0 << qint64(-1);
        // The double nearest 9999999999999.995 is 9999999999999.994140625;
        // of the texts of three decimals that read back as it, .994 is nearest.
        QTest::newRow("below the ceiling, shortest text .994") << 9999999999999.995 << qint64(999999999999999);
        // 9999999999999.99 gives the largest count of cents below the ceiling.
        QTest::newRow("a cent below the ceiling") << 9999999999999.99 << qint64(999999999999999);
        // The ceiling itself is accepted and becomes 1000000000000000 cents.
        QTest::newRow("ceiling") << 1e13 << qint64(1000000000000000);
        QTest::newRow("1e17") << 1e17 << qint64(-1);
        // Non-finite inputs are refused.
        QTest::newRow("infinite") << qInf() << qint64(-1);
        QTest::newRow("nan") << qQNaN() << qint64(-1);
    }
    void cents()
    {
        QFETCH(double, yuan);
        QFETCH(qint64, cents);
        // checkedCents returns no value for an amount it refuses, and value_or turns that into -1.
        const std::optional<qint64> checked = NvMoney::checkedCents(yuan);
        QCOMPARE(checked.value_or(-1), cents);
        // Held within range for what was not refused where it came in.
        const qint64 held = NvMoney::cents(yuan);
        QVERIFY(held >= -NvMoney::kMaxCents && held <= NvMoney::kMaxCents);
    }

    // The most a share of an amount may come to: cut down to the cent, on
    // the share as written.
    void shareCents_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<qint64>("share");
        QTest::newRow("5,000.00 at 1 %") << qint64(500000) << 0.01 << qint64(5000);
        // 123456 cents at 1 % is 1234.56 cents, cut down to 1234.
        QTest::newRow("1,234.56 at 1 %: 12.3456") << qint64(123456) << 0.01 << qint64(1234);
        // 617.5 cents is cut down to 617, not rounded.
        QTest::newRow("1,235.00 at 0.5 %: 6.175") << qint64(123500) << 0.005 << qint64(617);
        // The double 0.29 lies slightly below 0.29, but the share uses the fraction as written, so
        // 10000 × 0.29 gives exactly 2900, not 2899.
        QTest::newRow("100.00 at 29 %, held below 0.29") << qint64(10000) << 0.29 << qint64(2900);
        // The double 0.07 lies slightly above 0.07, and the result must still be exactly 700.
        QTest::newRow("100.00 at 7 %, held above 0.07") << qint64(10000) << 0.07 << qint64(700);
        QTest::newRow("whole") << qint64(123456) << 1.0 << qint64(123456);
        QTest::newRow("the largest amount at 0.123456789") << NvMoney::kMaxCents << 0.123456789
                                                            << qint64(123456789000000);
        // A positive fraction whose share is less than a cent gives 0.
        QTest::newRow("a share too small for a cent") << qint64(100) << 1e-300 << qint64(0);
        QTest::newRow("nothing") << qint64(500000) << 0.0 << qint64(0);
        // Fractions below 0 or above 1, and NaN, give 0 instead of a share.
        QTest::newRow("negative") << qint64(500000) << -0.01 << qint64(0);
        QTest::newRow("more than the whole") << qint64(500000) << 1.5 << qint64(0);
        QTest::newRow("not a number") << qint64(500000) << qQNaN() << qint64(0);
        QTest::newRow("no amount") << qint64(0) << 0.01 << qint64(0);
    }
    void shareCents()
    {
        QFETCH(qint64, cents);
        QFETCH(double, fraction);
        // QTEST compares the result with the row's share column.
        QTEST(NvMoney::shareCents(cents, fraction), "share");
    }

    void centsTexts_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("grouped");
        QTest::newRow("zero") << qint64(0) << "0.00" << "0.00";
        // Amounts under one yuan keep the leading 0 and the minus sign.
        QTest::newRow("half yuan below zero") << qint64(-50) << "-0.50" << "-0.50";
        // plainText has no grouping, while groupedText puts commas every three whole digits.
        QTest::newRow("grouped") << qint64(2586013) << "25860.13" << "25,860.13";
        QTest::newRow("three whole digits") << qint64(99999) << "999.99" << "999.99";
        QTest::newRow("four whole digits") << qint64(100000) << "1000.00" << "1,000.00";
        QTest::newRow("one cent below zero") << qint64(-1) << "-0.01" << "-0.01";
        QTest::newRow("six whole digits below zero") << qint64(-12345678) << "-123456.78" << "-123,456.78";
        QTest::newRow("seven whole digits below zero") << qint64(-123456789) << "-1234567.89" << "-1,234,567.89";
        // The qint64 extremes must come out exactly, even though the most negative value has no
        // positive counterpart in qint64.
        QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << "-92233720368547758.08"
                                       << "-92,233,720,368,547,758.08";
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "92233720368547758.07"
                                 << "92,233,720,368,547,758.07";
    }
    void centsTexts()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, plain);
        QFETCH(QString, grouped);
        QCOMPARE(NvMoney::plainText(cents), plain);
        QCOMPARE(NvMoney::groupedText(cents), grouped);
    }

    void decimalTexts_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("integer") << QVariant(12345) << "12,345";
        // Decimals are kept as given, not rounded to two places.
        QTest::newRow("every decimal kept") << QVariant(1234.5678) << "1,234.5678";
        QTest::newRow("text") << QVariant(QStringLiteral("1234567")) << "1,234,567";
        QTest::newRow("negative") << QVariant(-123456) << "-123,456";
        QTest::newRow("short") << QVariant(7) << "7";
        // An empty text gives an empty result.
        QTest::newRow("empty description") << QVariant(QString()) << "";
    }
    void decimalTexts()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        QCOMPARE(stringFormatNumberWithDecimal(value), expected);
    }

    void groupingChangesTheGivenText()
    {
        QString text = QStringLiteral("1234567.00");
        QCOMPARE(formatNumberWithString(text, 6), QStringLiteral("1,234,567.00"));
        // The argument is changed in place as well as returned.
        QCOMPARE(text, QStringLiteral("1,234,567.00"));
        QString untouched = QStringLiteral("5.00");
        // With 0 as the second argument the text comes back unchanged.
        QCOMPARE(formatNumberWithString(untouched, 0), QStringLiteral("5.00"));
    }

    void datesInTheDeviceZone_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<bool>("milliseconds");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        // Asia/Shanghai is eight hours ahead of UTC, so the epoch shows 08:00.
        QTest::newRow("epoch") << qint64(0) << false << "yyyy-MM-dd HH:mm:ss" << "1970-01-01 08:00:00";
        QTest::newRow("date only") << qint64(1500000000) << false << "yyyy-MM-dd" << "2017-07-14";
        // 1500000000999 ms is 1500000000 s plus 999 ms; the remainder is dropped, and 02:40 UTC
        // plus eight hours shows 10:40:00.
        QTest::newRow("server milliseconds") << qint64(1500000000999) << true << "yyyy-MM-dd HH:mm:ss"
                                             << "2017-07-14 10:40:00";
    }
    void datesInTheDeviceZone()
    {
        QFETCH(qint64, seconds);
        QFETCH(bool, milliseconds);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        // milliseconds picks the variant that takes server milliseconds instead of seconds.
        QCOMPARE(milliseconds ? stringWithTimeIntervalMilliseconds(seconds, format) : stringWithTimeInterval(seconds, format),
                 expected);
    }

    void htmlClean_ups()
    {
        // Only the self-closing and slashed forms of br are removed; a plain <br> stays.
        QCOMPARE(filterHtmlString(QStringLiteral("a<br/>b<br />c</br>d</ br>e<br>")), QStringLiteral("abcde<br>"));
        QCOMPARE(NvUtility::stringByFilterHTMLTag(QStringLiteral("a<b>c</b>")), QStringLiteral("ac"));
        // A lone < with no closing > is not taken for a tag.
        QCOMPARE(NvUtility::stringByFilterHTMLTag(QStringLiteral("x < y")), QStringLiteral("x < y"));
        // The length includes the three dots, so six becomes three letters and "...".
        QCOMPARE(NvUtility::stringByTruncateWithLength(QStringLiteral("abcdefgh"), 6), QStringLiteral("abc..."));
        QCOMPARE(NvUtility::stringByTruncateWithLength(QStringLiteral("abcdef"), 6), QStringLiteral("abcdef"));
    }

    // Cuts by length count what a person sees as one character: a cut never
    // leaves half a surrogate pair, a letter without its accent or part of
    // an emoji sequence.
    void cutsKeepWholeCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("characters");
        const QString jiXiang = QStringLiteral("𠮷"); // outside the basic plane: two UTF-16 units
        QTest::newRow("plain") << "abcdef" << 3 << "abc" << "def" << 6;
        // Taking three characters from either end keeps the surrogate pair whole, and the text
        // counts 4 characters.
        QTest::newRow("pair at the cut") << (QStringLiteral("一二") + jiXiang + QStringLiteral("三")) << 3
                                         << (QStringLiteral("一二") + jiXiang) << (QStringLiteral("二") + jiXiang + QStringLiteral("三"))
                                         << 4;
        QTest::newRow("pairs only") << (jiXiang + jiXiang + jiXiang) << 2 << (jiXiang + jiXiang) << (jiXiang + jiXiang) << 3;
        // e followed by the combining acute accent.
        QTest::newRow("accent") << QStringLiteral("cafe\u0301s") << 4 << QStringLiteral("cafe\u0301") << QStringLiteral("afe\u0301s") << 5;
        // Two flags: four regional indicators.
        QTest::newRow("flags") << QStringLiteral("\U0001F1E8\U0001F1F3\U0001F1EF\U0001F1F5x") << 1
                               << QStringLiteral("\U0001F1E8\U0001F1F3") << QStringLiteral("x") << 3;
        // A family: man, joiner, woman, joiner, girl.
        QTest::newRow("joined emoji") << QStringLiteral("a\U0001F468\u200D\U0001F469\u200D\U0001F467b") << 2
                                      << QStringLiteral("a\U0001F468\u200D\U0001F469\u200D\U0001F467")
                                      << QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467b") << 3;
        // Asking for more characters than there are returns the whole text.
        QTest::newRow("fewer than asked") << "ab" << 5 << "ab" << "ab" << 2;
        // A count of 0 gives empty texts.
        QTest::newRow("none asked") << "ab" << 0 << "" << "" << 2;
        QTest::newRow("empty") << "" << 2 << "" << "" << 0;
    }
    void cutsKeepWholeCharacters()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, characters);
        QCOMPARE(NvUtility::leftCharacters(text, count), left);
        // prefixLength is in UTF-16 units, the size of the left cut, not a count of characters.
        QCOMPARE(NvUtility::prefixLength(text, count), left.size());
        QCOMPARE(NvUtility::rightCharacters(text, count), right);
        // characterCount counts user-perceived characters.
        QCOMPARE(NvUtility::characterCount(text), characters);
    }

    // The cut reads only as far as it needs: a character that runs past the
    // first look (a letter with many accents) is still kept whole, and a
    // long text costs no more than its start.
    void cutLooksFurtherForALongCharacter()
    {
        // A hundred combining acute accents make c one character of 101 units.
        const QString accents(100, QChar(0x0301));
        const QString text = QStringLiteral("ab") + QStringLiteral("c") + accents + QStringLiteral("d");
        QCOMPARE(NvUtility::leftCharacters(text, 3), QStringLiteral("abc") + accents);
        // Appending a million x's must not change the length of the first four characters.
        QCOMPARE(NvUtility::prefixLength(text + QString(1'000'000, QLatin1Char('x')), 4), text.size());
    }

    void truncationKeepsWholeCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("expected");
        // Length counts characters: three of them plus the dots make six, and the pair stays
        // whole.
        QTest::newRow("pair before the dots") << QStringLiteral("一二𠮷三四五六") << 6 << QStringLiteral("一二𠮷...");
        // Five characters take six UTF-16 units yet fit a length of 5, so nothing is cut.
        QTest::newRow("fits by characters") << QStringLiteral("一二𠮷三四") << 5 << QStringLiteral("一二𠮷三四");
        // With a length of 2 the result is the first two characters and no dots.
        QTest::newRow("no room for the dots") << QStringLiteral("𠮷𠮷𠮷") << 2 << QStringLiteral("𠮷𠮷");
    }
    void truncationKeepsWholeCharacters()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        QFETCH(QString, expected);
        QCOMPARE(NvUtility::stringByTruncateWithLength(text, length), expected);
    }

    // A bound on size cuts by units, but never between the halves of a pair.
    void unitCutKeepsPairs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("units");
        QTest::addColumn<QString>("expected");
        QTest::newRow("between pairs") << QStringLiteral("a𠮷b") << 3 << QStringLiteral("a𠮷");
        // Two units would end inside the pair, so the cut falls back to just before it.
        QTest::newRow("inside a pair") << QStringLiteral("a𠮷b") << 2 << QStringLiteral("a");
        // Combining accents are separate units and may be cut off here, unlike in the character
        // cuts.
        QTest::newRow("accents are units") << QStringLiteral("e\u0301\u0301") << 2 << QStringLiteral("e\u0301");
        QTest::newRow("whole") << QStringLiteral("a𠮷") << 9 << QStringLiteral("a𠮷");
    }
    void unitCutKeepsPairs()
    {
        QFETCH(QString, text);
        QFETCH(int, units);
        QFETCH(QString, expected);
        QCOMPARE(NvUtility::leftUnits(text, units), expected);
    }

    void repayTexts_data()
    {
        QTest::addColumn<QVariantMap>("stored"); // empty: no file
        QTest::addColumn<bool>("binary");
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("expected");
        const QVariantMap none;
        // Stored values under "1", "3", "6" and "10": a text for 1, a one-character text for 3, a
        // text for 6 and the number 5 for 10.
        QVariantMap stored{{QStringLiteral("repayTypes"),
                            QVariantMap{{"1", QStringLiteral("等额本息")},
                                        {"3", QStringLiteral("x")},
                                        {"6", QStringLiteral("其他方式")},
                                        {"10", 5}}}};
        QTest::newRow("no file, type 1") << none << false << qint64(1) << "按月分期还款";
        QTest::newRow("no file, type 2") << none << false << qint64(2) << "一次性还款";
        QTest::newRow("no file, type 4") << none << false << qint64(4) << "提前付息到期还本";
        QTest::newRow("no file, type 5") << none << false << qint64(5) << "每月提前还息到期还本";
        QTest::newRow("no file, type 10") << none << false << qint64(10) << "按季付息到期还本";
        QTest::newRow("no file, unknown") << none << false << qint64(0) << "加载异常";
        // A stored text replaces the built-in one, whether the plist is XML or binary.
        QTest::newRow("stored text wins") << stored << false << qint64(1) << "等额本息";
        QTest::newRow("stored binary plist") << stored << true << qint64(1) << "等额本息";
        // A one-character stored text is ignored, and the built-in text for type 3 is used.
        QTest::newRow("stored one character") << stored << false << qint64(3) << "每月还息到期还本";
        // Type 6 has no built-in text, and its stored text is not used either, so the result is
        // the same as for an unknown type.
        QTest::newRow("stored unknown type") << stored << false << qint64(6) << "加载异常";
        // A stored value that is not text falls back to the built-in text.
        QTest::newRow("stored non-text") << stored << false << qint64(10) << "按季付息到期还本";
        // Types absent from the stored map keep their built-in text.
        QTest::newRow("not stored") << stored << false << qint64(2) << "一次性还款";
    }
    void repayTexts()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(bool, binary);
        QFETCH(qint64, type);
        QFETCH(QString, expected);
        // The file is written into this row's fresh home, so rows without stored data see no file.
        if (!stored.isEmpty()) {
            QVERIFY(PropertyList::writeFile(AppHome::documentPath(QStringLiteral("repayTypes.plist")), stored,
                                            binary ? PropertyList::Format::Binary : PropertyList::Format::Xml));
        }
        QCOMPARE(repayText(type), expected);
    }

    void nullFilter()
    {
        // A null and an invalid variant both become an empty string, while other values pass
        // through unchanged.
        QCOMPARE(filterNullString(QVariant::fromValue(nullptr)), QVariant(QString("")));
        QCOMPARE(filterNullString(QVariant()), QVariant(QString("")));
        QCOMPARE(filterNullString(QVariant(42)), QVariant(42));
    }

    void productStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected"); // null: no text
        // Some statuses, such as -3, 10 and 12, have no text and give a null QString.
        QTest::newRow("-3") << -3 << QString();
        QTest::newRow("-2") << -2 << "撤回处理中";
        // Statuses 0 and 1 share one text.
        QTest::newRow("0") << 0 << "满标待审";
        QTest::newRow("1") << 1 << "满标待审";
        QTest::newRow("9") << 9 << "登记成功";
        QTest::newRow("10") << 10 << QString();
        QTest::newRow("11") << 11 << "募集中";
        QTest::newRow("12") << 12 << QString();
    }
    void productStatus()
    {
        QFETCH(int, status);
        QFETCH(QString, expected);
        const QString text = businessStatus::fullStatusWithProductStatus(status);
        // A null QString and an empty one compare equal, so nullness is checked on its own to tell
        // statuses without text apart from an empty text.
        QCOMPARE(text.isNull(), expected.isNull());
        QCOMPARE(text, expected);
    }

    void typedReads_data()
    {
        QTest::addColumn<QVariant>("value"); // invalid: key absent
        QTest::addColumn<bool>("boolean");
        QTest::addColumn<qint64>("integer");
        QTest::addColumn<float>("floating");
        QTest::addColumn<QString>("text");
        QTest::newRow("absent") << QVariant() << false << qint64(0) << 0.0f << "";
        QTest::newRow("number") << QVariant(7) << true << qint64(7) << 7.0f << "7";
        QTest::newRow("fraction") << QVariant(3.75) << true << qint64(3) << 3.75f << "3.75";
        QTest::newRow("flag") << QVariant(true) << true << qint64(1) << 1.0f << "1";
        // A null reads as false and zero, and as the text <null>.
        QTest::newRow("null") << QVariant::fromValue(nullptr) << false << qint64(0) << 0.0f << "<null>";
        // Numeric reads take the number at the start of a text, skipping leading blanks and
        // stopping at the first other character.
        QTest::newRow("leading number") << QVariant(" 12.5abc") << true << qint64(12) << 12.5f << " 12.5abc";
        // "Yes" reads as true, yet as the number 0.
        QTest::newRow("yes text") << QVariant("Yes") << true << qint64(0) << 0.0f << "Yes";
        QTest::newRow("zero text") << QVariant("0") << false << qint64(0) << 0.0f << "0";
        QTest::newRow("no text") << QVariant("no") << false << qint64(0) << 0.0f << "no";
        // A list reads as false and zero, and its text is its JSON form.
        QTest::newRow("list") << QVariant(QVariantList{1, 2}) << false << qint64(0) << 0.0f << "[1,2]";
    }
    void typedReads()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, boolean);
        QFETCH(qint64, integer);
        QFETCH(float, floating);
        QFETCH(QString, text);
        const QString key = QStringLiteral("key");
        // The extra key keeps the map from being empty, so an absent key is a missing entry in a
        // map that has others.
        QVariantMap dict{{QStringLiteral("other"), 1}};
        if (value.isValid())
            dict.insert(key, value);
        QCOMPARE(ValueAccess::booleanValueForKey(dict, key), boolean);
        QCOMPARE(ValueAccess::boolValueForKey(dict, key), boolean);
        QCOMPARE(ValueAccess::integerValueForKey(dict, key), integer);
        QCOMPARE(ValueAccess::longValueForKey(dict, key), integer);
        QCOMPARE(ValueAccess::floatValueForKey(dict, key), floating);
        QCOMPARE(ValueAccess::stringValueForKey(dict, key), text);
        // arrayForKey returns the stored value unchanged, or an invalid variant when the key is
        // absent.
        QCOMPARE(ValueAccess::arrayForKey(dict, key), value);

        // The same reads from a JSON answer.
        const QJsonObject json = QJsonObject::fromVariantMap(dict);
        QCOMPARE(ValueAccess::integerValueForKey(json, key), integer);
        QCOMPARE(ValueAccess::boolValueForKey(json, key), boolean);
        QCOMPARE(ValueAccess::stringValueForKey(json, key), text);
    }

    void jsonNumbersReadAsTheirText()
    {
        // 9007199254740993 is 2^53 + 1, which no double can hold, so the expected text keeps
        // digits a double would lose.
        const QJsonObject json = QJsonDocument::fromJson(R"({"id": 9007199254740993, "rate": 12.5})").object();
        QCOMPARE(ValueAccess::stringValueForKey(json, "id"), QStringLiteral("9007199254740993"));
        QCOMPARE(ValueAccess::stringValueForKey(json, "rate"), QStringLiteral("12.5"));
        // A missing key gives an invalid variant.
        QVERIFY(!ValueAccess::dictionaryForKey(json, "missing").isValid());
    }
};

QUORVEL_TEST_MAIN(TestFormatting)
#include "tst_formatting.moc"
