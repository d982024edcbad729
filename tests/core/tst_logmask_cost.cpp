#include "tst_logmask.h"

// What masking reads grows with the text, never with its square.
class TestLogMaskCost : public LogMaskTest
{
    Q_OBJECT

private Q_SLOTS:
    // Masking reads a text once: however a hostile server shapes its
    // message (a time key repeated with no time after it, a value opening a
    // bracket it never closes, a phrase that stops before the next pair),
    // four times the text is about four times the reading, not sixteen, and
    // no shape is read more than kReadsPerCharacter times a character.
    // Counted, not timed: the timings are benchmarks/bench_logmask's. The
    // shapes of keys and values here, those of marks, numbers and escapes
    // beside the numbers' windows (tst_logmask_numbercost.cpp).
    void costGrowsWithTheText_data() { addCostShapes(LogMaskCases::keyCostShapes()); }
    void costGrowsWithTheText() { verifyCostGrowsWithTheText(); }
    // The same for maps and answers, described whole, masked as data, or as
    // far as a line goes: rows of a page, members of one object, lists in
    // lists, long texts; and a line of 4,096 characters reads as much of an
    // answer 16 times as large.
    // The scanner holds its text only as counted: no stretch of it turns into
    // a view or a copy the counter would not see, and the view a look-up is
    // handed is not the scanner's to take. Every character read, compared or
    // copied through it is counted, however it is reached.
    void theTextIsReadOnlyThroughItsCounter()
    {
        using NvLogMask::Reads::CountedText;
        using Stretch = decltype(std::declval<const CountedText &>().mid(0, 1));
        static_assert(!std::is_convertible_v<Stretch, QStringView> && !std::is_constructible_v<QStringView, Stretch>);
        static_assert(!std::is_convertible_v<Stretch, QString> && !std::is_constructible_v<QString, Stretch>);
        static_assert(!CopiesOut<CountedText> && !OpensRaw<CountedText>);
        const QString text = QStringLiteral("pwd=abcdef");
        const qint64 read = reads([&] {
            const CountedText counted(text);
            QString copy;
            counted.mid(4, 6).appendTo(copy);
            QVERIFY(counted.mid(0, 3) == u"pwd" && counted.at(3) == u'=' && counted.mid(4, 6).allOf([](QChar c) { return c.isLetter(); }));
        });
        QCOMPARE(read, qint64(6 + 3 + 1 + 6));
    }
    void describedCostGrowsWithTheAnswer_data()
    {
        QTest::addColumn<int>("form");
        QTest::newRow("rows of a page") << 0;
        QTest::newRow("members of one object") << 1;
        QTest::newRow("lists in lists") << 2;
        QTest::newRow("long texts") << 3;
    }

    void describedCostGrowsWithTheAnswer()
    {
        QFETCH(int, form);
        const auto answerOf = [form](int n) {
            QJsonArray rows;
            QJsonObject members;
            for (int i = 0; i < n; ++i) {
                rows.append(QJsonObject{{"id", QStringLiteral("u%1").arg(i)}, {"mobile", "13800138000"}, {"addTime", "2016-12-14 17:30:47"}, {"pwd", "x"},
                                        {"username", "quorveldemo"}, {"remark", "pwd=x ts= a@b.cn"}, {"hasPwd", 1}});
                members.insert(QStringLiteral("k%1").arg(i, 6, 10, QLatin1Char('0')), i % 2 ? QJsonValue("a=b ") : QJsonValue(i));
            }
            members.insert(QStringLiteral("password"), "x");
            switch (form) {
            case 0:
                return QJsonObject{{"resCode", 1}, {"resData", QJsonObject{{"list", rows}}}};
            case 1:
                return members;
            case 2: {
                QJsonArray lists;
                for (int i = 0; i < n; ++i)
                    lists.append(QJsonArray{QJsonArray{"13800138000", i}, QJsonObject{{"pwd", "x"}}, QJsonArray{}});
                return QJsonObject{{"lists", lists}};
            }
            default:
                return QJsonObject{{"resMsg", QStringLiteral("pwd=(a b ").repeated(n)}, {"token", QStringLiteral("t").repeated(n)},
                                   {QStringLiteral("a:").repeated(n), 1}};
            }
        };
        const int sizes[2] = {500, 2000};
        qint64 whole[2], data[2], cut[2];
        qsizetype characters[2]; // of the answer, described twice: as JSON and as a map
        for (int i = 0; i < 2; ++i) {
            const QJsonObject answer = answerOf(sizes[i]);
            const QVariantMap parameters = answer.toVariantMap();
            characters[i] = 2 * QJsonDocument(answer).toJson(QJsonDocument::Compact).size();
            whole[i] = reads([&] {
                NvLogMask::describeMasked(answer, std::numeric_limits<qsizetype>::max());
                NvLogMask::describeMasked(parameters, std::numeric_limits<qsizetype>::max());
            });
            data[i] = reads([&] {
                NvLogMask::describe(NvLogMask::masked(QJsonValue(answer)));
                NvLogMask::describe(NvLogMask::masked(parameters));
            });
            cut[i] = reads([&] {
                NvLogMask::describeMasked(answer, 4096);
                NvLogMask::describeMasked(parameters, 4096);
            });
        }
        verifyLinear(whole[0], characters[0], whole[1], characters[1]);
        verifyLinear(data[0], characters[0], data[1], characters[1]);
        QVERIFY2(cut[1] <= cut[0] + cut[0] / 4, qPrintable(QStringLiteral("a line of a larger answer reads %1, of a smaller %2").arg(cut[1]).arg(cut[0])));
    }
};

QUORVEL_TEST_MAIN(TestLogMaskCost)
#include "tst_logmask_cost.moc"
