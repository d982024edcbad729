#include "tst_logmask.h"

// A person's number written in every grouping.
class TestLogMaskGroupings : public LogMaskTest
{
    Q_OBJECT

private Q_SLOTS:
    // A person's number in any grouping keeps at most its last four digits,
    // wherever it stands: every way of writing a phone, and every way in two
    // to four groups of a card or an ID number, split by any blank, dash,
    // dot, slash, plus sign or invisible character, written or escaped; in
    // free text, and as a value of an answer or a map.
    void numbersInAnyGrouping()
    {
        QStringList failed;
        int cases = 0;
        const QStringList gaps = LogMaskCases::numberGaps();
        for (const QString &number : LogMaskCases::personalDigits()) {
            const bool x = number.endsWith(QLatin1Char('X'));
            const QString digits = x ? number.chopped(1) : number;
            for (const QList<qsizetype> &lengths : LogMaskCases::groupings(digits.size())) {
                // Groups that count upwards are a list ("1 3 9 12 345 678"): numbersByTheirMarks.
                if (LogMaskCases::countsUpwards(LogMaskCases::grouped(digits, lengths, QStringLiteral(" ")).split(u' ')))
                    continue;
                for (qsizetype g = 0; g < gaps.size(); ++g) {
                    const QString written = LogMaskCases::grouped(digits, lengths, gaps.at(g)) + (x ? QStringLiteral("X") : QString());
                    const QString text = QStringLiteral("见 ") + written + QStringLiteral(" 处");
                    QStringList lines{NvLogMask::maskedText(text)};
                    // The same as an answer's and a map's value, for a few of the gaps.
                    if (g % 4 == 0)
                        lines << NvLogMask::describeMasked(QJsonObject{{"note", text}}, 100000)
                              << NvLogMask::describeMasked(QVariantMap{{"note", text}}, 100000);
                    for (const QString &line : lines) {
                        ++cases;
                        // What shows of the number: the digits left once its gaps are gone.
                        QString shown = line;
                        shown.remove(gaps.at(g));
                        shown.removeIf([](QChar c) { return !(c >= u'0' && c <= u'9'); });
                        if (shown != digits.right(4) || !line.contains(QStringLiteral(" 处")))
                            failed << text + QStringLiteral(" -> ") + line;
                    }
                }
            }
        }
        QVERIFY(cases > 100000);
        QVERIFY2(failed.isEmpty(), qPrintable(QStringLiteral("%1 of %2:\n").arg(failed.size()).arg(cases) + failed.mid(0, 12).join(u'\n')));
    }
};

QUORVEL_TEST_MAIN(TestLogMaskGroupings)
#include "tst_logmask_groupings.moc"
