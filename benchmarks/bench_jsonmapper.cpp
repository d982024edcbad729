// Maps a ~1 MB product-list answer onto its model and prints the time next to
// the bare QJsonDocument parse of the same bytes.
//   bench_jsonmapper [rounds]

#include "BenchStats.h"
#include "ProductListAnswer.h"
#include "api/models/Models.h"
#include "core/NvAppServiceResult.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 20;
    const QByteArray bytes = listAnswer(3400);

    double parseMs = 0, mapMs = 0;
    size_t mapped = 0;
    QElapsedTimer timer;
    for (int r = 0; r < rounds; ++r) {
        timer.start();
        const QJsonDocument document = QJsonDocument::fromJson(bytes);
        parseMs += timer.nsecsElapsed() / 1e6;

        timer.start();
        const auto envelope = NvJson::fromJson<NvAppServiceResult>(document.object());
        const auto page = envelope && envelope->resData ? NvJson::fromJson<ProductListModel>(*envelope->resData)
                                                        : std::nullopt;
        mapMs += timer.nsecsElapsed() / 1e6;
        if (!page)
            return 1;
        mapped = page->list.size();
    }
    std::printf("answer: %.2f MB, %zu items, %d rounds\n", bytes.size() / 1048576.0, mapped, rounds);
    std::printf("QJsonDocument parse: %8.2f ms per answer  %s\n", parseMs / rounds, buildType());
    std::printf("mapping onto models: %8.2f ms per answer  %s\n", mapMs / rounds, buildType());
    std::printf("parse + mapping:     %8.2f ms per answer  %s\n", (parseMs + mapMs) / rounds, buildType());
    return 0;
}
