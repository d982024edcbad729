// quorvel-sandbox: the fake platform server as a program, for running the app
// against it by hand (scripts/run). Serves until SIGINT or SIGTERM.
#include "SandboxServer.h"
#include "SandboxState.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QMap>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>

namespace {

// The sandbox sends no real SMS: each code it "sends" is printed here, so a
// person can finish registration, password recovery and the pay-password
// reset by hand. Keys read "register/<phone>", "reset/<phone>" or
// "<userId>/<purpose>".
void printNewSmsCodes(SandboxState &state, QMap<QString, QString> &printed)
{
    QMap<QString, QString> codes;
    {
        auto guard = state.lock();
        codes = state.smsCodes;
    }
    for (auto it = codes.cbegin(); it != codes.cend(); ++it) {
        if (printed.value(it.key()) == it.value())
            continue;
        std::printf("短信验证码 %s: %s\n", qPrintable(it.key()), qPrintable(it.value()));
        std::fflush(stdout);
    }
    printed = codes;
}

} // namespace

int main(int argc, char *argv[])
{
    // Block the stop signals before any server thread exists, so every thread
    // inherits the mask and only sigwait() below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvel-sandbox"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fake Quorvel platform server on 127.0.0.1 (HTTPS)."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."),
                                        QStringLiteral("N"), QStringLiteral("8443"));
    const QCommandLineOption caOption(QStringLiteral("ca-out"), QStringLiteral("Where to write the generated CA (PEM)."),
                                      QStringLiteral("PATH"));
    const QCommandLineOption keyOption(QStringLiteral("key"),
                                       QStringLiteral("Application key (empty: QUORVEL_APP_KEY, else the build value)."),
                                       QStringLiteral("K"));
    const QCommandLineOption secretOption(
        QStringLiteral("secret"), QStringLiteral("Application secret (empty: QUORVEL_APP_SECRET, else the build value)."),
        QStringLiteral("S"));
    const QCommandLineOption quietOption(QStringLiteral("quiet"), QStringLiteral("Do not log requests."));
    parser.addOptions({portOption, caOption, keyOption, secretOption, quietOption});
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "quorvel-sandbox: bad port '%s'\n", qPrintable(parser.value(portOption)));
        return 2;
    }

    SandboxServer::Options options;
    options.port = quint16(port);
    options.caOutPath = parser.value(caOption);
    options.appKey = parser.value(keyOption);
    options.appSecret = parser.value(secretOption);
    options.logRequests = !parser.isSet(quietOption);

    SandboxServer server(options);
    if (!server.start()) {
        std::fprintf(stderr, "quorvel-sandbox: %s\n", qPrintable(server.errorString()));
        if (server.portHeld())
            std::fprintf(stderr,
                         "quorvel-sandbox: stop that program, or choose another port: --port N (0: any free "
                         "port), or QUORVEL_SANDBOX_PORT=N for scripts/run\n");
        return 1;
    }
    std::printf("Sandbox listening on %s\nCA certificate: %s\n", qPrintable(server.baseUrl()),
                qPrintable(server.caPemPath()));
    std::fflush(stdout);

    // The stop signals end the main loop from a thread of their own.
    std::thread waiter([&app, stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });

    QMap<QString, QString> printed;
    QTimer smsEcho;
    QObject::connect(&smsEcho, &QTimer::timeout, &app, [&] { printNewSmsCodes(server.state(), printed); });
    smsEcho.start(250);

    const int status = app.exec();
    waiter.join();
    server.stop();
    return status;
}
