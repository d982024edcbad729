#include "tst_logmask.h"

// A person's numbers by their own marks, wherever they stand, and the
// numbers that stay: records, amounts, times, counting numbers.
class TestLogMaskNumbers : public LogMaskTest
{
    Q_OBJECT

private Q_SLOTS:
    // A comma joins a group of exactly three digits to the one before it,
    // not one of four; a line cut at a comma between groups keeps none of
    // the number, one at a comma that a blank follows keeps what is before.
    void commasBetweenGroups_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        QTest::newRow("three digits after each comma") << "ids 13,800,138,000 end" << "ids ******8000 end";
        QTest::newRow("four digits after a comma") << "ids 138,0013,8000 end" << "ids 138,0013,8000 end";
        QTest::newRow("a fourth digit after three") << "ids 13,800,1380,00 end" << "ids 13,800,1380,00 end";
        QTest::newRow("a card by its thousands") << "ids 6,222,021,234,567,894 end" << "ids ******7894 end";
    }

    void commasBetweenGroups()
    {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(NvLogMask::maskedText(text), masked);
    }
    void aLoneCommaAtTheLinesCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("kept");
        QTest::newRow("a comma between groups") << "ids 13,800,138,000 end" << 7 << "ids ";
        QTest::newRow("the second comma") << "ids 13,800,138,000 end" << 11 << "ids ";
        QTest::newRow("a comma and a blank") << "ids 13, 800 end" << 7 << "ids 13,";
    }

    void aLoneCommaAtTheLinesCut()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QString, kept);
        QCOMPARE(NvLogMask::maskedText(text, limit), kept);
    }
    // A phone with its country code or the international prefix is a phone:
    // under a key that names a record, in free text, JSON, an answer and a map.
    void aPhoneWithItsCountryCode_data()
    {
        QTest::addColumn<QString>("phone");
        for (const char *phone : {"+8613912345678", "8613912345678", "008613912345678", "+008613912345678", "+0013912345678",
                                  "0013912345678", "+86-139-1234-5678", "0086 139 1234 5678"})
            QTest::newRow(phone) << QString::fromLatin1(phone);
    }

    void aPhoneWithItsCountryCode()
    {
        QFETCH(QString, phone);
        for (const QString &key : {QStringLiteral("orderNo"), QStringLiteral("tradeNo"), QStringLiteral("borrowId"),
                                   QString::fromUtf8("订单号"), QStringLiteral("resCode"), QStringLiteral("note")}) {
            const QStringList lines{NvLogMask::maskedText(key + QStringLiteral("=") + phone + QStringLiteral(" ok")),
                                    NvLogMask::maskedText(QStringLiteral("{\"") + key + QStringLiteral("\":\"") + phone + QStringLiteral("\"}")),
                                    NvLogMask::describeMasked(QJsonObject{{key, phone}}, 100000),
                                    NvLogMask::describe(NvLogMask::masked(QVariantMap{{key, phone}})),
                                    NvLogMask::maskedText(QStringLiteral("call ") + phone + QStringLiteral(" ok"))};
            for (const QString &line : lines) {
                QString digits = line;
                digits.removeIf([](QChar c) { return !c.isDigit(); });
                QVERIFY2(digits.endsWith(QStringLiteral("5678")) && !digits.contains(QStringLiteral("1234")), qPrintable(line));
            }
        }
        // Whole, the number an answer gives as a JSON number.
        if (!phone.contains(u' ') && !phone.contains(u'-') && !phone.startsWith(u'0') && !phone.startsWith(u'+'))
            QVERIFY(!NvLogMask::describeMasked(QJsonObject{{"orderNo", phone.toDouble()}}, 100000).contains(QStringLiteral("1234")));
    }
    void digitRuns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        QTest::newRow("phone") << "13800138000" << "******8000";
        QTest::newRow("ID number") << "11010519491231002X" << "******1002X";
        QTest::newRow("card in groups") << "6222 0212 3456 7890" << "******7890";
        QTest::newRow("19-digit card in groups") << "6222 0212 3456 7890 123" << "******0123";
        QTest::newRow("card and more groups of four") << "6222 0212 3456 7890 1234 5678 9012" << "******9012";
        QTest::newRow("card with hyphens") << "6222-0212-3456-7890" << "******7890";
        QTest::newRow("phone with hyphens") << "138-0013-8000" << "******8000";
        QTest::newRow("phone with spaces") << "138 0013 8000" << "******8000";
        QTest::newRow("ID number in groups") << "110105 19491231 002X" << "******1002X";
        QTest::newRow("ID number in groups, last a digit") << "110105 19491231 0021" << "******0021";
        QTest::newRow("ID number with hyphens") << "110105-19491231-0021" << "******0021";
        QTest::newRow("ID number, date split") << "110105 1949 1231 002X" << "******1002X";
        QTest::newRow("ID number, date split, last a digit") << "110105 1949 1231 0021" << "******0021";
        QTest::newRow("ID number in a sentence") << "证件 110105-19491231-0021 已认证" << "证件 ******0021 已认证";
        QTest::newRow("full-width phone") << "１３８００１３８０００" << "******８０００";
        QTest::newRow("full-width grouped phone") << "１３８－００１３－８０００" << "******８０００";
        // Grouped by other blanks and dashes, a run of blanks, dots.
        QTest::newRow("card with no-break spaces") << QStringLiteral("6222\u00A00212\u00A03456\u00A07890") << "******7890";
        QTest::newRow("phone with thin spaces") << QStringLiteral("138\u20090013\u20098000") << "******8000";
        QTest::newRow("phone with figure spaces") << QStringLiteral("138\u20070013\u20078000") << "******8000";
        QTest::newRow("card with narrow no-break spaces") << QStringLiteral("6222\u202F0212\u202F3456\u202F7890") << "******7890";
        QTest::newRow("phone with en dashes") << QStringLiteral("138\u20130013\u20138000") << "******8000";
        QTest::newRow("card with em dashes") << QStringLiteral("6222\u20140212\u20143456\u20147890") << "******7890";
        QTest::newRow("phone with hyphens of Unicode") << QStringLiteral("138\u20100013\u20118000") << "******8000";
        QTest::newRow("ID number with minus signs") << QStringLiteral("110105\u221219491231\u22120021") << "******0021";
        QTest::newRow("phone with two spaces") << "138  0013  8000" << "******8000";
        QTest::newRow("card with blanks of two kinds") << QStringLiteral("6222 \u00A00212  3456\u3000 7890") << "******7890";
        QTest::newRow("phone with dots") << "手机号138.0013.8000已注册" << "手机号******8000已注册";
        QTest::newRow("full-width phone with dots") << "１３８．００１３．８０００" << "******８０００";
        QTest::newRow("amount, date, version and address with dots") << "1.00 2016.12.14 v6.2.22 192.168.1.100"
                                                                    << "1.00 2016.12.14 v6.2.22 192.168.1.100";
        QTest::newRow("years") << "2015 2016 2017" << "2015 2016 2017";
        QTest::newRow("two amounts") << "10000 20000" << "10000 20000";
        QTest::newRow("date with hyphens") << "2016-05-01" << "2016-05-01";
        QTest::newRow("card in one run") << "6222021234567890123" << "******0123";
        QTest::newRow("user id beyond 2^53") << "9007199254740993" << "******0993";
        QTest::newRow("in a sentence") << "call 13800138000 now" << "call ******8000 now";
        QTest::newRow("two runs") << "a 123456789 b 987654321" << "a ******6789 b ******4321";
        QTest::newRow("amount") << "12345.00" << "12345.00";
        QTest::newRow("eight digits") << "12345678" << "12345678";
        QTest::newRow("date") << "2016-05-01 09:30:05" << "2016-05-01 09:30:05";
        QTest::newRow("empty") << "" << "";
    }

    void digitRuns()
    {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(NvLogMask::maskedDigits(text), masked);
    }
    // What no person's number is stays readable however it is grouped: an
    // order's number of 16 to 20 digits whose last digit is no card's under a
    // key that names a record, a result's code, times and dates, a date's
    // range, a version and an address, amounts within their bound.
    void numbersThatStay_data()
    {
        QTest::addColumn<QString>("text");
        for (int length = 16; length <= 20; ++length) {
            const QString order = LogMaskCases::withLuhnDigit(QStringLiteral("2016121409304700012").left(length - 1), false);
            for (const QString &key : {QStringLiteral("orderNo"), QStringLiteral("tradeNo"), QStringLiteral("serialNo"), QStringLiteral("流水号")}) {
                QTest::addRow("%s of %d digits", qPrintable(key), length) << key + QStringLiteral("=") + order + QStringLiteral(" ok");
                QTest::addRow("%s of %d digits in JSON", qPrintable(key), length)
                    << QStringLiteral("{\"") + key + QStringLiteral("\":\"") + order + QStringLiteral("\",\"n\":1}");
            }
            QTest::addRow("an order's number of %d digits with dashes", length)
                << QStringLiteral("orderNo=") + order.left(8) + u'-' + order.mid(8, 6) + u'-' + order.mid(14) + QStringLiteral(" ok");
        }
        QTest::newRow("result codes") << "resCode=100000123, retCode=-1001, errCode=1380013";
        QTest::newRow("times under time keys") << "addTime=2016-12-14 17:30:47, ts=1481709692000, startDate=2016/12/14";
        QTest::newRow("a date's range") << "2016-12-14 2016-12-15, 2016.12.14 - 2016.12.15, 2016/12/14 2016/12/15 10:30";
        QTest::newRow("dates with times") << "20161214 173047 20161215";
        QTest::newRow("amount, date, version and address") << "1.00 2016.12.14 v6.2.22 192.168.1.100";
        QTest::newRow("amounts within their bound") << "amount=1,234,567,890.00 金额：-123,456,789.5 fee=9999999999";
        QTest::newRow("counts and pages") << "page 1 of 20, 3 items, 10 20 30 40";
        // Counting numbers joined by blanks are no number's groups, whatever their digits pass.
        QTest::newRow("counting numbers") << "page 1 2 3 4 5 6 7 8 9 10 11 12 13";
        QTest::newRow("counting numbers, longer") << "第 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 页";
        QTest::newRow("counting numbers from ten") << "rows 10 11 12 13 14 15 16 17 18 19 20 21";
        // An amount with its fraction and currency is an amount.
        QTest::newRow("an amount in 元") << "可用余额：123456789.00元";
        QTest::newRow("amounts in currencies") << "amount=1234567890.00元, fee=123456789RMB, 金额：-1,234,567,890.5万元。";
        QTest::newRow("a statement's rows") << "02-28 1625.48+100.00 07-31 10000.00+100.00 6001 10000.00 9850.00 29.55 1";
    }

    void numbersThatStay()
    {
        QFETCH(QString, text);
        QCOMPARE(NvLogMask::maskedText(text), text);
    }
    // A key that keeps a record's number or an amount keeps no person's
    // number, in any grouping, nor an amount beyond ten digits however its
    // thousands are written: in free text and as an answer's or a map's
    // value.
    void keptKeysKeepNoPersonalNumber_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("masked");
        QTest::newRow("a phone with dashes") << "orderNo" << "138-0013-8000" << "******8000";
        QTest::newRow("a phone") << "tradeNo" << "13800138000" << "******8000";
        QTest::newRow("a card") << "serialNo" << "6222021234567894" << "******7894";
        QTest::newRow("a UnionPay card") << "流水号" << "6222021234567890" << "******7890";
        QTest::newRow("an ID number with dashes") << "transId" << "440306-19850612-3458" << "******3458";
        QTest::newRow("an ID number with its X") << "borrowId" << "110105-19491231-002X" << "******1002X";
        QTest::newRow("a card in groups of five") << "orderId" << "62220-21234-567894" << "******7894";
        QTest::newRow("a phone as a result's code") << "resCode" << "139-1234-5678" << "******5678";
        QTest::newRow("a card as an amount") << "amount" << "6,222,021,234,567,894" << "******7894";
        QTest::newRow("a phone as an amount") << "金额" << "13,800,138,000" << "******8000";
        QTest::newRow("a phone as an amount, decimals") << "useMoney" << "13,800,138,000.00" << "******8000.00";
        QTest::newRow("a phone as an amount in 元") << "可用余额" << "13800138000.00元" << "******8000.00元";
        // A time in milliseconds has a card's length, thirteen digits, but starts with 1 to 3; a card of thirteen with 4.
        QTest::newRow("a card of thirteen digits as a time") << "addtime" << "4222222222222" << "******2222";
        QTest::newRow("a card in groups of four and a tail") << "orderNo" << "6222 0212 3456 7890 123" << "******0123";
    }

    void keptKeysKeepNoPersonalNumber()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, masked);
        const bool chinese = key.front().unicode() >= 0x4E00;
        const QString separator = chinese ? QStringLiteral("：") : QStringLiteral("=");
        QCOMPARE(NvLogMask::maskedText(key + separator + value + QStringLiteral(" ok")), key + separator + masked + QStringLiteral(" ok"));
        const QString json = QStringLiteral("{\"") + key + QStringLiteral("\":\"") + value + QStringLiteral("\"}");
        QCOMPARE(NvLogMask::maskedText(json), QStringLiteral("{\"") + key + QStringLiteral("\":\"") + masked + QStringLiteral("\"}"));
        const QString shown = u'{' + key + QStringLiteral(" = ") + masked + QStringLiteral(";}");
        QCOMPARE(NvLogMask::describeMasked(QJsonObject{{key, value}}, 100000), shown);
        QCOMPARE(NvLogMask::describe(NvLogMask::masked(QVariantMap{{key, value}})), shown);
    }
    // Under every key that names a record, a person's number in groups is
    // masked, written every way a key and its value are.
    void recordKeysKeepNoPersonalNumber()
    {
        QList<LogMaskCases::Case> cases;
        for (const LogMaskCases::Writing &w : LogMaskCases::writings()) {
            if (!LogMaskCases::keepsIn(w))
                continue;
            for (const QString &key : LogMaskCases::recordKeys()) {
                for (const QString &number : {QStringLiteral("139-1234-5678"), QStringLiteral("13912345678"),
                                              QStringLiteral("6222-0212-3456-7894"), QStringLiteral("6222021234567894"),
                                              QStringLiteral("440306-19850612-3458"), QStringLiteral("440306198506123458")})
                    cases.append({LogMaskCases::written(w, key, number) + LogMaskCases::tail(), {number.left(number.size() - 5)},
                                  {LogMaskCases::tail()}, key + QStringLiteral(" / ") + QString::fromUtf8(w.name) + QStringLiteral(" / ") + number});
            }
        }
        verifyCases(cases);
    }
    // A person's number is known by its own marks, in any grouping (one digit
    // at a time too) and under any key: all but its last four digits are
    // hidden. The marks are worked in the test from their definitions.
    void numbersByTheirMarks_data()
    {
        QTest::addColumn<QString>("number");
        const QStringList numbers = LogMaskCases::numbersWithTheirMarks();
        QVERIFY(numbers.size() > 120);
        for (const QString &number : numbers)
            QTest::newRow(qPrintable(number)) << number;
    }

    void numbersByTheirMarks()
    {
        QFETCH(QString, number);
        const bool x = number.endsWith(u'X');
        const QString digits = x ? number.chopped(1) : number;
        QList<QList<qsizetype>> groupings = LogMaskCases::markedGroupings();
        groupings << QList<qsizetype>{digits.size()};
        QStringList failed;
        for (const QList<qsizetype> &lengths : groupings) {
            const QStringList groups = LogMaskCases::cutInto(digits, lengths);
            if (LogMaskCases::countsUpwards(groups))
                continue;
            for (const QString &gap : {QStringLiteral(" "), QStringLiteral("-"), QStringLiteral("."), QStringLiteral("\u00A0")}) {
                const QString written = groups.join(gap) + (x ? QStringLiteral("X") : QString());
                for (const char *writing : {"见 %1 处", "orderNo=%1 处", "订单号：%1 处", "note=%1 处", "{\"tradeNo\":\"%1\",\"n\":\"处\"}",
                                            "resCode: %1 处", "ts=%1 处", "金额：%1 处"}) {
                    // Under an amount's key, digits with one point are an amount ("6200791.980238").
                    if (gap == u'.' && groups.size() == 2 && QString::fromUtf8(writing).startsWith(u'金'))
                        continue;
                    const QString line = NvLogMask::maskedText(QString::fromUtf8(writing).arg(written));
                    QString shown = line;
                    shown.remove(gap);
                    shown.removeIf([](QChar c) { return !(c >= u'0' && c <= u'9'); });
                    if (shown != digits.right(4) || !line.contains(u'处'))
                        failed << QString::fromUtf8(writing).arg(written) + QStringLiteral(" -> ") + line;
                }
            }
        }
        // As an answer's member under a time's, a record's and an amount's key.
        for (const char *key : {"ts", "orderNo", "金额"}) {
            QString shown = NvLogMask::describeMasked(QJsonObject{{QString::fromUtf8(key), number}}, 1000);
            shown.removeIf([](QChar c) { return !(c >= u'0' && c <= u'9'); });
            if (shown != digits.right(4))
                failed << QString::fromUtf8(key) + QStringLiteral(" = ") + number + QStringLiteral(" -> ") + shown;
        }
        QVERIFY2(failed.isEmpty(), qPrintable(failed.mid(0, 8).join(u'\n')));
    }
    // Digits without a person's marks are no person's number: under a key
    // that names a record they stay whole (an order's number that starts
    // with a date and passes a card's or an ID number's check), and in groups
    // under no key they stay unless a run of their groups has the marks.
    void numbersWithoutTheirMarks_data()
    {
        QTest::addColumn<QString>("number");
        const QStringList numbers = LogMaskCases::numbersWithoutTheirMarks();
        QVERIFY(numbers.size() > 60);
        for (const QString &number : numbers)
            QTest::newRow(qPrintable(number)) << number;
        const QStringList orders = LogMaskCases::ordersThatPassACheck();
        QVERIFY(orders.size() >= 15);
        for (const QString &order : orders) {
            // What makes each a case: a check it passes, and no mark from the definitions.
            QVERIFY(LogMaskCases::luhnSum(order) % 10 == 0 || LogMaskCases::withIdCheck(order.left(17)) == order);
            QVERIFY(!LogMaskCases::hasPersonalMarks(order));
            QTest::addRow("order %s", qPrintable(order)) << order;
        }
    }

    void numbersWithoutTheirMarks()
    {
        QFETCH(QString, number);
        QStringList failed;
        for (const char *writing : {"orderNo=%1 ok", "order_no: %1 ok", "订单号：%1 ok", "{\"tradeNo\":\"%1\",\"n\":1}", "outTradeNo=\"%1\" ok",
                                    "流水号=%1 ok", "bondId->%1\tx-api-key"}) {
            const QString text = QString::fromUtf8(writing).arg(number);
            if (NvLogMask::maskedText(text) != text)
                failed << text + QStringLiteral(" -> ") + NvLogMask::maskedText(text);
        }
        QCOMPARE(NvLogMask::describeMasked(QJsonObject{{"orderNo", number}}, 1000), QStringLiteral("{orderNo = %1;}").arg(number));
        for (const QList<qsizetype> &lengths : QList<QList<qsizetype>>{{1}, {2}, {3}, {1, 2}, {2, 1, 3}}) {
            const QStringList groups = LogMaskCases::cutInto(number, lengths);
            const bool person = LogMaskCases::groupsHoldAPerson(groups);
            for (const char *writing : {"见 %1 处", "orderNo=%1 ok"}) {
                for (const QString &gap : {QStringLiteral(" "), QStringLiteral("-")}) {
                    const QString text = QString::fromUtf8(writing).arg(groups.join(gap));
                    if ((NvLogMask::maskedText(text) != text) != person)
                        failed << text + QStringLiteral(" -> ") + NvLogMask::maskedText(text) + (person ? QStringLiteral(" (marks)") : QString());
                }
            }
        }
        QVERIFY2(failed.isEmpty(), qPrintable(failed.mid(0, 8).join(u'\n')));
    }
    // Counting numbers are a list of pages or terms, whatever their digits
    // read as once their gaps are gone: each group larger than the one before.
    // An ID number whose check character is X, written one character at a
    // time or in groups with any separator, the X after one too: all but its
    // last four digits and its X are hidden. The numbers are made here from
    // the rule: a province, a real birth date, and the ISO 7064 MOD 11-2
    // check character, kept when it is X.
    void idNumbersClosedByX_data()
    {
        QTest::addColumn<QString>("id");
        const QList<int> provinces = LogMaskCases::provinceCodes();
        quint32 seed = 72;
        const auto next = [&seed](int bound) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 8) % quint32(bound));
        };
        int made = 0;
        while (made < 150) {
            const QString digits = QString::number(provinces.at(next(provinces.size()))) + QStringLiteral("%1").arg(next(10000), 4, 10, QLatin1Char('0'))
                                   + QString::number(1930 + next(80)) + QStringLiteral("%1").arg(1 + next(12), 2, 10, QLatin1Char('0'))
                                   + QStringLiteral("%1").arg(1 + next(28), 2, 10, QLatin1Char('0'))
                                   + QStringLiteral("%1").arg(next(1000), 3, 10, QLatin1Char('0'));
            const QString id = LogMaskCases::withIdCheck(digits);
            if (!id.endsWith(u'X'))
                continue;
            QVERIFY(LogMaskCases::isIdByItsMarks(id));
            QTest::newRow(qPrintable(id)) << id;
            ++made;
        }
    }

    void idNumbersClosedByX()
    {
        QFETCH(QString, id);
        QStringList failed;
        for (const QString &x : {QStringLiteral("X"), QStringLiteral("x")}) {
            const QString written = id.chopped(1) + x;
            const QString shown = NvLogMask::kMask + id.mid(13, 4) + x;
            for (const QList<qsizetype> &lengths : QList<QList<qsizetype>>{{1}, {6, 8, 4}, {6, 4, 4, 4}, {6, 8, 3, 1}, {17, 1}, {3, 3, 4, 4, 4}}) {
                const QStringList groups = LogMaskCases::cutInto(written, lengths);
                QStringList digitGroups = groups;
                digitGroups.last().chop(1);
                if (digitGroups.last().isEmpty())
                    digitGroups.removeLast();
                if (LogMaskCases::countsUpwards(digitGroups))
                    continue;
                for (const QString &gap : {QStringLiteral(" "), QStringLiteral("-"), QStringLiteral("."), QStringLiteral("/"), QStringLiteral("\u00A0"),
                                           QStringLiteral(" - "), QStringLiteral("\u3000")}) {
                    for (const char *writing : {"见 %1 处", "orderNo=%1 处", "note: %1, 处"}) {
                        const QString text = QString::fromUtf8(writing).arg(groups.join(gap));
                        const QString masked = NvLogMask::maskedText(text);
                        if (masked != QString::fromUtf8(writing).arg(shown))
                            failed << text + QStringLiteral(" -> ") + masked;
                    }
                }
            }
        }
        QVERIFY2(failed.isEmpty(), qPrintable(failed.mid(0, 8).join(u'\n')));
    }
    // A card written as JSON's "\u" escapes, its groups parted by a "/"
    // written as it is or escaped ("\/", "\u002f"), in a text or in a text
    // inside a text, is read decoded: all but its last four digits are
    // hidden. The cards are made here: an issuer's start and Luhn's check.
    void cardsWrittenAsEscapes_data()
    {
        QTest::addColumn<QString>("card");
        int n = 0;
        for (const auto &[first, last] : LogMaskCases::cardIssuerStarts()) {
            for (const int start : {first, last}) {
                const QString body = QString::number(start) + QStringLiteral("%1").arg(++n * 7919 % 1000000, 6, 10, QLatin1Char('0'))
                                     + QStringLiteral("80237519640871352");
                const QString card = LogMaskCases::withLuhnDigit(body.left(15), true);
                QVERIFY(LogMaskCases::isCardByItsMarks(card));
                QTest::newRow(qPrintable(card)) << card;
            }
        }
    }

    void cardsWrittenAsEscapes()
    {
        QFETCH(QString, card);
        QStringList failed;
        for (const QString &backslash : {QStringLiteral("\\"), QStringLiteral("\\\\")}) {
            QStringList groups;
            for (const QString &group : LogMaskCases::cutInto(card, {4})) {
                QString escaped;
                for (const QChar digit : group)
                    escaped += backslash + QStringLiteral("u%1").arg(digit.unicode(), 4, 16, QLatin1Char('0'));
                groups << escaped;
            }
            for (const QString &slash : {QStringLiteral("/"), backslash + QStringLiteral("/"), backslash + QStringLiteral("u002f"), QStringLiteral(" / ")}) {
                for (const char *writing : {"见 %1 处", "{\"remark\":\"%1\",\"n\":1}", "orderNo=%1 处"}) {
                    const QString text = QString::fromUtf8(writing).arg(groups.join(slash));
                    const QString masked = NvLogMask::maskedText(text);
                    if (masked != QString::fromUtf8(writing).arg(NvLogMask::kMask + card.right(4)))
                        failed << text + QStringLiteral(" -> ") + masked;
                }
            }
        }
        QVERIFY2(failed.isEmpty(), qPrintable(failed.mid(0, 8).join(u'\n')));
    }
    void countingNumbersStay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("terms in months") << QStringLiteral("期限 1 3 6 12 18 24 36 个月");
        QTest::newRow("pages") << QStringLiteral("第 1 2 3 4 5 6 7 8 9 10 11 12 13 页");
        int rows = 0;
        for (int start = 1; start <= 20; ++start) {
            for (int step = 1; step <= 12; ++step) {
                QStringList groups;
                for (int term = start; groups.size() < 12; term += step)
                    groups << QString::number(term);
                // Only lists whose digits, their gaps gone, hold a phone's or a card's marks.
                for (qsizetype count = 5; count <= groups.size(); ++count) {
                    const QStringList list = groups.mid(0, count);
                    const QString digits = list.join(QString());
                    bool marks = false;
                    for (qsizetype from = 0; from < digits.size() && !marks; ++from) {
                        for (qsizetype length = 11; length <= 19 && from + length <= digits.size() && !marks; ++length)
                            marks = LogMaskCases::hasPersonalMarks(digits.mid(from, length));
                    }
                    if (!marks || !LogMaskCases::countsUpwards(list))
                        continue;
                    ++rows;
                    QTest::addRow("%s", qPrintable(list.join(u' '))) << QStringLiteral("第 ") + list.join(u' ') + QStringLiteral(" 期");
                    QTest::addRow("%s, dashes", qPrintable(list.join(u' '))) << QStringLiteral("pages ") + list.join(u'-') + QStringLiteral(" ok");
                }
            }
        }
        QVERIFY(rows > 20);
    }

    void countingNumbersStay()
    {
        QFETCH(QString, text);
        QCOMPARE(NvLogMask::maskedText(text), text);
        QCOMPARE(NvLogMask::describeMasked(QJsonObject{{"note", text}}, 1000), QStringLiteral("{note = %1;}").arg(text));
    }
    // A phone with its area part in brackets is a phone: its country code
    // before it or not, in free text, under a key, in JSON and an answer.
    void bracketedPhones_data()
    {
        QTest::addColumn<QString>("phone");
        for (const char *phone : {"+86 (139) 1234-5678", "+86 (139) 1234 5678", "(139) 1234 5678", "(139)1234-5678", "（139）1234 5678",
                                  "+86（139）12345678", "0086 (139) 1234-5678", "86 (139) 12345678", "+86 (139)-1234-5678"})
            QTest::newRow(phone) << QString::fromUtf8(phone);
    }

    void bracketedPhones()
    {
        QFETCH(QString, phone);
        const QStringList lines{NvLogMask::maskedText(QStringLiteral("call ") + phone + QStringLiteral(" ok")),
                                NvLogMask::maskedText(QStringLiteral("note=") + phone + QStringLiteral(" ok")),
                                NvLogMask::maskedText(QStringLiteral("orderNo=") + phone + QStringLiteral(" ok")),
                                NvLogMask::maskedText(QString::fromUtf8("说明：") + phone + QStringLiteral(" ok")),
                                NvLogMask::maskedText(QStringLiteral("{\"tel\":\"") + phone + QStringLiteral("\"}")),
                                NvLogMask::describeMasked(QJsonObject{{"note", phone}}, 1000)};
        for (const QString &line : lines) {
            QString digits = line;
            digits.removeIf([](QChar c) { return !(c >= u'0' && c <= u'9'); });
            QVERIFY2(digits == QStringLiteral("5678"), qPrintable(line));
        }
    }
    // Brackets that hold no group of a phone's area part join nothing.
    void bracketsThatHoldNoAreaPart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a count in brackets") << QString::fromUtf8("共 (12345) 6789 份");
        QTest::newRow("a bracket that does not close") << QString::fromUtf8("见 (139 1234 567 处");
        QTest::newRow("a closing bracket alone") << QString::fromUtf8("见 139) 1234 5678");
    }

    void bracketsThatHoldNoAreaPart()
    {
        QFETCH(QString, text);
        QCOMPARE(NvLogMask::maskedText(text), text);
    }
    // An amount within its bound (ten digits before its point) stays when its
    // currency follows it, under any key or none; beyond the bound, or
    // without its currency, its digits are a long run's.
    void amountsWithTheirCurrency_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("kept");
        QTest::newRow("a sentence") << QString::fromUtf8("本次充值 1234567890.50元 已到账") << true;
        int n = 0;
        for (const char *currency : {"元", "万元", "亿元", "圆", "块", "人民币", "RMB", "CNY", "USD", "美元"}) {
            const QString c = LogMaskCases::sixDigits(++n);
            for (const QString &amount : {QStringLiteral("12") + c + QStringLiteral("90"), QStringLiteral("9") + c + QStringLiteral("21.5"),
                                          QStringLiteral("-1") + c + QStringLiteral("234.12345678"), QStringLiteral("1,") + c.left(3) + u',' + c.mid(3) + QStringLiteral(",890.00")}) {
                const QString written = amount + QString::fromUtf8(currency);
                for (const char *context : {"本次充值 %1 已到账", "充值%1已到账", "note=%1 ok", "msg: %1", "amount=%1", "金额：%1，", "{\"desc\":\"%1\"}"})
                    QTest::addRow("%s in %s", qPrintable(written), context) << QString::fromUtf8(context).arg(written) << true;
            }
            // Beyond the bound: eleven digits (a phone's), sixteen (a card's).
            for (const QString &number : {QStringLiteral("139") + c + QStringLiteral("78.00"), QStringLiteral("62220212") + c + QStringLiteral("94")})
                QTest::addRow("%s%s beyond the bound", qPrintable(number), currency) << QStringLiteral("见 ") + number + QString::fromUtf8(currency) << false;
            // Without its currency.
            QTest::addRow("%d without its currency", n) << QStringLiteral("见 12") + c + QStringLiteral("90.50 ok") << false;
        }
    }

    void amountsWithTheirCurrency()
    {
        QFETCH(QString, text);
        QFETCH(bool, kept);
        QCOMPARE(NvLogMask::maskedText(text) == text, kept);
    }
    // A line that ends inside a number grouped by escapes of a blank keeps
    // none of it, wherever it ends: in free text, an answer and a map.
    void lineCutKeepsNoPartOfANumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("named no-break spaces") << "tel 139&nbsp;1234&nbsp;5678 end";
        QTest::newRow("numbered no-break spaces") << "tel 139&#160;1234&#160;5678 end";
        QTest::newRow("numbered ideographic spaces") << "tel 139&#x3000;1234&#x3000;5678 end";
        QTest::newRow("zero-width spaces") << "tel 139&#8203;1234&#8203;5678 end";
        QTest::newRow("blanks and entities") << "tel 139 &nbsp;1234 &nbsp;5678 end";
    }

    void lineCutKeepsNoPartOfANumber()
    {
        QFETCH(QString, text);
        QVERIFY(!NvLogMask::maskedTextForLine(text, 23).contains(QStringLiteral("1234")));
        const QString prefix = QStringLiteral("{note = ");
        for (qsizetype limit = 1; limit <= text.size() + 1; ++limit) {
            const QStringList lines{NvLogMask::maskedTextForLine(text, limit),
                                    NvLogMask::describeMaskedForLine(QJsonObject{{"note", text}}, prefix.size() + limit),
                                    NvLogMask::describeMaskedForLine(QVariantMap{{"note", text}}, prefix.size() + limit)};
            for (const QString &line : lines)
                QVERIFY2(!line.contains(QStringLiteral("1234")) && !line.contains(QStringLiteral("139")), qPrintable(line));
        }
    }
};

QUORVEL_TEST_MAIN(TestLogMaskNumbers)
#include "tst_logmask_numbers.moc"
