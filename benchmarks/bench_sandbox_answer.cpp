// How long a ~300 KB answer of the sandbox takes to reach the app's API client
// (request sent to completion called, TLS connection reused as the app would),
// beside curl fetching the same answer uncompressed in the same run. Rounds
// alternate between the two; medians are printed.
//   bench_sandbox_answer [rounds]

#include "BenchStats.h"
#include "ProductListAnswer.h"
#include "SandboxServer.h"
#include "core/NvAppService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Measures how long the app's API client takes to get one canned list answer from a local sandbox
// server, beside curl fetching the same path in the same run. main starts the sandbox, registers
// the answer at kPath, points the app at the server through environment variables and configures
// the shared service. Each round times one app request, then one curl process, and prints the
// medians and their ratio.
const QString kPath = QStringLiteral("/app/bench/list.html");

} // namespace

int main(int argc, char *argv[])
{
    // The offscreen platform lets QApplication start without a display, unless the caller chose
    // another.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QUORVEL_HOME points at a temporary directory that is deleted when main returns.
    QTemporaryDir home;
    qputenv("QUORVEL_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    // A bad or zero argument parses to 0 and is raised to 1 round; with no argument there are 15.
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 15;

    SandboxServer server;
    if (!server.start()) {
        std::fprintf(stderr, "sandbox did not start: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    const QByteArray body = listAnswer(1000);
    server.setOverride(kPath, SandboxReply{200, body});
    qputenv("QUORVEL_API_SERVER", server.baseUrl().toUtf8());
    qputenv("QUORVEL_TEST_SERVER", server.baseUrl().toUtf8());
    qputenv("QUORVEL_CA_FILE", server.caPemPath().toUtf8());
    qputenv("QUORVEL_APP_KEY", server.appKey().toUtf8());
    qputenv("QUORVEL_APP_SECRET", server.appSecret().toUtf8());
    NvAppService &service = NvAppService::sharedInstance();
    service.configureFromSettings();

    auto appRound = [&] {
        QEventLoop loop;
        QElapsedTimer timer;
        bool ok = false;
        timer.start();
        // The callback quits the local loop, so the timed span runs from sending until the
        // callback returns.
        service.sendPostRequestToURL(kPath, {}, [&](const auto &error, const auto &) {
            ok = !error;
            loop.quit();
        });
        loop.exec();
        if (!ok)
            std::fprintf(stderr, "the app's request failed\n");
        return timer.nsecsElapsed() / 1e6;
    };
    auto curlRound = [&] {
        QProcess curl;
        // "-d a=1" makes curl send a POST, like the app; kPath.mid(1) drops its leading '/' before
        // it joins baseUrl.
        curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                                            QStringLiteral("--cacert"), server.caPemPath(), QStringLiteral("-w"),
                                            QStringLiteral("%{time_total}"), QStringLiteral("-d"), QStringLiteral("a=1"),
                                            server.baseUrl() + kPath.mid(1)});
        curl.waitForFinished(30000);
        // curl prints its total time in seconds, so 0.012 becomes 12 ms; empty output reads as 0.
        return curl.readAllStandardOutput().toDouble() * 1000;
    };

    appRound(); // the first request opens the connection the later ones reuse
    std::vector<double> appMs, curlMs;
    // App and curl rounds alternate, so a change in machine load affects both series alike.
    for (int r = 0; r < rounds; ++r) {
        appMs.push_back(appRound());
        curlMs.push_back(curlRound());
    }
    std::printf("answer of %lld KB, median of %d rounds\n", static_cast<long long>(body.size() / 1024), rounds);
    std::printf("%-34s %8.1f ms  %s\n", "app's API client (kept connection)", median(appMs), buildType());
    std::printf("%-34s %8.1f ms\n", "curl, same request, uncompressed", median(curlMs));
    std::printf("%-34s %8.2fx  %s\n", "ratio", median(appMs) / median(curlMs), buildType());
    server.stop();
    return 0;
}
