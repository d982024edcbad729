// The app's drawing and memory costs beside a plain Qt yardstick measured in
// the same run, interleaved, medians (the machine may be shared: compare the
// ratios, not the milliseconds). The app runs in-process against the sandbox
// with 1,000 loan products, in a real window:
//   xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb build/bin/bench_screens [what] [rounds]
// what: ring | scroll | page | cycle | message | all (default all), or refresh.
//   ring    one partial progress ring painted        vs QPainter::drawArc, same arc and pen
//   scroll  one frame of scrolling the product list  vs a QTableView of 1,000 text rows
//   page    a 1,000-row product page, answer to painted
//                                                    vs the same bytes: QJsonDocument -> a fresh
//                                                       QStandardItemModel -> QTableView::setModel -> painted
//           (wall time and the main thread's CPU time; BENCH_DEBUG=1 prints each page's
//           answer->rows and rows->painted, BENCH_APP_ONLY=1 leaves the anchor out)
//   cycle   heap and live QObjects per product detail + purchase open/close cycle
//   message each step of a message centre row unfolded and folded, with its paint:
//           1 MB of "<br>", 1 MB of Chinese and an ordinary message
//                                                    vs a word-wrapped QLabel of the row's width
//                                                       given the same text and painted, then emptied
//   refresh the process's resident memory (VmRSS), malloc's heap in use and
//           free (mallinfo2, every arena) and live QObjects after rounds * 30
//           and rounds * 300 refreshes of the product list (pulled down, the
//           two answers in turn, waited for until painted; 300 and 3,000 by
//           default), and the growth between
//                                                    vs as many plain refreshes: the same bytes
//                                                       through QJsonDocument -> a fresh QStandardItemModel
//                                                       -> QTableView, run after the app's in this process
//           Not part of "all": a run takes a few minutes. Its sandbox runs in
//           a process of its own (see SandboxProcess); BENCH_SANDBOX_IN_PROCESS=1
//           runs it in this one, to show what it adds; BENCH_MALLOC_INFO=1
//           prints malloc_info() (each arena's size) at every reading.

#include "BenchStats.h"
#include "core/NvSceneContext.h"
#include "invest/CalculatorView.h"
#include "invest/InvestScenes.h"
#include "invest/ProduListTableView.h"
#include "invest/ProductDetailVC.h"
#include "invest/ProductListVC.h"
#include "invest/ProductSegementVC.h"
#include "invest/PurchaseProductsVC.h"
#include "myaccount/MessageExpandTableView.h"
#include "myaccount/PersonalMessageVC.h"
#include "platform/Label.h"
#include "platform/Network.h"
#include "platform/Painting.h"
#include "platform/Settings.h"
#include "routing/ProductPageJumpMethod.h"
#include "support/ResidentMemory.h"
#include "support/ScreenTestApp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include <private/qhooks_p.h>

#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <cstdio>
#include <optional>
#include <tuple>
#include <vector>

namespace {

constexpr int kProducts = 1000;

void row(const char *what, double app, double anchor, const char *unit, double scale)
{
    std::printf("%-34s %10.3f %s %10.3f %s %8.2fx  %s\n", what, app * scale, unit, anchor * scale, unit,
                anchor > 0 ? app / anchor : 0.0, buildType());
    std::fflush(stdout);
}

void header()
{
    std::printf("%-34s %13s %13s %9s  %s\n", "", "app", "anchor", "ratio", "build");
}

void settle(int rounds = 3)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

qint64 threadCpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

bool waitFor(const std::function<bool()> &done, int ms = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// --- ring ---------------------------------------------------------------------

void benchRing(int rounds)
{
    const QRectF rect(2, 2, 60, 60);
    const QColor color = QColor::fromRgbF(1.0, 0.5, 0.0);
    const QPen pen(color, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    constexpr int kPaints = 50;
    std::vector<double> app, anchor;
    QElapsedTimer timer;
    for (int r = 0; r < rounds * 20; ++r) {
        const qreal progress = 0.05 + 0.9 * ((r * 37) % 100) / 100.0;
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            timer.start();
            for (int i = 0; i < kPaints; ++i)
                Painting::drawRing(painter, rect, 4, color, progress);
            app.push_back(double(timer.nsecsElapsed()) / kPaints);
        }
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            timer.start();
            for (int i = 0; i < kPaints; ++i) {
                painter.setPen(pen);
                painter.drawArc(rect, 90 * 16, int(-360 * 16 * progress));
            }
            anchor.push_back(double(timer.nsecsElapsed()) / kPaints);
        }
    }
    row("ring painted (median)", median(app), median(anchor), "us", 1e-3);
}

// --- the app with 1,000 products ---------------------------------------------------

QJsonArray productItems(SandboxState &state)
{
    auto guard = state.lock();
    QJsonArray &products = state.market.products;
    const QJsonArray seed = products;
    products = {};
    for (int i = 0; i < kProducts; ++i) {
        QJsonObject p = seed.at(i % seed.size()).toObject();
        p.insert("id", QString::number(900000 + i));
        p.insert("uuid", QStringLiteral("bench-%1").arg(i));
        p.insert("name", QStringLiteral("稳盈宝%1号").arg(i));
        p.insert("progress", double(i % 100));
        p.insert("newbieOnly", i % 7 == 0 ? 1 : 0);
        products.append(p);
    }
    QJsonArray items;
    for (const QJsonValue v : std::as_const(products)) {
        const QJsonObject p = v.toObject();
        QJsonObject item;
        for (const char *key : {"id", "uuid", "name", "apr", "amount", "timeType", "timeLimit", "progress", "status",
                                "minAmount", "remainAmount", "directional", "recommended", "type", "logonRequired"})
            item.insert(QLatin1String(key), p.value(QLatin1String(key)));
        item.insert("addTime", p.value("addTime").toInteger() / 1000);
        item.insert("newbieOnly", p.value("newbieOnly").toInt() != 0);
        items.append(item);
    }
    return items;
}

QJsonArray productItems(ScreenTest::TestApp &app)
{
    return productItems(app.state());
}

QJsonObject onePage(const QJsonArray &items)
{
    return QJsonObject{{"pageNumber", 1}, {"pageCount", 1}, {"list", items}};
}

struct ProductTab {
    ProductSegementVC *tab = nullptr;
    ProduListTableView *table = nullptr;
};

ProductTab openProductTab(ScreenTest::TestApp &app)
{
    const QJsonArray items = productItems(app);
    app.server().setOverride(QStringLiteral("/app/invest/investList.html"), SandboxServer::ok(onePage(items)));
    registerProductListScenes();
    ProductTab out;
    out.tab = qobject_cast<ProductSegementVC *>(Storyboard::instantiateInitial(QStringLiteral("product")));
    if (!out.tab)
        return out;
    Window::instance()->setRootViewController(new CustomNavigationVC(out.tab));
    Window::instance()->show();
    settle();
    auto *page = qobject_cast<ProductListVC *>(out.tab->pagedContainer()->page(0));
    out.table = page ? page->tableView() : nullptr;
    if (!out.table || !waitFor([&] { return out.table->dataArry().size() == size_t(kProducts); }))
        out.table = nullptr;
    settle();
    return out;
}

// The caller deletes it.
QTableView *anchorTable(QStandardItemModel *model)
{
    auto *view = new QTableView;
    view->setModel(model);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->horizontalHeader()->setStretchLastSection(true);
    view->resize(Settings::windowSize());
    view->move(Window::instance()->geometry().right() + 20, 0);
    view->show();
    return view;
}

void fillModel(QStandardItemModel &model, const QJsonArray &list)
{
    model.clear();
    model.setColumnCount(3);
    model.setRowCount(int(list.size()));
    for (int i = 0; i < list.size(); ++i) {
        const QJsonObject item = list.at(i).toObject();
        model.setItem(i, 0, new QStandardItem(item.value("name").toString()));
        model.setItem(i, 1, new QStandardItem(QString::number(item.value("apr").toDouble(), 'f', 2) + QLatin1Char('%')));
        model.setItem(i, 2, new QStandardItem(QString::number(item.value("progress").toDouble()) + QLatin1Char('%')));
    }
}

// The plain path from an answer to a table: the bytes parsed, mapped onto a
// fresh model, the model handed to the view, the old one deleted.
void showPlainly(QTableView *view, const QByteArray &answer)
{
    const QJsonDocument document = QJsonDocument::fromJson(answer);
    auto *model = new QStandardItemModel;
    fillModel(*model, document.object().value("resData").toObject().value("list").toArray());
    QAbstractItemModel *old = view->model();
    view->setModel(model);
    delete old;
}

// One frame: move the list, then let the window paint and flush what changed.
double frame(const std::function<void()> &move)
{
    QElapsedTimer timer;
    timer.start();
    move();
    QCoreApplication::processEvents();
    return double(timer.nsecsElapsed());
}

void benchScroll(int rounds)
{
    ScreenTest::TestApp app;
    ProductTab tab = openProductTab(app);
    if (!tab.table) {
        std::printf("scroll: the product list did not load\n");
        return;
    }
    QStandardItemModel model;
    fillModel(model, productItems(app));
    QTableView *anchor = anchorTable(&model);
    settle();

    std::vector<double> appFrames, anchorFrames;
    constexpr int kStep = 12; // pixels per frame, a brisk flick
    int appValue = 0, anchorValue = 0;
    for (int f = 0; f < rounds * 60; ++f) {
        appFrames.push_back(frame([&] {
            QScrollBar *bar = tab.table->verticalScrollBar();
            appValue = appValue + kStep > bar->maximum() ? 0 : appValue + kStep;
            bar->setValue(appValue);
        }));
        anchorFrames.push_back(frame([&] {
            QScrollBar *bar = anchor->verticalScrollBar();
            anchorValue = anchorValue + kStep > bar->maximum() ? 0 : anchorValue + kStep;
            bar->setValue(anchorValue);
        }));
    }
    // BENCH_SHOT=<file.png>: what the window shows after the last frame.
    if (const QString shot = qEnvironmentVariable("BENCH_SHOT"); !shot.isEmpty()) {
        QWidget *window = Window::instance();
        window->screen()->grabWindow(window->winId()).save(shot);
    }
    row("scroll frame (median)", median(appFrames), median(anchorFrames), "ms", 1e-6);
    row("scroll frame (p90)", percentile(appFrames, 0.9), percentile(anchorFrames, 0.9), "ms", 1e-6);
    delete anchor;
}

// Two lists of the same products taken in turn, so that every page shows
// something new: the second with other names and progress.
std::array<QJsonArray, 2> twoAnswers(SandboxState &state)
{
    std::array<QJsonArray, 2> items = {productItems(state), productItems(state)};
    for (qsizetype i = 0; i < items[1].size(); ++i) {
        QJsonObject item = items[1].at(i).toObject();
        item.insert("name", item.value("name").toString() + QStringLiteral("期"));
        item.insert("progress", double((i + 50) % 100));
        items[1][i] = item;
    }
    return items;
}

// Whether any widget under the roots (a row, a label, the ring, or the
// anchor's table) was painted since `painted` was last cleared.
struct PaintWatch : QObject {
    QList<QWidget *> roots;
    bool painted = false;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            for (QWidget *root : std::as_const(roots))
                painted = painted || root == widget || root->isAncestorOf(widget);
        }
        return false;
    }
};

void benchPage(int rounds)
{
    ScreenTest::TestApp app;
    ProductTab tab = openProductTab(app);
    if (!tab.table) {
        std::printf("page: the product list did not load\n");
        return;
    }
    const std::array<QJsonArray, 2> items = twoAnswers(app.state());
    const QByteArray answer = SandboxServer::envelope(1, QStringLiteral("成功"), onePage(items[0]));

    // The answer is in when the network manager reports the reply finished
    // (before the reply's own handlers run); painted when the list's viewport
    // has been painted with the new rows.
    qint64 answerAt = 0, answerCpuAt = 0;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(Network::poolForTests(Network::Rules::Pool::Api), &QNetworkAccessManager::finished, [&](QNetworkReply *reply) {
        if (reply->url().path().endsWith(QLatin1String("investList.html"))) {
            answerAt = clock.nsecsElapsed();
            answerCpuAt = threadCpuNanoseconds();
        }
    });
    PaintWatch watch;
    watch.roots = {tab.table};
    qApp->installEventFilter(&watch);
    qint64 rowsAt = 0;
    QObject::connect(tab.table->pages(), &NvPagedList::rowsChanged, [&] { rowsAt = clock.nsecsElapsed(); });

    QTableView *anchor = anchorTable(new QStandardItemModel);
    watch.roots.append(anchor);
    settle();

    // BENCH_APP_ONLY: the app's pages alone, to profile them.
    const bool appOnly = qEnvironmentVariableIsSet("BENCH_APP_ONLY");
    std::vector<double> appTimes, anchorTimes, appCpu, anchorCpu;
    for (int r = 0; r < rounds * 3; ++r) {
        // The app: ask again, wait for the answer, then for the painted rows.
        answerAt = 0;
        tab.table->scrollToRow(IndexPath(0, 3), TableView::ScrollPosition::Top, false);
        settle();
        app.server().setOverride(QStringLiteral("/app/invest/investList.html"), SandboxServer::ok(onePage(items[r % 2 ? 0 : 1])));
        tab.table->refreshData();
        if (!waitFor([&] { return answerAt != 0; })) {
            std::printf("page: no answer\n");
            return;
        }
        const qint64 from = answerAt;
        watch.painted = false;
        if (!waitFor([&] { return watch.painted && !tab.table->pages()->isRequestOut(); }))
            std::printf("page: not painted (painted %d, request out %d, rows %zu)\n", int(watch.painted),
                        int(tab.table->pages()->isRequestOut()), tab.table->dataArry().size());
        appTimes.push_back(double(clock.nsecsElapsed() - from));
        appCpu.push_back(double(threadCpuNanoseconds() - answerCpuAt));
        if (qEnvironmentVariableIsSet("BENCH_DEBUG"))
            std::printf("answer->rows %.1f ms, rows->painted %.1f ms\n", (rowsAt - from) / 1e6, (clock.nsecsElapsed() - rowsAt) / 1e6);
        settle();

        // The anchor, the plain path: the same bytes parsed, mapped onto a
        // fresh model, the model handed to the view, the view painted.
        settle();
        if (appOnly)
            continue;
        const qint64 start = clock.nsecsElapsed();
        const qint64 startCpu = threadCpuNanoseconds();
        showPlainly(anchor, answer);
        watch.painted = false;
        waitFor([&] { return watch.painted; });
        anchorTimes.push_back(double(clock.nsecsElapsed() - start));
        anchorCpu.push_back(double(threadCpuNanoseconds() - startCpu));
        settle();
    }
    row("1,000-row page, answer to painted", median(appTimes), median(anchorTimes), "ms", 1e-6);
    // The main thread's own time over the same stretch: on a shared machine
    // the figure that others' load moves least.
    row("1,000-row page, main thread CPU", median(appCpu), median(anchorCpu), "ms", 1e-6);
    qApp->removeEventFilter(&watch);
    delete anchor->model();
    delete anchor;
}

// --- cycle ---------------------------------------------------------------------------

std::atomic<qint64> liveObjects{0};
QHooks::AddQObjectCallback previousAdd = nullptr;
QHooks::RemoveQObjectCallback previousRemove = nullptr;

void addObject(QObject *o)
{
    ++liveObjects;
    if (previousAdd)
        previousAdd(o);
}

void removeObject(QObject *o)
{
    --liveObjects;
    if (previousRemove)
        previousRemove(o);
}

qint64 heapInUse()
{
    malloc_trim(0);
    return qint64(mallinfo2().uordblks);
}

void benchCycle(int rounds)
{
    ScreenTest::TestApp app;
    registerInvestScenes();
    app.recordWebPages();
    app.logOn();
    QString uuid, id;
    {
        auto guard = app.state().lock();
        const QJsonObject p = app.state().market.products.at(0).toObject();
        uuid = p.value("uuid").toString();
        id = p.value("id").toString();
        app.account().authorized = true;
        app.account().payPassword = QStringLiteral("135790");
    }
    app.openNavigation();

    const auto cycle = [&]() -> bool {
        const auto context = NvSceneContext::contextWithId(QStringLiteral("detailBorrowId"));
        context->setString(uuid, QStringLiteral("detailBorrowId"));
        context->setString(id, QStringLiteral("bondId"));
        auto *detail = qobject_cast<ProductDetailVC *>(
            ProductPageJumpMethod::jumpToProductDetailFromVC(app.root, 0, QString()));
        if (!detail || !waitFor([&] { return !detail->logId().isEmpty(); }))
            return false;
        settle();
        NvSceneContext::contextWithId(QStringLiteral("detailBorrowId"))->setString(uuid, QStringLiteral("detailBorrowId"));
        auto *purchase = qobject_cast<PurchaseProductsVC *>(
            ProductPageJumpMethod::jumpToPurchaseProductVCFromVC(detail, 0));
        if (!purchase || !waitFor([&] { return purchase->viewModel().has_value(); }))
            return false;
        settle();
        app.navigation->popToRoot(false);
        settle(5);
        app.server().clearRequests(); // the sandbox's own log is not the app's heap
        return true;
    };

    // Warm up: first-use caches (fonts, images, TLS) are not growth.
    for (int i = 0; i < 10; ++i) {
        if (!cycle()) {
            std::printf("cycle: the detail or purchase did not load\n");
            return;
        }
    }
    settle(10);
    const qint64 heapBefore = heapInUse();
    const qint64 objectsBefore = liveObjects.load();
    const int cycles = rounds * 20;
    for (int i = 0; i < cycles; ++i) {
        if (!cycle()) {
            std::printf("cycle: the detail or purchase did not load\n");
            return;
        }
    }
    settle(10);
    const qint64 heapAfter = heapInUse();
    const qint64 objectsAfter = liveObjects.load();
    std::printf("%-34s %10.2f KB per cycle over %d cycles (heap in use %.1f -> %.1f MB)  %s\n", "detail + purchase heap",
                double(heapAfter - heapBefore) / 1024.0 / cycles, cycles, heapBefore / 1048576.0,
                heapAfter / 1048576.0, buildType());
    std::printf("%-34s %10.2f per cycle (%lld -> %lld)  %s\n", "detail + purchase live QObjects",
                double(objectsAfter - objectsBefore) / cycles, qlonglong(objectsBefore), qlonglong(objectsAfter), buildType());
    std::fflush(stdout);
}

// --- refresh -----------------------------------------------------------------------

struct Memory {
    qint64 resident = 0; // VmRSS
    qint64 heap = 0;     // malloc's bytes in use, every arena, mmapped blocks included
    qint64 heapFree = 0; // free bytes malloc holds in its arenas
    qint64 objects = 0;  // live QObjects
};

// Read as the app runs: no malloc_trim, which a running app never calls.
Memory memoryNow()
{
    settle(10);
    if (qEnvironmentVariableIsSet("BENCH_MALLOC_INFO"))
        malloc_info(0, stderr);
    const struct mallinfo2 info = mallinfo2();
    return {residentBytes(), qint64(info.uordblks + info.hblkhd), qint64(info.fordblks), liveObjects.load()};
}

void memoryRows(const char *what, const Memory &app, const Memory &anchor, double per)
{
    const auto print = [&](const char *measure, double a, double b, const char *unit) {
        std::printf("%-34s %10.2f %s %10.2f %s  %s\n", qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(what), QLatin1String(measure))),
                    a / per, unit, b / per, unit, buildType());
    };
    const bool growth = per != 1048576.0;
    print("resident", double(app.resident), double(anchor.resident), growth ? "KB" : "MB");
    print("heap in use", double(app.heap), double(anchor.heap), growth ? "KB" : "MB");
    print("heap free", double(app.heapFree), double(anchor.heapFree), growth ? "KB" : "MB");
    std::printf("%-34s %10lld    %10lld     %s\n", qPrintable(QStringLiteral("%1, live QObjects").arg(QLatin1String(what))),
                qlonglong(app.objects), qlonglong(anchor.objects), buildType());
    std::fflush(stdout);
}

Memory operator-(const Memory &a, const Memory &b)
{
    return {a.resident - b.resident, a.heap - b.heap, a.heapFree - b.heapFree, a.objects - b.objects};
}

// Refreshes the product list `total` times and reads the memory after `first`
// and after `total` refreshes: `refresh(i)` does one and returns false when it
// failed.
std::optional<std::array<Memory, 2>> refreshes(int first, int total, const std::function<bool(int)> &refresh)
{
    std::array<Memory, 2> out;
    for (int i = 0; i < total; ++i) {
        if (!refresh(i))
            return std::nullopt;
        if (i + 1 == first)
            out[0] = memoryNow();
    }
    out[1] = memoryNow();
    return out;
}

// The sandbox of the refresh measure, in a process of its own. In this one
// its memory would be counted as the app's: the server closes a kept-alive
// connection after 1,000 requests, the app's next connection is served by
// another of its worker threads, and a worker takes a malloc arena of its
// own (about 700 KB once it has answered a 290 KB list) at its first
// answer, so the process would grow by that every 1,000 refreshes until
// every worker has one. It is forked before the app starts a thread, answers
// the list with the two answers in turn, and ends when this process does
// (its pipe closes).
struct SandboxProcess {
    QString baseUrl, caFile, appKey, appSecret;
    int alive = -1; // the child reads this pipe's other end until it closes
};

std::optional<SandboxProcess> startSandboxProcess()
{
    int info[2], alive[2];
    if (pipe(info) != 0 || pipe(alive) != 0)
        return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        close(info[0]);
        close(alive[1]);
        int code = 1;
        {
            SandboxServer server;
            if (server.start()) {
                const std::array<QJsonArray, 2> items = twoAnswers(server.state());
                const std::array<SandboxReply, 2> replies = {SandboxServer::ok(onePage(items[1])),
                                                             SandboxServer::ok(onePage(items[0]))};
                auto served = std::make_shared<std::atomic<int>>(0);
                server.addRoute(QStringLiteral("/app/invest/investList.html"),
                                [replies, served](const SandboxRequest &, SandboxState &) { return replies[(*served)++ % 2]; });
                const QByteArray lines = QStringList{server.baseUrl(), server.caPemPath(), server.appKey(), server.appSecret()}
                                             .join(QLatin1Char('\n'))
                                             .toUtf8();
                code = write(info[1], lines.constData(), size_t(lines.size())) == lines.size() ? 0 : 1;
                close(info[1]);
                char c;
                while (code == 0 && read(alive[0], &c, 1) > 0) {
                }
            }
        }
        std::_Exit(code);
    }
    close(info[1]);
    close(alive[0]);
    QByteArray lines;
    char buffer[4096];
    for (ssize_t n; (n = read(info[0], buffer, sizeof buffer)) > 0;)
        lines.append(buffer, n);
    close(info[0]);
    const QStringList values = QString::fromUtf8(lines).split(QLatin1Char('\n'));
    if (values.size() != 4)
        return std::nullopt;
    return SandboxProcess{values[0], values[1], values[2], values[3], alive[1]};
}

// `sandbox`: the forked sandbox, or none to run the in-process one (its own
// growth counted, to show it).
void benchRefresh(int rounds, const std::optional<SandboxProcess> &sandbox)
{
    ScreenTest::TestApp app;
    if (sandbox) {
        qputenv("QUORVEL_API_SERVER", sandbox->baseUrl.toUtf8());
        qputenv("QUORVEL_TEST_SERVER", sandbox->baseUrl.toUtf8());
        qputenv("QUORVEL_CA_FILE", sandbox->caFile.toUtf8());
        qputenv("QUORVEL_APP_KEY", sandbox->appKey.toUtf8());
        qputenv("QUORVEL_APP_SECRET", sandbox->appSecret.toUtf8());
        NvAppService::sharedInstance().configureFromSettings();
    }
    ProductTab tab = openProductTab(app);
    if (!tab.table) {
        std::printf("refresh: the product list did not load\n");
        return;
    }
    const std::array<QJsonArray, 2> items = twoAnswers(app.state());
    const SandboxReply replies[2] = {SandboxServer::ok(onePage(items[0])), SandboxServer::ok(onePage(items[1]))};
    const QByteArray answers[2] = {SandboxServer::envelope(1, QStringLiteral("成功"), onePage(items[0])),
                                   SandboxServer::envelope(1, QStringLiteral("成功"), onePage(items[1]))};

    PaintWatch watch;
    qApp->installEventFilter(&watch);
    watch.roots = {tab.table};
    int arrived = 0;
    QObject::connect(tab.table->pages(), &NvPagedList::rowsChanged, [&] {
        ++arrived;
        watch.painted = false;
    });
    // One pull-down with a new answer, waited for until its rows are painted.
    const auto refreshApp = [&](int i) {
        tab.table->scrollToRow(IndexPath(0, 3), TableView::ScrollPosition::Top, false);
        settle();
        if (!sandbox)
            app.server().setOverride(QStringLiteral("/app/invest/investList.html"), replies[(i + 1) % 2]);
        const int before = arrived;
        tab.table->refreshData();
        const bool done = waitFor([&] { return arrived > before && watch.painted && !tab.table->pages()->isRequestOut(); });
        app.server().clearRequests();
        if (!done)
            std::printf("refresh: no painted answer after %d refreshes\n", i);
        return done;
    };

    // The plain path: the same bytes parsed, mapped onto a fresh model, the
    // model handed to the view, the old one deleted, the view painted.
    QTableView *anchor = anchorTable(new QStandardItemModel);
    const auto refreshAnchor = [&](int i) {
        showPlainly(anchor, answers[(i + 1) % 2]);
        watch.painted = false;
        return waitFor([&] { return watch.painted; });
    };
    settle();

    // The first reading comes after 300 refreshes: first-use caches (fonts,
    // glyphs, the connection) are filled by then and are not growth.
    const int first = rounds * 30, total = rounds * 300;
    const auto appMemory = refreshes(first, total, refreshApp);
    watch.roots = {anchor};
    if (!appMemory)
        return;
    const auto anchorMemory = refreshes(first, total, refreshAnchor);
    if (!anchorMemory)
        return;
    // The anchor runs after the app, in the same process: its own figures
    // are its growth; its absolute ones hold the app's too.
    std::printf("%s\n", sandbox ? "the sandbox in a process of its own" : "the sandbox in this process (its memory counted)");
    memoryRows(qPrintable(QStringLiteral("after %1").arg(first)), appMemory->at(0), anchorMemory->at(0), 1048576.0);
    memoryRows(qPrintable(QStringLiteral("after %1").arg(total)), appMemory->at(1), anchorMemory->at(1), 1048576.0);
    memoryRows(qPrintable(QStringLiteral("growth %1 -> %2").arg(first).arg(total)), appMemory->at(1) - appMemory->at(0),
               anchorMemory->at(1) - anchorMemory->at(0), 1024.0);
    std::printf("%-34s %10.0f B  %10.0f B   %s\n", "resident growth per refresh",
                double(appMemory->at(1).resident - appMemory->at(0).resident) / (total - first),
                double(anchorMemory->at(1).resident - anchorMemory->at(0).resident) / (total - first), buildType());
    qApp->removeEventFilter(&watch);
    delete anchor->model();
    delete anchor;
}

// --- message centre ----------------------------------------------------------------

void benchMessage(int rounds)
{
    ScreenTest::TestApp app;
    app.logOn();
    // The server's bodies: 1 MB of "<br>" (no break in it; the app breaks
    // lines at "<br/>" only), 1 MB of Chinese, and the seed's next message.
    const QStringList bodies{QStringLiteral("<br>").repeated(262144), QStringLiteral("余额不足").repeated(262144)};
    QString ordinary;
    {
        auto guard = app.state().lock();
        QJsonArray &messages = app.account().messages;
        for (int i = 0; i < bodies.size(); ++i) {
            QJsonObject message = messages.at(i).toObject();
            message.insert("content", bodies.at(i));
            messages.replace(i, message);
        }
        ordinary = messages.at(bodies.size()).toObject().value("content").toString();
    }
    auto *screen = new PersonalMessageVC;
    Window::instance()->setRootViewController(new CustomNavigationVC(screen));
    Window::instance()->show();
    settle();
    MessageExpandTableView *table = screen->tableView();
    if (!waitFor([&] { return table->pages()->loadedPage() == 1 && table->messageList().size() > 2; })) {
        std::printf("message: the messages did not load\n");
        return;
    }
    settle();

    // What plain Qt pays for a text: a word-wrapped label of the row's text
    // width, drawn by the style beneath the application's (which chooses a
    // wrapped label's lines itself).
    QFont font;
    font.setPixelSize(13);
    QLabel anchor;
    if (auto *proxy = qobject_cast<QProxyStyle *>(QApplication::style()))
        anchor.setStyle(proxy->baseStyle());
    anchor.setTextFormat(Qt::PlainText);
    anchor.setWordWrap(true);
    anchor.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    anchor.setFont(font);
    anchor.resize(table->viewport()->width() - 30, 400);
    anchor.move(Window::instance()->geometry().right() + 20, 0);
    anchor.show();
    settle();

    // Each step is one stretch of the main thread: the tap (or the text set)
    // and the paint it brings.
    const auto step = [](const std::function<void()> &act) {
        QElapsedTimer timer;
        timer.start();
        act();
        QCoreApplication::processEvents();
        return double(timer.nsecsElapsed());
    };
    const auto lines = [](QString body) { return body.replace(QStringLiteral("<br/>"), QStringLiteral("\n")); };
    const std::tuple<const char *, int, QString> cases[] = {{"1 MB of <br>", 0, lines(bodies.at(0))},
                                                            {"1 MB of Chinese", 1, lines(bodies.at(1))},
                                                            {"ordinary", 2, lines(ordinary)}};
    for (const auto &[what, index, text] : cases) {
        std::vector<double> appSteps, anchorSteps;
        for (int r = 0; r < rounds; ++r) {
            appSteps.push_back(step([&] { table->tapRow(IndexPath(0, index)); }));
            appSteps.push_back(step([&] { table->tapRow(IndexPath(0, index)); }));
            anchorSteps.push_back(step([&] { anchor.setText(text); }));
            anchorSteps.push_back(step([&] { anchor.setText(QString()); }));
        }
        row(qPrintable(QStringLiteral("message, %1 (median)").arg(QLatin1String(what))), median(appSteps),
            median(anchorSteps), "ms", 1e-6);
        row(qPrintable(QStringLiteral("message, %1 (max)").arg(QLatin1String(what))),
            *std::max_element(appSteps.begin(), appSteps.end()),
            *std::max_element(anchorSteps.begin(), anchorSteps.end()), "ms", 1e-6);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QUORVEL_KEYCHAIN", "file");
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false;*.debug=false;*.warning=false");
    previousAdd = reinterpret_cast<QHooks::AddQObjectCallback>(qtHookData[QHooks::AddQObject]);
    previousRemove = reinterpret_cast<QHooks::RemoveQObjectCallback>(qtHookData[QHooks::RemoveQObject]);
    qtHookData[QHooks::AddQObject] = reinterpret_cast<quintptr>(&addObject);
    qtHookData[QHooks::RemoveQObject] = reinterpret_cast<quintptr>(&removeObject);

    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("all");
    // Before QApplication starts its threads.
    std::optional<SandboxProcess> sandbox;
    if (what == "refresh" && !qEnvironmentVariableIsSet("BENCH_SANDBOX_IN_PROCESS")) {
        sandbox = startSandboxProcess();
        if (!sandbox) {
            std::printf("refresh: the sandbox did not start\n");
            return 1;
        }
    }
    QApplication application(argc, argv);
    Label::install(); // as the app draws its labels
    const int rounds = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 10;
    header();
    if (what == "ring" || what == "all")
        benchRing(rounds);
    if (what == "scroll" || what == "all")
        benchScroll(rounds);
    if (what == "page" || what == "all")
        benchPage(rounds);
    if (what == "cycle" || what == "all")
        benchCycle(rounds);
    if (what == "message" || what == "all")
        benchMessage(rounds);
    if (what == "refresh")
        benchRefresh(rounds, sandbox);
    return 0;
}
