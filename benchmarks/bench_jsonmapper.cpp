// What a product-list answer costs between its bytes and its rows, each step
// beside a plain Qt anchor from the same run (medians of interleaved rounds):
//   parse     QJsonDocument::fromJson of the answer (both paths pay it)
//   mapping   NvJson::fromJson of the envelope and the page, beside the same
//             values read with QJsonObject::value(key).toString()/toDouble()
//             into a plain struct
//   rows      ProdulistViewModel::initWithData on the mapped page, beside the
//             same items put into a QStandardItemModel's items as texts
// Pages of 1,000 and 4,000 items, and one object with 25,000 and 100,000 keys
// the model does not declare: four times the bytes should cost four times
// the time, never sixteen.
//   bench_jsonmapper [rounds]

#include "BenchStats.h"
#include "ProductListAnswer.h"
#include "api/models/Models.h"
#include "core/NvAppServiceResult.h"
#include "core/NvPagedData.h"
#include "invest/ProdulistViewModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardItemModel>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The plain reading of one item: every value the model declares, by key.
struct PlainItem {
    QString id, uuid, name, timeType, status;
    double apr = 0, amount = 0, timeLimit = 0, progress = 0, minAmount = 0, remainAmount = 0;
    double directional = 0, recommended = 0, type = 0, addTime = 0, logonRequired = 0;
    bool newbieOnly = false;
};

std::vector<PlainItem> plainMapping(const QJsonDocument &document)
{
    const QJsonObject page = document.object().value(QLatin1String("resData")).toObject();
    const QJsonArray list = page.value(QLatin1String("list")).toArray();
    std::vector<PlainItem> items;
    items.reserve(size_t(list.size()));
    for (const QJsonValue element : list) {
        const QJsonObject o = element.toObject();
        PlainItem item;
        item.id = o.value(QLatin1String("id")).toString();
        item.uuid = o.value(QLatin1String("uuid")).toString();
        item.name = o.value(QLatin1String("name")).toString();
        item.apr = o.value(QLatin1String("apr")).toDouble();
        item.amount = o.value(QLatin1String("amount")).toDouble();
        item.timeType = o.value(QLatin1String("timeType")).toString();
        item.timeLimit = o.value(QLatin1String("timeLimit")).toDouble();
        item.progress = o.value(QLatin1String("progress")).toDouble();
        item.status = o.value(QLatin1String("status")).toString();
        item.minAmount = o.value(QLatin1String("minAmount")).toDouble();
        item.remainAmount = o.value(QLatin1String("remainAmount")).toDouble();
        item.directional = o.value(QLatin1String("directional")).toDouble();
        item.recommended = o.value(QLatin1String("recommended")).toDouble();
        item.type = o.value(QLatin1String("type")).toDouble();
        item.addTime = o.value(QLatin1String("addTime")).toDouble();
        item.newbieOnly = o.value(QLatin1String("newbieOnly")).toBool();
        item.logonRequired = o.value(QLatin1String("logonRequired")).toDouble();
        items.push_back(std::move(item));
    }
    return items;
}

std::optional<ProductListModel> appMapping(const QJsonDocument &document)
{
    const auto envelope = NvJson::fromJson<NvAppServiceResult>(document.object());
    if (!envelope || !envelope->resData)
        return std::nullopt;
    return NvJson::fromJson<ProductListModel>(*envelope->resData);
}

// The rows a plain table would show: the name, the term, the least purchase
// and the rate, each an item's text.
void plainRows(QStandardItemModel &model, const std::vector<BorrowListItemModel> &items)
{
    model.clear();
    model.setColumnCount(4);
    model.setRowCount(int(items.size()));
    int row = 0;
    for (const BorrowListItemModel &item : items) {
        model.setItem(row, 0, new QStandardItem(item.name));
        model.setItem(row, 1, new QStandardItem(QStringLiteral("项目期限 %1 个月").arg(qint64(item.timeLimit))));
        model.setItem(row, 2, new QStandardItem(QStringLiteral("起购金额 %1元").arg(double(item.minAmount), 0, 'f', 2)));
        model.setItem(row, 3, new QStandardItem(QString::number(double(item.apr), 'f', 2) + QLatin1Char('%')));
        ++row;
    }
}

double timed(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e6;
}

void line(const char *what, double app, double anchor)
{
    std::printf("%-38s %9.3f ms %9.3f ms %7.2fx  %s\n", what, app, anchor, anchor > 0 ? app / anchor : 0.0,
                buildType());
    std::fflush(stdout);
}

struct PageFigures {
    double parse = 0, map = 0, plainMap = 0, rows = 0, plainRows = 0;
};

bool benchPage(int items, int rounds, PageFigures &out)
{
    const QByteArray bytes = listAnswer(items);
    std::vector<double> parse, map, plainMap, rows, plainTable;
    QStandardItemModel table;
    for (int r = 0; r < rounds; ++r) {
        QJsonDocument document;
        parse.push_back(timed([&] { document = QJsonDocument::fromJson(bytes); }));
        std::optional<ProductListModel> page;
        std::vector<PlainItem> plain;
        // Which path goes first alternates, so that neither always finds the
        // caches warm.
        if (r % 2) {
            map.push_back(timed([&] { page = appMapping(document); }));
            plainMap.push_back(timed([&] { plain = plainMapping(document); }));
        } else {
            plainMap.push_back(timed([&] { plain = plainMapping(document); }));
            map.push_back(timed([&] { page = appMapping(document); }));
        }
        if (!page || page->list.size() != size_t(items) || plain.size() != size_t(items))
            return false;
        const auto data = NvPagedData<BorrowListItemModel>::fromListModel(*page);
        ProdulistViewModel model;
        if (r % 2) {
            rows.push_back(timed([&] { model = ProdulistViewModel::initWithData(data); }));
            plainTable.push_back(timed([&] { plainRows(table, data.dataArray); }));
        } else {
            plainTable.push_back(timed([&] { plainRows(table, data.dataArray); }));
            rows.push_back(timed([&] { model = ProdulistViewModel::initWithData(data); }));
        }
        if (model.tenderList.size() != size_t(items))
            return false;
    }
    out = {median(parse), median(map), median(plainMap), median(rows), median(plainTable)};
    std::printf("%d items, %.2f MB, %d rounds\n", items, bytes.size() / 1048576.0, rounds);
    line("  QJsonDocument parse (both pay it)", out.parse, out.parse);
    line("  mapping onto models / plain struct", out.map, out.plainMap);
    line("  row view models / QStandardItems", out.rows, out.plainRows);
    line("  parse + mapping + rows", out.parse + out.map + out.rows, out.parse + out.plainMap + out.plainRows);
    return true;
}

// One item among `extra` keys that no model declares, sorted around the
// declared ones; built as text and parsed, as an answer would arrive.
QJsonObject hostileObject(int extra)
{
    QByteArray text = listAnswer(1);
    const qsizetype at = text.indexOf("\"id\"");
    QByteArray keys;
    for (int i = 0; i < extra; ++i)
        keys += (i % 2 ? "\"zz" : "\"A") + QByteArray::number(i) + "\":" + QByteArray::number(i) + ',';
    text.insert(at, keys);
    return QJsonDocument::fromJson(text).object().value(QLatin1String("resData")).toObject()
        .value(QLatin1String("list")).toArray().at(0).toObject();
}

double benchHostile(int extra, int rounds)
{
    const QJsonObject item = hostileObject(extra);
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        times.push_back(timed([&] {
            if (!NvJson::fromJson<BorrowListItemModel>(item))
                std::printf("the hostile item did not map\n");
        }));
    }
    return median(times);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 21;

    std::printf("%-38s %12s %12s %8s  %s\n", "", "app", "anchor", "ratio", "build");
    PageFigures small, large;
    if (!benchPage(1000, rounds, small) || !benchPage(4000, rounds, large)) {
        std::printf("the page did not map\n");
        return 1;
    }
    std::printf("4,000 items against 1,000 (4x is linear):\n");
    std::printf("  mapping %.2fx, plain struct %.2fx, rows %.2fx, plain items %.2fx\n", large.map / small.map,
                large.plainMap / small.plainMap, large.rows / small.rows, large.plainRows / small.plainRows);

    const double few = benchHostile(25000, rounds);
    const double many = benchHostile(100000, rounds);
    std::printf("one item among 25,000 / 100,000 undeclared keys: %.3f ms / %.3f ms (%.2fx)  %s\n", few, many,
                few > 0 ? many / few : 0.0, buildType());
    return 0;
}
