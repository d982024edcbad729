#include "tst_logmask.h"

// What reading a number costs, however a hostile text groups its digits.
class TestLogMaskNumberCost : public LogMaskTest
{
    Q_OBJECT

private Q_SLOTS:
    // Masking reads a text once, whatever marks, numbers and escapes it
    // repeats (tst_logmask_cost.cpp reads keys and values the same way).
    void marksCostGrowWithTheText_data() { addCostShapes(LogMaskCases::markCostShapes()); }
    void marksCostGrowWithTheText() { verifyCostGrowsWithTheText(); }

    // A number of any length is read holding a bounded window of its groups:
    // what it holds at 320,000 characters is what it holds at 20,000, so its
    // cost stays linear in memory as in reads.
    void numbersAreReadInABoundedWindow_data()
    {
        QTest::addColumn<QString>("shape");
        for (const QString &shape : LogMaskCases::numberCostShapes())
            QTest::newRow(qPrintable(shape)) << shape;
    }

    void numbersAreReadInABoundedWindow()
    {
        QFETCH(QString, shape);
        const auto mostHeld = [&shape](qsizetype size) {
            const QString text = shape.repeated(size / shape.size() + 1).left(size);
            const QStringView view(text);
            qsizetype most = 0;
            for (qsizetype at = 0; at < view.size(); ++at) {
                if (!view.at(at).isDigit() || (at > 0 && view.at(at - 1).isDigit()))
                    continue;
                NvLogMask::Rules::NumberReader<QStringView> number(view, at);
                NvLogMask::Rules::findPersonalNumbers(number, true, [](qsizetype, qsizetype) {});
                most = std::max(most, number.mostHeld());
                at = std::max(at, number.end() - 1);
            }
            return most;
        };
        const qsizetype small = mostHeld(20000);
        QCOMPARE(mostHeld(320000), small);
        QVERIFY2(small <= 8 * NvLogMask::Rules::kGroupsLookedAt, qPrintable(QString::number(small)));
    }
};

QUORVEL_TEST_MAIN(TestLogMaskNumberCost)
#include "tst_logmask_numbercost.moc"
