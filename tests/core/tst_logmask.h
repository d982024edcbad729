#pragma once

// What the log mask's test programs share: the checks of a table of cases,
// the counts of what masking reads and how they may grow. Each program
// (tests/core/tst_logmask*.cpp) holds a part of the mask's tests, so that
// they run side by side.

#include "LogMaskCases.h"
#include "core/NvLogMask.h"
#include "core/NvLogMaskKeyRows.h"
#include "core/NvLogMaskDecoding.h"
#include "core/NvLogMaskNumbers.h"
#include "core/NvLogMaskReads.h"
#include "core/NvLogMaskScanner.h"
#include "support/TestMain.h"

#include <QUrl>
#include <QVariantHash>

#include <functional>
#include <limits>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Whether a counted text lets a copy or a view of its characters out.
template <typename Text> concept CopiesOut = requires(const Text &text) { text.toString(); };
template <typename Text> concept OpensRaw = requires(const Text &text) { NvLogMask::Rules::RawText::of(text); };
// Whether a text handed to masking lets its characters out but through a counter.
template <typename Text> concept Indexes = requires(const Text &text) { text.at(0); } || requires(const Text &text) { text[0]; }
                                           || requires(const Text &text) { text.begin(); } || requires(const Text &text) { text.data(); }
                                           || requires(const Text &text) { text.constData(); } || requires(const Text &text) { text.view(); };
template <typename Text> concept HoldsText = requires(const Text &text) { text.text; } || requires(const Text &text) { text.m_decoded; };

class LogMaskTest : public QObject
{
protected:
    // A table of lines and what each masks to, and its check.
    static void addLines()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
    }
    static void verifyLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(NvLogMask::maskedText(text), expected);
    }

    // What a line shows of each case, masked whole and cut inside its first
    // secret: what must not show does not, what must does.
    static QStringList failures(const QList<LogMaskCases::Case> &cases)
    {
        QStringList out;
        for (const LogMaskCases::Case &c : cases) {
            const QString line = NvLogMask::maskedText(c.text);
            QStringList wrong;
            for (const QString &hidden : c.hidden) {
                if (line.contains(hidden))
                    wrong << QStringLiteral("shows ") + hidden;
            }
            for (const QString &shown : c.shown) {
                if (!line.contains(shown))
                    wrong << QStringLiteral("hides ") + shown;
            }
            QString cut;
            if (!c.hidden.isEmpty() && c.text.contains(c.hidden.first())) {
                cut = NvLogMask::maskedText(c.text, c.text.indexOf(c.hidden.first()) + 3);
                if (cut.contains(c.hidden.first().left(3)))
                    wrong << QStringLiteral("cut, shows ") + c.hidden.first().left(3);
            }
            if (!wrong.isEmpty())
                out << c.kind + QStringLiteral(": ") + wrong.join(QStringLiteral(", ")) + QStringLiteral("\n    ") + c.text
                           + QStringLiteral("\n    ") + line + QStringLiteral("\n    ") + cut;
        }
        return out;
    }

    // What masking reads while `work` runs.
    static qint64 reads(const std::function<void()> &work)
    {
        NvLogMask::resetCharactersRead();
        work();
        return NvLogMask::charactersRead();
    }

    // The most a masking reads of a text, a character: a value's look ahead
    // for the bracket that closes it, the rounds of decoding, the look-ups,
    // each counted for every pass it makes (a word read as a key once for
    // each row of the key table that may stand anywhere in it, a kept
    // value's few characters once for each row of its shapes).
    static constexpr qint64 kReadsPerCharacter = 256;

    // Reads that grow with the size, not its square: four times the size,
    // at most about four times the reads, and never more than
    // kReadsPerCharacter a character.
    static void verifyLinear(qint64 small, qsizetype smallSize, qint64 large, qsizetype largeSize)
    {
        QVERIFY2(small >= smallSize, qPrintable(QStringLiteral("%1 characters read of %2").arg(small).arg(smallSize)));
        const double growth = double(large) / double(small);
        const double sizes = double(largeSize) / double(smallSize);
        QVERIFY2(large <= qint64(sizes * 1.125 * double(small)) + 1000,
                 qPrintable(QStringLiteral("%1 times the text, %2 times the reads (%3 and %4)").arg(sizes).arg(growth).arg(small).arg(large)));
        QVERIFY2(large <= kReadsPerCharacter * largeSize,
                 qPrintable(QStringLiteral("%1 reads a character").arg(double(large) / double(largeSize))));
    }

    // A table of the shapes a hostile server repeats, and the check that
    // four times the text is about four times the reading.
    static void addCostShapes(const QStringList &shapes)
    {
        QTest::addColumn<QString>("shape");
        for (const QString &shape : shapes)
            QTest::newRow(NvLogMask::oneLine(shape.left(24)).toUtf8().constData()) << shape;
    }
    static void verifyCostGrowsWithTheText()
    {
        QFETCH(QString, shape);
        const auto sized = [&shape](qsizetype size) { return shape.repeated(size / shape.size() + 1).left(size); };
        const qint64 small = reads([&] { NvLogMask::maskedText(sized(20000)); });
        const qint64 large = reads([&] { NvLogMask::maskedText(sized(80000)); });
        verifyLinear(small, 20000, large, 80000);
    }

    static void verifyCases(const QList<LogMaskCases::Case> &cases)
    {
        QVERIFY(cases.size() >= 100);
        const QStringList failed = failures(cases);
        QVERIFY2(failed.isEmpty(), qPrintable(QStringLiteral("%1 of %2 cases:\n").arg(failed.size()).arg(cases.size())
                                              + failed.mid(0, 12).join(u'\n')));
    }
};
