// The log mask's cost as a hostile text grows: each shape of the cost test
// (tests/core/LogMaskCases.h) repeated to 20,000, 80,000 and 320,000
// characters, its median time and how it grows (linear: about 4 from one size
// to the next), and the characters masking reads of it a character
// (NvLogMask::charactersRead(), which the cost tests count) and how those grow
// from 80,000 to 320,000 characters (linear: 4, whatever the machine is
// doing); then the callers that mask only what their line keeps, a
// 320,000-character address and payment result beside a 20,000-character one.
// benchmarks/compare_logmask.sh --cost counts the instructions of each shape
// beside another revision's.
//   bench_logmask [rounds] [shape filter]

#include "BenchStats.h"
#include "LogMaskCases.h"
#include "core/NvLogMask.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

namespace {

double medianMs(int rounds, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(times);
}

QString sized(const QString &shape, qsizetype size) { return shape.repeated(size / shape.size() + 1).left(size); }

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 5;
    const QString filter = argc > 2 ? QString::fromUtf8(argv[2]) : QString();
    std::printf("maskedText, median of %d rounds  %s\n", rounds, buildType());
    std::printf("%-28s %10s %10s %10s %8s %8s %8s %9s\n", "shape", "20k ms", "80k ms", "320k ms", "80/20", "320/80", "reads/c",
                "reads x");
    double worst = 0;
    double worstReads = 0;
    for (const QString &shape : LogMaskCases::costShapes()) {
        if (!filter.isEmpty() && !shape.contains(filter))
            continue;
        double ms[3];
        const qsizetype sizes[3] = {20000, 80000, 320000};
        for (int i = 0; i < 3; ++i) {
            const QString text = sized(shape, sizes[i]);
            ms[i] = medianMs(rounds, [&text] { NvLogMask::maskedText(text); });
        }
        qint64 reads[2];
        for (int i = 0; i < 2; ++i) {
            NvLogMask::resetCharactersRead();
            NvLogMask::maskedText(sized(shape, sizes[i + 1]));
            reads[i] = NvLogMask::charactersRead();
        }
        const double readsPerCharacter = double(reads[0]) / double(sizes[1]);
        worst = std::max(worst, ms[1] / ms[0]);
        worstReads = std::max(worstReads, double(reads[1]) / double(reads[0]));
        std::printf("%-28s %10.2f %10.2f %10.2f %8.2f %8.2f %8.1f %9.2f\n", qUtf8Printable(NvLogMask::oneLine(shape.left(26))), ms[0], ms[1],
                    ms[2], ms[1] / ms[0], ms[2] / ms[1], readsPerCharacter, double(reads[1]) / double(reads[0]));
    }
    std::printf("worst 80k/20k ratio: %.2f; worst reads 320k/80k: %.2f\n\n", worst, worstReads);

    // What a line keeps of a long address or payment result.
    const QString small = QStringLiteral("https://h.example/p?") + sized(QStringLiteral("ts="), 20000);
    const QString large = QStringLiteral("https://h.example/p?") + sized(QStringLiteral("ts="), 320000);
    const QVariantMap smallResult{{"resMsg", small}, {"ResultCode", "88"}};
    const QVariantMap largeResult{{"resMsg", large}, {"ResultCode", "88"}};
    std::printf("%-44s %10s %10s\n", "a line of 4,096 characters", "20k ms", "320k ms");
    std::printf("%-44s %10.3f %10.3f\n", "maskedUrl(address, 4096)", medianMs(rounds, [&] { NvLogMask::maskedUrl(small, 4096); }),
                medianMs(rounds, [&] { NvLogMask::maskedUrl(large, 4096); }));
    std::printf("%-44s %10.3f %10.3f\n", "describeMasked(result, 4096)", medianMs(rounds, [&] { NvLogMask::describeMasked(smallResult, 4096); }),
                medianMs(rounds, [&] { NvLogMask::describeMasked(largeResult, 4096); }));
    std::printf("%-44s %10.3f %10.3f\n", "maskedUrl(address), whole", medianMs(rounds, [&] { NvLogMask::maskedUrl(small); }),
                medianMs(rounds, [&] { NvLogMask::maskedUrl(large); }));
    return 0;
}
