// Resident memory of the app when the server's banner answer names ten
// 4096 x 4096 pictures (under 60 KB each as PNG), beside the app with the
// sandbox's own three banners, and beside a plain Qt yardstick: the same ten
// pictures fetched with QNetworkAccessManager and read by QImageReader at the
// banner's size into ten QLabels. The app is the real program (bin/quorvel,
// next to this one), launched against an in-process sandbox in a 320x568
// window; each figure is the process's resident memory once every picture was
// served and it stopped changing for two seconds, and its peak. Run by hand in
// a real window (another build's app may be named, to compare):
//   xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb build/bin/bench_banner_images [path/to/quorvel]

#include "SandboxServer.h"
#include "SandboxState.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

constexpr int kPictures = 10;
constexpr int kSide = 4096;
const QSize kBanner(320, 160);

struct Memory {
    qint64 residentKb = 0;
    qint64 peakKb = 0;
};

Memory memoryOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    Memory m;
    if (!status.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray &line : status.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        if (parts[0] == "VmRSS:")
            m.residentKb = parts[1].toLongLong();
        else if (parts[0] == "VmHWM:")
            m.peakKb = parts[1].toLongLong();
    }
    return m;
}

QByteArray picture(int index)
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(index * 36 % 360, 160, 220));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Waits (turning the event loop, so the sandbox's answers flow) until `served`
// says every picture went out and the process's memory then held still for
// two seconds; answers that memory, or a zero one when the process ended.
Memory settled(qint64 pid, const std::function<bool()> &served)
{
    QElapsedTimer total;
    total.start();
    QElapsedTimer still;
    qint64 last = -1;
    while (total.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(50);
        const Memory m = memoryOf(pid);
        if (m.residentKb == 0)
            return {};
        if (!served() || last < 0 || qAbs(m.residentKb - last) > 512) {
            last = m.residentKb;
            still.start();
            continue;
        }
        if (still.elapsed() >= 2000)
            return m;
    }
    std::fprintf(stderr, "did not settle within a minute\n");
    return memoryOf(pid);
}

void printRow(const char *what, const Memory &m, const Memory &base)
{
    std::printf("%-52s %7lld MB %7lld MB %+7lld MB\n", what, m.residentKb / 1024, m.peakKb / 1024,
                (m.residentKb - base.residentKb) / 1024);
    std::fflush(stdout);
}

// The yardstick, in a child process: plain Qt showing the pictures at the banner's size.
int anchor(const QStringList &args)
{
    const QString baseUrl = args.value(2);
    const int count = args.value(4).toInt();
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificates(args.value(3));
    QWidget window;
    window.resize(320, 568);
    auto *strip = new QHBoxLayout(&window);
    QList<QLabel *> labels;
    for (int i = 0; i < kPictures; ++i) {
        auto *label = new QLabel(&window);
        label->setFixedSize(kBanner);
        strip->addWidget(label);
        labels << label;
    }
    window.show();
    QNetworkAccessManager nam;
    for (int i = 0; i < count; ++i) {
        QNetworkRequest request(QUrl(baseUrl + QStringLiteral("bench/banner/%1.png").arg(i)));
        request.setSslConfiguration(ssl);
        QNetworkReply *reply = nam.get(request);
        QObject::connect(reply, &QNetworkReply::finished, labels[i], [reply, label = labels[i]] {
            reply->deleteLater();
            QImageReader reader(reply);
            reader.setScaledSize(kBanner);
            label->setPixmap(QPixmap::fromImage(reader.read()));
        });
    }
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.value(1) == QLatin1String("--anchor"))
        return anchor(args);

    SandboxServer server;
    if (!server.start()) {
        std::fprintf(stderr, "sandbox did not start: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    QJsonArray large;
    for (int i = 0; i < kPictures; ++i) {
        const QString path = QStringLiteral("/bench/banner/%1.png").arg(i);
        const QByteArray png = picture(i);
        if (i == 0)
            std::printf("%d pictures of %d x %d, %lld KB each as PNG\n", kPictures, kSide, kSide,
                        static_cast<long long>(png.size() / 1024));
        server.addRoute(path, [png](const SandboxRequest &, SandboxState &) {
            return SandboxReply{200, png, QStringLiteral("image/png")};
        });
        large.append(QJsonObject{{"link", "/app/index/banner.html"},
                                 {"imageUrl", server.baseUrl() + path.mid(1)},
                                 {"title", QStringLiteral("banner %1").arg(i)}});
    }
    auto picturesServed = [&server](const QString &prefix, int count) {
        return [&server, prefix, count] {
            int served = 0;
            for (const SandboxRequest &r : server.requests())
                served += r.path.startsWith(prefix) ? 1 : 0;
            return served >= count;
        };
    };

    const QString program = args.size() > 1 ? args.value(1)
                                            : QCoreApplication::applicationDirPath() + QStringLiteral("/quorvel");
    auto runApp = [&](const std::function<bool()> &served) {
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUORVEL_API_SERVER"), server.baseUrl());
        env.insert(QStringLiteral("QUORVEL_TEST_SERVER"), server.baseUrl());
        env.insert(QStringLiteral("QUORVEL_CA_FILE"), server.caPemPath());
        env.insert(QStringLiteral("QUORVEL_APP_KEY"), server.appKey());
        env.insert(QStringLiteral("QUORVEL_APP_SECRET"), server.appSecret());
        env.insert(QStringLiteral("QUORVEL_HOME"), home.path());
        env.insert(QStringLiteral("QUORVEL_KEYCHAIN"), QStringLiteral("file"));
        env.insert(QStringLiteral("QUORVEL_WINDOW_SIZE"), QStringLiteral("320x568"));
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        server.clearRequests();
        process.start(program, {});
        if (!process.waitForStarted()) {
            std::fprintf(stderr, "could not start %s\n", qPrintable(program));
            return Memory{};
        }
        const Memory m = settled(process.processId(), served);
        process.kill();
        process.waitForFinished();
        return m;
    };

    std::printf("%-52s %10s %10s %10s\n", "", "resident", "peak", "extra");
    const Memory ordinary = runApp(picturesServed(QStringLiteral("/images/banner/"), 3));
    printRow("app, the sandbox's three banners", ordinary, ordinary);
    {
        auto guard = server.state().lock();
        server.state().market.banners = large;
    }
    const Memory tenLarge = runApp(picturesServed(QStringLiteral("/bench/banner/"), kPictures));
    printRow("app, ten 4096 x 4096 banners", tenLarge, ordinary);

    auto runAnchor = [&](int count) {
        server.clearRequests();
        QProcess yardstick;
        yardstick.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        yardstick.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--anchor"), server.baseUrl(), server.caPemPath(), QString::number(count)});
        if (!yardstick.waitForStarted())
            return Memory{};
        const Memory m = settled(yardstick.processId(), picturesServed(QStringLiteral("/bench/banner/"), count));
        yardstick.kill();
        yardstick.waitForFinished();
        return m;
    };
    const Memory empty = runAnchor(0);
    printRow("plain Qt, ten empty 320 x 160 labels", empty, empty);
    printRow("plain Qt, the ten pictures read at 320 x 160", runAnchor(kPictures), empty);
    server.stop();
    return 0;
}
