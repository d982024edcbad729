// The cost of the sandbox's one reader of numbers (and of amounts) as a
// hostile field grows: each shape at two lengths 4x apart, median of many
// rounds. A reader that keeps to the text once costs about 4x at 4x the length.
//   bench_sandbox_numbers [rounds]

#include "BenchStats.h"
#include "routes/RouteSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// A request whose field "n" is `text`.
SandboxRequest requestWith(const QString &text)
{
    SandboxRequest r;
    r.params.insert(QStringLiteral("n"), text);
    return r;
}

double medianMicros(int rounds, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    return median(times);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 31;
    const SandboxRoutes::NumberKind rate = SandboxRoutes::ratePercent(QStringLiteral("利率"));
    struct Shape {
        const char *name;
        std::function<QString(int)> text;
    };
    const std::vector<Shape> shapes = {
        {"digits", [](int n) { return QString(n, QLatin1Char('9')); }},
        {"a point, then digits", [](int n) { return QStringLiteral("1.") + QString(n, QLatin1Char('9')); }},
        {"digits, then a point", [](int n) { return QString(n, QLatin1Char('9')) + QStringLiteral(".5"); }},
        {"'nan' repeated", [](int n) { return QStringLiteral("nan").repeated(n / 3); }},
        {"points", [](int n) { return QString(n, QLatin1Char('.')); }},
    };
    std::printf("build type: %s; median of %d rounds, microseconds\n", buildType(), rounds);
    std::printf("%-24s %12s %12s %12s %12s %8s\n", "shape", "number 256K", "number 1M", "amount 256K", "amount 1M", "ratio");
    for (const Shape &shape : shapes) {
        double figures[4] = {};
        int i = 0;
        for (const int length : {256 * 1024, 1024 * 1024}) {
            const SandboxRequest r = requestWith(shape.text(length));
            const QString text = shape.text(length);
            figures[i] = medianMicros(rounds, [&] { (void)SandboxRoutes::readNumber(r, "n", rate); });
            figures[i + 2] = medianMicros(rounds, [&] { (void)SandboxRoutes::amountCents(text); });
            ++i;
        }
        std::printf("%-24s %12.1f %12.1f %12.1f %12.1f %8.2f\n", shape.name, figures[0], figures[1], figures[2], figures[3],
                    figures[0] > 0 ? figures[1] / figures[0] : 0.0);
    }
    return 0;
}
